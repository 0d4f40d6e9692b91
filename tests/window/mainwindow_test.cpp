// The main window made by CreateMainWindow and driven by its messages and
// commands: its layout for every LED area with the preview on and off, the
// menu states after Hide, Show, colour, area and language, the area cycle,
// a dropped file, the script state, a script's music statement, the banner's
// colour and text read back from its pixels, the kernel reports, the output
// failure, the raw plug-in's errors and its reopen dropped by the shutdown,
// and the tray window's messages.
#include "window_fixture.h"

#include <commctrl.h>
#include <shlobj.h>

#include "banner.h"
#include "ids_play.h"
#include "ids_tabs.h"
#include "kernelstatus.h"
#include "letstream.h"
#include "oscspectrum.h"
#include "portaccess.h"
#include "quietport.h"
#include "settings.h"
#include "shutdown.h"
#include "tabs.h"
#include "testfiles.h"
#include "testwindow.h"
#include "tmessager.h"
#include "tray.h"
#include "windowmessages.h"

namespace {

class MainWindowTest : public EngineWindowTest {
protected:
    void SetUp() override {
        EngineWindowTest::SetUp();
        MakeWindow(kLangEnglish);
    }
    void TearDown() override {
        DropWindow();
        EngineWindowTest::TearDown();
    }
    // A main object and its main window in the user-interface language.
    void MakeWindow(int32_t language) {
        main = new kbBrisel();
        main->hostCode = HOST_AIMP;
        g_Brisel = main;
        main->sources.LoadSettings();
        g_UiLangId = language;
        LoadLocalizedMessages(main);
        g_BriselAlive = kBriselAliveMarker;
        lstrcpynW(g_ClassName, MAIN_CLASS_PLUGIN, kTitleChars);
        lstrcpynW(g_Title, L"Lumora window test", kTitleChars);
        g_ShowAtStart = 1;
        RegisterWindowClasses(g_hInstance);
        ASSERT_EQ(1u, CreateMainWindow(main, g_hInstance, SW_SHOWNORMAL));
        window = main->kernel.mainWindow;
        ASSERT_NE(nullptr, window);
        tabs = main->kernel.tabsDialog;
        // The start-up shows the window (the creation only on the Play tab).
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        Pump();
    }
    void DropWindow() {
        if (window && IsWindow(window))
            DestroyWindow(window);
        Pump();
        MSG quit;
        PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        g_BriselAlive = 0;
        g_Brisel = nullptr;
        delete main;
        main = nullptr;
        window = nullptr;
        tabs = nullptr;
    }
    UINT State(UINT id) { return GetMenuState(GetMenu(window), id, MF_BYCOMMAND); }
    bool Checked(UINT id) { return (State(id) & MF_CHECKED) != 0; }
    bool Grayed(UINT id) { return (State(id) & MF_GRAYED) != 0; }
    void Command(UINT id, LPARAM l = 0) { SendMessageW(window, WM_COMMAND, id, l); }
    SIZE ClientSize(HWND w) {
        RECT r;
        GetClientRect(w, &r);
        return SIZE{r.right, r.bottom};
    }
    SIZE WindowSize(HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        return SIZE{r.right - r.left, r.bottom - r.top};
    }
    // The preview's rectangle in the main window's client area.
    RECT PreviewRect() {
        RECT r;
        GetWindowRect(main->ledDrawer.window, &r);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    kbBrisel* main = nullptr;
    HWND window = nullptr;
    HWND tabs = nullptr;
};

TEST_F(MainWindowTest, CreatedWithItsDialogsPreviewAndTray) {
    ASSERT_NE(nullptr, tabs);
    EXPECT_EQ(window, GetParent(tabs));
    EXPECT_NE(nullptr, main->musicPage);
    EXPECT_NE(nullptr, main->ledDrawer.window);
    EXPECT_EQ(window, main->ledDrawer.parent);
    EXPECT_TRUE(IsWindowVisible(window));
    wchar_t text[64];
    GetWindowTextW(window, text, 64);
    EXPECT_STREQ(L"Lumora window test", text);
    ASSERT_NE(nullptr, g_TrayWindow);
    EXPECT_NE(window, g_TrayWindow);
    GetClassNameW(g_TrayWindow, text, 64);
    EXPECT_STREQ(L"ZIR_WT_ICN", text);
    GetWindowTextW(g_TrayWindow, text, 64);
    EXPECT_STREQ(L"ZIR_WT_ICN", text);
    EXPECT_TRUE((GetWindowLongW(g_TrayWindow, GWL_STYLE) & WS_DISABLED) != 0);
    EXPECT_NE(0u, g_TaskbarCreatedMsg);
}

TEST_F(MainWindowTest, LayoutForEveryAreaWithPreviewOnAndOff) {
    ASSERT_NE(nullptr, tabs);
    const SIZE tabsSize = WindowSize(tabs);
    const SIZE tabsClient = ClientSize(tabs);
    const struct {
        UINT command;
        int w, h;  // the area's background
    } areas[] = {
        {IDM_AREA_RING, 147, 146}, {IDM_AREA_HORIZONTAL, 257, 60}, {IDM_AREA_VERTICAL, 60, 257}};
    for (const auto& a : areas) {
        for (int preview = 0; preview < 2; ++preview) {
            SCOPED_TRACE(a.command * 10 + preview);
            CheckDlgButton(tabs, IDC_TABS_PREVIEW, preview ? BST_CHECKED : BST_UNCHECKED);
            Command(a.command);
            LayoutMainWindow(main);
            const SIZE client = ClientSize(window);
            EXPECT_EQ(tabsSize.cx + 6 + (preview ? a.w + 13 : 0), client.cx);
            EXPECT_EQ(tabsSize.cy + 10 + 20, client.cy);
            const RECT p = PreviewRect();
            EXPECT_EQ(tabsSize.cx + 10, p.left);
            EXPECT_EQ((tabsClient.cy - a.h) / 2, p.top);
            EXPECT_EQ(a.w, p.right - p.left);
            EXPECT_EQ(a.h, p.bottom - p.top);
        }
    }
}

TEST_F(MainWindowTest, LayoutWaitsForTheTabsDialogAndThePreview) {
    RECT before;
    GetWindowRect(window, &before);
    HWND saved = main->kernel.tabsDialog;
    main->kernel.tabsDialog = nullptr;
    LayoutMainWindow(main);
    main->kernel.tabsDialog = saved;
    HWND preview = main->ledDrawer.window;
    main->ledDrawer.window = nullptr;
    LayoutMainWindow(main);
    main->ledDrawer.window = preview;
    RECT after;
    GetWindowRect(window, &after);
    EXPECT_EQ(before.right - before.left, after.right - after.left);
    EXPECT_EQ(before.bottom - before.top, after.bottom - after.top);
    LayoutMainWindow(nullptr);
}

TEST_F(MainWindowTest, MenuBarWithTheLanguageMenuThird) {
    HMENU bar = GetMenu(window);
    ASSERT_EQ(4, GetMenuItemCount(bar));
    wchar_t text[64];
    GetMenuStringW(bar, 2, text, 64, MF_BYPOSITION);
    EXPECT_STREQ(L"Language", text);
    HMENU language = GetSubMenu(bar, 2);
    ASSERT_NE(nullptr, language);
    const UINT ids[] = {2000, 2001, 2002, 2003, 2100, 2101};
    const int32_t data[] = {0, 1033, 1040, 1049};
    ASSERT_EQ(6, GetMenuItemCount(language));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ids[i], GetMenuItemID(language, i));
        if (i < 4) {
            MENUITEMINFOW item = {};
            item.cbSize = sizeof(item);
            item.fMask = MIIM_DATA;
            GetMenuItemInfoW(language, i, TRUE, &item);
            EXPECT_EQ(static_cast<ULONG_PTR>(data[i]), item.dwItemData);
        }
    }
    EXPECT_TRUE(Grayed(2101));
    EXPECT_TRUE(Checked(2000));
    EXPECT_TRUE((GetMenuState(language, 4, MF_BYPOSITION) & MF_SEPARATOR) != 0);
    GetMenuStringW(GetSubMenu(bar, 0), 0, text, 64, MF_BYPOSITION);
    EXPECT_STREQ(L"&Show", text);
    EXPECT_EQ(8, GetMenuItemCount(GetSubMenu(bar, 0)));
}

// Menu bar, tabs dialog and strings come in one language for every
// regional variant: the English and Italian ones are stored under their
// primary language and found from any region; Russian is stored for
// Russia, so another Russian region falls back to English for all three.
TEST_F(MainWindowTest, RegionalVariantsGetOneLanguageEverywhere) {
    const struct {
        int32_t language;
        const wchar_t* menu;     // the menu bar's first entry
        const wchar_t* preview;  // the tabs dialog's Preview box
        const wchar_t* play;     // the first tab's caption (a string)
    } cases[] = {
        {kLangEnglish, L"&Window", L"Preview", L"Play"},
        {2057, L"&Window", L"Preview", L"Play"},  // English (United Kingdom)
        {kLangItalian, L"&Finestra", L"Anteprima", L"Esegui"},
        {2064, L"&Finestra", L"Anteprima", L"Esegui"},  // Italian (Switzerland)
        {kLangRussian, L"&\u041e\u043a\u043d\u043e",
         L"\u041f\u0440\u043e\u0441\u043c\u043e\u0442\u0440",
         L"\u0417\u0430\u043f\u0443\u0441\u043a"},
        {2073, L"&Window", L"Preview", L"Play"},  // Russian (Moldova): the English fallback
        {1031, L"&Window", L"Preview", L"Play"},  // German: nothing, so English
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        DropWindow();
        MakeWindow(c.language);
        ASSERT_NE(nullptr, tabs);
        wchar_t text[64] = L"";
        GetMenuStringW(GetMenu(window), 0, text, 64, MF_BYPOSITION);
        EXPECT_STREQ(c.menu, text);
        GetDlgItemTextW(tabs, IDC_TABS_PREVIEW, text, 64);
        EXPECT_STREQ(c.preview, text);
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 64;
        text[0] = 0;
        SendDlgItemMessageW(tabs, IDC_TABS_TAB, TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        EXPECT_STREQ(c.play, text);
    }
}

TEST_F(MainWindowTest, HideAndShowOfferTheOpposite) {
    EXPECT_TRUE(Grayed(IDM_SHOW));
    EXPECT_FALSE(Grayed(IDM_HIDE));
    Command(IDM_HIDE);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(1u, main->kernel.hidden);
    EXPECT_TRUE(Grayed(IDM_HIDE));
    EXPECT_FALSE(Grayed(IDM_SHOW));
    Command(IDM_SHOW);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(0u, main->kernel.hidden);
    EXPECT_TRUE(Grayed(IDM_SHOW));
    EXPECT_FALSE(Grayed(IDM_HIDE));
}

TEST_F(MainWindowTest, ColourCommandsCheckAndColourThePreview) {
    // At creation the saved colour (0) was taken.
    EXPECT_TRUE(Checked(IDM_COLOUR_FIRST));
    for (UINT id = IDM_COLOUR_FIRST; id <= IDM_COLOUR_LAST; ++id) {
        SCOPED_TRACE(id);
        Command(id);
        for (UINT other = IDM_COLOUR_FIRST; other <= IDM_COLOUR_LAST; ++other)
            EXPECT_EQ(other == id, Checked(other));
        EXPECT_EQ(id - IDM_COLOUR_FIRST, main->ledDrawer.colorIdx);
        EXPECT_EQ(id - IDM_COLOUR_FIRST, main->colorIdx);
    }
    // Purple on the preview: LED 0 lit.
    main->ledDrawer.SetBits(1);
    WindowPixels px(main->ledDrawer.window);
    const POINT p = main->ledDrawer.layout.Position(0);
    EXPECT_EQ(RGB(200, 60, 230), px.At(p.x + 7, p.y + 7));
}

TEST_F(MainWindowTest, AreaCommandsAndThePreviewsNextAreaRequest) {
    EXPECT_TRUE(Checked(IDM_AREA_RING));
    EXPECT_EQ(1u, main->form);
    const struct {
        UINT checked;
        uint32_t form;
        int width;
        const wchar_t* layout;
    } cycle[] = {{IDM_AREA_HORIZONTAL, 2, 257, L"Horizontal"},
                 {IDM_AREA_VERTICAL, 3, 60, L"Vertical"},
                 {IDM_AREA_RING, 1, 147, L"Ring"},
                 {IDM_AREA_HORIZONTAL, 2, 257, L"Horizontal"}};
    for (const auto& c : cycle) {
        SCOPED_TRACE(c.form);
        SendMessageW(main->ledDrawer.window, WM_RBUTTONDOWN, 0, 0);
        EXPECT_TRUE(Checked(c.checked));
        EXPECT_EQ(c.form, main->form);
        EXPECT_EQ(c.width, main->ledDrawer.Width());
        EXPECT_STREQ(c.layout, main->ledDrawer.layout.name);
    }
    // lParam 1 (the creation's replay) shows the area without changing Form.
    Command(IDM_AREA_VERTICAL, 1);
    EXPECT_TRUE(Checked(IDM_AREA_VERTICAL));
    EXPECT_EQ(2u, main->form);
}

TEST_F(MainWindowTest, LanguageCommandChangesTheTextsAndIsWrittenAtOnce) {
    Command(IDM_LANGUAGE_FIRST + 2);
    EXPECT_TRUE(Checked(2002));
    EXPECT_FALSE(Checked(2000));
    EXPECT_EQ(kLangItalian, g_UiLangId);
    EXPECT_EQ(2u, main->langIndex);
    ASSERT_NE(nullptr, main->texts[TEXT_KERNEL_STATUS + 11]);
    EXPECT_STREQ(L"Inattivo", main->texts[TEXT_KERNEL_STATUS + 11]);
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, main->keyPath, 0, KEY_READ, &key));
    BYTE data[8] = {};
    DWORD bytes = sizeof(data);
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, L"Lang", nullptr, nullptr, data, &bytes));
    RegCloseKey(key);
    EXPECT_EQ(2, data[0]);
    Command(IDM_LANGUAGE_FIRST + 1);
    EXPECT_STREQ(L"Inactive", main->texts[TEXT_KERNEL_STATUS + 11]);
    EXPECT_EQ(kLangEnglish, g_UiLangId);
}

TEST_F(MainWindowTest, DebugModeToggles) {
    main->debugMode = 1;
    SendMessageW(window, WM_COMMAND, IDM_DEBUG_MODE, 0);
    // The creation checked it from the loaded debug mode (1).
    EXPECT_FALSE(Checked(IDM_DEBUG_MODE));
    EXPECT_EQ(0u, main->debugMode);
    Command(IDM_DEBUG_MODE);
    EXPECT_TRUE(Checked(IDM_DEBUG_MODE));
    EXPECT_EQ(1u, main->debugMode);
}

// A drop of one file as the shell hands it over.
HDROP MakeDrop(const wchar_t* path) {
    const size_t chars = wcslen(path) + 2;
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    DROPFILES* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    wcscpy(reinterpret_cast<wchar_t*>(drop + 1), path);
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

TEST_F(MainWindowTest, ADroppedFileOutsideThePlayTabWaitsForIt) {
    main->field = TAB_MUSIC;
    g_KernelLine = L"";
    g_CompilerLine = L"";
    const wchar_t* path = L"C:\\scripts\\dropped.txt";
    SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(path)), 0);
    EXPECT_STREQ(path, g_DroppedPath.CStr());
    EXPECT_STREQ(path, main->kernel.scriptPath.CStr());
    EXPECT_EQ(1u, main->kernel.reloadPending);
    Pump();
    EXPECT_STREQ(L"Compiler: ", g_KernelLine.CStr());
    EXPECT_STREQ(L"Not processed", g_CompilerLine.CStr());
}

TEST_F(MainWindowTest, ScriptStateSetsThePlayPageBoxes) {
    SelectTab(main, TAB_PLAY);
    HWND page = main->playPage;
    ASSERT_NE(nullptr, page);
    auto boxes = [&]() {
        return (IsDlgButtonChecked(page, IDC_PLAY_PLAY) ? 1 : 0) |
               (IsDlgButtonChecked(page, IDC_PLAY_PAUSE) ? 2 : 0) |
               (IsDlgButtonChecked(page, IDC_PLAY_STOP) ? 4 : 0);
    };
    const struct {
        WPARAM tag;
        LPARAM state;
        int boxes;
    } cases[] = {{719, 2, 2}, {718, 1, 2}, {719, 0, 2}, {719, 1, 1}, {719, 3, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag * 10 + c.state);
        SendMessageW(window, WM_SCRIPT_STATE, c.tag, c.state);
        EXPECT_EQ(c.boxes, boxes());
    }
}

// A script's music statement (cmd enable_music) reaches the window as the
// kernel posts it, the on/off in lParam: 1 shows the music display for the
// script, 0 takes it away again. The kernel writes to a port that takes
// every word.
TEST_F(MainWindowTest, TheScriptsMusicStatementSwitchesTheDisplay) {
    struct AnyPort : QuietKernelPort {
        void Write(uint32_t) override {}
    } port;
    main->kernel.SetPortIo(&port);
    const struct {
        const char* script;
        uint32_t owners;
        bool shown;
    } runs[] = {
        {"cmd enable_music 1\non\nsleep 10000\n", kVisOwnerScript, true},
        {"cmd enable_music 0\non\nsleep 10000\n", 0, false},
    };
    const std::wstring path = TempPath(L"music_statement", L".txt");
    for (const auto& run : runs) {
        SCOPED_TRACE(run.script);
        ASSERT_TRUE(WriteWholeFile(path, run.script, strlen(run.script)));
        ASSERT_EQ(0u, main->kernel.Start(path.c_str()));
        EXPECT_TRUE(WaitFor([&] { return main->visOwners == run.owners; }, 10000))
            << "owners " << main->visOwners;
        ASSERT_NE(nullptr, SpectrumWindow());
        EXPECT_EQ(run.shown, IsWindowVisible(SpectrumWindow()) != FALSE);
        // The end of the run (no Play page here) leaves the display as it is.
        main->kernel.Terminate(1);
        Pump();
        EXPECT_EQ(run.owners, main->visOwners);
    }
    main->kernel.SetPortIo(nullptr);
    DeleteFileW(path.c_str());
}

TEST(BannerRectTest, HeightPlaceAndLeastWidth) {
    const struct {
        RECT client;
        RECT banner;
    } cases[] = {
        {{0, 0, 500, 200}, {9, 175, 491, 195}},
        {{0, 0, 405, 200}, {9, 175, 396, 195}},
        {{0, 0, 404, 200}, {9, 175, 396, 195}},
        {{0, 0, 300, 100}, {9, 75, 396, 95}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.client.right);
        const RECT r = BannerRect(c.client);
        EXPECT_EQ(c.banner.left, r.left);
        EXPECT_EQ(c.banner.top, r.top);
        EXPECT_EQ(c.banner.right, r.right);
        EXPECT_EQ(c.banner.bottom, r.bottom);
    }
}

TEST_F(MainWindowTest, BannerColourAndTextReadBack) {
    RECT client;
    GetClientRect(window, &client);
    const RECT r = BannerRect(client);
    const RECT textArea = {r.left + 7, r.top + 3, r.left + 200, r.bottom - 1};
    const struct {
        uint32_t level;
        COLORREF fill;
    } cases[] = {{0, RGB(255, 187, 187)},
                 {1, RGB(254, 193, 93)},
                 {2, RGB(136, 136, 255)},
                 {5, RGB(136, 136, 255)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        main->errorText = L"Output plugin error";
        main->errorLevel = c.level;
        InvalidateRect(window, nullptr, TRUE);
        WindowPixels px(window);
        EXPECT_EQ(c.fill, px.At(r.right - 4, r.top + 10));
        EXPECT_EQ(RGB(128, 102, 102), px.At(r.left, r.top + 10));
        EXPECT_EQ(RGB(128, 102, 102), px.At(r.left + 50, r.top));
        // The text: dark pixels in the fill.
        const int fill = px.Count(textArea, c.fill);
        const int area = (textArea.right - textArea.left) * (textArea.bottom - textArea.top);
        EXPECT_GT(area - fill, 30);
    }
    main->errorText = L"";
    InvalidateRect(window, nullptr, TRUE);
    WindowPixels none(window);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), none.At(r.right - 4, r.top + 10));
}

TEST_F(MainWindowTest, StatusRecordsOfTheRingBecomeTheBanner) {
    Trace(TRACE_STATUS, L"Plain status line");
    SendMessageW(window, WM_TRACE_QUEUED, TRACE_QUEUED_PARAM, TRACE_QUEUED_PARAM);
    EXPECT_EQ(0, wcsncmp(main->errorText.CStr(), L"Plain status line", 17));
    EXPECT_EQ(1u, main->errorLevel);
}

TEST_F(MainWindowTest, KernelAndCompilerReports) {
    LetMemoryStream script;
    const char text[] = "a 1\r\nb 2\r\nthird line\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nj";
    script.Write(text, sizeof(text) - 1);
    script.Seek(0);
    main->kernel.Attach(&script);
    main->kernel.ClearLines();
    while (main->kernel.ScanLine()) {
    }
    ASSERT_EQ(10u, main->kernel.LineCount());
    const struct {
        WPARAM code;
        LPARAM argument;
        const wchar_t* kernel;
        const wchar_t* compiler;  // null: unchanged
    } cases[] = {
        {0x80000006, static_cast<LPARAM>(0x80000007), L"Kernel: Stopped at line 7", nullptr},
        {0x80000006, 0, L"Kernel: Stopped at line %d", nullptr},
        {0x8000000E, 3, L"Kernel: Executed line 3 > third line", nullptr},
        {0x8000000E, 11, L"Kernel: Executed line 11", nullptr},
        {0x80000010, 0, L"Kernel: Executed", nullptr},
        {0x40000001, static_cast<LPARAM>(25 + 0x80000000u), L"Compiler: ", L"Compiled 25 lines"},
        {0x40000002, 0, L"Compiler: ", L"Not processed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kernel);
        g_CompilerLine = L"unchanged";
        SendMessageW(window, WM_KERNEL_REPORT, c.code, c.argument);
        EXPECT_STREQ(c.kernel, g_KernelLine.CStr());
        EXPECT_STREQ(c.compiler ? c.compiler : L"unchanged", g_CompilerLine.CStr());
    }
    main->kernel.ClearLines();
}

TEST_F(MainWindowTest, OutputFailureShowsItsReasonInLightRed) {
    main->plugin = 1;
    main->sources.SaveSetting(SAVE_PLUGIN, 0);
    OpenOutputAndReport(main, g_hInstance);
    EXPECT_STREQ(L"RawPlugin: Can't find plugin DLL file", main->errorText.CStr());
    EXPECT_EQ(0u, main->errorLevel);
    main->plugin = 0;
    main->sources.SaveSetting(SAVE_PLUGIN, 0);
    ReleaseIO();
}

// Settings applied to the raw output plug-in leave a reopen pending (timer
// 215) while the plug-in's thread ends. A shutdown begun then must not open
// the plug-in again: the pending reopen goes with the start of the shutdown.
// The window's thread is busy (no messages handled) until the plug-in has
// stopped and both timers are due, so a reopen still pending would come
// first. The plug-in is the stand-in, found in its own folder of the build.
TEST_F(MainWindowTest, AShutdownDropsAPendingReopenOfTheRawPlugin) {
    const std::wstring log = TempPath(L"raw_reopen", L".txt");
    DeleteFileW(log.c_str());
    SetEnvironmentVariableW(L"RAWSTUB_LOG", log.c_str());
    SetEnvironmentVariableW(L"RAWSTUB_LINGER", L"400");
    SetDllDirectoryW((ExeFolder() + L"..\\rawstub").c_str());
    main->plugin = 1;
    main->sources.SaveSetting(SAVE_PLUGIN, 0);
    ResetShutdown();
    OpenOutputAndReport(main, g_hInstance);
    EXPECT_STREQ(L"", main->errorText.CStr());

    SendMessageW(window, WM_RAW_SETTINGS, 0, 0);
    SendMessageW(window, WM_UNLOAD_PROGRAM, 0, 0);
    const DWORD begun = GetTickCount();
    for (int i = 0; i < 1000 && CallRawStop(RAW_STOP_POLL_ENDED) == 0; ++i)
        Sleep(10);
    while (GetTickCount() - begun < 2 * kShutdownPeriodMs)
        Sleep(10);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(window); }, 20000));

    const std::string calls = ReadWholeFile(log);
    const size_t setup = calls.find(" RAW_Setup ");
    ASSERT_NE(std::string::npos, setup) << calls;
    EXPECT_EQ(std::string::npos, calls.find(" RAW_Start ", setup)) << calls;
    // The unload hands the block over once more, marked unload=1.
    EXPECT_EQ(std::string::npos, calls.find("unload=0", setup)) << calls;
    EXPECT_NE(std::string::npos, calls.find(" unload thread=ended", setup)) << calls;

    g_RawHostInfo.unloadFlag = 0;
    ResetShutdown();
    main->plugin = 0;
    main->sources.SaveSetting(SAVE_PLUGIN, 0);
    ReleaseIO();
    SetDllDirectoryW(nullptr);
    SetEnvironmentVariableW(L"RAWSTUB_LINGER", nullptr);
    SetEnvironmentVariableW(L"RAWSTUB_LOG", nullptr);
    DeleteFileW(log.c_str());
}

DWORD WINAPI RaiseRawError(void* code) {
    RawErrorCallback(0, 0, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(code)), 0, 0);
    return 0;
}

TEST_F(MainWindowTest, RawPluginErrorsFromItsOwnThreadArePostedToTheWindow) {
    main->errorText = L"before";
    HANDLE thread =
        CreateThread(nullptr, 0, RaiseRawError, reinterpret_cast<void*>(11), 0, nullptr);
    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
    EXPECT_STREQ(L"before", main->errorText.CStr());
    Pump();
    EXPECT_STREQ(L"RawPlugin: Can't start plugin", main->errorText.CStr());
    EXPECT_EQ(1u, main->errorLevel);
    // On the window's own thread: at once. A code without a string block
    // keeps the fall-back text.
    RawErrorCallback(0, 0, 99, 0, 0);
    EXPECT_STREQ(L"Output plugin error", main->errorText.CStr());
    RawErrorCallback(0, 0, 2, 0, 0);
    EXPECT_STREQ(L"Script stack corruption", main->errorText.CStr());
}

TEST_F(MainWindowTest, KernelLedCountAppliesOnThisThreadWithoutSaving) {
    const uint32_t saved = main->savedLedCount;
    SendMessageW(window, WM_KERNEL_LEDS, 20, 0);
    EXPECT_EQ(20u, main->ledCount);
    EXPECT_EQ(saved, main->savedLedCount);
    EXPECT_EQ(20u, main->ledDrawer.layout.count);
}

TEST_F(MainWindowTest, TrayWindowBringsTheWindowBackAndForwardsCommands) {
    HWND tray = g_TrayWindow;
    ASSERT_NE(nullptr, tray);
    // The tray posts its menu's commands to the main window.
    SendMessageW(tray, WM_COMMAND, IDM_HIDE, 0);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(window); }, 30000));
    EXPECT_TRUE(Grayed(IDM_HIDE));
    SendMessageW(tray, WM_TRAY_NOTIFY, kTrayIconId, WM_LBUTTONDOWN);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(Grayed(IDM_SHOW));
    EXPECT_FALSE(Grayed(IDM_HIDE));
    // The taskbar came back: the icon is put back (no taskbar here: the
    // call only has to answer).
    SendMessageW(tray, g_TaskbarCreatedMsg, 0, 0);
    EXPECT_TRUE(IsWindow(tray));
    // The main window's end takes the tray window with it.
    DestroyWindow(window);
    EXPECT_FALSE(IsWindow(tray));
    EXPECT_EQ(nullptr, g_TrayWindow);
    EXPECT_EQ(nullptr, main->kernel.mainWindow);
    MSG quit;
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    window = nullptr;
}

TEST_F(MainWindowTest, NoMainObjectNoRepaintOfTheDesktop) {
    g_BriselAlive = 0;
    // Without a live main object the banner has no window to invalidate.
    EXPECT_EQ(0u, RawErrorCallback(0, 0, 11, 0, 0));
    EXPECT_EQ(0u, OpenOutputAndReport(g_hInstance));
    g_BriselAlive = kBriselAliveMarker;
}

}  // namespace
