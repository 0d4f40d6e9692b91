// Shared parts of the music-to-port tests: a main object stand-in whose
// music output goes to a real port object, the recording fixture both run
// their steps on, the bass.dll stand-in's controls, and registry values.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include "basscontrols.h"
#include "kbsources.h"
#include "kbwavein.h"
#include "lptoutput.h"
#include "musichost.h"
#include "musicstage.h"
#include "quiethost.h"
#include "recordingstage.h"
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

// A recording whose words reach a port object of 12 outputs: the bass.dll
// stand-in with three inputs on one device, playing silence; the analysis
// staged with the main object stand-in of the settings key; the recording
// line of input 1. A test's SetUp calls OpenPort, makes the port ready and
// calls OpenRecording; the end of the test closes the recording.
class RecordingFixture : public ::testing::Test {
protected:
    explicit RecordingFixture(const wchar_t* settingsKey) : host(&port, settingsKey) {}

    void OpenPort(const wchar_t* lptKey) {
        ASSERT_TRUE(port.SetBaseAndKey(0, lptKey));
        ASSERT_TRUE(port.SetWidth(12));
    }
    void OpenRecording() {
        ASSERT_NO_FATAL_FAILURE(basstest::OpenTestRecording(
            stage, &host, sources, "manual=1;inputs=3;devices=1;fail=;source=silence;reset=1", 1,
            &line));
        host.sources = &sources;
    }
    void TearDown() override { stage.Close(sources); }

    // Starts a recording of the given channels whose steps only RecordStep
    // runs (the timer thread is stopped again at once).
    void StartQuiet(uint32_t channels) {
        basstest::StartQuietRecording(sources, line, channels, 2048);
    }
    // 20 ms of signal, then one step as the timer runs it.
    void RecordStep() { basstest::TimerStep(line, kStepFrames); }

    LptOutput port;
    PortHost host;
    MusicStage stage;
    kbSignalSources sources;
    kbSourceWaveIn* line = nullptr;
};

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
