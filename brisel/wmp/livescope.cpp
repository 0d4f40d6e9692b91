#include "livescope.h"

#include <math.h>

#ifndef M_PI
#define M_PI 3.14159265358979323846
#endif
#include <stdlib.h>
#include <string.h>

void LiveScopePalette(RGBQUAD* entries) {
    for (int i = 0; i < 256; ++i) {
        const BYTE grey = static_cast<BYTE>((i + 32) % 256);
        entries[i].rgbBlue = 255;
        entries[i].rgbGreen = grey;
        entries[i].rgbRed = grey;
        entries[i].rgbReserved = 0;
    }
}

void LiveScopeFrame(uint8_t* bits, LiveScopeState& state, const TimedLevel& levels) {
    const double twoPi = 2.0 * M_PI;
    state.phase = fmod(state.phase + M_PI / 60.0, twoPi);
    const uint8_t index = static_cast<uint8_t>(static_cast<int>(sin(state.phase) * 70.0 + 150.0));
    for (int x = 0; x < kScopeShownWidth; ++x) {
        const uint32_t y0 =
            (state.counter + levels.waveform[0][x] / 2 + kScopeChannelOffset) % kScopeShownHeight;
        const uint32_t y1 = (state.counter + levels.waveform[1][x] / 2) % kScopeShownHeight;
        bits[y0 * kScopeWidth + x] = index;
        bits[y1 * kScopeWidth + x] = index;
    }
    ++state.counter;
    BlurLiveScope(bits);
}

void BlurLiveScope(uint8_t* bits) {
    memcpy(bits + kScopeShownHeight * kScopeWidth, bits, 2 * kScopeWidth);
    for (int y = 0; y < kScopeHeight; ++y) {
        uint8_t* row = bits + y * kScopeWidth;
        row[kScopeShownWidth] = row[0];
        row[kScopeShownWidth + 1] = row[1];
    }
    for (int y = 0; y < kScopeShownHeight; ++y) {
        uint8_t* r0 = bits + y * kScopeWidth;
        const uint8_t* r1 = r0 + kScopeWidth;
        const uint8_t* r2 = r1 + kScopeWidth;
        for (int x = 0; x < kScopeShownWidth; ++x)
            r0[x] =
                static_cast<uint8_t>((r0[x + 1] + r1[x] + r1[x + 1] + r1[x + 2] + r2[x + 2]) / 5);
    }
}

LiveScopePicture::LiveScopePicture() : picture() {}

LiveScopePicture::~LiveScopePicture() { Free(); }

bool LiveScopePicture::Create() {
    Free();
    srand(GetTickCount());
    RGBQUAD colours[256];
    LiveScopePalette(colours);
    // A negative height: the top row comes first in the bits.
    if (!picture.CreatePaletteDib(kScopeWidth, -kScopeHeight, colours))
        return false;
    memset(picture.pixels, 0, kScopeWidth * kScopeHeight);
    return true;
}

void LiveScopePicture::Free() {
    picture.Release();
    picture.pixels = nullptr;
}
