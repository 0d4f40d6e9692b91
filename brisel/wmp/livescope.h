// The LiveScope preset: a scrolling, blurred two-channel waveform in an
// 8-bit picture of 384 x 287 pixels (top row first) whose palette runs from
// blue to white; its top-left 380 x 285 pixels are shown, the two spare
// rows and columns wrap the blur around.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "ledpreview.h"
#include "playerdata.h"

const int kScopeWidth = 384, kScopeHeight = 287;
const int kScopeShownWidth = 380, kScopeShownHeight = 285;
// Row of channel 0's trace above channel 1's.
const int kScopeChannelOffset = 142;

// Palette entry i: blue 255, green = red = (i + 32) modulo 256.
void LiveScopePalette(RGBQUAD* entries);

// Process-wide drawing state: the colour phase and the scroll counter.
struct LiveScopeState {
    double phase;
    uint32_t counter;
};

// One frame of a playing track: advance the phase by pi/60, plot both
// channels' first 380 waveform bytes in the palette index of the phase,
// count the frame and blur. bits: kScopeWidth * kScopeHeight bytes.
void LiveScopeFrame(uint8_t* bits, LiveScopeState& state, const TimedLevel& levels);
// Copies rows 0 and 1 to 285 and 286 and columns 0 and 1 to 380 and 381,
// then averages every shown pixel in place with five neighbours to its
// right and below.
void BlurLiveScope(uint8_t* bits);

// The picture with its memory device context.
class LiveScopePicture {
public:
    LiveScopePicture();
    ~LiveScopePicture();
    // Builds the DIB section (black, palette above) in a memory DC
    // compatible with the screen; reseeds the run-time library's random
    // numbers from the tick count. Frees an older picture first. False
    // when it could not be built.
    bool Create();
    void Free();
    bool Exists() const { return picture.dc != nullptr && picture.pixels != nullptr; }
    HDC Dc() const { return picture.dc; }
    uint8_t* Bits() const { return static_cast<uint8_t*>(picture.pixels); }

private:
    LiveScopePicture(const LiveScopePicture&) = delete;
    LiveScopePicture& operator=(const LiveScopePicture&) = delete;
    MemoryBitmap picture;
};
