// The whole user interface as the launcher entry runs it (RunEngine on a
// thread of the test): the stepwise shutdown from WM_CLOSE and from Exit to
// WM_QUIT with the step texts in the log and the settings written, twice in
// one process; the single instance across two processes (a second start
// gives 2 while the first holds the semaphore; an earlier instance receives
// Exit); the title from a version block.
#include "window_fixture.h"

#include <stdio.h>

#include "debugrecords.h"
#include "entry.h"
#include "ids_play.h"
#include "kernelstatus.h"
#include "settings.h"
#include "shutdown.h"
#include "testprocess.h"

namespace {

const uint32_t kSecond = 1000;

kbBrisel* RunningMain() {
    kbBrisel* main = g_Brisel;
    return main && g_BriselAlive == kBriselAliveMarker &&
                   main->runningMarker == kBriselAliveMarker && main->kernel.mainWindow
               ? main
               : nullptr;
}

// The engine on a thread of its own, as the launcher runs it on its main
// thread.
class EngineThread {
public:
    ~EngineThread() { Join(20 * kSecond); }
    void Start() {
        InstallTraceSink(TraceCallback);
        thread = CreateThread(nullptr, 0, Run, nullptr, 0, nullptr);
    }
    bool WaitRunning() {
        return WaitFor([] { return RunningMain() != nullptr; }, 20 * kSecond);
    }
    // The engine's exit code; 0xFFFFFFFF when it did not end in time.
    DWORD Join(DWORD ms) {
        if (!thread)
            return code;
        if (!WaitFor([this] { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; }, ms))
            return 0xFFFFFFFF;
        GetExitCodeThread(thread, &code);
        CloseHandle(thread);
        thread = nullptr;
        return code;
    }

private:
    static DWORD WINAPI Run(void*) {
        return static_cast<DWORD>(
            RunEngine(GetModuleHandleW(nullptr), nullptr, L"", SW_SHOWNORMAL));
    }
    HANDLE thread = nullptr;
    DWORD code = 0xFFFFFFFF;
};

const std::initializer_list<const wchar_t*> kStepTexts = {
    L"Save settings",           L"Stop script",
    L"Stop music vis",          L"Stop I/O (raw plugin)",
    L"Unload I/O (raw plugin)", L"Unload bass.dll",
    L"Destroy Brisel window"};

bool HasSetting(const wchar_t* name) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SettingsKeyPath(HOST_PROGRAM), 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return false;
    const bool found =
        RegQueryValueExW(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found;
}

using StartupTest = EngineWindowTest;

TEST_F(StartupTest, CloseRunsEveryStepToQuitAndASecondEngineDoesToo) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ClearHostSettingsKeys();
        const size_t from = ReadLog().size();
        EngineThread engine;
        engine.Start();
        ASSERT_TRUE(engine.WaitRunning());
        kbBrisel* main = RunningMain();
        HWND window = main->kernel.mainWindow;
        wchar_t title[kTitleChars];
        GetWindowTextW(window, title, kTitleChars);
        EXPECT_EQ(0, wcsncmp(title, L"Lumora", 6));
        EXPECT_FALSE(HasSetting(L"Leds"));
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(0u, engine.Join(20 * kSecond));
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(SHUTDOWN_DESTROY, g_ShutdownStep);
        const std::wstring log = ReadLog();
        ASSERT_GT(log.size(), from);
        const std::wstring tail = log.substr(from);
        EXPECT_TRUE(InOrder(tail, {L"Unload program"}));
        EXPECT_TRUE(InOrder(tail, kStepTexts)) << std::string(tail.begin(), tail.end());
        EXPECT_TRUE(HasSetting(L"Leds"));
        EXPECT_TRUE(HasSetting(L"Field"));
    }
}

TEST_F(StartupTest, ExitHidesTheWindowBeforeTheSteps) {
    const size_t from = ReadLog().size();
    EngineThread engine;
    engine.Start();
    ASSERT_TRUE(engine.WaitRunning());
    HWND window = RunningMain()->kernel.mainWindow;
    EXPECT_TRUE(IsWindowVisible(window));
    PostMessageW(window, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(window); }, 5 * kSecond));
    EXPECT_EQ(0u, engine.Join(20 * kSecond));
    const std::wstring tail = ReadLog().substr(from);
    EXPECT_TRUE(InOrder(
        tail, {L"Unload plugin", L"Unload program", L"Save settings", L"Destroy Brisel window"}));
}

TEST_F(StartupTest, ASecondStartWithinASecondGivesTwo) {
    HANDLE semaphore = CreateSemaphoreW(nullptr, 1, 1, INSTANCE_SEMAPHORE_NAME);
    ASSERT_NE(nullptr, semaphore);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(semaphore, 0));
    const DWORD start = GetTickCount();
    const ProgramOutput child =
        RunProgram(L"window_startup_tests.exe --child-engine", 30 * kSecond);
    const DWORD spent = GetTickCount() - start;
    ReleaseSemaphore(semaphore, 1, nullptr);
    CloseHandle(semaphore);
    EXPECT_EQ(2u, child.exitCode);
    EXPECT_EQ(nullptr, FindWindowW(MAIN_CLASS_PROGRAM, nullptr));
    printf("second start gave up after %lu ms\n", static_cast<unsigned long>(spent));
}

TEST_F(StartupTest, AnEarlierInstanceReceivesExit) {
    const size_t from = ReadLog().size();
    EngineThread earlier;
    earlier.Start();
    ASSERT_TRUE(earlier.WaitRunning());
    const ProgramOutput child =
        RunProgram(L"window_startup_tests.exe --child-engine", 60 * kSecond);
    EXPECT_EQ(0u, child.exitCode);
    EXPECT_EQ(0u, earlier.Join(20 * kSecond));
    const std::wstring tail = ReadLog().substr(from);
    EXPECT_TRUE(InOrder(tail, {L"Unload plugin", L"Save settings", L"Destroy Brisel window"}));
}

// A stand-in for the debugger's view: counts the save-and-restart requests
// the engine posts to it.
volatile LONG g_SaveRestarts = 0;
LRESULT CALLBACK ViewStandInProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    static const UINT msg39 = RegisterWindowMessageW(kDebugMsg39Name);
    if (message == msg39 && wParam == DBGCMD_SAVE_RESTART)
        InterlockedIncrement(&g_SaveRestarts);
    return DefWindowProcW(window, message, wParam, lParam);
}

// The six run controls through each of their three ways on the Play tab:
// the function keys of the message loop, the Play page's buttons, the
// debugger's DBGCMD_CONTROL. With no script, each control leaves the
// kernel's requested state behind; a restart by key or button goes to the
// attached debugger's view instead, one by the debugger restarts the
// kernel. The steps of each way follow one another so that every step
// changes what it is checked by.
TEST_F(StartupTest, EveryRunControlByKeyButtonAndDebugger) {
    const size_t from = ReadLog().size();
    EngineThread engine;
    engine.Start();
    ASSERT_TRUE(engine.WaitRunning());
    kbBrisel* main = RunningMain();
    HWND window = main->kernel.mainWindow;
    ASSERT_EQ(TAB_PLAY, main->field);
    ASSERT_TRUE(WaitFor([&] { return main->playPage != nullptr; }, 5 * kSecond));
    HWND page = main->playPage;

    HWND frame = MakeTestWindow(L"RunControlFrame", DefWindowProcW, L"frame", WS_OVERLAPPED, 100,
                                100, nullptr);
    HWND view = MakeTestWindow(L"RunControlView", ViewStandInProc, L"view", WS_OVERLAPPED, 100,
                               100, nullptr);
    ASSERT_TRUE(frame && view);
    PostMessageW(window, RegisterWindowMessageW(kDebugMsg40Name), (WPARAM)frame, (LPARAM)view);
    ASSERT_TRUE(WaitFor([&] { return main->kernel.debuggerView == view; }, 5 * kSecond));
    g_SaveRestarts = 0;

    enum Way { KEY, BUTTON, DEBUGGER };
    const uint32_t kToView = 0xFFFFFFFFu;  // the restart request goes to the view
    const struct {
        const char* name;
        Way way;
        WPARAM input;  // virtual key, button, DBGCMD_CONTROL argument
        uint32_t requested;
    } steps[] = {
        {"F3", KEY, VK_F3, STATE_TERMINATE},
        {"F4", KEY, VK_F4, STATE_BREAK},
        {"F5", KEY, VK_F5, STATE_RUN},
        {"F8", KEY, VK_F8, STATE_STEP},
        {"F11", KEY, VK_F11, STATE_TRACE},
        {"F6", KEY, VK_F6, kToView},
        {"Stop", BUTTON, IDC_PLAY_STOP, STATE_TERMINATE},
        {"Pause", BUTTON, IDC_PLAY_PAUSE, STATE_BREAK},
        {"Play", BUTTON, IDC_PLAY_PLAY, STATE_RUN},
        {"Step", BUTTON, IDC_PLAY_STEP, STATE_STEP},
        {"Restart", BUTTON, IDC_PLAY_RESTART, kToView},
        {"control 3", DEBUGGER, DBGCTL_STOP, STATE_TERMINATE},
        {"control 4", DEBUGGER, DBGCTL_PAUSE, STATE_BREAK},
        {"control 5", DEBUGGER, DBGCTL_CONTINUE, STATE_RUN},
        {"control 8", DEBUGGER, DBGCTL_STEP, STATE_STEP},
        {"control 11", DEBUGGER, DBGCTL_TRACE, STATE_TRACE},
        {"control 6", DEBUGGER, DBGCTL_RESTART, STATE_RUN},
    };
    LONG toView = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.way == KEY)
            PostMessageW(window, WM_KEYDOWN, step.input, 1);
        else if (step.way == BUTTON)
            PostMessageW(page, WM_COMMAND, MAKEWPARAM(step.input, BN_CLICKED), 0);
        else
            PostMessageW(window, main->kernel.debugMsg39, DBGCMD_CONTROL, step.input);
        if (step.requested == kToView) {
            ++toView;
            EXPECT_TRUE(WaitFor([&] { return g_SaveRestarts == toView; }, 5 * kSecond));
        } else {
            EXPECT_TRUE(WaitFor([&] { return main->kernel.requestedState == step.requested; },
                                5 * kSecond))
                << "requested " << main->kernel.requestedState;
        }
    }
    EXPECT_EQ(2, g_SaveRestarts);

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, engine.Join(20 * kSecond));
    DestroyWindow(view);
    DestroyWindow(frame);
    const std::wstring tail = ReadLog().substr(from);
    EXPECT_TRUE(InOrder(tail, {L"PLAY.F6.Restart.Press begin", L"PLAY.F6.Restart end",
                               L"PLAY.Stop.Click", L"PLAY.Pause.Click", L"PLAY.Play.Click",
                               L"PLAY.Step.Click", L"PLAY.F6.Click begin",
                               L"PLAY.F6.Restart end"}))
        << std::string(tail.begin(), tail.end());
}

TEST(TitleTest, HostVersionBuildAndDebugMode) {
    BriselVersion v = {};
    v.productMajor = 1;
    v.productRelease = 2;
    v.productBuild = 9;
    v.fileVersionMS = 0x00010000;
    v.fileVersionLS = 14;
    const struct {
        bool hasMain;
        uint32_t host;
        bool debug;
        uint32_t flags;
        uint32_t release;
        const wchar_t* title;
    } cases[] = {
        {true, 0, true, 0, 2, L"Lumora v0.2.9 (Build 14) [Debug mode]"},
        {true, 1, false, 0, 2, L"Lumora plugin for Winamp v0.2.9 (Build 14)"},
        {true, 2, false, 0, 2, L"Lumora plugin for AIMP v0.2.9 (Build 14)"},
        {true, 4, false, 0, 2, L"Lumora plugin for AIMP v0.2.9 (Build 14)"},
        {true, 3, false, 1, 2, L"Lumora plugin for WMP v0.2.9 Debug (Build 14)"},
        {false, 3, false, 0, 2, L"Lumora v0.2.9 (Build 14)"},
    };
    wchar_t out[kTitleChars];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        v.fileFlags = c.flags;
        FormatTitle(c.hasMain, c.host, v, c.debug, out, kTitleChars);
        EXPECT_STREQ(c.title, out);
    }
    // Product version 1.0.0.0 leaves the version out; no version block at all
    // gives build 0.
    BriselVersion plain = {};
    plain.productMajor = 1;
    FormatTitle(true, 0, plain, false, out, kTitleChars);
    EXPECT_STREQ(L"Lumora (Build 0)", out);
    // A small buffer cuts the title.
    wchar_t small[12];
    FormatTitle(true, 1, v, true, small, 12);
    EXPECT_STREQ(L"Lumora plug", small);
    // The test program has no version block.
    EXPECT_FALSE(ReadLibraryVersion(GetModuleHandleW(nullptr), &plain));
    EXPECT_EQ(0u, plain.productMajor);
}

// The child: a stand-alone engine that closes its own window once it runs.
DWORD WINAPI CloseWhenRunning(void*) {
    for (int i = 0; i < 3000; ++i) {
        kbBrisel* main = RunningMain();
        if (main) {
            Sleep(300);
            PostMessageW(main->kernel.mainWindow, WM_CLOSE, 0, 0);
            return 0;
        }
        Sleep(10);
    }
    return 1;
}

int ChildEngine() {
    CloseHandle(CreateThread(nullptr, 0, CloseWhenRunning, nullptr, 0, nullptr));
    return RunEngine(GetModuleHandleW(nullptr), nullptr, L"", SW_SHOWNORMAL);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && strcmp(argv[1], "--child-engine") == 0)
        return ChildEngine();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
