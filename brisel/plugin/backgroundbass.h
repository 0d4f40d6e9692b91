// The three "Background Bass" modules of the Winamp adapter: no engine, no
// window, no script. Each Render takes the bass level of the player's
// spectrum (byte 3 of channel 0), holds its peak for a moment and lets it
// fall, and writes a bar of LEDs through a port object that the three
// modules share.
//
// BassBarStep is the pure part; the callbacks below are its glue to the
// player and the port layer. All of it runs on the player's threads only.
#pragma once

#include <stdint.h>

#include "playerdata.h"

// How the bar is drawn.
enum BassBarStyle : uint32_t {
    BASS_LINE_12 = 0,  // the n lowest of 12 LEDs
    BASS_LINE_8 = 1,   // the n lowest of 8 LEDs
    BASS_RING_12 = 2,  // a block that grows from bit 6 both ways
    BASS_STYLE_COUNT = 3
};

// Peak and hold counter of one render; both 0 at load.
struct BassPeak {
    uint32_t peak;
    uint32_t hold;
};

// Spectrum byte that carries the bass, and the hold: the peak stays for
// kBassHoldRenders renders after the level dropped, then falls by a
// kBassFallDivisor-th of the distance to the level at every render.
const int kBassSpectrumByte = 3;
const uint32_t kBassHoldRenders = 5;
const uint32_t kBassFallDivisor = 6;

// One render: level = spectrum byte * 256 (0..65280); updates the peak and
// returns the LED pattern for the style (0 for an unknown style).
uint32_t BassBarStep(BassPeak& state, uint32_t level, BassBarStyle style);

// Init of modules 1 to 3: 1 for a null record; a non-zero instance becomes
// g_hInstance; opens the port layer for the Winamp settings key (1 when
// that fails) and builds the shared port object with 12 outputs (0).
int __cdecl BackgroundBassInit(WinampVisModule* module);
// Deletes the shared port object.
void __cdecl BackgroundBassQuit(WinampVisModule* module);
// The three renders: 1 without a port object (or a null record), else the
// pattern is written to the port and the result is 0.
int __cdecl BackgroundBassLine12(WinampVisModule* module);
int __cdecl BackgroundBassLine8(WinampVisModule* module);
int __cdecl BackgroundBassRing12(WinampVisModule* module);
