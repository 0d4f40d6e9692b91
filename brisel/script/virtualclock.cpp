// virtualclock.cpp - waits that pass at once.
#include "virtualclock.h"

#include <algorithm>

namespace {

SYSTEMTIME DefaultStart() {
    SYSTEMTIME st;
    ZeroMemory(&st, sizeof(st));
    st.wYear = 2026;
    st.wMonth = 1;
    st.wDay = 1;
    st.wDayOfWeek = 4;
    st.wHour = 12;
    return st;
}

// The monotonic clock starts far from 0, as a real one does.
const MonoTime kMonoStart = 1000000 * (MonoTime)kTicksPerMs;

// ms as 100-ns units, with the sign.
int64_t SignedTicks(int64_t ms) { return ms * kTicksPerMs; }

}  // namespace

VirtualClock::VirtualClock() : VirtualClock(DefaultStart()) {}

VirtualClock::VirtualClock(const SYSTEMTIME& st)
    : now(0),
      mono(kMonoStart),
      monoStart(kMonoStart),
      seed(1),
      periods(0),
      idle(nullptr),
      idleContext(nullptr),
      jumpCount(0) {
    SetLocalTime(st);
}

void VirtualClock::SetLocalTime(const SYSTEMTIME& st) {
    now = FileTimeOf(st);
    monoStart = mono;
}

void VirtualClock::LocalTime(SYSTEMTIME* out) { SystemTimeOf(now, out); }

void VirtualClock::AdvanceTicks(uint64_t ticks) {
    MonoTime end = mono + ticks;
    while (jumpCount > 0 && jumps[0].at <= end) {
        Jump j = jumps[0];
        for (uint32_t i = 1; i < jumpCount; i++)
            jumps[i - 1] = jumps[i];
        jumpCount--;
        if (j.at > mono) {
            now += j.at - mono;
            mono = j.at;
        }
        now = (LocalFileTime)((int64_t)now + j.ticks);
    }
    now += end - mono;
    mono = end;
}

bool VirtualClock::JumpLocalAt(uint64_t atMs, int64_t ms) {
    if (jumpCount == kMaxJumps)
        return false;
    Jump j = {monoStart + atMs * kTicksPerMs, SignedTicks(ms)};
    uint32_t at = 0;
    while (at < jumpCount && jumps[at].at <= j.at)
        ++at;
    for (uint32_t i = jumpCount; i > at; i--)
        jumps[i] = jumps[i - 1];
    jumps[at] = j;
    jumpCount++;
    return true;
}

void VirtualClock::Waited(uint64_t ticks) {
    AdvanceTicks(ticks);
    if (idle)
        idle(idleContext, (uint32_t)(ticks / kTicksPerMs));
}

DWORD VirtualClock::Wait(HANDLE event, uint32_t ms) {
    if (event && WaitForSingleObject(event, 0) == WAIT_OBJECT_0)
        return WAIT_OBJECT_0;
    if (ms == INFINITE)
        ms = 1000;
    Waited((uint64_t)ms * kTicksPerMs);
    return WAIT_TIMEOUT;
}

DWORD VirtualClock::WaitUntil(HANDLE event, MonoTime target) {
    if (event && WaitForSingleObject(event, 0) == WAIT_OBJECT_0)
        return WAIT_OBJECT_0;
    Waited(target > mono ? target - mono : 0);
    return WAIT_TIMEOUT;
}

bool VirtualClock::JoinThread(HANDLE thread, uint32_t ms) {
    if (!thread)
        return true;
    return WaitForSingleObject(thread, ms) == WAIT_OBJECT_0;
}

DWORD VirtualClock::Wait2(HANDLE a, HANDLE b, uint32_t ms) {
    if (a && WaitForSingleObject(a, 0) == WAIT_OBJECT_0)
        return WAIT_OBJECT_0;
    if (b && WaitForSingleObject(b, 0) == WAIT_OBJECT_0)
        return WAIT_OBJECT_0 + 1;
    if (ms == INFINITE)
        ms = 1000;
    Waited((uint64_t)ms * kTicksPerMs);
    return WAIT_TIMEOUT;
}
