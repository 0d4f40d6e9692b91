// virtualclock.cpp - waits that pass at once.
#include "virtualclock.h"

static SYSTEMTIME DefaultStart() {
    SYSTEMTIME st;
    ZeroMemory(&st, sizeof(st));
    st.wYear = 2026;
    st.wMonth = 1;
    st.wDay = 1;
    st.wDayOfWeek = 4;
    st.wHour = 12;
    return st;
}

VirtualClock::VirtualClock()
    : now(0), start(0), seed(1), periods(0), idle(nullptr), idleContext(nullptr) {
    SetLocalTime(DefaultStart());
}

VirtualClock::VirtualClock(const SYSTEMTIME& st)
    : now(0), start(0), seed(1), periods(0), idle(nullptr), idleContext(nullptr) {
    SetLocalTime(st);
}

void VirtualClock::SetLocalTime(const SYSTEMTIME& st) {
    now = FileTimeOf(st);
    start = now;
}

void VirtualClock::LocalTime(SYSTEMTIME* out) { SystemTimeOf(now, out); }

DWORD VirtualClock::Wait(HANDLE event, uint32_t ms) {
    if (event && WaitForSingleObject(event, 0) == WAIT_OBJECT_0) return WAIT_OBJECT_0;
    if (ms == INFINITE) ms = 1000;
    Advance(ms);
    if (idle) idle(idleContext, ms);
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
    Advance(ms);
    if (idle) idle(idleContext, ms);
    return WAIT_TIMEOUT;
}
