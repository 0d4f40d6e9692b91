// The main object: its state when fresh, the ownership rule of the audio
// source with the Music page's gain trackbar, the close request of the
// stand-alone program, and the object as the kernel's shell and the music
// subsystem's host.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <vector>

#include "iolayer.h"
#include "kernelstatus.h"
#include "portexports.h"
#include "shell_fixture.h"
#include "testwindow.h"
#include "windowmessages.h"

namespace {

// A line that counts its starts and stops and can refuse to start.
class CountingLine : public kbSignalLine {
public:
    CountingLine() { title = L"Counting -> Line"; }
    int Start(int channels) override {
        ++starts;
        lastChannels = channels;
        return refusals > 0 ? (--refusals, 1) : 0;
    }
    void Stop() override {
        ++stops;
        if (stopSink)
            ++*stopSink;
    }
    double GetGain(int) override { return 0.459; }
    int starts = 0, stops = 0, lastChannels = 0, refusals = 0;
    int* stopSink = nullptr;  // counts stops beyond the line's own life
};

class MainObject : public MainObjectTest {
protected:
    void SetUp() override {
        MainObjectTest::SetUp();
        Make(HOST_PROGRAM);
        line = new CountingLine();
        main->sources.Add(line);
    }
    uint32_t Held() {
        uint32_t level = 0xDEAD;
        const uint32_t held = IsAudioSourceHeld(main, &level);
        EXPECT_EQ(held != 0, level != 0);
        return level;
    }
    CountingLine* line = nullptr;
};

TEST_F(MainObject, AFreshObject) {
    EXPECT_EQ(TAB_NONE, main->currentTab);
    for (HWND w : {main->musicPage, main->pinsPage, main->settingsPage})
        EXPECT_EQ(nullptr, w);
    for (uint32_t i = 0; i < TEXT_COUNT; ++i)
        EXPECT_EQ(nullptr, main->texts[i]);
    EXPECT_EQ(0u, main->errorText.Length());
    EXPECT_EQ(0u, g_BriselAlive);
    EXPECT_EQ(0u, main->runningMarker);
    EXPECT_EQ(0u, main->visOwners);
    EXPECT_EQ(0u, main->audioOwnerLevel);
    EXPECT_EQ(nullptr, main->keyPath);
    EXPECT_EQ(0u, IsAudioSourceHeld(main, nullptr));
    // The raw output plug-in is handed the user-interface language.
    EXPECT_EQ(&g_UiLangId, g_IoLayer.uiLanguage);
    // The port exports act on the engine's port object while it lives.
    EXPECT_EQ(&main->kernel.port, &GetExportPort(false));
    // The kernel reports to the object, the music subsystem finds it.
    EXPECT_EQ(&main->kernelShell, main->kernel.Shell());
    EXPECT_EQ(&main->musicHost, g_MusicHost);
    Destroy();
    EXPECT_EQ(nullptr, g_MusicHost);
    EXPECT_EQ(&ProcessPort(), &GetExportPort(false));
    EXPECT_EQ(0u, g_BriselAlive);
}

// Each row: a request and what follows: its result, the level then held,
// and the line's start and stop counts so far.
TEST_F(MainObject, OwnershipOfTheAudioSource) {
    struct Step {
        uint32_t on, level, result, held;
        int starts, stops;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"two starts start once, a stop at the same level stops",
         {{1, 50, 1, 50, 1, 0}, {1, 50, 1, 50, 1, 0}, {0, 50, 1, 0, 1, 1}}},
        {"a lower owner's stop is refused",
         {{1, 50, 1, 50, 1, 0}, {0, 10, 0, 50, 1, 0}, {0, 255, 1, 0, 1, 1}}},
        {"a start at level 0 with nothing held starts nothing", {{1, 0, 0, 0, 0, 0}}},
        {"a start while held keeps the larger level",
         {{1, 10, 1, 10, 1, 0},
          {1, 50, 1, 50, 1, 0},
          {1, 20, 1, 50, 1, 0},
          {0, 49, 0, 50, 1, 0},
          {0, 50, 1, 0, 1, 1}}},
        {"a stop with nothing held stops the line anyway",
         {{0, 50, 1, 0, 0, 0}, {1, 50, 1, 50, 1, 0}, {0, 60, 1, 0, 1, 1}, {0, 0, 1, 0, 1, 1}}},
    };
    for (const Case& c : cases) {
        SetUp();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            EXPECT_EQ(s.result, RequestAudioSource(main, s.on, s.level))
                << c.name << ", step " << i;
            EXPECT_EQ(s.held, Held()) << c.name << ", step " << i;
            EXPECT_EQ(s.starts, line->starts) << c.name << ", step " << i;
            EXPECT_EQ(s.stops, line->stops) << c.name << ", step " << i;
        }
        Destroy();
    }
}

TEST_F(MainObject, MonoStartsOneChannel) {
    for (uint32_t mono : {1u, 0u, 7u}) {
        SetUp();
        main->mono = mono;
        ASSERT_EQ(1u, RequestAudioSource(main, 1, AUDIO_OWNER_DISPLAY));
        EXPECT_EQ(mono ? 1 : 2, line->lastChannels) << mono;
        Destroy();
    }
}

TEST_F(MainObject, TheDestructorStopsWhateverHoldsTheLine) {
    ASSERT_EQ(1u, RequestAudioSource(main, 1, 200));
    // The list deletes the line with the object; count its stops outside.
    int stops = 0;
    line->stopSink = &stops;
    Destroy();
    EXPECT_EQ(1, stops);
}

TEST_F(MainObject, AStartMovesTheGainTrackbar) {
    InitCommonControls();
    HWND page =
        MakeTestWindow(L"ShellTestMusicPage", DefWindowProcW, L"music", WS_POPUP, 400, 60, nullptr);
    HWND bar = CreateWindowExW(0, TRACKBAR_CLASSW, L"", WS_CHILD, 0, 0, 200, 30, page,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kGainTrackbarId)),
                               nullptr, nullptr);
    ASSERT_NE(nullptr, bar);
    SendMessageW(bar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
    SendMessageW(bar, TBM_SETPOS, TRUE, 7);
    main->musicPage = page;

    // A refused start leaves the trackbar alone.
    line->refusals = 1;
    EXPECT_EQ(0u, RequestAudioSource(main, 1, AUDIO_OWNER_DISPLAY));
    EXPECT_EQ(0u, Held());
    EXPECT_EQ(7, SendMessageW(bar, TBM_GETPOS, 0, 0));

    // The next request starts the line for real (the refused start left no
    // "started" mark behind) and puts the trackbar at 0.459 * 100, rounded.
    EXPECT_EQ(1u, RequestAudioSource(main, 1, AUDIO_OWNER_DISPLAY));
    EXPECT_EQ(2, line->starts);
    EXPECT_EQ(AUDIO_OWNER_DISPLAY, Held());
    EXPECT_EQ(46, SendMessageW(bar, TBM_GETPOS, 0, 0));
    main->musicPage = nullptr;
    DestroyWindow(page);
}

// The messages a window received, in order.
std::vector<MSG> g_received;
LRESULT CALLBACK RecordingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_COMMAND || m >= WM_USER)
        g_received.push_back(MSG{h, m, w, l, 0, {0, 0}});
    return DefWindowProcW(h, m, w, l);
}

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

TEST_F(MainObject, TheProgramsCloseRequest) {
    HWND window =
        MakeTestWindow(L"ShellTestMain", RecordingProc, L"main", WS_POPUP, 100, 100, nullptr);
    // Without a main window, 255 is handled and posts nothing.
    EXPECT_EQ(0, main->CloseRequest(255));
    main->kernel.mainWindow = window;
    g_received.clear();
    for (int code : {0, 1, 2, 254, 256, -1})
        EXPECT_EQ(1, main->CloseRequest(code)) << code;
    Pump();
    EXPECT_TRUE(g_received.empty());
    EXPECT_EQ(0, main->CloseRequest(255));
    Pump();
    ASSERT_EQ(2u, g_received.size());
    EXPECT_EQ(static_cast<UINT>(WM_COMMAND), g_received[0].message);
    EXPECT_EQ(CMD_HIDE, g_received[0].wParam);
    EXPECT_EQ(WM_UNLOAD_PLUGIN, g_received[1].message);
    EXPECT_EQ(105u, g_received[1].wParam);
    main->kernel.mainWindow = nullptr;
    DestroyWindow(window);
}

TEST_F(MainObject, TheKernelsShellKeepsTheLedCountOfARun) {
    HWND window =
        MakeTestWindow(L"ShellTestMain", RecordingProc, L"main", WS_POPUP, 100, 100, nullptr);
    main->kernel.mainWindow = window;
    main->ledCount = 12;
    main->savedLedCount = 12;
    g_received.clear();
    KernelShell* shell = main->kernel.Shell();
    shell->SetRunLedCount(8);
    EXPECT_EQ(8u, main->ledCount);
    EXPECT_EQ(12u, main->savedLedCount) << "a script's count is not saved";
    shell->RestoreLedCount();
    EXPECT_EQ(12u, main->ledCount);
    shell->RestoreLedCount();  // unchanged: nothing posted
    Pump();
    ASSERT_EQ(2u, g_received.size());
    EXPECT_EQ(WM_KERNEL_LEDS, g_received[0].message);
    EXPECT_EQ(8u, g_received[0].wParam);
    EXPECT_EQ(12u, g_received[1].wParam);

    EXPECT_TRUE(shell->HasMainWindow());
    EXPECT_FALSE(shell->HasDebuggerView());
    EXPECT_FALSE(shell->PostDebugger(WM_USER, 0, 0));
    shell->SetVisMode(2);
    EXPECT_EQ(2u, main->visMode);
    EXPECT_EQ(2u, main->musicHost.LiveMode());
    shell->SetMusicTabByScript();
    EXPECT_EQ(1u, *main->musicHost.MusicTabByScript());
    main->debugMode = 1;
    EXPECT_EQ(1u, shell->DebugMode());
    EXPECT_TRUE(main->musicHost.DebugMode());
    main->kernel.mainWindow = nullptr;
    EXPECT_FALSE(shell->PostMain(WM_USER, 0, 0));
    DestroyWindow(window);
}

TEST_F(MainObject, TheMusicHostReadsTheSettings) {
    main->hostCode = HOST_WMP;
    main->autoGain = 0;
    main->mono = 1;
    main->form = 3;
    main->ledCount = 20;
    main->savedLedCount = 12;
    main->filter = 1;
    main->easyFilterPos = 999;
    MusicSettings s = {};
    main->musicHost.GetMusicSettings(&s);
    EXPECT_EQ(HOST_WMP, s.hostCode);
    EXPECT_EQ(0u, s.autoGain);
    EXPECT_EQ(1u, s.mono);
    EXPECT_EQ(3u, s.form);
    EXPECT_EQ(20u, s.leds) << "the count in use";
    EXPECT_EQ(1u, s.filter);
    EXPECT_EQ(999u, s.easyFilterPos);
    EXPECT_EQ(&main->sources, main->musicHost.Sources());
    // The music is wanted while a display owner holds it or a script asks.
    EXPECT_FALSE(main->musicHost.MusicWanted());
    main->visOwners = kVisOwnerTab;
    EXPECT_TRUE(main->musicHost.MusicWanted());
    main->visOwners = 0;
    main->kernel.musicByScript = 1;
    EXPECT_TRUE(main->musicHost.MusicWanted());
    main->kernel.musicByScript = 0;
    main->runningMarker = kRunningMarker;
    EXPECT_EQ(kRunningMarker, main->musicHost.RunningMarker());
}

}  // namespace
