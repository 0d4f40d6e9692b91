// kernelplatform.cpp - the real clock of the kernel.
#include "kernelplatform.h"
#include "kernelstatus.h"
#include <mmsystem.h>

LocalFileTime FileTimeOf(const SYSTEMTIME& st) {
    FILETIME ft;
    if (!SystemTimeToFileTime(&st, &ft)) return 0;
    return ((uint64_t)ft.dwHighDateTime << 32) | ft.dwLowDateTime;
}

void SystemTimeOf(LocalFileTime t, SYSTEMTIME* out) {
    FILETIME ft;
    ft.dwLowDateTime = (DWORD)t;
    ft.dwHighDateTime = (DWORD)(t >> 32);
    if (!FileTimeToSystemTime(&ft, out)) ZeroMemory(out, sizeof(*out));
}

LocalFileTime SystemClock::Now() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return FileTimeOf(st);
}

void SystemClock::LocalTime(SYSTEMTIME* out) { GetLocalTime(out); }

DWORD SystemClock::Wait(HANDLE event, uint32_t ms) {
    DWORD r = WaitForSingleObject(event, ms);
    return r == WAIT_OBJECT_0 ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

DWORD SystemClock::Wait2(HANDLE a, HANDLE b, uint32_t ms) {
    HANDLE both[2] = {a, b};
    DWORD r = WaitForMultipleObjects(2, both, FALSE, ms);
    if (r == WAIT_OBJECT_0 || r == WAIT_OBJECT_0 + 1) return r;
    return WAIT_TIMEOUT;
}

void SystemClock::Sleep(uint32_t ms) { ::Sleep(ms); }

uint32_t SystemClock::RandomSeed() { return GetTickCount(); }

void SystemClock::BeginPeriod() { timeBeginPeriod(1); }

void SystemClock::EndPeriod() { timeEndPeriod(1); }

bool SystemClock::JoinThread(HANDLE thread, uint32_t ms) {
    if (!thread) return true;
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
    L"Waiting when the output device is ready (%d)"
};

const wchar_t* KernelStatusText(uint32_t k) {
    return k < kKernelStatusCount ? kStatusTexts[k] : nullptr;
}

const wchar_t* ReportedStateName(uint32_t state) {
    static const wchar_t* const names[] = {L"none", L"play", L"pause", L"stop"};
    return state < 4 ? names[state] : L"none";
}
