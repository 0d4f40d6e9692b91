// virtualclock.h - a clock on which every wait passes at once.
//
// Time only moves when the machine waits or sleeps: a wait of t ms that the
// state event does not cut short advances the clock by t, a wait until a
// monotonic target advances it to that target. The local clock normally
// moves with the monotonic one; a test can make it jump (a user setting the
// clock, a time sync, a daylight-saving change) at a given moment, also in
// the middle of a wait, while the monotonic clock runs on. Used by
// scriptrun and the tests to run a script in no time with exact timestamps.
#pragma once

#include "kernelplatform.h"

class VirtualClock : public KernelClock {
public:
    // Starts at the given local time (default 2026-01-01 12:00:00.000).
    VirtualClock();
    explicit VirtualClock(const SYSTEMTIME& start);

    LocalFileTime Now() override { return now; }
    MonoTime Ticks() override { return mono; }
    void LocalTime(SYSTEMTIME* out) override;
    DWORD Wait(HANDLE event, uint32_t ms) override;
    DWORD WaitUntil(HANDLE event, MonoTime target) override;
    DWORD Wait2(HANDLE a, HANDLE b, uint32_t ms) override;
    void Sleep(uint32_t ms) override { Advance(ms); }
    uint32_t RandomSeed() override { return seed; }
    void BeginPeriod() override { ++periods; }
    void EndPeriod() override { --periods; }
    bool JoinThread(HANDLE thread, uint32_t ms) override;

    void SetSeed(uint32_t s) { seed = s; }
    void SetNow(LocalFileTime t) { now = t; }
    void SetLocalTime(const SYSTEMTIME& st);
    // Both clocks move on by ms (local jumps due on the way happen).
    void Advance(uint32_t ms) { AdvanceTicks((uint64_t)ms * kTicksPerMs); }
    void AdvanceTicks(uint64_t ticks);
    // The local clock jumps by ms (negative: set back) when the monotonic
    // clock has run atMs since the start, also in the middle of a wait. The
    // monotonic clock does not move.
    // At most kMaxJumps can be due at once; false (nothing planned) beyond.
    bool JumpLocalAt(uint64_t atMs, int64_t ms);
    // Milliseconds since the clock started, on the monotonic clock (local
    // jumps do not count).
    uint64_t ElapsedMs() const { return (mono - monoStart) / kTicksPerMs; }
    // Timer periods held (BeginPeriod minus EndPeriod).
    int Periods() const { return periods; }

    // Called after every wait that timed out, with the time waited; a test
    // or tool plays the user here (Continue, Stop).
    typedef void (*IdleHook)(void* context, uint32_t ms);
    void SetIdleHook(IdleHook hook, void* context) {
        idle = hook;
        idleContext = context;
    }

private:
    struct Jump {
        MonoTime at;
        int64_t ticks;
    };
    // Advances by a wait's time and plays the idle hook.
    void Waited(uint64_t ticks);

    LocalFileTime now;
    MonoTime mono;
    MonoTime monoStart;
    uint32_t seed;
    int periods;
    IdleHook idle;
    void* idleContext;
    // Due local jumps, earliest first.
    static const uint32_t kMaxJumps = 32;
    Jump jumps[kMaxJumps];
    uint32_t jumpCount;
};
