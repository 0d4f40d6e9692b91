// kernelplatform.cpp - the real clock of the kernel.
#include "kernelplatform.h"
#include <mmsystem.h>
#include "kernelstatus.h"
#include "letlock.h"

// Implements the kernel's time and waiting on Win32, with file time conversions and status texts
// beside it. Ticks gives a time that never goes back, and WaitUntil builds on it: it measures what
// is left, takes a step from the planner, waits, and feeds the real duration back. One critical
// section guards the planner and the last tick; it is held only for short calculations and never
// across a wait, so several threads can wait on the same clock at once.
LocalFileTime FileTimeOf(const SYSTEMTIME& st) {
    FILETIME ft;
    if (!SystemTimeToFileTime(&st, &ft))
        return 0;
    return ((uint64_t)ft.dwHighDateTime << 32) | ft.dwLowDateTime;
}

void SystemTimeOf(LocalFileTime t, SYSTEMTIME* out) {
    FILETIME ft;
    ft.dwLowDateTime = (DWORD)t;
    ft.dwHighDateTime = (DWORD)(t >> 32);
    if (!FileTimeToSystemTime(&ft, out))
        ZeroMemory(out, sizeof(*out));
}

// True when the process may run on more than one processor.
static bool SeveralProcessors() {
    DWORD_PTR process = 0, system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) {
        SYSTEM_INFO si;
        GetSystemInfo(&si);
        return si.dwNumberOfProcessors > 1;
    }
    // Clearing the lowest set bit leaves something only when two or more are set: 0101 leaves
    // 0100, while 0100 leaves 0.
    return (process & (process - 1)) != 0;
}

SystemClock::SystemClock() : planner(SeveralProcessors()), lastTicks(0), lastMs(0), msBase(0) {
    InitializeCriticalSection(&lock);
    if (!QueryPerformanceFrequency(&frequency))
        frequency.QuadPart = 0;
    lastMs = timeGetTime();
}

SystemClock::~SystemClock() { DeleteCriticalSection(&lock); }

MonoTime SystemClock::Ticks() {
    SectionHold hold(lock);
    MonoTime t;
    LARGE_INTEGER c;
    if (frequency.QuadPart > 0 && QueryPerformanceCounter(&c)) {
        uint64_t n = (uint64_t)c.QuadPart;
        uint64_t f = (uint64_t)frequency.QuadPart;
        // Whole seconds and the remainder are scaled apart, because n times ten million would
        // overflow 64 bits after about two days at 10 MHz. With f = 3000000 and n = 7500000 this
        // gives 20000000 + 5000000, or 2.5 s.
        t = n / f * (1000 * kTicksPerMs) + n % f * (1000 * kTicksPerMs) / f;
    } else {
        DWORD ms = timeGetTime();
        // The 32-bit difference survives the wrap of the millisecond counter: from 0xFFFFFFF0 to
        // 0x10 is 32 ms.
        msBase += (uint64_t)(DWORD)(ms - lastMs) * kTicksPerMs;
        lastMs = ms;
        t = msBase;
    }
    // Some old multi-processor machines read slightly different counters
    // on different processors: never let the clock go back.
    if (t < lastTicks)
        t = lastTicks;
    lastTicks = t;
    return t;
}

DWORD SystemClock::WaitUntil(HANDLE event, MonoTime target) {
    for (;;) {
        MonoTime start = Ticks();
        WaitPlanner::Step step;
        {
            SectionHold hold(lock);
            // Read as signed, the difference turns negative once the target has passed instead of
            // becoming a huge wait.
            step = planner.Next((int64_t)(target - start));
        }
        if (step.kind == WaitPlanner::DONE)
            return WAIT_TIMEOUT;
        if (step.kind == WaitPlanner::SPIN) {
            // Less than a millisecond: the state event is looked at again by
            // the caller's state handling right after.
            while (Ticks() < target)
                YieldProcessor();
            return WAIT_TIMEOUT;
        }
        // A null event is treated as a failed wait and takes the sleep path below.
        DWORD r = event ? WaitForSingleObject(event, step.ms) : WAIT_FAILED;
        if (r == WAIT_OBJECT_0)
            return WAIT_OBJECT_0;
        if (r != WAIT_TIMEOUT) {
            // No usable event: sleep instead, and learn nothing from it.
            ::Sleep(step.ms);
            continue;
        }
        // Reached only when the wait timed out; one ended by the event says nothing about the
        // timer's overshoot.
        MonoTime took = Ticks() - start;
        SectionHold hold(lock);
        planner.Learn(step.ms, (int64_t)took);
    }
}

LocalFileTime SystemClock::Now() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return FileTimeOf(st);
}

void SystemClock::LocalTime(SYSTEMTIME* out) { GetLocalTime(out); }

DWORD SystemClock::Wait(HANDLE event, uint32_t ms) {
    DWORD r = WaitForSingleObject(event, ms);
    // Any other result, a failure included, is reported as a time-out.
    return r == WAIT_OBJECT_0 ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

DWORD SystemClock::Wait2(HANDLE a, HANDLE b, uint32_t ms) {
    HANDLE both[2] = {a, b};
    DWORD r = WaitForMultipleObjects(2, both, FALSE, ms);
    // With both events signalled the lower index is returned, so a wins over b.
    if (r == WAIT_OBJECT_0 || r == WAIT_OBJECT_0 + 1)
        return r;
    return WAIT_TIMEOUT;
}

void SystemClock::Sleep(uint32_t ms) { ::Sleep(ms); }

uint32_t SystemClock::RandomSeed() { return GetTickCount(); }

void SystemClock::BeginPeriod() { timeBeginPeriod(1); }

void SystemClock::EndPeriod() { timeEndPeriod(1); }

bool SystemClock::JoinThread(HANDLE thread, uint32_t ms) {
    // No thread counts as one that has ended.
    if (!thread)
        return true;
    return WaitForSingleObject(thread, ms) == WAIT_OBJECT_0;
}

SystemClock* SystemClock::Instance() {
    static SystemClock clock;
    return &clock;
}

// --- status texts ----------------------------------------------------------

static const wchar_t* const kStatusTexts[kKernelStatusCount] = {
    L"Executed",
    L"Couldn't find the file",
    L"File size is too small",
    L"File size is too much",
    L"Unsupported format of the file",
    L"Compiler error",
    L"Stopped at line %d",
    L"Break in line %d",
    L"STOP - ret/return without call/gosub at line %d",
    L"STOP at line %d: label not found",
    L"STOP at line %d: function not found",
    L"Inactive",
    L"Script stack corruption",
    L"Livelock detected in line %d",
    L"Executed line %d",
    L"Waiting when the output device is ready (%d)"};

const wchar_t* KernelStatusText(uint32_t k) {
    // Takes the bare number, not the code: 0x80000007 must first go through KernelStatusNumber to
    // become 7. The %d in a text is left for the caller to format.
    return k < kKernelStatusCount ? kStatusTexts[k] : nullptr;
}

const wchar_t* ReportedStateName(uint32_t state) {
    static const wchar_t* const names[] = {L"none", L"play", L"pause", L"stop"};
    return state < 4 ? names[state] : L"none";
}
