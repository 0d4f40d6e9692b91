// Music analysis to the raw output plug-in: the same recording and analysis
// steps as on the parallel port, with the port object in raw mode handing
// each word to the plug-in stand-in (staged beside this program as
// raw_tarnex.dll), whose call log shows the words, the waits for the output
// after every recording step, and the packet stop of the recording's end.
#include <gtest/gtest.h>

#include <windows.h>
#include <stdio.h>
#include <string>
#include <vector>

#include "kbbass.h"
#include "kbsources.h"
#include "kbwavein.h"
#include "letlock.h"
#include "lptoutput.h"
#include "musicport_util.h"
#include "musicstage.h"
#include "porttest_util.h"
#include "rawclose.h"
#include "rawhost.h"

namespace {

using musicport::Advance;
using musicport::Configure;
using musicport::CountRuns;
using musicport::kStepFrames;
using musicport::PortHost;

const wchar_t kUserKey[] = L"Software\\LumoraTest\\musicport_raw";
const wchar_t kLptKey[] = L"Software\\LumoraTest\\musicport_raw_lpt";

const char kWait[] = "RAW_WaitValue32 -> 0";
const char kPacketStop[] = "RAW_Stop 1 0 0 -> 0";

bool StartsWith(const std::string& s, const char* prefix) {
    return s.compare(0, strlen(prefix), prefix) == 0;
}

class MusicRaw : public musicport::RecordingFixture {
protected:
    MusicRaw() : RecordingFixture(kUserKey) {}
    static void SetUpTestSuite() {
        s_log = new std::wstring(porttest::OwnFolder() + L"musicport_raw_log.txt");
        SetEnvironmentVariableW(L"RAWSTUB_LOG", s_log->c_str());
        ASSERT_TRUE(porttest::Stage(L"rawstub\\raw_tarnex.dll", L"raw_tarnex.dll"));
        ASSERT_TRUE(porttest::Stage(L"bass.dll", L"bass.dll"));
        ASSERT_TRUE(SetRegDword(HKEY_CURRENT_USER, kUserKey, L"plugin", 1));
        ASSERT_TRUE(SetRegDword(HKEY_LOCAL_MACHINE, kLptKey, L"addr", 0x378));
        s_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        SetHostEvent(s_event);
        ASSERT_EQ(INITIO_RAW, InitIO(0, kUserKey));
    }
    static void TearDownTestSuite() {
        CloseAndUnloadRawPlugin();
        porttest::Unstage(L"raw_tarnex.dll");
        UnloadBass();
        porttest::Unstage(L"bass.dll");
        SetEnvironmentVariableW(L"RAWSTUB_LOG", nullptr);
        DeleteFileW(s_log->c_str());
        delete s_log;
        CloseHandle(s_event);
    }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenPort(kLptKey));
        ASSERT_NO_FATAL_FAILURE(OpenRecording());
        DeleteFileW(s_log->c_str());
    }

    // The plug-in's calls since the test began, without their times.
    std::vector<std::string> Calls() { return porttest::WithoutTimes(porttest::ReadLines(*s_log)); }

    // The recording started as RecordingFixture does, with the plug-in's
    // calls of the start left out of the log.
    void StartQuiet(uint32_t channels) {
        RecordingFixture::StartQuiet(channels);
        DeleteFileW(s_log->c_str());
    }
    void Step() { RecordStep(); }
    DWORD_PTR User() { return basstest::TimerUser(line); }

    static std::wstring* s_log;
    static HANDLE s_event;
};

std::wstring* MusicRaw::s_log = nullptr;
HANDLE MusicRaw::s_event = nullptr;

struct WordCase {
    uint32_t leds;
    const char* allOn;  // the plug-in's record of an all-on word
};

class RawWords : public MusicRaw, public ::testing::WithParamInterface<WordCase> {};

// Every step hands its whole word to the plug-in, beyond the 12 lines of a
// parallel port, and then waits until the plug-in is ready for the next.
TEST_P(RawWords, EveryStepSendsItsWordAndWaitsForThePlugin) {
    const WordCase c = GetParam();
    host.mode = kModeSpectrogram;
    host.settings.leds = c.leds;
    Configure("source=beat:500,40,150,0.9;reset=1");
    StartQuiet(2);
    for (int i = 0; i < 100; ++i)  // 2 s: beats at 0, 0.5, 1.0, 1.5 and 2.0 s
        Step();
    const std::vector<std::string> calls = Calls();
    ASSERT_EQ(calls.size(), 200u);
    std::vector<std::string> words;
    for (size_t i = 0; i < calls.size(); i += 2) {
        ASSERT_TRUE(StartsWith(calls[i], "RAW_SetValue32 ")) << i << ": " << calls[i];
        ASSERT_EQ(calls[i + 1], kWait) << i;
        words.push_back(calls[i]);
    }
    const int beats = CountRuns(words, [&](const std::string& w) { return w == c.allOn; });
    EXPECT_GE(beats, 3);
    EXPECT_LE(beats, 5);
    EXPECT_EQ(host.preview, port.Read());
}

INSTANTIATE_TEST_SUITE_P(LedCounts, RawWords,
                         ::testing::Values(WordCase{32, "RAW_SetValue32 ffffffff"},
                                           WordCase{12, "RAW_SetValue32 fff"},
                                           WordCase{8, "RAW_SetValue32 ff"}),
                         [](const ::testing::TestParamInfo<WordCase>& i) {
                             return std::to_string(i.param.leds) + "Leds";
                         });

// The recording's last timer call lets the output settle and stops the
// plug-in's packets; a half-width placement only waits.
TEST_F(MusicRaw, TheEndCallStopsThePacketsBetweenTwoWaits) {
    AnalyseMusic(kBassTimerId, 1, User(), kBassTimerId, 0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{kWait, kPacketStop, kWait}));
    DeleteFileW(s_log->c_str());
    g_Music.W = 184;
    AnalyseMusic(kBassTimerId, 1, User(), kBassTimerId, 0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{kWait}));
}

// A real-time recording: the timer thread sends a word every 20 ms, and its
// stop ends with the packet stop, after which no word follows.
TEST_F(MusicRaw, ARealTimeRecordingEndsWithThePacketStop) {
    host.mode = kModeColumns;
    Configure("manual=0;source=tone:100,0.5;reset=1");
    ASSERT_EQ(sources.StartLine(0, 2), 0);
    Sleep(500);
    sources.StopCurrent();
    Sleep(60);
    Configure("manual=1");
    const std::vector<std::string> calls = Calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[calls.size() - 3], kWait);
    EXPECT_EQ(calls[calls.size() - 2], kPacketStop);
    EXPECT_EQ(calls[calls.size() - 1], kWait);
    int words = 0;
    for (const std::string& c : calls)
        words += StartsWith(c, "RAW_SetValue32 ");
    EXPECT_GE(words, 10);
    EXPECT_LE(words, 30);
}

}  // namespace
