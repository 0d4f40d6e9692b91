// Analysis steps on the players' records, as the three host adapters run
// them: Winamp (0, 0, 1, 1024, 1024), AIMP2 (0, 0, 2, 512, 512) and Windows
// Media Player (0, 0, 3, 2048, 2048).
#include <gtest/gtest.h>

#include <windows.h>
#include <math.h>
#include <string.h>
#include <string>

#include "kbbass.h"
#include "kbsources.h"
#include "letlock.h"
#include "musicstage.h"
#include "playerdata.h"
#include "testhost.h"

namespace {

// Runs the same analysis checks for three hosts. FillRecords writes one signal into all three
// player records and publishes them through global pointers; the host code passed to AnalyseMusic
// selects the player under test. The LED words collect in host.words, from which the tests count
// lit LEDs, beats or missing output. Each test starts with a running line and silent records, and
// TearDown closes the stage before it clears the pointers.
const double kPi = 3.14159265358979323846;

WinampVisModule g_Winamp;
AimpVisualData g_Aimp;
TimedLevel g_Wmp;

// Fills the three records with a tone of hz (44.1 kHz sampling): a sine,
// or a square wave for a broadband beat, and spectrum bytes that peak at the
// tone's bin on each player's scale (Winamp 576 bins and AIMP2 256 bins up
// to 22 kHz; a square wave fills every bin).
void FillRecords(double hz, double amplitude, bool square = false) {
    memset(&g_Winamp, 0, sizeof(g_Winamp));
    memset(&g_Aimp, 0, sizeof(g_Aimp));
    memset(&g_Wmp, 0, sizeof(g_Wmp));
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < 1024; ++i) {
            double s = amplitude * sin(2 * kPi * hz * i / 44100);
            if (square)
                s = s >= 0 ? amplitude : -amplitude;
            // At amplitude 1 the range is -127 to 127, which fits a signed byte.
            const int v = static_cast<int>(lrint(127 * s));
            if (i < 576)
                g_Winamp.waveformData[c][i] =
                    static_cast<unsigned char>(static_cast<signed char>(v));
            if (i < 512)
                g_Aimp.waveform[c][i] = static_cast<signed char>(v);
            // This record holds unsigned samples around 128. For v = 127 the integer division
            // gives 126, so the byte is 254; for v = -127 it is 2.
            g_Wmp.waveform[c][i] = static_cast<unsigned char>(128 + v * 127 / 128);
        }
        const unsigned char loud = static_cast<unsigned char>(255 * amplitude);
        // A bin is about 38.3 Hz wide, so 100 Hz falls in bin 2 and the test below lights bins 1
        // to 3.
        const int bin576 = static_cast<int>(hz / (22050.0 / 576));
        for (int b = 0; b < 576; ++b)
            g_Winamp.spectrumData[c][b] = (square || abs(b - bin576) < 2) ? loud : 0;
        // Here a bin is about 86.1 Hz wide and just the tone's own bin is lit: bin 1 for 100 Hz.
        const int bin256 = static_cast<int>(hz / (22050.0 / 256));
        for (int b = 0; b < 256; ++b)
            g_Aimp.spectrum[c][b] = (square || abs(b - bin256) < 1) ? loud : 0;
    }
    // Publishing here means that a later call also undoes pointers a test has set to null.
    g_WinampModule = &g_Winamp;
    g_AimpData = &g_Aimp;
    g_WmpLevels = &g_Wmp;
}

struct Player {
    const char* name;
    uint32_t hostCode;
    // Used for both of the last two arguments of AnalyseMusic.
    DWORD_PTR word1;
};
const Player kPlayers[] = {{"Winamp", 1, 1024}, {"AIMP2", 2, 512}, {"WMP", 3, 2048}};

class Players : public ::testing::TestWithParam<Player> {
protected:
    void SetUp() override {
        ASSERT_TRUE(stage.Open(&host));
        host.settings.hostCode = GetParam().hostCode;
        host.settings.autoGain = 0;
        host.settings.mono = 1;
        host.sources = &sources;
        sources.BuildLines(GetParam().hostCode);
        sources.Select(1);
        ASSERT_EQ(sources.StartLine(kCurrentLine, 1), 0);
        // Zero amplitude gives silent waveforms and empty spectra, and makes the pointers valid
        // before the first step.
        FillRecords(0, 0);
    }
    void TearDown() override {
        stage.Close(sources);
        g_WinampModule = nullptr;
        g_AimpData = nullptr;
        g_WmpLevels = nullptr;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            AnalyseMusic(0, 0, GetParam().hostCode, GetParam().word1, GetParam().word1);
    }
    uint32_t LitOver(int n) {
        // Words from earlier steps must go first, or they would be added to this sum.
        host.words.clear();
        Steps(n);
        uint32_t lit = 0;
        for (uint32_t w : host.words)
            lit += static_cast<uint32_t>(__builtin_popcount(w));
        return lit;
    }
    TestHost host;
    MusicStage stage;
    kbSignalSources sources;
};

TEST_P(Players, TheMarkerOfTheRunningLineIsSet) {
    // Host codes start at 1, so entry 0 is a placeholder that is not read.
    volatile uint32_t* markers[] = {nullptr, &g_WinampSourceMarker, &g_AimpSourceMarker,
                                    &g_WmpSourceMarker};
    EXPECT_EQ(*markers[GetParam().hostCode], SourceOnMarker);
}

TEST_P(Players, EveryModeMonoAndStereoWritesAWordPerStep) {
    FillRecords(100, 0.8);
    for (uint32_t mono : {0u, 1u}) {
        for (uint32_t mode = 0; mode < 4; ++mode) {
            // One LED, a middle count and the full width of the 32-bit word.
            for (uint32_t leds : {1u, 12u, 32u}) {
                host.mode = mode;
                host.settings.mono = mono;
                host.settings.leds = leds;
                host.words.clear();
                Steps(10);
                ASSERT_EQ(host.words.size(), 10u)
                    << "mode " << mode << ", " << leds << " LEDs, mono " << mono;
                uint32_t any = 0;
                for (uint32_t w : host.words) {
                    // Cutting the word again must change nothing, which proves that no bit lies
                    // beyond the LED count.
                    ASSERT_EQ(w, CutToLeds(w, leds));
                    any |= w;
                }
                // A single LED may stay dark at this level, and the spectrogram answers beats
                // rather than a steady tone, so neither has to light.
                if (leds > 1 && mode != kModeSpectrogram)
                    EXPECT_NE(any, 0u) << "mode " << mode << ", " << leds << " LEDs, mono " << mono;
            }
        }
    }
}

TEST_P(Players, AboutOneAllOnWordPerBeatInTheSpectrogramModes) {
    for (uint32_t mode : {2u, 3u}) {
        if (mode == 3 && (GetParam().hostCode == 2))
            continue;  // the AIMP2 oscilloscope shows the bass peak as levels
        host.mode = mode;
        host.settings.leds = 12;
        host.words.clear();
        // A render every 20 ms: a 40 ms burst every 500 ms, 10 beats.
        for (int i = 0; i < 250; ++i) {
            if (i % 25 < 2)
                FillRecords(150, 0.9, true);
            else
                FillRecords(0, 0);
            Steps(1);
        }
        int onsets = 0;
        bool previous = false;
        for (uint32_t w : host.words) {
            // With 12 LEDs, 0xFFF is the word with all of them on.
            const bool on = w == 0xFFF;
            // Only the change to all-on counts, so a flash that lasts several steps is still one
            // beat.
            onsets += on && !previous;
            previous = on;
        }
        // Ten bursts are played; one beat more or less is accepted.
        EXPECT_GE(onsets, 9) << "mode " << mode;
        EXPECT_LE(onsets, 11) << "mode " << mode;
    }
}

TEST_P(Players, HundredHertzLightsMoreThanOneKilohertzInTheLevelModes) {
    for (uint32_t mode : {0u, 1u}) {
        host.mode = mode;
        FillRecords(100, 0.9);
        const uint32_t low = LitOver(10);
        FillRecords(1000, 0.9);
        const uint32_t high = LitOver(10);
        // Comparing two sums keeps the test free of absolute levels, which differ between the
        // players.
        EXPECT_GT(low, high) << "mode " << mode;
    }
}

TEST_P(Players, TheOscilloscopeDrawsTheWaveform) {
    host.mode = kModeScope;
    FillRecords(100, 0.9);
    Steps(2);
    int lit = 0;
    for (int i = 0; i < kPictureBytes; ++i)
        lit += g_Music.bits[i] != 0;
    // The trace runs across a picture 368 columns wide, so a drawn waveform lights well over 300
    // bytes while an empty picture lights none.
    EXPECT_GT(lit, 300);
}

TEST_P(Players, WithoutTheRecordTheStepEnds) {
    // SetUp has already published the records, so they are withdrawn here; calling FillRecords
    // after this would bring them back.
    g_WinampModule = nullptr;
    g_AimpData = nullptr;
    g_WmpLevels = nullptr;
    for (uint32_t mode = 0; mode < 4; ++mode) {
        host.mode = mode;
        Steps(3);
    }
    EXPECT_TRUE(host.words.empty());
}

TEST_P(Players, SilenceStepsTheGainUp) {
    host.settings.autoGain = 1;
    host.mode = kModeColumns;
    GainWindow window(&sources);
    g_Music.window = window.hwnd;
    // The start leaves room for both expected steps: 10 + 2 = 12, below the cap.
    window.position = 10;  // steps up are capped at 16
    FillRecords(0, 0);
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        // Pumping after each step lets the window handle its messages before the next analysis
        // reads the gain.
        window.Pump();
    }
    // The two steps are 32 apart, so a third would come at 176, after the loop has ended.
    EXPECT_EQ(window.ups, 2);  // steps 112 and 144
    kbSourcePlayer* line = dynamic_cast<kbSourcePlayer*>(sources.GetItem(1));
    ASSERT_NE(line, nullptr);
    // Position 12 gives 0.125 * 1.9 + 0.1 = 0.3375.
    EXPECT_NEAR(line->leftGain, (12 + 0.5) / 100 * 1.9 + 0.1, 1e-9)
        << "the loop sets the player's gain";
}

TEST_P(Players, LoudWaveformsStepTheGainDown) {
    host.settings.autoGain = 1;
    host.mode = kModeBands;
    GainWindow window(&sources);
    g_Music.window = window.hwnd;
    FillRecords(400, 1.0);
    kbSourcePlayer* line = dynamic_cast<kbSourcePlayer*>(sources.GetItem(1));
    // The setting 1.0 maps to 1.0 * 1.9 + 0.1 = 2.0, which doubles samples already at full scale.
    line->SetGain(0, 1.0);  // gain 2.0: clipping samples
    // The window's position has to agree with the gain set by hand, as the steps down start from
    // it.
    window.position = 100;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        window.Pump();
    }
    // The exact number of steps is left open; what matters is that the loop keeps lowering the
    // gain.
    EXPECT_GT(window.downs, 5);
    EXPECT_LT(line->leftGain, 2.0);
}

INSTANTIATE_TEST_SUITE_P(Hosts, Players, ::testing::ValuesIn(kPlayers),
                         [](const ::testing::TestParamInfo<Player>& i) {
                             // The name becomes part of the test's name, where gtest accepts only
                             // letters, digits and underscores.
                             return std::string(i.param.name);
                         });

TEST(AimpScope, TheBassPeakGivesTheLevels) {
    EngineLock.Init(LOCK_LEVEL_LIBRARY);
    TestHost host;
    g_MusicHost = &host;
    kbBass bass;
    ASSERT_TRUE(CreateMusicPicture());
    // Set after kbBass is constructed, since constructing it leaves half at 1.
    g_Music.half = 0;
    g_Music.countdown = 0;
    kbSignalSources sources;
    sources.BuildLines(2);
    sources.Select(1);
    sources.StartLine(kCurrentLine, 1);
    host.sources = &sources;
    host.settings = MusicSettings{2, 0, 1, 2, 12, 0, 100};
    host.mode = kModeScope;
    // The tone supplies a valid record; the expected word comes from the peak set below.
    FillRecords(100, 0.5);
    g_AimpBassPeak = 140;  // 140 * 50 / 7 * 0.9 / 1.2 = 750: 10 of 12 LEDs
    AnalyseMusic(0, 0, 2, 512, 512);
    ASSERT_EQ(host.words.size(), 1u);
    // 0x3FF has its ten lowest bits set, so the bar fills from bit 0 upwards.
    EXPECT_EQ(host.words[0], 0x3FFu);
    // The line stops while the host and the picture still exist; the globals are cleared last
    // because they point at locals or shared records.
    sources.StopCurrent();
    FreeMusicPicture();
    g_MusicHost = nullptr;
    g_AimpData = nullptr;
}

}  // namespace
