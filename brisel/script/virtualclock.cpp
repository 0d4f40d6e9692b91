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

VirtualClock::VirtualClock()
    : now(0), mono(kMonoStart), monoStart(kMonoStart), seed(1), periods(0), idle(nullptr),
      idleContext(nullptr) {
    SetLocalTime(DefaultStart());
}

VirtualClock::VirtualClock(const SYSTEMTIME& st)
    : now(0), mono(kMonoStart), monoStart(kMonoStart), seed(1), periods(0), idle(nullptr),
      idleContext(nullptr) {
    SetLocalTime(st);
}

void VirtualClock::SetLocalTime(const SYSTEMTIME& st) {
    now = FileTimeOf(st);
    monoStart = mono;
}

void VirtualClock::LocalTime(SYSTEMTIME* out) { SystemTimeOf(now, out); }

void VirtualClock::AdvanceTicks(uint64_t ticks) {
    MonoTime end = mono + ticks;
    while (!jumps.empty() && jumps.front().at <= end) {
        Jump j = jumps.front();
        jumps.erase(jumps.begin());
        if (j.at > mono) {
            now += j.at - mono;
            mono = j.at;
        }
        now = (LocalFileTime)((int64_t)now + j.ticks);
    }
    now += end - mono;
    mono = end;
}

void VirtualClock::JumpLocalAt(uint64_t atMs, int64_t ms) {
    Jump j = {monoStart + atMs * kTicksPerMs, SignedTicks(ms)};
    std::vector<Jump>::iterator at = jumps.begin();
    while (at != jumps.end() && at->at <= j.at) ++at;
    jumps.insert(at, j);
}

void VirtualClock::Waited(uint64_t ticks) {
    AdvanceTicks(ticks);
    if (idle) idle(idleContext, (uint32_t)(ticks / kTicksPerMs));
}

DWORD VirtualClock::Wait(HANDLE event, uint32_t ms) {
    if (event && WaitForSingleObject(event, 0) == WAIT_OBJECT_0) return WAIT_OBJECT_0;
    if (ms == INFINITE) ms = 1000;
    Waited((uint64_t)ms * kTicksPerMs);
    return WAIT_TIMEOUT;
}

DWORD VirtualClock::WaitUntil(HANDLE event, MonoTime target) {
    if (event && WaitForSingleObject(event, 0) == WAIT_OBJECT_0) return WAIT_OBJECT_0;
    Waited(target > mono ? target - mono : 0);
    return WAIT_TIMEOUT;
}

bool VirtualClock::JoinThread(HANDLE thread, uint32_t ms) {
    if (!thread) return true;
    return WaitForSingleObject(thread, ms) == WAIT_OBJECT_0;
}

DWORD VirtualClock::Wait2(HANDLE a, HANDLE b, uint32_t ms) {
    if (a && WaitForSingleObject(a, 0) == WAIT_OBJECT_0) return WAIT_OBJECT_0;
    if (b && WaitForSingleObject(b, 0) == WAIT_OBJECT_0) return WAIT_OBJECT_0 + 1;
    if (ms == INFINITE) ms = 1000;
    Waited((uint64_t)ms * kTicksPerMs);
    return WAIT_TIMEOUT;
}
