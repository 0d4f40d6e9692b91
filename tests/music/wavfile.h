// Writes the 16-bit stereo PCM files at 44100 Hz that the bass.dll
// stand-in plays as its "wav:" source.
#pragma once

#include <stdint.h>
#include <stdio.h>

// Writes `frames` frames to path; frame(i, lr) fills lr[0] (left) and lr[1]
// (right) of frame i. False when the file cannot be created.
template <class Frame>
bool WriteStereoWav(const char* path, uint32_t frames, Frame frame) {
    FILE* f = fopen(path, "wb");
    if (!f)
        return false;
    const uint32_t dataBytes = frames * 4, riff = 36 + dataBytes, fmtLen = 16;
    const uint16_t fmt[8] = {1, 2, 44100 & 0xFFFF, 0, (44100 * 4) & 0xFFFF, (44100 * 4) >> 16,
                             4, 16};
    fwrite("RIFF", 1, 4, f);
    fwrite(&riff, 4, 1, f);
    fwrite("WAVEfmt ", 1, 8, f);
    fwrite(&fmtLen, 4, 1, f);
    fwrite(fmt, 2, 8, f);
    fwrite("data", 1, 4, f);
    fwrite(&dataBytes, 4, 1, f);
    for (uint32_t i = 0; i < frames; ++i) {
        int16_t lr[2] = {0, 0};
        frame(i, lr);
        fwrite(lr, 2, 2, f);
    }
    fclose(f);
    return true;
}
