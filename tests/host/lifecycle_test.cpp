// The host lifecycle with the user interface's body and the waits for a
// player host's thread in the test's hands: creation and destruction per
// host, the exact waits of the shutdown, the close request of each host
// class, and the launcher entry.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "entry.h"
#include "fakehost.h"
#include "globals.h"
#include "kernelstatus.h"
#include "letlock.h"
#include "lifecycle.h"
#include "testregistry.h"
#include "testwindow.h"
#include "trace.h"
#include "tracelog.h"
#include "windowmessages.h"

namespace {

// Messages posted to the test's windows, as "name wParam lParam".
std::string Describe(const MSG& msg) {
    std::string name = msg.message == WM_COMMAND         ? "WM_COMMAND"
                       : msg.message == WM_UNLOAD_PLUGIN ? "WM_UNLOAD_PLUGIN"
                                                         : "message " + std::to_string(msg.message);
    return name + " " + std::to_string(msg.wParam) + " " + std::to_string(msg.lParam);
}

std::vector<std::string> TakePosted(HWND window) {
    std::vector<std::string> posted;
    MSG msg;
    while (PeekMessageW(&msg, window, 0, 0, PM_REMOVE))
        posted.push_back(Describe(msg));
    return posted;
}

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(EngineLock.IsInitialised());
        g_hInstance = GetModuleHandleW(nullptr);
        ClearHostSettingsKeys();
        SetHostPlatform(&platform);
    }
    void TearDown() override {
        platform.Release();
        platform.realWaits = true;
        if (g_Brisel)
            g_Brisel->kernel.mainWindow = nullptr;
        DestroyMainObject();
        SetHostPlatform(nullptr);
        InstallTraceSink(nullptr);
        ClearHostSettingsKeys();
    }
    FakeHostPlatform platform;
};

// ---- a user interface with a main window of its own, on its thread ----------

// Where the user interface's main window reports, and whom it sends to
// while it closes (null: nobody).
std::vector<std::string> g_uiMessages;
HWND g_sendTo = nullptr;
const UINT kSentAtClose = WM_APP + 5;

LRESULT CALLBACK UiWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_COMMAND || message == WM_UNLOAD_PLUGIN) {
        MSG msg = {window, message, w, l};
        g_uiMessages.push_back(Describe(msg));
    }
    if (message == WM_UNLOAD_PLUGIN) {
        if (g_sendTo)
            SendMessageW(g_sendTo, kSentAtClose, 0, 0);
        DestroyWindow(window);
        PostQuitMessage(0);
    }
    return DefWindowProcW(window, message, w, l);
}

void UiWithMainWindow(FakeHostPlatform&, kbBrisel* main) {
    main->kernel.mainWindow = MakeMessageWindow(L"LifecycleUiWindow", UiWindowProc);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
}

bool WaitForMainWindow(kbBrisel* main) {
    for (int i = 0; i < 200 && !main->kernel.mainWindow; ++i)
        Sleep(50);
    return main->kernel.mainWindow != nullptr;
}

std::vector<std::string> g_playerMessages;
LRESULT CALLBACK PlayerWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == kSentAtClose)
        g_playerMessages.push_back("sent at close");
    return DefWindowProcW(window, message, w, l);
}

}  // namespace

// A user-interface thread that ignores every request: 200 ms, the state
// event, then 17 waits from 150 ms in steps of 53 ms with the state event
// after each and WM_QUIT after the last four, then the end by force.
TEST_F(Lifecycle, AThreadThatDoesNotEndIsWaitedForThenTerminated) {
    ASSERT_EQ(0u, CreateMainObject(HOST_AIMP, 0));
    ASSERT_TRUE(platform.WaitUntilUiRuns());
    platform.ClearEvents();
    EXPECT_EQ(0u, DestroyMainObject());
    const std::vector<std::string> expected = {
        "wait 200", "event",    "wait 150", "event",    "wait 203", "event",      "wait 256",
        "event",    "wait 309", "event",    "wait 362", "event",    "wait 415",   "event",
        "wait 468", "event",    "wait 521", "event",    "wait 574", "event",      "wait 627",
        "event",    "wait 680", "event",    "wait 733", "event",    "wait 786",   "event",
        "wait 839", "event",    "quit",     "wait 892", "event",    "quit",       "wait 945",
        "event",    "quit",     "wait 998", "event",    "quit",     "terminate 1"};
    EXPECT_EQ(expected, platform.Events());
    EXPECT_EQ(nullptr, g_Brisel);
    EXPECT_EQ(0u, g_BriselAlive);
}

// The close request of the shutdown reaches the player host's main window
// (Hide, then WM_UNLOAD_PLUGIN 105); a thread that ends then is waited for
// once.
TEST_F(Lifecycle, AThreadThatEndsAtTheCloseRequestIsWaitedForOnce) {
    platform.realWaits = true;
    platform.onUi = UiWithMainWindow;
    g_uiMessages.clear();
    g_sendTo = nullptr;
    ASSERT_EQ(0u, CreateMainObject(HOST_WMP, 0));
    ASSERT_TRUE(WaitForMainWindow(g_Brisel));
    platform.ClearEvents();
    EXPECT_EQ(0u, DestroyMainObject());
    EXPECT_EQ(std::vector<std::string>({"wait 200"}), platform.Events());
    EXPECT_EQ(std::vector<std::string>({"WM_COMMAND 32779 0", "WM_UNLOAD_PLUGIN 105 0"}),
              g_uiMessages);
}

// The player's thread handles what the user-interface thread sends it while
// it waits, so the user interface can end instead of being terminated.
TEST_F(Lifecycle, ASendFromTheClosingThreadIsHandledWhileWaiting) {
    platform.realWaits = true;
    platform.onUi = UiWithMainWindow;
    g_uiMessages.clear();
    g_playerMessages.clear();
    g_sendTo = MakeMessageWindow(L"LifecyclePlayerWindow", PlayerWindowProc);
    ASSERT_EQ(0u, CreateMainObject(HOST_WINAMP, reinterpret_cast<uint32_t>(g_sendTo)));
    ASSERT_TRUE(WaitForMainWindow(g_Brisel));
    platform.ClearEvents();
    EXPECT_EQ(0u, DestroyMainObject());
    EXPECT_EQ(std::vector<std::string>({"wait 200"}), platform.Events());
    EXPECT_EQ(std::vector<std::string>({"sent at close"}), g_playerMessages);
    DestroyWindow(g_sendTo);
    g_sendTo = nullptr;
}

// What each host class does with each close code: the messages posted to
// the main window and to the player's window, and the result.
TEST_F(Lifecycle, TheCloseRequestOfEachHostClass) {
    struct Case {
        uint32_t host;
        int code;
        int result;
        std::vector<std::string> toMain;
        std::vector<std::string> toPlayer;
    };
    const std::vector<std::string> none;
    const std::vector<std::string> hide = {"WM_COMMAND 32779 0"};
    const std::vector<std::string> hideAndUnload = {"WM_COMMAND 32779 0", "WM_UNLOAD_PLUGIN 105 0"};
    const std::vector<std::string> winampClose = {"WM_COMMAND 40192 0"};
    const Case cases[] = {
        {HOST_PROGRAM, 0, 1, none, none},
        {HOST_PROGRAM, 1, 1, none, none},
        {HOST_PROGRAM, 255, 0, hideAndUnload, none},
        {HOST_PROGRAM, 7, 1, none, none},
        {HOST_WINAMP, 0, 0, none, winampClose},
        {HOST_WINAMP, 1, 0, none, winampClose},
        {HOST_WINAMP, 255, 0, hideAndUnload, none},
        {HOST_WINAMP, 7, 1, none, none},
        {HOST_AIMP, 0, 0, hide, none},
        {HOST_AIMP, 1, 0, hide, none},
        {HOST_AIMP, 255, 0, hideAndUnload, none},
        {HOST_AIMP, 7, 1, none, none},
        {HOST_WMP, 0, 0, hide, none},
        {HOST_WMP, 1, 0, hide, none},
        {HOST_WMP, 255, 0, hideAndUnload, none},
        {HOST_WMP, 7, 1, none, none},
        {HOST_AIMP_SECOND, 0, 0, hide, none},
        {HOST_AIMP_SECOND, 1, 0, hide, none},
        {HOST_AIMP_SECOND, 255, 0, hideAndUnload, none},
        {HOST_AIMP_SECOND, 7, 1, none, none},
    };
    platform.realWaits = true;
    HWND mainWindow = MakeMessageWindow(L"LifecycleMainWindow", PlainWindowProc);
    HWND playerWindow = MakeMessageWindow(L"LifecyclePlayer", PlainWindowProc);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "host " << c.host << " code " << c.code);
        ASSERT_EQ(0u, CreateMainObject(c.host, reinterpret_cast<uint32_t>(playerWindow)));
        kbBrisel* main = g_Brisel;
        main->kernel.mainWindow = mainWindow;
        EXPECT_EQ(c.result, main->CloseRequest(c.code));
        EXPECT_EQ(c.toMain, TakePosted(mainWindow));
        EXPECT_EQ(c.toPlayer, TakePosted(playerWindow));
        main->kernel.mainWindow = nullptr;
        platform.Release();
        EXPECT_EQ(0u, DestroyMainObject());
        platform.Rearm();
    }
    DestroyWindow(mainWindow);
    DestroyWindow(playerWindow);
}

// A second creation while the first object lives changes nothing: the same
// object, thread and settings; the user interface runs once.
TEST_F(Lifecycle, ASecondCreationIsRefused) {
    ASSERT_EQ(0u, CreateMainObject(HOST_WMP, 0));
    kbBrisel* first = g_Brisel;
    HANDLE thread = first->uiThread;
    first->ledCount = 20;
    ASSERT_TRUE(platform.WaitUntilUiRuns());
    EXPECT_EQ(1u, CreateMainObject(HOST_WMP, 0));
    EXPECT_EQ(1u, CreateMainObject(HOST_WINAMP, 5));
    EXPECT_EQ(1u, CreateMainObject(HOST_PROGRAM, 0));
    EXPECT_EQ(first, g_Brisel);
    EXPECT_EQ(thread, first->uiThread);
    EXPECT_EQ(HOST_WMP, first->hostCode);
    EXPECT_EQ(20u, first->ledCount);
    EXPECT_EQ(kBriselAliveMarker, g_BriselAlive);
    int uiRuns = 0;
    for (const std::string& e : platform.Events())
        uiRuns += e.compare(0, 3, "ui ") == 0;
    EXPECT_EQ(1, uiRuns);
}

// Creation refuses while g_Brisel is set, also once the marker is cleared
// (as it is at the end of a shutdown, before the object is deleted).
TEST_F(Lifecycle, CreationRefusesWhileAnObjectIsPublished) {
    kbBrisel* other = new kbBrisel();
    g_Brisel = other;
    g_BriselAlive = 0;
    EXPECT_EQ(1u, CreateMainObject(HOST_PROGRAM, 0));
    EXPECT_EQ(other, g_Brisel);
    EXPECT_EQ(1u, DestroyMainObject()) << "an object without the marker is not destroyed";
    EXPECT_EQ(other, g_Brisel);
    g_Brisel = nullptr;
    delete other;
}

// Without an object, destruction does nothing and says so; also the second
// time after a real one.
TEST_F(Lifecycle, DestructionWithoutAnObject) {
    EXPECT_EQ(1u, DestroyMainObject());
    ASSERT_EQ(0u, CreateMainObject(HOST_PROGRAM, 0));
    EXPECT_EQ(0u, DestroyMainObject());
    EXPECT_EQ(1u, DestroyMainObject());
    EXPECT_EQ(nullptr, g_Brisel);
}

// The destruction deletes the object it took; a pointer published
// meanwhile stays.
kbBrisel* g_swapIn = nullptr;
void SwapPublishedObject(FakeHostPlatform& platform) {
    if (g_swapIn) {
        g_Brisel = g_swapIn;
        g_swapIn = nullptr;
    }
}

TEST_F(Lifecycle, DestructionClearsOnlyTheObjectItTook) {
    kbBrisel* other = new kbBrisel();  // (a construction clears g_BriselAlive)
    ASSERT_EQ(0u, CreateMainObject(HOST_AIMP, 0));
    ASSERT_TRUE(platform.WaitUntilUiRuns());
    g_swapIn = other;
    platform.onWait = SwapPublishedObject;
    EXPECT_EQ(0u, DestroyMainObject());
    EXPECT_EQ(other, g_Brisel);
    g_Brisel = nullptr;
    delete other;
}

// A user-interface thread that cannot be started: the object is destroyed
// again and the creation says so.
TEST_F(Lifecycle, AFailedThreadStartDestroysTheObject) {
    platform.threadStartFails = true;
    EXPECT_EQ(1u, CreateMainObject(HOST_WINAMP, 0));
    EXPECT_EQ(nullptr, g_Brisel);
    EXPECT_EQ(0u, g_BriselAlive);
    EXPECT_EQ(1u, DestroyMainObject());
}

// Creation and destruction free the lock only when they set it up; a lock
// of the library's level stays.
TEST_F(Lifecycle, TheLockStaysWithWhoeverSetItUp) {
    platform.returnAtOnce = true;
    platform.realWaits = true;
    ASSERT_EQ(0u, CreateMainObject(HOST_AIMP, 0));
    EXPECT_FALSE(EngineLock.IsInitialised());
    EXPECT_EQ(0u, DestroyMainObject());
    EXPECT_FALSE(EngineLock.IsInitialised());

    ASSERT_EQ(1u, EngineLock.Init(LOCK_LEVEL_LIBRARY));
    ASSERT_EQ(0u, CreateMainObject(HOST_AIMP, 0));
    EXPECT_TRUE(EngineLock.IsInitialised());
    EXPECT_EQ(0u, DestroyMainObject());
    EXPECT_TRUE(EngineLock.IsInitialised());
    EXPECT_EQ(LOCK_LEVEL_LIBRARY, EngineLock.Level());
    EngineLock.Free(LOCK_LEVEL_LIBRARY);
    EXPECT_FALSE(EngineLock.IsInitialised());
}

// The stand-alone run: the user interface on the calling thread with the
// command line and show code, its exit code returned, the object gone.
TEST_F(Lifecycle, RunEngineRunsTheUserInterfaceOnTheCallingThread) {
    platform.returnAtOnce = true;
    platform.uiExitCode = 9;
    EXPECT_EQ(9, RunEngine(GetModuleHandleW(nullptr), nullptr, L"demo.txt", 5));
    EXPECT_EQ(std::vector<std::string>({"ui host=0 cmd=demo.txt show=5"}), platform.Events());
    EXPECT_EQ(GetCurrentThreadId(), platform.uiThreadId);
    EXPECT_EQ(nullptr, g_Brisel);
    EXPECT_FALSE(EngineLock.IsInitialised());

    ASSERT_EQ(0u, CreateMainObject(HOST_WMP, 0));
    ASSERT_TRUE(platform.WaitUntilUiRuns());
    platform.realWaits = true;
    platform.ClearEvents();
    EXPECT_EQ(1, RunEngine(GetModuleHandleW(nullptr), nullptr, L"", 1)) << "an object exists";
    EXPECT_TRUE(platform.Events().empty());
    // The refused run leaves the lock as it is: the living object's host
    // may use it.
    EXPECT_TRUE(EngineLock.IsInitialised());
    platform.Release();
    EXPECT_EQ(0u, DestroyMainObject());
    EngineLock.Free(LOCK_LEVEL_LIBRARY);
}

// The launcher entry: only code 21 with the marker runs the engine (words
// 0, 1, 2 and 5 may hold anything), with the module that holds the entry
// whatever its file name; the trace sink is installed from code 21 on.
TEST_F(Lifecycle, TheLauncherEntryChecksCodeAndMarker) {
    struct Case {
        const char* what;
        int code;
        bool block;
        uint32_t marker;
        int result;
        bool sinkAfter;
        bool uiRan;
    };
    const Case cases[] = {
        {"code 20", 20, true, LAUNCHER_MARKER, 0, false, false},
        {"code 22", 22, true, LAUNCHER_MARKER, 0, false, false},
        {"no block", 21, false, LAUNCHER_MARKER, 0, true, false},
        {"wrong marker", 21, true, LAUNCHER_MARKER + 1, 0, true, false},
        {"from the launcher", 21, true, LAUNCHER_MARKER, 4, false, true},
    };
    platform.returnAtOnce = true;
    platform.uiExitCode = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InstallTraceSink(nullptr);
        g_hInstance = nullptr;
        platform.ClearEvents();
        const wchar_t* commandLine = L"demo.txt /x";
        EntryParams params = {0xDEAD, 0xBEEF, 0x1234,   reinterpret_cast<uint32_t>(commandLine),
                              3,      99,     c.marker, 0x10000000};
        EXPECT_EQ(c.result, kbBriselEntry(c.code, c.block ? &params : nullptr));
        EXPECT_EQ(c.sinkAfter, InstalledTraceSink() == TraceCallback);
        if (c.uiRan) {
            EXPECT_EQ(std::vector<std::string>({"ui host=0 cmd=demo.txt /x show=3"}),
                      platform.Events());
            EXPECT_EQ(GetModuleHandleW(nullptr), g_hInstance);
            EXPECT_EQ(reinterpret_cast<HMODULE>(0x10000000), g_LauncherModule);
        } else {
            EXPECT_TRUE(platform.Events().empty());
        }
    }
}
