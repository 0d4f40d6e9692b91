#include "pages_fixture.h"

#include <commctrl.h>
#include <stdio.h>

#include "../shell/shell_fixture.h"
#include "globals.h"
#include "ids_music.h"
#include "kernelstatus.h"
#include "ledpreview.h"
#include "localized.h"
#include "lptoutput.h"
#include "page_music.h"
#include "page_settings.h"
#include "simport.h"
#include "tabs.h"
#include "testfiles.h"
#include "testregistry.h"
#include "testwindow.h"
#include "trace.h"
#include "windowmessages.h"

namespace pagestest {

const wchar_t kLptKey[] = L"Software\\LumoraTest\\pages_lpt";

namespace {

std::vector<TraceLine>* g_lines = nullptr;
std::vector<uint32_t>* g_states = nullptr;

void CaptureTrace(uint32_t flags, const wchar_t* format, va_list args) {
    if (!g_lines || !format || flags == TRACE_SETWINDOW)
        return;
    wchar_t text[1024];
    _vsnwprintf(text, 1024, format, args);
    // _vsnwprintf adds no terminator when the text fills the buffer, so a long line is cut at 1023
    // characters.
    text[1023] = 0;
    std::wstring line(text);
    // Trailing line ends go, because Traced compares whole lines.
    while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r'))
        line.pop_back();
    g_lines->push_back({flags, line});
}

// What the main window does with the messages the pages' tests need.
LRESULT CALLBACK MainStandInProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    kbBrisel* main = g_Brisel;
    if (message == WM_KERNEL_LEDS && main) {
        SetLedCount(main, static_cast<uint32_t>(wParam), true);
        return 0;
    }
    if (message == WM_SCRIPT_STATE && wParam == kScriptStateTag && g_states) {
        g_states->push_back(static_cast<uint32_t>(lParam));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void PagesTest::SetUp() {
    g_hInstance = GetModuleHandleW(nullptr);
    g_UiLangId = kLangEnglish;
    ClearSettingsKeys();
    g_lines = &traces;
    g_states = &states;
    InstallTraceSink(CaptureTrace);

    main = new kbBrisel();
    main->hostCode = HOST_PROGRAM;
    g_Brisel = main;
    main->sources.LoadSettings();
    // The settings were loaded under English; the test's language must be in place before the
    // dialogs below are created.
    g_UiLangId = language;
    g_BriselAlive = kBriselAliveMarker;

    ASSERT_TRUE(SetRegDword(HKEY_LOCAL_MACHINE, kLptKey, L"addr", kBase));
    ASSERT_EQ(static_cast<uint32_t>(INITIO_WINRING0), InitIO(0, main->keyPath));
    // Base 0 makes the port take the address stored under the key, so the registry value has to be
    // written first.
    ASSERT_TRUE(main->kernel.port.SetBaseAndKey(0, kLptKey));
    ASSERT_TRUE(main->kernel.port.SetWidth(12));
    ASSERT_EQ(kBase, main->kernel.port.GetBase());
    for (int r = 0; r < 3; ++r)
        SimPortSet(kBase + r, 0);

    window = MakeTestWindow(L"PagesTestMain", MainStandInProc, L"Lumora pages",
                            WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 640, 400, nullptr);
    ASSERT_NE(nullptr, window);
    main->kernel.mainWindow = window;
    tabs = CreateDialogIndirectParamW(
        g_hInstance,
        static_cast<LPCDLGTEMPLATEW>(FindLocalizedResource(LOCALIZED_DIALOG, IDD_TABS)), window,
        TabsDialogProc, 0);
    ASSERT_NE(nullptr, tabs);
    main->kernel.tabsDialog = tabs;
    HWND tab = GetDlgItem(tabs, IDC_TABS_TAB);
    HWND strip = CreateDialogIndirectParamW(
        g_hInstance,
        static_cast<LPCDLGTEMPLATEW>(FindLocalizedResource(LOCALIZED_DIALOG, IDD_MUSIC)), tab,
        MusicPageProc, 0);
    ASSERT_NE(nullptr, strip);
    ASSERT_EQ(strip, main->musicPage);
    RECT area;
    GetClientRect(tab, &area);
    // Turns the tab control's client area into the page area below the tabs; the strip takes the
    // bottom of it.
    TabCtrl_AdjustRect(tab, FALSE, &area);
    MoveWindow(strip, area.left, area.bottom - kMusicStripHeight, area.right - area.left,
               kMusicStripHeight, TRUE);
    RECT box;
    GetWindowRect(tabs, &box);
    main->ledDrawer.parent = window;
    main->ledDrawer.x = box.right - box.left + 10;
    main->ledDrawer.y = 10;
    main->ledDrawer.CreatePreviewWindow();
}

// Also runs when an ASSERT in SetUp gave up half way, hence the null checks.
void PagesTest::TearDown() {
    g_UiLangId = kLangEnglish;
    if (main) {
        main->kernel.Terminate(1);
        Pump(20);
    }
    if (window)
        DestroyWindow(window);
    Pump(20);
    if (main) {
        g_BriselAlive = 0;
        g_Brisel = nullptr;
        delete main;
        main = nullptr;
    }
    ReleaseIO();
    InstallTraceSink(nullptr);
    g_lines = nullptr;
    g_states = nullptr;
    ClearSettingsKeys();
    for (const std::wstring& f : files)
        DeleteFileW(f.c_str());
}

void PagesTest::Pump(DWORD ms) {
    PumpUntil([] { return false; }, ms);
}

// The queue is emptied and done is asked before the time is checked, so even 0 ms handles what is
// waiting. The unsigned difference survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32
// ms.
bool PagesTest::PumpUntil(const std::function<bool()>& done, DWORD ms) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        if (done())
            return true;
        if (GetTickCount() - start >= ms)
            return false;
        Sleep(2);
    }
}

void PagesTest::Choose(uint32_t tab) {
    ShowTab(main, tab);
    Pump(10);
}

// The number of files made so far names the next one (_0.txt, _1.txt), so scripts of one test do
// not overwrite each other; TearDown deletes them.
std::wstring PagesTest::Script(const std::string& text) {
    wchar_t index[16];
    _snwprintf(index, 16, L"_%u.txt", static_cast<unsigned>(files.size()));
    index[15] = 0;
    const std::wstring path = TempPath(L"pages", index);
    WriteWholeFile(path, text.data(), text.size());
    files.push_back(path);
    return path;
}

uint8_t PagesTest::Register(int offset) {
    return SimPortRead(static_cast<uint16_t>(kBase + offset));
}

bool PagesTest::Traced(const std::wstring& text, uint32_t flags) const {
    for (const TraceLine& line : traces)
        if (line.text == text && (flags == 0 || line.flags == flags))
            return true;
    return false;
}

std::wstring PagesTest::Text(HWND dialog, int id) {
    wchar_t text[512] = {0};
    GetDlgItemTextW(dialog, id, text, 512);
    return text;
}

void PagesTest::Click(HWND dialog, int id) {
    SendDlgItemMessageW(dialog, id, BM_CLICK, 0, 0);
    Pump(5);
}

}  // namespace pagestest
