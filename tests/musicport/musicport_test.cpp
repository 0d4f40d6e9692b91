// Music analysis to the port, end to end: a recording input from the
// bass.dll stand-in, the analysis step and its output word, written by a
// main object stand-in through a real LptOutput opened on the simulated port
// (reached through the WinRing0 stand-in), and read back from the port's
// registers after each step or from the port's write log when the steps run
// on the recording's own timer thread.
#include <gtest/gtest.h>

#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <vector>

#include "bass_standin.h"
#include "kbbass.h"
#include "kbsources.h"
#include "kbwavein.h"
#include "letlock.h"
#include "lptoutput.h"
#include "musichost.h"
#include "musicport_util.h"
#include "musicstage.h"
#include "portlog.h"
#include "simport.h"

namespace {

const wchar_t kUserKey[] = L"Software\\LumoraTest\\musicport";
const wchar_t kLptKey[] = L"Software\\LumoraTest\\musicport_lpt";
const uint16_t kBase = 0x3BC;
const uint16_t kControl = kBase + 2;
// Control register value that no write of the port object produces (bits
// 4..7 are always written as 0): marks "not written".
const uint8_t kUntouched = 0xEE;

using musicport::Advance;
using musicport::Configure;
using musicport::CountRuns;
using musicport::kStepFrames;
using musicport::PortHost;

// The output word the registers show for a port of the given width: data
// lines 0..7, and the four control lines 8..11 with the port's inversion
// undone.
uint32_t PortWord(uint32_t width) {
    uint32_t w = SimPortRead(kBase);
    if (width > 8)
        w |= ((SimPortRead(kControl) ^ LPT_CONTROL_XOR) & 0x0F) << 8;
    return w;
}

// One word as the write log shows it: the time of its last register write.
// Rebuilds the words of a width-12 port from its write log: each word is a
// data write followed by a control write. *lines: the writes logged.
std::vector<LoggedWord> ReadLoggedWords(const std::string& path, uint32_t* lines) {
    const std::vector<PortLogWrite> writes = ReadPortLog(path);
    *lines = static_cast<uint32_t>(writes.size());
    return LoggedWords(writes, kBase, LPT_CONTROL_XOR);
}

class MusicPort : public musicport::RecordingFixture {
protected:
    MusicPort() : RecordingFixture(kUserKey) {}
    static void SetUpTestSuite() {
        ASSERT_TRUE(SetRegDword(HKEY_CURRENT_USER, kUserKey, L"plugin", 0));
        ASSERT_TRUE(SetRegDword(HKEY_LOCAL_MACHINE, kLptKey, L"addr", kBase));
        ASSERT_EQ(INITIO_WINRING0, InitIO(0, kUserKey));
    }
    static void TearDownTestSuite() { ReleaseIO(); }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenPort(kLptKey));
        ASSERT_EQ(kBase, port.GetBase());
        SimPortSet(kBase, 0x5A);
        SimPortSet(kControl, kUntouched);
        ASSERT_NO_FATAL_FAILURE(OpenRecording());
    }

    // One recording step; returns the word the port's registers show
    // afterwards.
    uint32_t Step() {
        RecordStep();
        return PortWord(port.GetWidth());
    }
    std::vector<uint32_t> Steps(int n) {
        std::vector<uint32_t> words;
        for (int i = 0; i < n; ++i)
            words.push_back(Step());
        return words;
    }
};

int Popcount(uint32_t w) { return __builtin_popcount(w); }

struct ToneCase {
    const char* name;
    uint32_t mode;
    bool mono;
};

class Tones : public MusicPort, public ::testing::WithParamInterface<ToneCase> {};

// The level modes light a bar for a 100 Hz tone and leave the port nearly
// dark for a 1 kHz tone of the same loudness: both measure the bass.
TEST_P(Tones, HundredHertzLightsABarThatOneKilohertzDoesNot) {
    const ToneCase c = GetParam();
    host.mode = c.mode;
    host.settings.mono = c.mono;
    StartQuiet(c.mono ? 1 : 2);
    auto run = [&](const char* source) {
        Configure(source);
        Steps(5);
        return Steps(20);
    };
    const std::vector<uint32_t> low = run("source=tone:100,0.5");
    const std::vector<uint32_t> high = run("source=tone:1000,0.5");
    int lowLit = 0, highLit = 0;
    for (uint32_t w : low)
        lowLit += Popcount(w);
    for (uint32_t w : high)
        highLit += Popcount(w);
    const uint32_t lowWord = low.back(), highWord = high.back();
    EXPECT_NE(lowWord, highWord);
    EXPECT_GE(Popcount(lowWord), 2) << std::hex << lowWord;
    EXPECT_GT(lowLit, highLit + 20) << "100 Hz " << lowLit << " LEDs, 1 kHz " << highLit;
    EXPECT_EQ(host.preview, highWord) << "the preview has the word of the port";
    if (c.mono) {
        // One bar from output 0 upward.
        EXPECT_EQ(lowWord, LowBits(static_cast<uint32_t>(Popcount(lowWord))))
            << std::hex << lowWord;
    } else {
        // The left bar grows up from output 6, the right one down from 5;
        // the tone is on both inputs, so the bars mirror each other.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ((lowWord >> (6 + i)) & 1, (lowWord >> (5 - i)) & 1) << std::hex << lowWord;
    }
}

INSTANTIATE_TEST_SUITE_P(LevelModes, Tones,
                         ::testing::Values(ToneCase{"BandsStereo", kModeBands, false},
                                           ToneCase{"BandsMono", kModeBands, true},
                                           ToneCase{"ColumnsStereo", kModeColumns, false},
                                           ToneCase{"ColumnsMono", kModeColumns, true}),
                         [](const ::testing::TestParamInfo<ToneCase>& i) {
                             return std::string(i.param.name);
                         });

class SpectrogramTones : public MusicPort, public ::testing::WithParamInterface<bool> {};

// In the spectrogram each LED is a band of the spectrum: 100 Hz (bin 4.6)
// lights output 0, 1 kHz (bin 46) output 4.
TEST_P(SpectrogramTones, EachToneLightsItsOwnOutput) {
    const bool mono = GetParam();
    host.mode = kModeSpectrogram;
    host.settings.mono = mono;
    StartQuiet(mono ? 1 : 2);
    auto steadyBits = [&](const char* source) {
        Configure(source);
        Steps(3);
        uint32_t all = 0xFFFFFFFF;
        for (uint32_t w : Steps(10))
            all &= w;
        return all;
    };
    EXPECT_EQ(steadyBits("source=tone:100,0.5") & 0x1F, 0x01u);
    EXPECT_EQ(steadyBits("source=tone:1000,0.5") & 0x1F, 0x10u);
}

INSTANTIATE_TEST_SUITE_P(Channels, SpectrogramTones, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "Mono" : "Stereo");
                         });

struct SilenceCase {
    uint32_t mode;
    bool mono;
    uint32_t filter;
    uint32_t word;  // the word silence gives
};

class Silence : public MusicPort, public ::testing::WithParamInterface<SilenceCase> {};

// Silence writes the dark word every step: all data lines low, and the
// control register at 0x0B (its four lines low through the inversion).
TEST_P(Silence, LeavesThePortDark) {
    const SilenceCase c = GetParam();
    host.mode = c.mode;
    host.settings.mono = c.mono;
    host.settings.filter = c.filter;
    host.settings.autoGain = 1;
    StartQuiet(c.mono ? 1 : 2);
    const LONG before = host.writes;
    const uint32_t writesBefore = SimPortWriteCount();
    for (uint32_t w : Steps(60)) {
        ASSERT_EQ(w, c.word);
        ASSERT_EQ(SimPortRead(kBase), c.word & 0xFF);
        ASSERT_EQ(SimPortRead(kControl), 0x0B);
    }
    EXPECT_EQ(host.writes - before, 60);
    EXPECT_EQ(SimPortWriteCount() - writesBefore, 120u) << "data and control register every step";
}

std::vector<SilenceCase> SilenceCases() {
    std::vector<SilenceCase> v;
    for (uint32_t mode = 0; mode < 4; ++mode)
        for (bool mono : {false, true})
            for (uint32_t filter : {0u, 1u}) {
                // The bands keep their floor of -4 under the absolute value:
                // silence is a level of 96, 80 after scaling, which is one
                // LED of a single 12-LED bar (step 73) unless the filter
                // scales it below the step; two bars need 135.
                const uint32_t word = mode == kModeBands && mono && !filter ? 0x001 : 0;
                v.push_back(SilenceCase{mode, mono, filter, word});
            }
    return v;
}

INSTANTIATE_TEST_SUITE_P(EveryMode, Silence, ::testing::ValuesIn(SilenceCases()),
                         [](const ::testing::TestParamInfo<SilenceCase>& i) {
                             return "Mode" + std::to_string(i.param.mode) +
                                    (i.param.mono ? "Mono" : "Stereo") +
                                    (i.param.filter ? "Filter" : "");
                         });

struct BeatCase {
    const char* name;
    uint32_t mode;
    bool mono;
    uint32_t leds;
    uint32_t width;   // width of the port object
    uint8_t data;     // data register of an all-on word
    uint8_t control;  // control register of an all-on word (kUntouched: never written)
};

class Beats : public MusicPort, public ::testing::WithParamInterface<BeatCase> {};

// A drum-like burst every 500 ms lights every LED once per beat in the
// spectrogram modes, and the LED count decides which lines that reaches.
TEST_P(Beats, OneAllOnWordPerBeatOnThePort) {
    const BeatCase c = GetParam();
    host.mode = c.mode;
    host.settings.mono = c.mono;
    host.settings.leds = c.leds;
    ASSERT_TRUE(port.SetWidth(c.width));
    SimPortSet(kControl, kUntouched);
    Configure("source=beat:500,40,150,0.9;reset=1");
    StartQuiet(c.mono ? 1 : 2);
    struct Registers {
        uint8_t data, control;
    };
    std::vector<Registers> seen;
    for (int i = 0; i < 250; ++i) {  // 5 s: 10 beats
        Step();
        seen.push_back({SimPortRead(kBase), SimPortRead(kControl)});
    }
    auto allOn = [&](const Registers& r) { return r.data == c.data && r.control == c.control; };
    int allOnWords = 0;
    for (const Registers& r : seen) {
        allOnWords += allOn(r);
        if (c.control == kUntouched) {
            ASSERT_EQ(r.control, kUntouched)
                << "a port of 8 outputs never writes the control register";
        } else if (c.leds <= 8) {
            ASSERT_EQ(r.control, 0x0B) << "LEDs above the count stay dark";
        }
    }
    const int onsets = CountRuns(seen, allOn);
    EXPECT_GE(onsets, 9) << "all-on words " << allOnWords;
    EXPECT_LE(onsets, 12);
    EXPECT_LE(allOnWords, 40) << "a burst stays in the FFT window for a few steps only";
}

INSTANTIATE_TEST_SUITE_P(
    SpectrogramModes, Beats,
    ::testing::Values(BeatCase{"Spectrogram12", kModeSpectrogram, false, 12, 12, 0xFF, 0x04},
                      BeatCase{"Scope12", kModeScope, false, 12, 12, 0xFF, 0x04},
                      BeatCase{"Spectrogram12Mono", kModeSpectrogram, true, 12, 12, 0xFF, 0x04},
                      BeatCase{"Scope12Mono", kModeScope, true, 12, 12, 0xFF, 0x04},
                      BeatCase{"Spectrogram8OnWidth12", kModeSpectrogram, false, 8, 12, 0xFF, 0x0B},
                      BeatCase{"Spectrogram8OnWidth8", kModeSpectrogram, false, 8, 8, 0xFF,
                               kUntouched},
                      BeatCase{"Scope8OnWidth8", kModeScope, true, 8, 8, 0xFF, kUntouched}),
    [](const ::testing::TestParamInfo<BeatCase>& i) { return std::string(i.param.name); });

// A bar of 8 LEDs on a port of 8 outputs: the data lines carry the bar and
// the control register is never written.
TEST_F(MusicPort, EightLedBarsOnAnEightOutputPort) {
    host.mode = kModeColumns;
    host.settings.mono = 1;
    host.settings.leds = 8;
    ASSERT_TRUE(port.SetWidth(8));
    SimPortSet(kControl, kUntouched);
    Configure("source=tone:100,0.6");
    StartQuiet(1);
    Steps(5);
    uint32_t any = 0;
    for (uint32_t w : Steps(20)) {
        ASSERT_EQ(w & ~0xFFu, 0u);
        ASSERT_EQ(w, LowBits(static_cast<uint32_t>(Popcount(w)))) << std::hex << w;
        any |= w;
    }
    EXPECT_NE(any, 0u);
    EXPECT_EQ(SimPortRead(kControl), kUntouched);
    EXPECT_EQ(port.GetLastValue(), SimPortRead(kBase));
}

class LogFile {
public:
    explicit LogFile(const char* name) {
        char dir[MAX_PATH];
        GetTempPathA(MAX_PATH, dir);
        path = std::string(dir) + name;
        DeleteFileA(path.c_str());
        SetEnvironmentVariableA("LUMORA_PORT_LOG", path.c_str());
    }
    // Stops logging (the next write closes the file) and removes the file.
    void Close(LptOutput& port) {
        SetEnvironmentVariableA("LUMORA_PORT_LOG", nullptr);
        port.Write(port.GetLastValue());
        DeleteFileA(path.c_str());
    }
    std::string path;
};

class RealTimeBeats : public MusicPort, public ::testing::WithParamInterface<uint32_t> {};

// The recording's own timer thread runs the steps while the stand-in plays
// in real time; the port's write log shows about one all-on word per beat,
// and nothing once the recording has stopped.
TEST_P(RealTimeBeats, TheTimerThreadLightsThePortOncePerBeat) {
    host.mode = GetParam();
    LogFile log(host.mode == kModeSpectrogram ? "musicport_beats2.log" : "musicport_beats3.log");
    Configure("manual=0;source=beat:500,40,150,0.9;reset=1");
    ASSERT_EQ(sources.StartLine(0, 2), 0);
    Sleep(2600);  // beats at 0, 0.5, ... 2.5 s
    sources.StopCurrent();
    EXPECT_GE(host.rawStops, 1) << "the timer's last call stops the plug-in's packets";
    uint32_t lines = 0;
    const std::vector<LoggedWord> words = ReadLoggedWords(log.path, &lines);
    Sleep(100);
    uint32_t linesLater = 0;
    ReadLoggedWords(log.path, &linesLater);
    log.Close(port);
    Configure("manual=1");

    EXPECT_EQ(lines, 2 * words.size()) << "every word is a data and a control write";
    EXPECT_GE(words.size(), 80u) << "a step every 20 ms";
    EXPECT_LE(words.size(), 140u);
    EXPECT_EQ(linesLater, lines) << "no write after the stop";
    const int onsets = CountRuns(words, [](const LoggedWord& w) { return w.word == 0xFFF; });
    EXPECT_GE(onsets, 4);
    EXPECT_LE(onsets, 7);
}

INSTANTIATE_TEST_SUITE_P(SpectrogramModes, RealTimeBeats, ::testing::Values(2u, 3u),
                         [](const ::testing::TestParamInfo<uint32_t>& i) {
                             return std::string(i.param == 2 ? "Spectrogram" : "Scope");
                         });

}  // namespace
