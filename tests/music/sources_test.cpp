// Signal lines and the list of them: titles, help lines, starting, stopping
// and selecting, the stored SrcLine, the start-line choice, and the player
// lines' gains and the fields they read from the players' records.
#include <gtest/gtest.h>

#include <windows.h>
#include <algorithm>
#include <math.h>
#include <shlwapi.h>
#include <string>
#include <vector>

#include "kbsources.h"
#include "playerdata.h"
#include "testhost.h"

namespace {

// Each test that uses the fixture below deletes this key with everything under it, so nothing
// worth keeping may be stored here.
const wchar_t kKey[] = L"Software\\LumoraTests\\music_sources";

// A line that counts its starts and stops and can fail to start.
class CountingLine : public kbSignalLine {
public:
    // A result of -1 makes a line whose Start fails. The default type 0 is used where the
    // component type does not matter.
    CountingLine(const wchar_t* t, uint32_t type = 0, int result = 0) : startResult(result) {
        title = t;
        componentType = type;
    }
    // The call is counted before the result is returned, so failed starts count as well.
    int Start(int channels) override {
        ++starts;
        lastChannels = channels;
        return startResult;
    }
    void Stop() override { ++stops; }
    // The result depends on the channel, so a test can see that the channel was passed on: channel
    // 1 gives 1.25.
    double GetGain(int channel) override { return 0.25 + channel; }
    int starts = 0, stops = 0, lastChannels = 0, startResult;
};

// Gives each test an empty registry key and a host that points the code at it.
class Sources : public ::testing::Test {
protected:
    void SetUp() override {
        // Deleting the key here as well as in TearDown removes what an interrupted run may have
        // left behind.
        SHDeleteKeyW(HKEY_CURRENT_USER, kKey);
        host.keyPath = kKey;
        g_MusicHost = &host;
    }
    void TearDown() override {
        // The host is a member and dies with the fixture, so the global pointer must not outlive
        // it.
        g_MusicHost = nullptr;
        SHDeleteKeyW(HKEY_CURRENT_USER, kKey);
    }
    // Reads the stored title back from the registry, with its type and size in bytes. A missing
    // key and a missing value give two different marker texts, so a failed comparison shows which
    // of them it was.
    std::wstring StoredSrcLine(DWORD* type, DWORD* bytes) {
        // The size passed in is 2 bytes less than the buffer, which keeps the last character 0.
        // The text therefore ends inside the buffer even if the value was stored without a
        // terminator.
        wchar_t buf[256] = {};
        *bytes = sizeof(buf) - 2;
        HKEY key;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return L"<no key>";
        LONG r =
            RegQueryValueExW(key, L"SrcLine", nullptr, type, reinterpret_cast<BYTE*>(buf), bytes);
        // The key is closed before the result is looked at, so that both outcomes release it.
        RegCloseKey(key);
        if (r != ERROR_SUCCESS)
            return L"<missing>";
        // The system adds the terminator itself when the text in memory is
        // followed by one, as the title's buffer is.
        return std::wstring(buf);
    }
    TestHost host;
};

TEST_F(Sources, NoSignalAndHelpLinesUseTheBuiltInTexts) {
    kbSourceNoSignal none;
    EXPECT_STREQ(none.title.CStr(), L"No Signal -> None");
    EXPECT_EQ(none.helpIndex, 0u);
    kbSourceNoSignal help3(3);
    EXPECT_STREQ(help3.title.CStr(), L"# 2. Go to \"recording devices\"");
    EXPECT_EQ(help3.helpIndex, 3u);
    EXPECT_EQ(help3.name.Length(), 0u);
    // Starting the help line about recording inputs opens no web page (it
    // is started at start-up and on every Mono toggle; the Music page opens
    // the page when the user picks the line).
    kbSourceNoSignal help6(6);
    EXPECT_EQ(help6.Start(2), 0);
    EXPECT_EQ(none.Start(2), 0);
    EXPECT_EQ(host.links.size(), 0u);
}

TEST_F(Sources, GetItemClampsToTheLastLine) {
    kbSignalSources list;
    // An empty list has no last line to clamp to, so it gives null here, and gain and waveform
    // fall back to 0.
    EXPECT_EQ(list.GetItem(0), nullptr);
    EXPECT_EQ(list.GetGain(0), 0.0);
    EXPECT_EQ(list.GetWaveform(nullptr, nullptr), 0u);
    // Add gets lines created with new, and the tests do not delete them afterwards.
    auto* a = new CountingLine(L"a");
    auto* b = new CountingLine(L"b");
    list.Add(a);
    list.Add(b);
    EXPECT_EQ(list.GetItem(1), b);
    EXPECT_EQ(list.GetItem(2), b);
    EXPECT_EQ(list.GetItem(500), b);
}

TEST_F(Sources, StartLineRefusesBadIndexesAndMarksEvenAFailedStart) {
    kbSignalSources list;
    auto* a = new CountingLine(L"a");
    auto* failing = new CountingLine(L"f", 0, -1);
    list.Add(a);
    list.Add(failing);
    // A bad index gives 0, the same result as a successful start. Only IsStarted tells the two
    // apart.
    EXPECT_EQ(list.StartLine(255, 2), 0);
    EXPECT_FALSE(list.IsStarted());
    // The field is set directly to reach the second way in: kCurrentLine makes StartLine use the
    // current index, which is then checked against the list as well.
    list.currentIndex = 300;
    EXPECT_EQ(list.StartLine(kCurrentLine, 2), 0);
    EXPECT_FALSE(list.IsStarted());
    list.currentIndex = 0;
    EXPECT_EQ(list.StartLine(1, 2), -1);
    EXPECT_TRUE(list.IsStarted()) << "the marker is set even when Start failed";
    EXPECT_EQ(list.CurrentIndex(), 1u);
    // The list is still marked as started by the failed line, so this request for another line
    // returns 0 and does nothing.
    EXPECT_EQ(list.StartLine(0, 2), 0);
    EXPECT_EQ(a->starts, 0) << "already started: nothing happens";
    list.StopCurrent();
    // Stop is called even though Start had failed. The second StopCurrent below finds the marker
    // gone and does not call it again.
    EXPECT_EQ(failing->stops, 1);
    EXPECT_FALSE(list.IsStarted());
    list.StopCurrent();
    EXPECT_EQ(failing->stops, 1);
    EXPECT_EQ(list.StartLine(kCurrentLine, 1), -1) << "the current index survives the stop";
    EXPECT_EQ(failing->lastChannels, 1);
}

TEST_F(Sources, SelectRestartsAStartedListAndStoresTheTitle) {
    kbSignalSources list;
    auto* a = new CountingLine(L"Card -> Line in");
    auto* b = new CountingLine(L"Card -> Stereo mix");
    list.Add(a);
    list.Add(b);
    EXPECT_EQ(list.Select(0), 0);
    EXPECT_EQ(a->starts, 0) << "not started: selecting starts nothing";
    DWORD type = 0, bytes = 0;
    EXPECT_EQ(StoredSrcLine(&type, &bytes), L"Card -> Line in");
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // The title has 15 characters, so the value takes 30 bytes, or 32 if the terminator is stored
    // with it. Both are accepted.
    EXPECT_TRUE(bytes == 2u * 15u || bytes == 2u * 16u) << bytes;
    ASSERT_EQ(list.StartLine(kCurrentLine, 2), 0);
    EXPECT_EQ(a->starts, 1);
    // Select is given no channel count. It takes it from the settings, so the restart below must
    // ask for 1 channel where the first start asked for 2.
    host.settings.mono = 1;
    list.Select(0);
    EXPECT_EQ(a->stops, 1) << "selecting the current line while started restarts it";
    EXPECT_EQ(a->starts, 2);
    EXPECT_EQ(a->lastChannels, 1);
    // Changing the line stops the old one and starts the new one: a goes from one stop to two, and
    // b gets its first start.
    list.Select(1);
    EXPECT_EQ(a->stops, 2);
    EXPECT_EQ(b->starts, 1);
    EXPECT_EQ(list.CurrentLine(), b);
    EXPECT_EQ(list.GetGain(1), 1.25) << "the list forwards to the current line";
    EXPECT_EQ(StoredSrcLine(&type, &bytes), L"Card -> Stereo mix");
    EXPECT_EQ(list.Select(256), 0);
    EXPECT_EQ(list.CurrentIndex(), 1u);
}

TEST_F(Sources, SelectingAHelpLineStartsItEvenWhileStopped) {
    kbSignalSources list;
    // The plain no-signal line takes place 0, so help line i stands at place i + 1.
    list.Add(new kbSourceNoSignal);
    for (uint32_t i = 0; i < kHelpLines; ++i)
        list.Add(new kbSourceNoSignal(i));
    list.Select(1);  // help line 0 starts nothing
    EXPECT_FALSE(list.IsStarted());
    list.Select(7);  // help line 6
    EXPECT_TRUE(list.IsStarted());
    // Its web page is the Music page's to open when the user picks it.
    EXPECT_EQ(host.links.size(), 0u);
}

// An empty title could not be found again at the next start-up. Selecting such a line therefore
// leaves both the current index and the stored title alone.
TEST_F(Sources, AnEmptyTitleChangesNothing) {
    kbSignalSources list;
    list.Add(new CountingLine(L"a"));
    list.Add(new CountingLine(L""));
    list.Select(0);
    list.Select(1);
    EXPECT_EQ(list.CurrentIndex(), 0u);
    DWORD type, bytes;
    EXPECT_EQ(StoredSrcLine(&type, &bytes), L"a");
}

// One row of the table: the stored title, the host code and the list length go in, the index to be
// chosen comes out.
struct ChoiceCase {
    const char* name;
    const wchar_t* srcLine;
    uint32_t hostCode;
    int lines;  // 1: no-signal only; 4: no-signal, player, analog, wave-out
    uint32_t expected;
};

class StartLineChoice : public Sources, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(StartLineChoice, PicksTheStoredTitleThenStereoMixThenAnalog) {
    const ChoiceCase& c = GetParam();
    kbSignalSources list;
    // The lines are added cumulatively, so the places are fixed: no-signal 0, player 1, analog 2,
    // wave-out 3. A row with 3 lines lacks only the wave-out line.
    list.Add(new CountingLine(L"No Signal -> None"));
    if (c.lines >= 2)
        list.Add(new CountingLine(L"Plugin -> Winamp"));
    if (c.lines >= 3)
        list.Add(new CountingLine(L"Card -> Line in", kComponentAnalog));
    if (c.lines >= 4)
        list.Add(new CountingLine(L"Card -> Stereo mix", kComponentWaveOut));
    EXPECT_EQ(list.ChooseStartLine(c.srcLine, c.hostCode), c.expected);
    // Choosing also makes the line current, but starting it is left to the caller.
    EXPECT_EQ(list.CurrentIndex(), c.expected);
    EXPECT_FALSE(list.IsStarted());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartLineChoice,
    ::testing::Values(ChoiceCase{"StoredTitleIgnoringCase", L"card -> LINE IN", 1, 4, 2},
                      ChoiceCase{"MissingTitleTakesStereoMix", L"Gone -> Away", 1, 4, 3},
                      ChoiceCase{"ThenAnalog", L"Gone -> Away", 1, 3, 2},
                      ChoiceCase{"HostedTakesIndexOne", L"", 1, 2, 1},
                      ChoiceCase{"ProgramWithTwoLinesTakesOne", L"", 0, 2, 1},
                      ChoiceCase{"ProgramWithOneLineTakesZero", L"", 0, 1, 0},
                      ChoiceCase{"HostedPastTheEndTakesZero", L"", 3, 1, 0}),
    [](const ::testing::TestParamInfo<ChoiceCase>& i) { return std::string(i.param.name); });

TEST_F(Sources, BuildingTheListForAWinampHost) {
    kbSignalSources list;
    list.BuildLines(1);
    ASSERT_GE(list.count, 2u);
    EXPECT_STREQ(list.GetItem(0)->title.CStr(), L"No Signal -> None");
    EXPECT_STREQ(list.GetItem(1)->title.CStr(), L"Plugin -> Winamp");
    // The recording devices depend on the machine, so the test looks for a wave-in line by its
    // class and expects no particular title.
    bool waveIn = false;
    for (uint32_t i = 2; i < list.count; ++i)
        waveIn = waveIn || dynamic_cast<kbSourceWaveIn*>(list.GetItem(i)) != nullptr;
    // The low byte of GetVersion is the major version, and 6 begins with Windows Vista. The help
    // lines are expected only there, and only if no recording line was found.
    if (!waveIn && (GetVersion() & 0xFF) >= 6) {
        ASSERT_EQ(list.count, 2u + kHelpLines);
        EXPECT_STREQ(list.GetItem(2)->title.CStr(),
                     L"# Trouble in Windows Vista/7/8/10: Missing recording devices");
        EXPECT_EQ(list.GetItem(9)->helpIndex, 7u);
    }
    kbSignalSources program;
    program.BuildLines(0);
    // GetItem clamps, so this holds whether or not the list has a second line. In both cases it
    // must not be a player line.
    EXPECT_EQ(dynamic_cast<kbSourcePlayer*>(program.GetItem(1)), nullptr);
}

TEST_F(Sources, DestroyingTheListStopsTheStartedLineFirst) {
    {
        kbSignalSources list;
        list.Add(new kbSourceNoSignal);
        list.Add(new kbSourceWinamp);
        list.StartLine(1, 2);
        EXPECT_EQ(g_WinampSourceMarker, SourceOnMarker);
    }
    // The inner scope has ended, so the destructor has run. The marker shows that it stopped the
    // line rather than just dropping it.
    EXPECT_EQ(g_WinampSourceMarker, kWinampSourceStopped);
}

// ---- player lines ---------------------------------------------------------

TEST(PlayerGain, SpansPointOneToTwo) {
    kbSourceWinamp line;
    // The stored gain starts at 1.0, so samples are neither raised nor lowered until SetGain is
    // called.
    EXPECT_EQ(line.leftGain, 1.0);
    struct Case {
        double in, gain;
    };
    // Inputs from 0 to 1 map to 0.1 + 1.9 * x, so 0.5 gives 1.05, and 3 is held at 1 and gives
    // 2.0. Two inputs do not follow the line: -0.5 gives the middle value 1.05, and NaN gives the
    // lowest gain 0.1. SetGain is called for channel 1, yet both sides change.
    for (Case c : {Case{-0.5, 1.05}, Case{3, 2.0}, Case{0, 0.1}, Case{NAN, 0.1}, Case{0.5, 1.05}}) {
        line.SetGain(1, c.in);
        EXPECT_NEAR(line.leftGain, c.gain, 1e-12) << c.in;
        EXPECT_NEAR(line.rightGain, c.gain, 1e-12);
    }
    line.SetGain(0, 3);
    // GetGain reverses the mapping: the stored 2.0 comes back as (2.0 - 0.1) / 1.9 = 1.0, not as
    // the 3 that was passed in.
    EXPECT_NEAR(line.GetGain(0), 1.0, 1e-12);
}

TEST(PlayerLines, MarkersFollowStartAndStop) {
    kbSourceWinamp w;
    kbSourceAIMP2 a;
    kbSourceWMP m;
    struct Case {
        kbSignalLine* line;
        volatile uint32_t* marker;
        uint32_t stopped;
    };
    // The stopped value differs between players: 5 for Winamp, 0 for the other two.
    for (Case c : {Case{&w, &g_WinampSourceMarker, 5}, Case{&a, &g_AimpSourceMarker, 0},
                   Case{&m, &g_WmpSourceMarker, 0}}) {
        EXPECT_EQ(c.line->Start(2), 0);
        EXPECT_EQ(*c.marker, SourceOnMarker);
        c.line->Stop();
        EXPECT_EQ(*c.marker, c.stopped);
    }
    EXPECT_STREQ(w.title.CStr(), L"Plugin -> Winamp");
    EXPECT_STREQ(a.title.CStr(), L"Plugin -> AIMP");
    EXPECT_STREQ(m.title.CStr(), L"Plugin -> Windows Media Player");
}

TEST(PlayerLines, NothingWithoutARecord) {
    // The record pointers are globals shared by the tests, so they are cleared here rather than
    // taken to be null.
    g_WinampModule = nullptr;
    g_AimpData = nullptr;
    g_WmpLevels = nullptr;
    kbSourceWinamp w;
    kbSourceAIMP2 a;
    kbSourceWMP m;
    for (kbSignalLine* line : {static_cast<kbSignalLine*>(&w), static_cast<kbSignalLine*>(&a),
                               static_cast<kbSignalLine*>(&m)}) {
        int16_t* l = nullptr;
        float* s = nullptr;
        // The second pointer may be null when only one channel is wanted.
        EXPECT_EQ(line->GetWaveform(&l, nullptr), 0u);
        EXPECT_EQ(line->GetSpectrum(&s, nullptr), 0u);
    }
}

// CopySamples of the three player lines: the first channel, whichever is
// asked for, times 256, as many samples as asked up to the record's length,
// 0s while there is no record; the count is left as it was.
TEST(PlayerLines, CopySamplesTakesTheFirstChannelUpToTheRecordLength) {
    static WinampVisModule winamp = {};
    static AimpVisualData aimp = {};
    static TimedLevel wmp = {};
    // The second channels are filled with 9, so reading one by mistake would give 9 * 256 = 2304,
    // which no row expects. The three formats differ: 3 is taken as it is, 0xFE is a signed -2,
    // and 130 lies 2 above the unsigned middle of 128.
    memset(winamp.waveformData[0], 3, sizeof(winamp.waveformData[0]));
    memset(winamp.waveformData[1], 9, sizeof(winamp.waveformData[1]));
    memset(aimp.waveform[0], 0xFE, sizeof(aimp.waveform[0]));  // -2
    memset(aimp.waveform[1], 9, sizeof(aimp.waveform[1]));
    memset(wmp.waveform[0], 130, sizeof(wmp.waveform[0]));
    memset(wmp.waveform[1], 9, sizeof(wmp.waveform[1]));
    kbSourceWinamp w;
    kbSourceAIMP2 a;
    kbSourceWMP m;
    struct Case {
        const char* name;
        kbSignalLine* line;
        uint32_t length;  // samples of the record's channel
        int16_t sample;   // what the first channel's samples become
    };
    const Case cases[] = {
        {"Winamp", &w, 576, 3 * 256}, {"AIMP2", &a, 512, -2 * 256}, {"WMP", &m, 1024, 2 * 256}};
    // A filler that equals none of the expected samples and is not 0, so that a place which was
    // not written can be told from one that was.
    const int16_t kUntouched = 0x5555;
    for (const Case& c : cases) {
        for (bool record : {true, false}) {
            g_WinampModule = record ? &winamp : nullptr;
            g_AimpData = record ? &aimp : nullptr;
            g_WmpLevels = record ? &wmp : nullptr;
            for (int channel : {0, 1}) {
                int16_t copy[1100];
                std::fill(copy, copy + 1100, kUntouched);
                // More samples are asked for than any of the three records holds, so the record's
                // length sets the limit.
                uint32_t n = 1100;
                EXPECT_EQ(c.line->CopySamples(channel, copy, &n, 0), 0) << c.name;
                // The count still says 1100 although fewer samples were written. A caller cannot
                // learn the number of valid samples from it.
                EXPECT_EQ(n, 1100u) << c.name;
                for (uint32_t i = 0; i < c.length; ++i)
                    ASSERT_EQ(copy[i], record ? c.sample : 0) << c.name << " sample " << i;
                EXPECT_EQ(copy[c.length], kUntouched) << c.name << ": nothing past the record";
                std::fill(copy, copy + 1100, kUntouched);
                n = 5;
                c.line->CopySamples(channel, copy, &n, 0);
                EXPECT_EQ(copy[4], record ? c.sample : 0) << c.name;
                EXPECT_EQ(copy[5], kUntouched) << c.name << ": no more than asked";
                EXPECT_EQ(n, 5u) << c.name;
            }
        }
    }
    // The globals point at records of this test and are cleared for the tests that follow.
    g_WinampModule = nullptr;
    g_AimpData = nullptr;
    g_WmpLevels = nullptr;
}

TEST(WinampLine, ScalesSignedWaveBytesAndDoublesTheSpectrumBins) {
    static WinampVisModule rec = {};
    for (int i = 0; i < 576; ++i) {
        rec.waveformData[0][i] = static_cast<unsigned char>(-128);
        rec.waveformData[1][i] = 100;
        // The first 512 bins rise by 1 for every two bins. The rest hold 255, which would stand
        // out if they found their way into the result.
        rec.spectrumData[0][i] = static_cast<unsigned char>(i < 512 ? i / 2 : 255);
        rec.spectrumData[1][i] = 64;
    }
    g_WinampModule = &rec;
    kbSourceWinamp line;
    int16_t *l = nullptr, *r = nullptr;
    ASSERT_EQ(line.GetWaveform(&l, &r), 576u);
    EXPECT_EQ(l, line.leftWave);
    // A wave byte times 256 fills the 16-bit range: -128 gives -32768 and 100 gives 25600.
    EXPECT_EQ(l[0], -32768);
    EXPECT_EQ(r[0], 25600);
    line.SetGain(0, 1.0);  // gain 2.0: 100 * 512 = 51200, limited
    line.GetWaveform(&l, &r);
    EXPECT_EQ(r[10], 32767);
    // The peak is an unsigned magnitude. The left side is limited to -32768, whose size of 32768
    // would not fit in an int16_t.
    EXPECT_EQ(line.GetPeak(0), 32768u);
    EXPECT_EQ(line.GetPeak(1), 32767u);
    // The inverse of the gain mapping: 0.1 + 1.9 * (0.9 / 1.9) = 1.0.
    line.SetGain(0, (1.0 - 0.1) / 1.9);  // back to 1.0
    float *sl = nullptr, *sr = nullptr;
    ASSERT_EQ(line.GetSpectrum(&sl, &sr), 576u);
    for (int i = 0; i < 512; ++i) {
        // A bin is divided by 256 and then by 8, so the largest one, 255, becomes about 0.1245.
        ASSERT_FLOAT_EQ(sl[2 * i], static_cast<float>((i / 2) / 256.0 / 8)) << i;
        ASSERT_EQ(sl[2 * i + 1], sl[2 * i]);
    }
    EXPECT_FLOAT_EQ(sr[7], 64 / 256.0f / 8);
    rec.waveformData[0][1] = 0xC0;  // -64 signed, 192 unsigned
    rec.waveformData[0][2] = 0x40;
    int16_t copy[600];
    uint32_t n = 600;
    EXPECT_EQ(line.CopySamples(0, copy, &n, 0), 0);
    EXPECT_EQ(static_cast<uint16_t>(copy[1]), 192u * 256u) << "copied unsigned";
    EXPECT_EQ(copy[2], 64 * 256);
    g_WinampModule = nullptr;
}

TEST(AimpLine, ChannelsAndFourfoldBins) {
    static AimpVisualData rec = {};
    for (int i = 0; i < 512; ++i) {
        rec.waveform[0][i] = 10;
        rec.waveform[1][i] = -20;
    }
    // Every bin gets its own value, so a bin copied to the wrong place shows up.
    for (int i = 0; i < 256; ++i)
        rec.spectrum[0][i] = static_cast<unsigned char>(i);
    g_AimpData = &rec;
    kbSourceAIMP2 line;
    int16_t *l = nullptr, *r = nullptr;
    ASSERT_EQ(line.GetWaveform(&l, &r), 512u);
    EXPECT_EQ(l[511], 10 * 256);
    EXPECT_EQ(r[0], -20 * 256);
    float* s = nullptr;
    // The result is the number of bins in the record, 256, while four times as many floats are
    // filled, as the loop checks.
    ASSERT_EQ(line.GetSpectrum(&s, nullptr), 256u);
    for (int i = 0; i < 256; ++i)
        for (int k = 0; k < 4; ++k)
            ASSERT_FLOAT_EQ(s[4 * i + k], static_cast<float>(i / 256.0 * 0.7));
    g_AimpData = nullptr;
}

TEST(WmpLine, SilenceGivesZeroAndASineGivesItsBin) {
    static TimedLevel rec = {};
    // These are unsigned bytes, with 128 as the zero line. Zeroed memory would mean full negative
    // deflection, not silence.
    memset(rec.waveform, 128, sizeof(rec.waveform));
    g_WmpLevels = &rec;
    kbSourceWMP line;
    float *sl = nullptr, *sr = nullptr;
    ASSERT_EQ(line.GetSpectrum(&sl, &sr), 1024u);
    for (int i = 0; i < 1024; ++i) {
        ASSERT_EQ(line.leftWave[i], 0);
        ASSERT_EQ(sl[i], 0.0f) << i;
        ASSERT_EQ(sr[i], 0.0f);
    }
    // 32 periods in 1024 samples: bin 64 of the 2048-point transform.
    for (int i = 0; i < 1024; ++i)
        rec.waveform[0][i] = static_cast<unsigned char>(
            128 + lrint(100 * sin(2 * 3.14159265358979323846 * 32 * i / 1024)));
    ASSERT_EQ(line.GetSpectrum(&sl, nullptr), 1024u);
    // The search starts at bin 1, which leaves the constant part in bin 0 out of the comparison.
    int peak = 1;
    for (int i = 1; i < 1024; ++i)
        if (sl[i] > sl[peak])
            peak = i;
    EXPECT_EQ(peak, 64);
    g_WmpLevels = nullptr;
}

TEST(WaveInLine, OnDataFillsTheRingsAndCopySamplesReadsTheNewest) {
    kbSourceWaveIn line(0, 0, 0, L"in", L"card");
    EXPECT_STREQ(line.title.CStr(), L"card -> in");
    // The line is not started here, so the test supplies the rings itself. Both arrays and the
    // capacity have to be set together before OnData may write to them.
    line.leftRing = new int16_t[kbSourceWaveIn::kRingCapacity]();
    line.rightRing = new int16_t[kbSourceWaveIn::kRingCapacity]();
    line.ringCapacity = kbSourceWaveIn::kRingCapacity;
    // 256 stereo frames of 16 bits are exactly 1024 bytes, the smallest block that OnData takes.
    std::vector<int16_t> data(2 * 256);
    for (int i = 0; i < 256; ++i) {
        data[2 * i] = static_cast<int16_t>(i);
        // The right channel is the negative of the left, so the sign tells which ring a sample
        // came from.
        data[2 * i + 1] = static_cast<int16_t>(-i);
    }
    line.OnData(data.data(), 1000);  // below 1024 bytes: ignored
    EXPECT_EQ(line.fillCount, 0u);
    line.OnData(data.data(), 1024);
    EXPECT_EQ(line.fillCount, 256u);
    int16_t out[300];
    uint32_t n = 300;
    // A result of 2 means that the ring holds less than was asked for: 256 samples against 300.
    EXPECT_EQ(line.CopySamples(0, out, &n, 0), 2) << "fewer held than asked";
    n = 100;
    ASSERT_EQ(line.CopySamples(1, out, &n, 0), 0);
    EXPECT_EQ(n, 100u);
    // The newest 100 of 256 samples are numbers 156 to 255, oldest first, and the right channel
    // holds them negated.
    EXPECT_EQ(out[0], -156);
    EXPECT_EQ(out[99], -255);
}

}  // namespace
