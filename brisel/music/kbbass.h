// The music analysis step and its output: AnalyseMusic fetches the newest
// sound of the current signal line (or of the recording), runs the analysis
// core under the engine lock, and OutputMusicMask writes the word to the
// port object and the LED preview and shows the picture. kbBass owns the
// process-wide analysis state for one main object.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "musiccore.h"

#include "windowmessages.h"

// The analysis state of the process (picture, window, mode, gain, filters).
extern MusicState g_Music;

// One analysis step, in the argument form of a multimedia-timer callback:
// (1985, 0, bassWaveIn*, 0, 0) from the recording timer, (1985, 1, ...,
// 1985, 0) at its end, (0, 0, host, ...) from a player's render call.
void CALLBACK AnalyseMusic(UINT timerId, UINT msg, DWORD_PTR user, DWORD_PTR word1,
                           DWORD_PTR word2);

// Cuts the word to the LED count, writes it to the port and the LED
// preview, draws the texts and copies the picture into the spectrum window;
// clears the busy flag. Called by AnalyseMusic under the engine lock.
void OutputMusicMask(uint32_t word, DWORD_PTR user);

// Frame-rate line into a device context (also from the window's paint).
void DrawFrameRate(HDC dc);

// Builds the spectrum window's picture: a 368 x 127 8-bit DIB section with
// the spectrum palette in a memory device context; fills the picture part
// of g_Music. Called with the engine lock held. False when it fails.
bool CreateMusicPicture();
// Releases the picture again (lock held).
void FreeMusicPicture();
// The 256 palette entries of the picture.
void SpectrumPalette(RGBQUAD* entries);

// Built-in texts of the picture.
extern const wchar_t kNeedForMusicText[];
extern const wchar_t kTabSelectedByScriptText[];

class kbBass {
public:
    // Clears the window part of the analysis state and the buffer table.
    kbBass();
    // Frees the recording sample buffers (the window is gone by then).
    virtual ~kbBass();
};
