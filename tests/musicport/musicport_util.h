// Shared parts of the music-to-port tests: a main object stand-in whose
// music output goes to a real port object, the bass.dll stand-in's controls,
// and registry values.
#pragma once

#include <windows.h>

#include "basscontrols.h"
#include "kbsources.h"
#include "kbwavein.h"
#include "lptoutput.h"
#include "musichost.h"
#include "quiethost.h"
#include "testregistry.h"

namespace musicport {

// The main object as far as the music output needs it: the settings of the
// test, and the port object, written as the kernel's object is.
class PortHost : public QuietMusicHost {
public:
    // Bands; hostCode, Auto, Mono, Form, Leds, Filter, EasyFilterPos.
    PortHost(LptOutput* out, const wchar_t* settingsKey)
        : QuietMusicHost(kModeBands, MusicSettings{0, 0, 0, 2, 12, 0, 100}),
          port(out),
          key(settingsKey) {}

    void WriteOutput(uint32_t word) override {
        port->Write(word);
        InterlockedIncrement(&writes);
    }
    uint32_t WaitOutputReady() override {
        InterlockedIncrement(&waits);
        return port->WaitReady();
    }
    uint32_t RawStop(uint32_t stopMode) override {
        InterlockedIncrement(&rawStops);
        return CallRawStop(stopMode);
    }
    void SetPreviewBits(uint32_t bits) override { preview = bits; }
    const wchar_t* KeyPath() override { return key; }

    LptOutput* port;
    const wchar_t* key;
    volatile LONG writes = 0;
    volatile LONG waits = 0;
    volatile LONG rawStops = 0;
    volatile uint32_t preview = 0;
};

// Frames of one 20 ms step at 44100 Hz.
const DWORD kStepFrames = 882;

using basstest::Advance;
using basstest::Configure;

// Runs of words that match (a beat that stays in the FFT window for some
// steps is one run).
template <class Words, class Match>
int CountRuns(const Words& words, Match match) {
    int runs = 0;
    bool previous = false;
    for (const auto& w : words) {
        const bool on = match(w);
        runs += on && !previous;
        previous = on;
    }
    return runs;
}

}  // namespace musicport
