// Creation and destruction of the main object for a host, a player host's
// user-interface thread, and its end.
#include "lifecycle.h"

#include <new>

#include "globals.h"
#include "letlock.h"
#include "letthread.h"
#include "localized.h"
#include "lptoutput.h"
#include "tmessager.h"
#include "trace.h"
#include "tracelog.h"

namespace {

// The object a DestroyMainObject call is ending (under EngineLock), so that
// a second call meanwhile leaves it alone.
kbBrisel* g_destroying = nullptr;

kbBrisel* NewHostObject(uint32_t hostCode) {
    switch (hostCode) {
    case HOST_PROGRAM:
        return new (std::nothrow) kbBrisel();
    case HOST_WINAMP:
        return new (std::nothrow) IBriselWinampDll();
    case HOST_AIMP:
    case HOST_AIMP_SECOND:
        return new (std::nothrow) IBriselAIMPDll();
    case HOST_WMP:
        return new (std::nothrow) IBriselWMPDll();
    default:
        return nullptr;
    }
}

void GiveUpTimeSlice() {
    SwitchToThread();
    Sleep(0);
}

}  // namespace

void TraceWindowsVersion() {
    // The major number fills the version record that the other two read, so
    // it is read first (the arguments of one call have no order).
    const uint32_t major = GetWindowsMajor();
    const uint32_t minor = GetWindowsMinor();
    const uint32_t build = GetWindowsBuild();
    Trace(TRACE_LOG_ERROR, L"Windows version=%d.%d build %d", major, minor, build);
}

uint32_t CreateMainObject(uint32_t hostCode, uint32_t hostParam) {
    if (hostCode != HOST_PROGRAM) {
        InstallTraceSink(TraceCallback);
        TraceWindowsVersion();
    }
    // EngineLock at LOCK_LEVEL_OBJECT for this call when nobody else has set
    // it up (never freed here when the library entry or the stand-alone run
    // did).
    LockLevelHold level(EngineLock, LOCK_LEVEL_OBJECT);
    kbBrisel* main = nullptr;
    {
        LockHold hold(EngineLock);
        if (g_Brisel || g_BriselAlive == kBriselAliveMarker)
            return 1;
        main = NewHostObject(hostCode);
        if (!main)
            return 1;
        g_Brisel = main;
        g_BriselAlive = kBriselAliveMarker;
        main->hostCode = hostCode;
        main->hostParam = hostParam;
        main->sources.LoadSettings();
        LoadLocalizedMessages(main);
    }
    if (StartSecondThread(main, hostCode) != 0) {
        DestroyMainObject();
        return 1;
    }
    return 0;
}

uint32_t StartSecondThread(kbBrisel* main, uint32_t hostCode) {
    if (!main || hostCode == HOST_PROGRAM)
        return 0;
    LockHold hold(EngineLock);
    unsigned threadId = 0;
    HANDLE thread = CurrentHostPlatform().StartThread(SecondThread4Dll, &threadId);
    if (!thread)
        return 1;
    main->uiThread = thread;
    main->uiThreadId = threadId;
    return 0;
}

unsigned __stdcall SecondThread4Dll(void*) {
    SetThreadName(0xFFFFFFFFu, "SecondThread4Dll");
    if (!g_hInstance)
        return 0;
    const uint32_t code =
        CurrentHostPlatform().RunUserInterface(g_Brisel, g_hInstance, nullptr, L"", SW_SHOWNORMAL);
    DrainMessageRing();
    return code;
}

uint32_t DestroyMainObject() {
    LockLevelHold level(EngineLock, LOCK_LEVEL_OBJECT);
    kbBrisel* main = nullptr;
    {
        LockHold hold(EngineLock);
        if (g_BriselAlive != kBriselAliveMarker || !g_Brisel || g_destroying == g_Brisel)
            return 1;
        main = g_Brisel;
        g_destroying = main;
    }
    // Without the lock while the user-interface thread ends, so that the
    // render calls can go on skipping frames.
    Shutdown(main);
    {
        LockHold hold(EngineLock);
        g_BriselAlive = 0;
        delete main;
        if (g_Brisel == main)
            g_Brisel = nullptr;
        g_destroying = nullptr;
    }
    return 0;
}

uint32_t Shutdown(kbBrisel* main) {
    if (!main)
        return 0;
    HostPlatform& platform = CurrentHostPlatform();
    main->runningMarker = 0;
    HWND window = nullptr;
    {
        LockHold hold(EngineLock);
        if (g_Brisel)
            window = g_Brisel->MainWindow();
    }
    // (A stand-alone run comes here after its window is gone.)
    if (window && IsWindow(window))
        main->CloseRequest(CLOSE_SHUTDOWN);

    HANDLE thread = main->uiThread;
    if (thread) {
        bool ended = platform.WaitForThread(thread, SHUTDOWN_FIRST_WAIT_MS) == WAIT_OBJECT_0;
        if (!ended) {
            platform.WakeKernel(main);
            Sleep(0);
            DWORD timeout = SHUTDOWN_WAIT_MS;
            for (uint32_t pass = 0; pass < SHUTDOWN_WAIT_PASSES && !ended; ++pass) {
                if (platform.WaitForThread(thread, timeout) == WAIT_OBJECT_0) {
                    ended = true;
                    break;
                }
                timeout += SHUTDOWN_WAIT_STEP_MS;
                platform.WakeKernel(main);
                GiveUpTimeSlice();
                if (pass >= SHUTDOWN_QUIT_FROM_PASS) {
                    platform.PostQuit(main->uiThreadId);
                    GiveUpTimeSlice();
                }
            }
            if (!ended)
                platform.Terminate(thread, 1);
        }
        CloseHandle(thread);
    }
    LockHold hold(EngineLock);
    g_BriselAlive = 0;
    main->uiThread = nullptr;
    main->uiThreadId = 0;
    return 0;
}
