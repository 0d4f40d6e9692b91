// The 20 ms timer thread: its callbacks, the last call after a stop, a slow
// callback, and ids it ignores.
#include <gtest/gtest.h>

#include <windows.h>
#include <vector>

#include "kbwavein.h"

namespace {

struct Call {
    UINT id, msg;
    DWORD_PTR user, w1, w2;
    DWORD thread;
};

// Guards g_Calls, which the timer thread fills while a test may be counting. Tests read the vector
// without the lock only after StopBassTimer has returned.
CRITICAL_SECTION g_Lock;
std::vector<Call> g_Calls;
DWORD g_Busy = 0;  // ms each periodic call takes

void CALLBACK Record(UINT id, UINT msg, DWORD_PTR user, DWORD_PTR w1, DWORD_PTR w2) {
    EnterCriticalSection(&g_Lock);
    g_Calls.push_back(Call{id, msg, user, w1, w2, GetCurrentThreadId()});
    LeaveCriticalSection(&g_Lock);
    // Sleeps after leaving the lock, so that Count is not held up, and only in periodic calls; the
    // final call with message 1 returns at once.
    if (msg == 0 && g_Busy)
        Sleep(g_Busy);
}

class Timer : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeCriticalSection(&g_Lock);
        g_Calls.clear();
        g_Busy = 0;
    }
    void TearDown() override {
        // The timer must end before the lock is deleted, since its callback enters it. This also
        // stops a timer that a test left running.
        StopBassTimer(kBassTimerId);
        DeleteCriticalSection(&g_Lock);
    }
    size_t Count() {
        EnterCriticalSection(&g_Lock);
        size_t n = g_Calls.size();
        LeaveCriticalSection(&g_Lock);
        return n;
    }
};

TEST_F(Timer, CallsEveryPeriodAndOnceMoreWithMessage1AfterTheStop) {
    ASSERT_EQ(StartBassTimer(20, 2, Record, 77, 0x101), kBassTimerId);
    Sleep(230);
    EXPECT_EQ(StopBassTimer(kBassTimerId), 0u);
    // 230 ms hold about 11 periods of 20 ms; the wide bounds allow for scheduling delays.
    ASSERT_GE(g_Calls.size(), 6u);
    EXPECT_LE(g_Calls.size(), 16u);
    // Leaves out the last entry, the call made by the stop, which is checked separately below.
    for (size_t i = 0; i + 1 < g_Calls.size(); ++i) {
        const Call& c = g_Calls[i];
        EXPECT_EQ(c.id, kBassTimerId);
        EXPECT_EQ(c.msg, 0u);
        EXPECT_EQ(c.user, 77u);
        EXPECT_EQ(c.w1, 0u);
        EXPECT_NE(c.thread, GetCurrentThreadId());
    }
    const Call& last = g_Calls.back();
    EXPECT_EQ(last.msg, 1u);
    EXPECT_EQ(last.user, 77u);
    EXPECT_EQ(last.w1, kBassTimerId);
    EXPECT_EQ(last.w2, 0u);
    const size_t n = g_Calls.size();
    // Three periods, enough for a timer still running to add a call.
    Sleep(60);
    EXPECT_EQ(Count(), n) << "nothing after the end";
}

TEST_F(Timer, ASlowCallbackIsFollowedWithoutAWait) {
    // Longer than the 20 ms period, and set before the start so that the first call already takes
    // this long.
    g_Busy = 30;
    ASSERT_EQ(StartBassTimer(20, 2, Record, 1, 0x101), kBassTimerId);
    Sleep(320);
    StopBassTimer(kBassTimerId);
    // 30 ms per call back to back: about 10 calls; with a 20 ms wait after
    // each it would be 6 at most.
    EXPECT_GE(g_Calls.size(), 8u);
}

TEST_F(Timer, OtherIdsAreIgnoredAndOnlyOneTimerRuns) {
    ASSERT_EQ(StartBassTimer(20, 2, Record, 1, 0x101), kBassTimerId);
    EXPECT_EQ(StartBassTimer(20, 2, Record, 2, 0x101), 0u);
    // The result is 0 for a foreign id as well as for a real stop, so only the growing count shows
    // that the timer survived.
    EXPECT_EQ(StopBassTimer(7), 0u);
    const size_t before = Count();
    Sleep(100);
    EXPECT_GT(Count(), before) << "still running";
    EXPECT_EQ(StopBassTimer(kBassTimerId), 0u);
    EXPECT_EQ(StopBassTimer(kBassTimerId), 0u) << "a second stop is harmless";
    // No entry with user 2 means that the refused second start never called back.
    for (const Call& c : g_Calls)
        EXPECT_EQ(c.user, 1u);
    // Left running on purpose of the check; TearDown stops it.
    ASSERT_EQ(StartBassTimer(20, 2, Record, 3, 0x101), kBassTimerId)
        << "a stopped timer can start again";
}

}  // namespace
