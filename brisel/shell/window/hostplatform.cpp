// The library's own host platform: the real user interface, waits that
// handle sent messages, the kernel's state event and the thread calls.
#include "lifecycle.h"

#include <process.h>

#include "startup.h"

// Gives the lifecycle its real thread start, waits, wake-ups and forced end, behind an interface
// whose object can be replaced. The wait is a loop: a sent message wakes it, the peek delivers
// that message, and it waits again for what is left of ms, so a thread blocked in a send to the
// waiting one can go on and end. CurrentHostPlatform gives the static library object while no
// other one is set.
DWORD WaitHandlingSentMessages(HANDLE object, DWORD ms) {
    const DWORD start = GetTickCount();
    for (;;) {
        const DWORD elapsed = GetTickCount() - start;
        // With ms 200 and 150 gone, 50 are left; past the limit 0 makes one last poll, where a
        // plain subtraction would wrap to a huge wait.
        const DWORD left = elapsed >= ms ? 0 : ms - elapsed;
        const DWORD result = MsgWaitForMultipleObjects(1, &object, FALSE, left, QS_SENDMESSAGE);
        if (result != WAIT_OBJECT_0 + 1)
            return result;
        // Peeking delivers the messages sent to this thread; posted ones stay.
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

namespace {

class LibraryHostPlatform : public HostPlatform {
public:
    uint32_t RunUserInterface(kbBrisel* main, HMODULE module, HMODULE previous,
                              const wchar_t* commandLine, int showCode) override {
        // Without the :: the name would find this method and call itself forever.
        return ::RunUserInterface(main, module, previous, commandLine, showCode);
    }
    DWORD WaitForThread(HANDLE thread, DWORD ms) override {
        return WaitHandlingSentMessages(thread, ms);
    }
    void WakeKernel(kbBrisel* main) override {
        if (main && main->kernel.stateEvent)
            SetEvent(main->kernel.stateEvent);
    }
    void PostQuit(DWORD threadId) override { PostThreadMessageW(threadId, WM_QUIT, 0, 0); }
    void Terminate(HANDLE thread, DWORD exitCode) override { TerminateThread(thread, exitCode); }
    HANDLE StartThread(unsigned(__stdcall* procedure)(void*), unsigned* threadId) override {
        return reinterpret_cast<HANDLE>(
            _beginthreadex(nullptr, 0, procedure, nullptr, 0, threadId));
    }
};

LibraryHostPlatform g_libraryPlatform;
HostPlatform* volatile g_platform = nullptr;

}  // namespace

void SetHostPlatform(HostPlatform* platform) { g_platform = platform; }

HostPlatform& CurrentHostPlatform() {
    // Read once, so that the test and the use see the same pointer.
    HostPlatform* platform = g_platform;
    return platform ? *platform : g_libraryPlatform;
}
