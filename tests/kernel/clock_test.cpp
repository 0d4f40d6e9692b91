// The clock display on a clock of its own: the face at given times of day,
// the blink periods and the sweeps, and its stop leaving the machine's delay
// alone.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "lptkernel.h"
#include "postingshell.h"
#include "quietport.h"
#include "testfiles.h"
#include "testwindow.h"
#include "virtualclock.h"

namespace {

struct Shot {
    uint64_t ms;
    uint32_t word;
};

// Port words with the virtual time at which they were written.
class FacePort : public QuietKernelPort {
public:
    explicit FacePort(VirtualClock* c) : clock(c) {}
    void Write(uint32_t word) override { shots.push_back({clock->ElapsedMs(), word}); }
    std::vector<Shot> shots;

private:
    VirtualClock* clock;
};

struct Face {
    LptKernel kernel;
    VirtualClock clock;
    FacePort port{&clock};
    Face() {
        kernel.SetClock(&clock);
        kernel.SetPortIo(&port);
        kernel.ClockDisplay().ResetFace();
    }
    ~Face() {
        kernel.SetPortIo(nullptr);
        kernel.SetClock(nullptr);
    }
    ClockThread& Clock() { return kernel.ClockDisplay(); }
};

TEST(ClockFace, At307TheHourStandsAt3AndMinute1BlinksAt166ms) {
    Face f;
    for (int i = 0; i < 5; ++i)
        f.Clock().ShowClock(3, 7, 0, 0);
    ASSERT_GE(f.port.shots.size(), 4u);
    size_t n = f.port.shots.size();
    // The last four outputs are the face: hour 3 steady, minute light 1 blinking.
    for (size_t i = n - 4; i < n; ++i) {
        uint32_t w = f.port.shots[i].word;
        EXPECT_TRUE(w == 0x8 || w == 0xA) << std::hex << w;
        if (i > n - 4) {
            EXPECT_NE(w, f.port.shots[i - 1].word);
            EXPECT_EQ(166u, f.port.shots[i].ms - f.port.shots[i - 1].ms);
        }
    }
    EXPECT_EQ(3u, f.Clock().HourPosition());
    EXPECT_EQ(1u, f.Clock().MinutePosition());
}

TEST(ClockFace, At1200BothLightsShareOutput0AndTheBlinkGoesDark) {
    Face f;
    for (int i = 0; i < 4; ++i)
        f.Clock().ShowClock(12, 0, 0, 0);
    ASSERT_EQ(4u, f.port.shots.size());
    EXPECT_EQ(1u, f.port.shots[0].word);
    EXPECT_EQ(0u, f.port.shots[1].word);
    EXPECT_EQ(1u, f.port.shots[2].word);
    EXPECT_EQ(0u, f.port.shots[3].word);
    EXPECT_EQ(500u, f.port.shots[1].ms - f.port.shots[0].ms);
}

TEST(ClockFace, At540TheMinuteLightSweepsFiveTimesAround) {
    Face f;
    f.Clock().ShowClock(5, 40, 0, 0);
    std::vector<uint32_t> expected = {1};
    for (uint32_t step = 1; step <= 68; ++step)
        expected.push_back((1u << (step / 12)) | (1u << (step % 12)));
    expected.push_back(0x120);  // once more at the time, then 500 ms
    expected.push_back(0x20);   // the face, minute light dark in this half
    ASSERT_EQ(expected.size(), f.port.shots.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(expected[i], f.port.shots[i].word) << i;
    EXPECT_EQ(25u, f.port.shots[1].ms - f.port.shots[0].ms);
    EXPECT_EQ(500u, f.port.shots[70].ms - f.port.shots[69].ms);
}

TEST(ClockFace, AMinuteSweepRunsOnceAroundWhenOnlyTheMinuteMoved) {
    Face f;
    f.Clock().ShowClock(0, 0, 0, 0);
    f.port.shots.clear();
    f.Clock().ShowClock(0, 15, 0, 0);  // p = 3
    ASSERT_EQ(13u, f.port.shots.size());
    for (uint32_t i = 0; i < 12; ++i)
        EXPECT_EQ((1u << ((3 + i) % 12)) | 1u, f.port.shots[i].word);
    EXPECT_EQ(0x9u, f.port.shots[12].word);  // blink on after the sweep
}

TEST(ClockFace, TimingsChangeTheBlink) {
    Face f;
    f.Clock().SetTiming(0, 999);
    for (int i = 0; i < 3; ++i)
        f.Clock().ShowClock(12, 5, 0, 0);
    ASSERT_GE(f.port.shots.size(), 3u);
    size_t n = f.port.shots.size();
    EXPECT_EQ(999u, f.port.shots[n - 1].ms - f.port.shots[n - 2].ms);
    f.Clock().SetDefaultTimings();
    EXPECT_EQ(500u, f.Clock().Timing(0));
    EXPECT_EQ(100u, f.Clock().Timing(4));
}

TEST(ClockFace, SecondsModeFlashesTheSecondsLightFor100ms) {
    Face f;
    f.Clock().ShowClockSeconds(0, 0, 7, 50);
    f.Clock().ShowClockSeconds(0, 0, 7, 150);
    f.Clock().ShowClockSeconds(0, 0, 7, 160);  // unchanged: nothing written
    ASSERT_EQ(2u, f.port.shots.size());
    EXPECT_EQ(0x3u, f.port.shots[0].word);  // hour light 0 and the seconds light at 7 / 5 = 1
    EXPECT_EQ(0x1u, f.port.shots[1].word);
}

TEST(ClockFace, TheFaceGoesThroughTheKernelsTransform) {
    Face f;
    f.kernel.width = 12;
    f.kernel.widthMask = 0xFFF;
    f.Clock().ShowClock(12, 0, 0, 0);
    ASSERT_EQ(1u, f.port.shots.size());
    EXPECT_EQ(0x01001001u, f.port.shots[0].word);
}

// A machine on the real clock whose output times are kept.
class TimedPort : public QuietKernelPort {
public:
    TimedPort() { InitializeCriticalSection(&lock); }
    ~TimedPort() { DeleteCriticalSection(&lock); }
    void Write(uint32_t word) override {
        EnterCriticalSection(&lock);
        times.push_back(GetTickCount());
        words.push_back(word);
        LeaveCriticalSection(&lock);
    }
    CRITICAL_SECTION lock;
    std::vector<DWORD> times;
    std::vector<uint32_t> words;
};

TEST(ClockThreadRun, StoppingTheClockLeavesTheMachinesDelayAlone) {
    HWND window = MakeMessageWindow(L"ClockTestSink", PlainWindowProc);
    const std::wstring path = TempPath(L"clock", L".txt");
    const char script[] =
        "cmd enable_clock 1\non\nsleep 300\noff\ncmd enable_clock 0\nsleep 400\n$65536\n";
    WriteWholeFile(path, script, sizeof(script) - 1);

    TimedPort port;
    {
        PostingShell shell(window);
        LptKernel kernel;
        kernel.SetShell(&shell);
        kernel.SetPortIo(&port);
        ASSERT_EQ(0u, kernel.Start(path.c_str()));
        kernel.Wait();
        kernel.Terminate(1);
        kernel.SetPortIo(nullptr);
        kernel.SetShell(nullptr);
    }
    // The clock wrote while it ran; the script's last value came a full
    // delay after the clock was stopped.
    size_t five = port.words.size();
    for (size_t i = 0; i < port.words.size(); ++i)
        if (port.words[i] == 0x10000) {
            five = i;
            break;
        }
    ASSERT_LT(five, port.words.size());
    ASSERT_GE(five, 3u) << "the clock wrote before the script's on";
    EXPECT_GE(port.times[five] - port.times[five - 1], 250u);
    DestroyWindow(window);
    DeleteFileW(path.c_str());
}

}  // namespace
