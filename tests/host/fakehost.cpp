/*
 * Replaces the platform calls of the host lifecycle with ones a test can steer and read back. Two
 * manual-reset events link the threads: the body sets uiRuns once its start is recorded, and
 * release lets it return. The event list is shared between threads, so it is read and changed
 * inside the critical section.
 */
#include "fakehost.h"

#include <process.h>
#include <stdio.h>

FakeHostPlatform::FakeHostPlatform()
    : release(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      uiRuns(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    InitializeCriticalSection(&section);
}

FakeHostPlatform::~FakeHostPlatform() {
    CloseHandle(release);
    CloseHandle(uiRuns);
    DeleteCriticalSection(&section);
}

void FakeHostPlatform::Record(const std::string& event) {
    EnterCriticalSection(&section);
    events.push_back(event);
    LeaveCriticalSection(&section);
}

std::vector<std::string> FakeHostPlatform::Events() {
    EnterCriticalSection(&section);
    std::vector<std::string> copy = events;
    LeaveCriticalSection(&section);
    return copy;
}

void FakeHostPlatform::ClearEvents() {
    EnterCriticalSection(&section);
    events.clear();
    LeaveCriticalSection(&section);
}

bool FakeHostPlatform::WaitUntilUiRuns() {
    return WaitForSingleObject(uiRuns, 10000) == WAIT_OBJECT_0;
}

uint32_t FakeHostPlatform::RunUserInterface(kbBrisel* main, HMODULE, HMODULE,
                                            const wchar_t* commandLine, int showCode) {
    char line[300];
    snprintf(line, sizeof line, "ui host=%u cmd=%ls show=%d", main ? main->hostCode : 999u,
             commandLine ? commandLine : L"(null)", showCode);
    Record(line);
    // Stored before uiRuns is set, so a test that has waited for the event reads the right thread.
    uiThreadId = GetCurrentThreadId();
    SetEvent(uiRuns);
    // With onUi set, the body ends when that function returns and ignores release.
    if (onUi)
        onUi(*this, main);
    else if (!returnAtOnce)
        WaitForSingleObject(release, 30000);
    return uiExitCode;
}

DWORD FakeHostPlatform::WaitForThread(HANDLE thread, DWORD ms) {
    Record("wait " + std::to_string(ms));
    if (onWait)
        onWait(*this);
    // The immediate time-out lets a test run through a long series of waits without spending the
    // time.
    return realWaits ? WaitHandlingSentMessages(thread, ms) : WAIT_TIMEOUT;
}

void FakeHostPlatform::Terminate(HANDLE, DWORD exitCode) {
    Record("terminate " + std::to_string(exitCode));
    Release();
}

HANDLE FakeHostPlatform::StartThread(unsigned(__stdcall* procedure)(void*), unsigned* threadId) {
    if (threadStartFails)
        return nullptr;
    return reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, procedure, nullptr, 0, threadId));
}
