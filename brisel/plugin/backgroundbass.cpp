/*
 * Turns one spectrum byte of the first channel into a bar of LED bits and writes it to the port on
 * each render. Init must come first, as it creates the port object that the three render functions
 * share; without it, or after Quit, they draw nothing. Each style keeps its own peak, so the bars
 * rise and fall independently.
 */
#include "backgroundbass.h"

#include <new>

#include "globals.h"
#include "lptoutput.h"
#include "mainobject.h"
#include "settings.h"
#include "winampvis.h"

namespace {

struct BarShape {
    uint32_t step;  // level units per LED
    uint32_t most;  // LEDs of a full bar
};

const BarShape kShapes[BASS_STYLE_COUNT] = {
    {5376, 12},  // BASS_LINE_12
    {7680, 8},   // BASS_LINE_8
    {8960, 7},   // BASS_RING_12: 7 LEDs each way, bit 6 shared
};

// Bit the ring grows from.
const uint32_t kRingCentre = 6;

// The port object the three modules share; null when none.
LptOutput* g_BackgroundPort = nullptr;
// The peak of each render.
BassPeak g_BassPeaks[BASS_STYLE_COUNT] = {};

int Render(WinampVisModule* module, BassBarStyle style) {
    LptOutput* port = g_BackgroundPort;
    if (!port || !module)
        return WINAMP_RENDER_NOT_DRAWN;
    const uint32_t level = module->spectrumData[0][kBassSpectrumByte] * 256u;
    port->Write(BassBarStep(g_BassPeaks[style], level, style));
    return WINAMP_RENDER_DRAWN;
}

}  // namespace

// A level at or above the peak is taken over at once. A lower one is first held back for
// kBassHoldRenders renders, then the peak falls by a fraction of the distance, fast at first and
// slower near the level.
uint32_t BassBarStep(BassPeak& state, uint32_t level, BassBarStyle style) {
    if (state.peak <= level) {
        state.peak = level;
        state.hold = 0;
    } else {
        if (state.hold <= kBassHoldRenders)
            ++state.hold;
        if (state.hold > kBassHoldRenders)
            state.peak -= (state.peak - level) / kBassFallDivisor;
    }
    if (style >= BASS_STYLE_COUNT)
        return 0;
    // The largest byte gives 255 * 256 = 65280, and 65280 / 5376 is 12, a full bar in the first
    // style.
    uint32_t n = state.peak / kShapes[style].step;
    if (n > kShapes[style].most)
        n = kShapes[style].most;
    const uint32_t bar = (1u << n) - 1;
    // For n = 3 the bar is binary 111, shifted once to bits 4 to 6 and once to bits 6 to 8, which
    // lights bits 4 to 8 around the centre.
    if (style == BASS_RING_12)
        return (bar << (kRingCentre + 1 - n)) | (bar << kRingCentre);
    return bar;
}

int __cdecl BackgroundBassInit(WinampVisModule* module) {
    if (!module)
        return WINAMP_INIT_FAILED;
    if (module->hDllInstance)
        g_hInstance = module->hDllInstance;
    if (InitIO(1, SettingsKeyPath(HOST_WINAMP)) == INITIO_FAILED)
        return WINAMP_INIT_FAILED;
    // A second Init without Quit keeps one port object.
    if (!g_BackgroundPort)
        g_BackgroundPort = new (std::nothrow) LptOutput();
    if (!g_BackgroundPort)
        return WINAMP_INIT_FAILED;
    g_BackgroundPort->SetWidth(LPT_MAX_WIDTH);
    return WINAMP_INIT_OK;
}

void __cdecl BackgroundBassQuit(WinampVisModule* module) {
    LptOutput* port = g_BackgroundPort;
    // Cleared before the delete, so the global never points to a deleted object.
    g_BackgroundPort = nullptr;
    delete port;
}

int __cdecl BackgroundBassLine12(WinampVisModule* module) { return Render(module, BASS_LINE_12); }
int __cdecl BackgroundBassLine8(WinampVisModule* module) { return Render(module, BASS_LINE_8); }
int __cdecl BackgroundBassRing12(WinampVisModule* module) { return Render(module, BASS_RING_12); }
