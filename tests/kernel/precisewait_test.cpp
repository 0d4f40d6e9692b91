// The precise wait: the planner's steps for the time remaining and the
// overshoot it learns, and the real clock's monotonic time and WaitUntil.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "kernelplatform.h"
#include "precisewait.h"

namespace {

// Checks the planner on plain numbers first, then the clock in real time. The planner tests hand
// it remaining times or invented wait lengths in ticks and compare the step or allowance that
// comes back, without sleeping. A planner carries what it has learned from call to call, so the
// order of Learn and Next matters within a test. The clock tests wait on a Win32 event and tell a
// reached target from a signal by the return code. They share one clock, except the last, which
// changes the processor mask and builds its own.
const int64_t MS = kTicksPerMs;

// ms is compared only for TIMED rows; in DONE and SPIN rows it is a filler.
struct PlanCase {
    const char* name;
    bool canSpin;
    int64_t remaining;
    WaitPlanner::Kind kind;
    uint32_t ms;
};

const char* KindName(WaitPlanner::Kind k) {
    return k == WaitPlanner::DONE ? "DONE" : k == WaitPlanner::TIMED ? "TIMED" : "SPIN";
}

// Before anything is learned the allowance is kOvershootStart (0.5 ms).
TEST(WaitPlanner, StepsForTheTimeRemaining) {
    // A timed wait is the remaining time less the allowance, rounded down to whole milliseconds
    // but at least 1: 10 ms - 0.5 ms = 9.5 gives 9, and 1.4 ms - 0.5 ms = 0.9 still gives 1. The
    // last row is capped at 0x7FFFFFFF, well short of INFINITE.
    const std::vector<PlanCase> cases = {
        {"passed", true, -5 * MS, WaitPlanner::DONE, 0},
        {"reached", true, 0, WaitPlanner::DONE, 0},
        {"a tick left spins", true, 1, WaitPlanner::SPIN, 0},
        {"just under the spin window spins", true, kSpinWindow - 1, WaitPlanner::SPIN, 0},
        {"the spin window itself sleeps 1 ms", true, kSpinWindow, WaitPlanner::TIMED, 1},
        {"1.4 ms sleeps 1 ms although it may end late", true, 14 * MS / 10, WaitPlanner::TIMED, 1},
        {"10 ms sleeps 9 ms (the allowance)", true, 10 * MS, WaitPlanner::TIMED, 9},
        {"10.5 ms sleeps 10 ms", true, 105 * MS / 10, WaitPlanner::TIMED, 10},
        {"one processor: within the tolerance is done", false, kEarlyTolerance, WaitPlanner::DONE,
         0},
        {"one processor: just beyond it sleeps 1 ms", false, kEarlyTolerance + 1,
         WaitPlanner::TIMED, 1},
        {"one processor never spins", false, kSpinWindow - 1, WaitPlanner::TIMED, 1},
        {"one processor: 10 ms sleeps 9 ms", false, 10 * MS, WaitPlanner::TIMED, 9},
        {"the longest delay is one finite wait", true, (int64_t)0xFFFFFFFEu * MS,
         WaitPlanner::TIMED, 0x7FFFFFFFu},
    };
    for (const PlanCase& c : cases) {
        // A new planner for each row keeps the starting allowance in force.
        WaitPlanner p(c.canSpin);
        WaitPlanner::Step s = p.Next(c.remaining);
        EXPECT_STREQ(KindName(c.kind), KindName(s.kind)) << c.name;
        if (c.kind == WaitPlanner::TIMED) {
            EXPECT_EQ(c.ms, s.ms) << c.name;
        }
    }
}

struct LearnCase {
    const char* name;
    std::vector<int64_t> overshoots;  // ticks each 1-ms wait went over
    int64_t allowance;
};

TEST(WaitPlanner, AllowsForTheLargestOvershootOfTheLast16) {
    const int64_t M = kOvershootMargin;
    std::vector<int64_t> rising;
    for (int i = 1; i <= 16; ++i)
        rising.push_back(i * 100);
    // Sixteen large samples, then sixteen small ones: a single 5000 left in the window would raise
    // the result to 5000 + M.
    std::vector<int64_t> oldLarge(16, 5000);
    for (int i = 0; i < 16; ++i)
        oldLarge.push_back(1000);
    // The margin is added before clamping to the range 0 to kOvershootMax, so the largest sample
    // that escapes the clamp is kOvershootMax - M.
    const std::vector<LearnCase> cases = {
        {"nothing learned", {}, kOvershootStart},
        {"one sample", {1300}, 1300 + M},
        {"rising samples: the largest", rising, 1600 + M},
        {"the limit itself", {kOvershootMax - M}, kOvershootMax},
        {"one past the limit is clamped", {kOvershootMax - M + 1}, kOvershootMax},
        {"an outlier is clamped", {200, 30 * MS, 300, 250}, kOvershootMax},
        {"waits that end early allow nothing", {-3000, -2000, -4000}, 0},
        {"old samples are forgotten", oldLarge, 1000 + M},
    };
    for (const LearnCase& c : cases) {
        WaitPlanner p(true);
        // Learn takes the milliseconds asked for and the ticks really spent; an overshoot of 1300
        // is passed as MS + 1300.
        for (int64_t o : c.overshoots)
            p.Learn(1, MS + o);
        EXPECT_EQ(c.allowance, p.Allowance(1)) << c.name;
    }
}

// Waits of 8 to 15 ms share a class; a 500-ms wait learns on its own.
TEST(WaitPlanner, TheLearnedAllowanceShortensTheTimedWaitOfItsClass) {
    const int64_t M = kOvershootMargin;
    WaitPlanner p(true);
    EXPECT_EQ(9u, p.Next(104 * MS / 10).ms);  // 10.4 ms - 0.5 ms
    for (int i = 0; i < 4; ++i)
        p.Learn(9, 9 * MS + 150);
    EXPECT_EQ(150 + M, p.Allowance(8));
    EXPECT_EQ(150 + M, p.Allowance(15));
    EXPECT_EQ(10u, p.Next(104 * MS / 10).ms);  // 10.4 ms - 0.065 ms
    // 7 and 16 lie just outside the class on either side and must keep the starting allowance.
    EXPECT_EQ(kOvershootStart, p.Allowance(7));
    EXPECT_EQ(kOvershootStart, p.Allowance(16));
    EXPECT_EQ(499u, p.Next(5004 * MS / 10).ms);  // 500.4 ms - 0.5 ms
    for (int i = 0; i < 4; ++i)
        p.Learn(499, 499 * MS + 9000);
    EXPECT_EQ(9000 + M, p.Allowance(500));
    EXPECT_EQ(499u, p.Next(5004 * MS / 10).ms);  // 500.4 ms - 0.95 ms
    // This tells the two allowances apart: 499.8 - 0.95 = 498.85 gives 498, while the starting 0.5
    // ms would give 499.
    EXPECT_EQ(498u, p.Next(4998 * MS / 10).ms);  // 499.8 ms - 0.95 ms
    EXPECT_EQ(kOvershootStart, p.Allowance(0xFFFFFFFEu));
}

// --- the real clock ---------------------------------------------------------

struct Event {
    // Manual reset, initially unset: once set it stays set through any number of waits until
    // ResetEvent.
    HANDLE h = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ~Event() { CloseHandle(h); }
};

TEST(SystemClockTicks, CountIn100NsUnitsAndNeverGoBack) {
    SystemClock* c = SystemClock::Instance();
    MonoTime a = c->Ticks();
    MonoTime prev = a;
    for (int i = 0; i < 100000; ++i) {
        MonoTime t = c->Ticks();
        ASSERT_GE(t, prev);
        prev = t;
    }
    Sleep(50);
    int64_t waited = (int64_t)(c->Ticks() - a);
    // The lower limit leaves room for a Sleep that ends a little early, the upper one for a busy
    // machine.
    EXPECT_GE(waited, 40 * MS);
    EXPECT_LT(waited, 10000 * MS);
}

TEST(SystemClockWaitUntil, NeverEndsBeforeItsTarget) {
    SystemClock* c = SystemClock::Instance();
    Event e;
    const int64_t aheads[] = {1, 3 * MS / 10, MS, 25 * MS / 10, 7 * MS};
    const int64_t early = c->CanSpin() ? 0 : kEarlyTolerance;
    for (int round = 0; round < 10; ++round) {
        for (int64_t ahead : aheads) {
            MonoTime target = c->Ticks() + ahead;
            EXPECT_EQ((DWORD)WAIT_TIMEOUT, c->WaitUntil(e.h, target));
            MonoTime end = c->Ticks();
            // The difference is read as signed, so an end before the target shows as a negative
            // number.
            EXPECT_GE((int64_t)(end - target), -early) << "ahead " << ahead;
        }
    }
}

TEST(SystemClockWaitUntil, APassedTargetEndsAtOnce) {
    SystemClock* c = SystemClock::Instance();
    Event e;
    EXPECT_EQ((DWORD)WAIT_TIMEOUT, c->WaitUntil(e.h, c->Ticks() - 10 * MS));
    // Target 0 counts as passed, not as "no limit"; otherwise the unset event would hang the test.
    EXPECT_EQ((DWORD)WAIT_TIMEOUT, c->WaitUntil(e.h, 0));
}

DWORD WINAPI SignalLater(void* event) {
    // The delay gives the main thread time to enter its wait before the event is set.
    Sleep(30);
    SetEvent((HANDLE)event);
    return 0;
}

TEST(SystemClockWaitUntil, TheEventEndsAWaitAnHourAway) {
    SystemClock* c = SystemClock::Instance();
    Event e;
    SetEvent(e.h);
    EXPECT_EQ((DWORD)WAIT_OBJECT_0, c->WaitUntil(e.h, c->Ticks() + 3600000 * MS));
    // Without the reset the second wait would succeed at once on the old signal.
    ResetEvent(e.h);
    HANDLE t = CreateThread(nullptr, 0, SignalLater, e.h, 0, nullptr);
    ASSERT_NE(nullptr, t);
    EXPECT_EQ((DWORD)WAIT_OBJECT_0, c->WaitUntil(e.h, c->Ticks() + 3600000 * MS));
    // The thread must be finished with the event before e closes the handle.
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
}

// A process held to one processor gets a clock that never spins (the user
// interface keeps that processor) and still does not end a wait more than
// the tolerance early.
TEST(SystemClockWaitUntil, OnOneProcessorItNeverSpins) {
    DWORD_PTR process = 0, system = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
    // Adding 1 to the complement leaves only the lowest set bit in common: 1100 & 0100 = 0100 in
    // binary.
    DWORD_PTR one = process & (~process + 1);  // the lowest processor allowed
    ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), one));
    {
        // Built while the narrow mask is in force; the shared clock may date from before it.
        SystemClock c;
        EXPECT_FALSE(c.CanSpin());
        Event e;
        for (int64_t ahead : {3 * MS / 10, 2 * MS, 5 * MS}) {
            MonoTime target = c.Ticks() + ahead;
            EXPECT_EQ((DWORD)WAIT_TIMEOUT, c.WaitUntil(e.h, target));
            EXPECT_GE((int64_t)(c.Ticks() - target), -kEarlyTolerance) << "ahead " << ahead;
        }
    }
    // The mask holds for the whole process, so it is put back for later tests. The checks above
    // are EXPECTs, which do not leave the test early.
    SetProcessAffinityMask(GetCurrentProcess(), process);
    // Clearing the lowest bit leaves something only when two or more processors are allowed; with
    // one, there is no spinning clock to check.
    if ((process & (process - 1)) != 0) {
        SystemClock several;
        EXPECT_TRUE(several.CanSpin());
    }
}

}  // namespace
