// A host platform for the lifecycle tests: the user interface's body waits
// until the test releases it (or returns at once), and every wait, wake,
// quit and termination of the lifecycle is recorded in order.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "lifecycle.h"

class FakeHostPlatform : public HostPlatform {
public:
    FakeHostPlatform();
    ~FakeHostPlatform() override;

    // The body: records "ui host=H cmd=C show=S", calls onUi when set, waits
    // for Release (unless returnAtOnce) and returns uiExitCode.
    uint32_t RunUserInterface(kbBrisel* main, HMODULE module, HMODULE previous,
                              const wchar_t* commandLine, int showCode) override;
    // Records "wait MS"; with realWaits the real wait that handles sent
    // messages, otherwise a time-out at once.
    DWORD WaitForThread(HANDLE thread, DWORD ms) override;
    void WakeKernel(kbBrisel* main) override { Record("event"); }
    void PostQuit(DWORD threadId) override { Record("quit"); }
    // Records "terminate CODE" and releases the body, so that the thread
    // ends by itself.
    void Terminate(HANDLE thread, DWORD exitCode) override;
    HANDLE StartThread(unsigned(__stdcall* procedure)(void*), unsigned* threadId) override;

    void Release() { SetEvent(release); }
    // Holds the next body again (after the last one has ended).
    void Rearm() {
        ResetEvent(release);
        ResetEvent(uiRuns);
    }
    std::vector<std::string> Events();
    void ClearEvents();
    // Waits up to 10 s until the body has started.
    bool WaitUntilUiRuns();

    bool realWaits = false;
    bool returnAtOnce = false;
    bool threadStartFails = false;
    uint32_t uiExitCode = 7;
    DWORD uiThreadId = 0;
    void (*onUi)(FakeHostPlatform& platform, kbBrisel* main) = nullptr;
    void (*onWait)(FakeHostPlatform& platform) = nullptr;
    void* context = nullptr;

private:
    void Record(const std::string& event);

    HANDLE release;
    HANDLE uiRuns;
    CRITICAL_SECTION section;
    std::vector<std::string> events;
};
