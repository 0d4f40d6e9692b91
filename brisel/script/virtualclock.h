// virtualclock.h - a clock on which every wait passes at once.
//
// Time only moves when the machine waits or sleeps: a wait of t ms that the
// state event does not cut short advances the clock by t. Used by scriptrun
// and the tests to run a script in no time with exact timestamps.
#ifndef LUMORA_VIRTUALCLOCK_H
#define LUMORA_VIRTUALCLOCK_H

#include "kernelplatform.h"

class VirtualClock : public KernelClock {
public:
    // Starts at the given local time (default 2026-01-01 12:00:00.000).
    VirtualClock();
    explicit VirtualClock(const SYSTEMTIME& start);

    LocalFileTime Now() override { return now; }
    void LocalTime(SYSTEMTIME* out) override;
    DWORD Wait(HANDLE event, uint32_t ms) override;
    DWORD Wait2(HANDLE a, HANDLE b, uint32_t ms) override;
    void Sleep(uint32_t ms) override { Advance(ms); }
    uint32_t RandomSeed() override { return seed; }
    void BeginPeriod() override { ++periods; }
    void EndPeriod() override { --periods; }
    bool JoinThread(HANDLE thread, uint32_t ms) override;

    void SetSeed(uint32_t s) { seed = s; }
    void SetNow(LocalFileTime t) { now = t; }
    void SetLocalTime(const SYSTEMTIME& st);
    void Advance(uint32_t ms) { now += (uint64_t)ms * kFileTimePerMs; }
    // Milliseconds since the clock started.
    uint64_t ElapsedMs() const { return (now - start) / kFileTimePerMs; }
    // Timer periods held (BeginPeriod minus EndPeriod).
    int Periods() const { return periods; }

    // Called after every wait that timed out, with the time waited; a test
    // or tool plays the user here (Continue, Stop).
    typedef void (*IdleHook)(void* context, uint32_t ms);
    void SetIdleHook(IdleHook hook, void* context) { idle = hook; idleContext = context; }

private:
    LocalFileTime now;
    LocalFileTime start;
    uint32_t seed;
    int periods;
    IdleHook idle;
    void* idleContext;
};

#endif // LUMORA_VIRTUALCLOCK_H
