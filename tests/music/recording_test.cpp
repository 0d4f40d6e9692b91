// Recording through the bass.dll stand-in: starting and stopping a recording
// line, its gain, and analysis steps on known signals in every mode.
#include <gtest/gtest.h>

#include <windows.h>
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>

#include "basscontrols.h"
#include "kbbass.h"
#include "kbsources.h"
#include "kbwavein.h"
#include "letlock.h"
#include "musicstage.h"
#include "recordingstage.h"
#include "testhost.h"
#include "wavfile.h"

namespace {

using basstest::Advance;
using basstest::Configure;
using basstest::State;

// Thread body for the busy-lock test. It signals the event only once EngineLock is held, so a
// waiter knows the lock is taken, and then keeps it for 300 ms, the time in which the test must
// make its step.
DWORD WINAPI HoldLock(void* held) {
    EngineLock.Lock();
    SetEvent(static_cast<HANDLE>(held));
    Sleep(300);
    EngineLock.Unlock();
    return 0;
}

// Common ground for the recording tests: a list with one opened line, driven by hand through Step.
// The list is declared after the host and the stage, so it is destroyed before both of them.
class Recording : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure inside the helper only returns from the helper. The macro makes SetUp
        // return too, so it does not carry on with a line that was not opened.
        ASSERT_NO_FATAL_FAILURE(basstest::OpenTestRecording(
            stage, &host, sources, "manual=1;inputs=4;devices=2;fail=;source=silence;reset=1", 2,
            &line));
        host.sources = &sources;
    }
    void TearDown() override { stage.Close(sources); }

    // Starts the line with the real timer silenced, so that only Step runs
    // analysis steps.
    void StartQuiet(uint32_t channels) {
        // Enough signal for the oscilloscope's 1024 samples from the first step.
        ASSERT_NO_FATAL_FAILURE(basstest::StartQuietRecording(sources, line, channels, 1024));
        // Starting may itself touch these counters. Clearing them afterwards lets a test count
        // only the stops and waits that its own calls cause.
        host.rawStops.clear();
        host.waits = 0;
    }
    // 20 ms of signal, then one step as the timer would run it.
    void Step() { basstest::TimerStep(line, 882); }
    // At 20 ms of signal a step, 50 steps make one second.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            Step();
    }
    // Counts non-zero bytes, not pixels. The result is good for telling a blank picture (0) from
    // one with something drawn on it.
    int PictureBytesLit() const {
        int n = 0;
        for (int i = 0; i < kPictureBytes; ++i)
            n += g_Music.bits[i] != 0;
        return n;
    }

    TestHost host;
    MusicStage stage;
    kbSignalSources sources;
    kbSourceWaveIn* line = nullptr;
};

TEST_F(Recording, StartSwitchesOnOnlyTheChosenInputAndStopFreesTheDevice) {
    // The free counter is compared with this snapshot and not with 0, because only its growth
    // during the test matters.
    const LumoraBassState before = State();
    ASSERT_EQ(sources.StartLine(0, 2), 0);
    LumoraBassState s = State();
    EXPECT_EQ(s.device, 0);
    // Input 2 stands as bit 2, so the mask is 4. Comparing the whole mask also proves that no
    // other input was switched on.
    EXPECT_EQ(s.inputsOn, 1u << 2);
    EXPECT_EQ(s.recording, 1u);
    EXPECT_EQ(s.channels, 2u);
    // The qualified call runs the base class version directly. Its result 1 is distinct from both
    // 0 for a start and -1 for a failure.
    EXPECT_EQ(line->bassWaveIn::Start(0, 2, 2), 1) << "already recording";
    sources.StopCurrent();
    s = State();
    EXPECT_EQ(s.recording, 0u);
    EXPECT_EQ(s.device, -2);
    EXPECT_EQ(s.freeCalls, before.freeCalls + 1);
    EXPECT_FALSE(line->IsRecording());
    EXPECT_EQ(g_BassStatus, 0);
    // Stopping also gives up the ring buffers' capacity, so a stopped line reports room for 0
    // samples.
    EXPECT_EQ(line->ringCapacity, 0u);
}

TEST_F(Recording, MonoStartsAOneChannelRecording) {
    host.settings.mono = 1;
    ASSERT_EQ(sources.StartLine(0, kbSignalSources::Channels()), 0);
    EXPECT_EQ(State().channels, 1u);
}

TEST_F(Recording, FailuresLeaveNothingRunning) {
    const LumoraBassState before = State();
    // The first failure comes before there is a device, so no ring may have been allocated by
    // then.
    Configure("fail=init");
    EXPECT_EQ(line->Start(2), -1);
    EXPECT_FALSE(line->IsRecording());
    EXPECT_EQ(line->leftRing, nullptr);
    Configure("fail=start");
    EXPECT_EQ(line->Start(2), -1);
    LumoraBassState s = State();
    EXPECT_EQ(s.device, -2) << "the device is freed after a failed recording start";
    // The difference spans both failed starts. It is 1 because the failed init had no device to
    // free and the failed recording start freed the one it had initialised.
    EXPECT_EQ(s.freeCalls, before.freeCalls + 1);
    Configure("fail=");
    // Device 7 lies outside the two devices that SetUp configured, so the start fails without a
    // fail= setting.
    kbSourceWaveIn badDevice(7, 0, 0, L"x", L"y");
    EXPECT_EQ(badDevice.Start(2), -1);
}

TEST_F(Recording, GainIsTheInputVolumeAndSetGainWritesTwiceTheValueClamped) {
    StartQuiet(2);
    EXPECT_FLOAT_EQ(line->GetGain(0), 1.0f);
    struct Case {
        double gain;
        float volume;
    };
    // The volume is twice the gain, held within 0 to 1: 0.3 gives 0.6, 0.8 would give 1.6 and
    // becomes 1.0, and -1.0 becomes 0. GetGain returns the volume itself, so reading back after
    // SetGain(0, 0.3) yields 0.6, not 0.3. Writing through channel 0 and reading through channel 1
    // shows that both share one volume.
    for (Case c : {Case{0.3, 0.6f}, Case{0.8, 1.0f}, Case{-1.0, 0.0f}, Case{0.05, 0.1f}}) {
        line->SetGain(0, c.gain);
        EXPECT_FLOAT_EQ(State().volume[2], c.volume) << c.gain;
        EXPECT_FLOAT_EQ(line->GetGain(1), c.volume);
    }
    // The writes above went to input 2 only, so the master volume still has its full value. This
    // has to be checked before the next line object moves it.
    EXPECT_FLOAT_EQ(State().masterVolume, 1.0f);
    // An input the device lacks: the master input takes the volume.
    kbSourceWaveIn missing(0, 6, 0, L"x", L"y");
    missing.SetGain(0, 0.25);
    EXPECT_FLOAT_EQ(State().masterVolume, 0.5f);
    EXPECT_FLOAT_EQ(missing.GetGain(0), 0.5f);
}

TEST_F(Recording, GainIsZeroWithoutALoadedLibraryOrDevice) {
    EXPECT_EQ(line->GetGain(0), 0.0) << "no device initialised: both inputs fail";
}

struct ToneCase {
    const char* name;
    uint32_t mode;
    const char* low;   // source of the low tone
    const char* high;  // source of the high tone
};

// Takes the mode number as its parameter and runs on the same fixture as the plain recording
// tests.
class Tones : public Recording, public ::testing::WithParamInterface<uint32_t> {};

// The level bars tell a 100 Hz tone (strong in the bass bands) from a 1 kHz one.
TEST_P(Tones, HundredHertzLightsMoreThanOneKilohertz) {
    const uint32_t mode = GetParam();
    host.mode = mode;
    host.settings.mono = 1;
    host.settings.autoGain = 0;
    StartQuiet(1);
    // Five steps (4410 samples) let the previous signal leave the analysis before the words are
    // cleared. The next 20 steps are then measured: the result is the number of words and the sum
    // of their lit bits.
    auto runTone = [&](const char* source) {
        Configure(source);
        Steps(5);
        host.words.clear();
        Steps(20);
        uint32_t lit = 0;
        for (uint32_t w : host.words)
            lit += static_cast<uint32_t>(__builtin_popcount(w));
        return std::make_pair(host.words.size(), lit);
    };
    auto low = runTone("source=tone:100,0.5");
    auto high = runTone("source=tone:1000,0.5");
    EXPECT_EQ(low.first, 20u);
    EXPECT_EQ(high.first, 20u);
    // The margin of 20 bits over 20 words means the low tone must light more than one extra LED
    // per step on average.
    EXPECT_GT(low.second, high.second + 20) << "low " << low.second << ", high " << high.second;
}

INSTANTIATE_TEST_SUITE_P(LevelModes, Tones, ::testing::Values(0u, 1u));

TEST_F(Recording, SpectrogramPutsEachToneInItsOwnBand) {
    host.mode = kModeSpectrogram;
    host.settings.mono = 1;
    StartQuiet(1);
    // The words are combined with AND, so a bit survives only if it was lit in all ten measured
    // steps. Without any words the result would stay all ones and fail both expectations below.
    auto bitsOf = [&](const char* source) {
        Configure(source);
        Steps(3);
        host.words.clear();
        Steps(10);
        uint32_t all = 0xFFFFFFFF;
        for (uint32_t w : host.words)
            all &= w;
        return all;
    };
    // 100 Hz: bin 4.6, rows 3..5, band 0. 1 kHz: bin 46, row 45, band 4.
    EXPECT_EQ(bitsOf("source=tone:100,0.5") & 0x1Fu, 0x01u);
    EXPECT_EQ(bitsOf("source=tone:1000,0.5") & 0x1Fu, 0x10u);
}

TEST_F(Recording, SilenceStepsTheGainUpAndBlinksNeedForMusic) {
    host.mode = kModeBands;
    host.settings.autoGain = 1;
    // The window stands in for the one that receives the gain changes and counts them. Pumping it
    // after every step lets a change take effect before the next step.
    GainWindow window(&sources);
    g_Music.window = window.hwnd;
    StartQuiet(2);
    std::vector<int> lit;
    for (int i = 1; i <= 200; ++i) {
        Step();
        window.Pump();
        // Entry i - 1 belongs to step i, which is why the checks below index with the step number
        // minus 1.
        lit.push_back(PictureBytesLit());
    }
    // The gain moves up every 32 steps from step 112. The fourth move would come at step 208,
    // beyond the 200 steps run here.
    EXPECT_EQ(window.ups, 3) << "steps 112, 144 and 176";
    EXPECT_EQ(window.downs, 0);
    EXPECT_EQ(lit[47 - 1], 0) << "no text before step 48";
    EXPECT_GT(lit[50 - 1], 0) << "text shown from step 48 to 63";
    EXPECT_EQ(lit[70 - 1], 0) << "and hidden from 64 to 79";
    // The text alternates every 16 steps, so it is back from step 80 to 95, and step 85 lies
    // inside that span.
    EXPECT_GT(lit[85 - 1], 0);
    EXPECT_EQ(host.words.size(), 200u);
}

TEST_F(Recording, FullScaleNoiseTurnsTheInputVolumeDown) {
    host.mode = kModeColumns;
    host.settings.autoGain = 1;
    GainWindow window(&sources);
    g_Music.window = window.hwnd;
    Configure("source=noise:1.0");
    StartQuiet(2);
    // The position is the gain in percent. It can be read only after the start, since GetGain
    // gives 0 while no device is initialised.
    window.position = static_cast<int>(sources.GetGain(0) * 100);
    EXPECT_EQ(window.position, 100);
    // 1500 steps are 30 s of signal, which gives the control loop time to come down from full
    // volume.
    for (int i = 0; i < 1500; ++i) {
        Step();
        window.Pump();
    }
    EXPECT_GT(window.downs, 10);
    const float volume = State().volume[2];
    // The target of 17000 out of 32768 is about 0.52 of full scale. The two bounds enclose that
    // share with room for the noise.
    EXPECT_LT(volume, 0.75f);
    EXPECT_GT(volume, 0.3f);
    // The loop settles: the newest level is near the target of 17000.
    const DWORD level = g_Bass.ChannelGetLevel(line->recordHandle);
    // The low word of a BASS level is the left channel, with 32768 as full scale.
    EXPECT_LT(level & 0xFFFF, 26000u);
}

class Beats : public Recording, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(Beats, AboutOneAllOnWordPerBeat) {
    host.mode = GetParam();
    host.settings.autoGain = 0;
    // With 12 LEDs the all-on word is 0xFFF, the value the loop below compares with.
    host.settings.leds = 12;
    Configure("source=beat:500,40,150,0.9;reset=1");
    StartQuiet(2);
    Steps(250);  // 5 s: 10 beats
    int allOn = 0, onsets = 0;
    bool previous = false;
    for (uint32_t w : host.words) {
        const bool on = w == 0xFFF;
        allOn += on;
        // An onset is a change from not all-on to all-on, so a burst that lasts several steps
        // counts once. The words on, on, off, on give allOn 3 and onsets 2.
        onsets += on && !previous;
        previous = on;
    }
    EXPECT_GE(onsets, 9) << "all-on words " << allOn;
    EXPECT_LE(onsets, 13);
    // Forty words over ten beats allow four all-on steps for a beat.
    EXPECT_LE(allOn, 40) << "the burst stays in the FFT window for a few steps";
}

INSTANTIATE_TEST_SUITE_P(SpectrogramModes, Beats, ::testing::Values(2u, 3u));

struct ModeCase {
    uint32_t mode;
    bool mono;
    uint32_t leds;
};

class EveryMode : public Recording, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(EveryMode, EveryStepWritesAWordWithinTheLedCount) {
    const ModeCase c = GetParam();
    host.mode = c.mode;
    host.settings.mono = c.mono;
    host.settings.leds = c.leds;
    host.settings.filter = 1;
    Configure("source=tone:100,0.6");
    StartQuiet(c.mono ? 1 : 2);
    Steps(40);
    ASSERT_EQ(host.words.size(), 40u);
    uint32_t any = 0;
    for (uint32_t w : host.words) {
        // Cutting a word that already fits the LED count changes nothing, so equality proves that
        // no bit lies beyond the last LED.
        ASSERT_EQ(w, CutToLeds(w, c.leds));
        any |= w;
    }
    // A single LED needs level 475, or the whole column above 3600, which a
    // pure tone does not reach.
    if (c.leds > 1) {
        EXPECT_NE(any, 0u);
    }
    EXPECT_EQ(host.preview, host.words.back());
    EXPECT_GT(PictureBytesLit(), 0);
    // A completed step clears the busy mark. After a failed data fetch it stays set, which another
    // test checks.
    EXPECT_EQ(g_Music.busy, 0u);
}

// Four modes, two channel settings and three LED counts give 24 cases. 32 LEDs use the full width
// of the word.
std::vector<ModeCase> AllModes() {
    std::vector<ModeCase> v;
    for (uint32_t mode = 0; mode < 4; ++mode)
        for (bool mono : {false, true})
            for (uint32_t leds : {1u, 12u, 32u})
                v.push_back(ModeCase{mode, mono, leds});
    return v;
}

INSTANTIATE_TEST_SUITE_P(Cases, EveryMode, ::testing::ValuesIn(AllModes()),
                         [](const ::testing::TestParamInfo<ModeCase>& i) {
                             // Test names must be unique and made of letters and digits, as in
                             // Mode2Stereo12Leds.
                             return "Mode" + std::to_string(i.param.mode) +
                                    (i.param.mono ? "Mono" : "Stereo") +
                                    std::to_string(i.param.leds) + "Leds";
                         });

TEST_F(Recording, AMonoRecordingFeedsBothBars) {
    host.mode = kModeColumns;
    host.settings.mono = 0;  // stereo bars over a one-channel recording
    host.settings.form = 2;
    Configure("source=tone:100,0.5");
    StartQuiet(1);
    Steps(10);
    const uint32_t w = host.words.back();
    // A dark word would pass the mirror check below without proving anything, so it is ruled out
    // first.
    ASSERT_NE(w, 0u);
    // Left bar grows up from bit 6, right bar down from bit 5: mirror images.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ((w >> (6 + i)) & 1, (w >> (5 - i)) & 1) << std::hex << w;
}

// Writes one second of 16-bit stereo: a 100 Hz tone on the left input,
// silence on the right one.
std::string WriteLeftToneWav() {
    char path[MAX_PATH];
    GetTempPathA(MAX_PATH, path);
    // GetTempPathA ends its result with a backslash, so the file name can be appended directly.
    strcat(path, "music_recording_left.wav");
    WriteStereoWav(path, 44100, [](uint32_t i, int16_t* lr) {
        lr[0] = static_cast<int16_t>(16000 * sin(2 * 3.14159265358979 * 100 * i / 44100));
    });
    return path;
}

TEST_F(Recording, RecordedChannelsReachTheBarsSwapped) {
    // The FFT data come left, right interleaved; the analysis takes the even
    // entries as its right channel, so the left input drives the right bar.
    const std::string path = WriteLeftToneWav();
    Configure(("source=wav:" + path + ";reset=1").c_str());
    host.mode = kModeColumns;
    host.settings.mono = 0;
    host.settings.form = 2;
    host.settings.autoGain = 0;
    StartQuiet(2);
    // Ten steps use 8820 samples, so the analysis stays well inside the one second that the file
    // holds.
    Steps(10);
    const uint32_t w = host.words.back();
    EXPECT_NE(w & 0x03F, 0u) << std::hex << w << ": right bar (bits 5 down) lit";
    EXPECT_EQ(w & 0xFC0, 0u) << std::hex << w << ": left bar (bits 6 up) dark";
    // The source is switched away from the file before the file is deleted.
    Configure("source=silence");
    DeleteFileA(path.c_str());
}

TEST_F(Recording, AFailedDataFetchSkipsTheStep) {
    host.mode = kModeColumns;
    StartQuiet(2);
    // The failure is set only after the start, which itself has to succeed.
    Configure("fail=data");
    Steps(5);
    EXPECT_TRUE(host.words.empty());
    EXPECT_EQ(g_Music.busy, 1u) << "stays set until the next complete step";
    Configure("fail=");
    Step();
    EXPECT_EQ(host.words.size(), 1u);
    // The oscilloscope mode gets its own check: its failed fetches must not add a word either, so
    // the count stays at 1.
    host.mode = kModeScope;
    Configure("fail=data");
    Steps(3);
    EXPECT_EQ(host.words.size(), 1u);
}

TEST_F(Recording, StepsDoNothingWithoutTheirPreconditions) {
    host.mode = kModeColumns;
    StartQuiet(2);
    g_Music.countdown = 5;
    struct Case {
        const char* name;
        void (*apply)(TestHost&, bool on);
    };
    // Each entry spoils one condition when on is true and restores it when on is false, so a
    // missing word can be put down to that condition alone. The lambdas capture nothing, as they
    // must to become plain function pointers, and get the host as an argument.
    const Case cases[] = {
        {"music not wanted", [](TestHost& h, bool on) { h.wanted = !on; }},
        {"kernel stopping", [](TestHost& h, bool on) { h.stopCount = on ? 1 : 0; }},
        {"not running", [](TestHost& h, bool on) { h.running = on ? 0 : kRunningMarker; }},
        {"no main object", [](TestHost& h, bool on) { g_MusicHost = on ? nullptr : &h; }},
    };
    for (const Case& c : cases) {
        c.apply(host, true);
        Step();
        c.apply(host, false);
        EXPECT_TRUE(host.words.empty()) << c.name;
    }
    // Four steps ran but the countdown fell by one, so the other three gave up before reaching it.
    EXPECT_EQ(g_Music.countdown, 5u - 1u)
        << "only the step that found a running object counts down";
    // A busy lock skips the frame.
    HANDLE held = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE holder = CreateThread(nullptr, 0, HoldLock, held, 0, nullptr);
    // Without this wait the step could run before the other thread has the lock and would then
    // write a word.
    WaitForSingleObject(held, INFINITE);
    CloseHandle(held);
    Step();
    EXPECT_TRUE(host.words.empty()) << "lock busy";
    // The thread ends only after unlocking, so the next step is sure to find the lock free.
    WaitForSingleObject(holder, INFINITE);
    CloseHandle(holder);
    Step();
    EXPECT_EQ(host.words.size(), 1u);
    // A recording that was stopped reads nothing.
    line->runningMarker = 0;
    Step();
    // The marker is put back so that the line counts as recording again when TearDown closes the
    // stage.
    line->runningMarker = kBassRunningMarker;
    EXPECT_EQ(host.words.size(), 1u);
}

TEST_F(Recording, EndCallWaitsForTheOutputAndStopsThePluginAtFullWidth) {
    const DWORD_PTR user = basstest::TimerUser(line);
    AnalyseMusic(kBassTimerId, 1, user, kBassTimerId, 0);
    EXPECT_EQ(host.waits, 2u);
    ASSERT_EQ(host.rawStops.size(), 1u);
    EXPECT_EQ(host.rawStops[0], 1u);
    g_Music.W = 184;
    // The same end call now adds a single wait, 2 + 1 = 3, and no further raw stop.
    AnalyseMusic(kBassTimerId, 1, user, kBassTimerId, 0);
    EXPECT_EQ(host.waits, 3u);
    EXPECT_EQ(host.rawStops.size(), 1u);
    g_MusicHost = nullptr;
    AnalyseMusic(kBassTimerId, 1, user, kBassTimerId, 0);
    // Without a host the call changed nothing. The pointer is restored before TearDown runs.
    g_MusicHost = &host;
    EXPECT_EQ(host.waits, 3u);
    EXPECT_TRUE(host.words.empty());
}

TEST_F(Recording, ScriptTextShowsFor82Steps) {
    GainWindow window(&sources);
    g_Music.window = window.hwnd;
    host.mode = kModeColumns;
    host.settings.autoGain = 0;
    StartQuiet(2);
    // The value doubles as a step counter: from 1, 81 steps take it to 82 and the 82nd to 83,
    // where it stays.
    host.musicTabByScript = 1;
    Steps(81);
    EXPECT_EQ(host.musicTabByScript, 82u);
    Step();
    EXPECT_EQ(host.musicTabByScript, 83u);
    Steps(5);
    EXPECT_EQ(host.musicTabByScript, 83u);
    EXPECT_EQ(PictureBytesLit(), 0) << "silence without text in columns mode";
}

TEST_F(Recording, TheTimerThreadRunsTheStepsOfARealTimeRecording) {
    Configure("manual=0;source=tone:100,0.5");
    host.anyThread = true;
    host.mode = kModeColumns;
    // StartLine is called directly because StartQuiet would silence the very timer this test is
    // about.
    ASSERT_EQ(sources.StartLine(0, 2), 0);
    Sleep(400);
    sources.StopCurrent();
    const size_t words = host.words.size();
    // 400 ms at 20 ms a step is about 20 words. The wide range allows for late timer calls on a
    // busy machine.
    EXPECT_GE(words, 10u);
    EXPECT_LE(words, 25u);
    EXPECT_EQ(host.rawStops.size(), 1u) << "one end call";
    EXPECT_NE(State().callbackThread, GetCurrentThreadId());
    // 60 ms is three timer periods, enough for a timer that was still running to show itself.
    Sleep(60);
    EXPECT_EQ(host.words.size(), words) << "nothing after the stop";
    Configure("manual=1");
}

TEST_F(Recording, UnloadIsRefusedWhileRecording) {
    StartQuiet(2);
    EXPECT_EQ(UnloadBass(), 1u);
    EXPECT_EQ(g_Bass.loaded, 1u);
    sources.StopCurrent();
    EXPECT_EQ(UnloadBass(), 0u);
    EXPECT_EQ(g_Bass.loaded, 0u);
    EXPECT_EQ(LoadBass(), 0u) << "a later start loads it again";
    // A newly loaded library may begin with fresh settings, so they are given again before the
    // line starts.
    Configure("manual=1;inputs=4;devices=2;fail=;source=silence;reset=1");
    EXPECT_EQ(line->Start(2), 0);
    line->Stop();
}

}  // namespace
