// The debugger's frame, script view and document built in this process,
// with a fake engine window in the same thread: the line marks as painted,
// the scrolling to the current line, the edit flags through F6 and saves,
// the records' limits, and the frame's bars and disabled commands.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "briseldapp.h"
#include "debugrecords.h"
#include "dwglobals.h"
#include "dwres.h"
#include "fakeengine.h"
#include "testfiles.h"

namespace {

std::wstring Lines(int n) {
    std::wstring text;
    for (int i = 1; i <= n; ++i)
        text += L"out " + std::to_wstring(i) + L"\r\n";
    return text;
}

// One frame for all tests: a top-level window takes Wine about two seconds
// to hide without a window manager. Each test starts from an empty text,
// no current line, clear flags and both bars shown.
class DebuggerView : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine = new FakeEngine();
        app = new Cbrisel_dApp();
        app->findRunningEngine = false;  // no other test's engine window
        ASSERT_TRUE(app->InitInstance());
        SetWindowPos(frameWindow, HWND_TOP, 0, 0, 640, 520, SWP_SHOWWINDOW);
    }
    static void TearDownTestSuite() {
        delete app;
        app = nullptr;
        delete engine;
        engine = nullptr;
    }
    void SetUp() override {
        engineWindow = engine->Window();
        engine->recordAnswer = 1;
        app->frame.ShowBar(app->frame.StatusBar(), true);
        app->frame.ShowBar(app->frame.Toolbar(), true);
        SetScript(L"");
        currentLine = 0;
        app->view.DrawLineMargin(0);
        Pump();
        engine->Clear();
    }
    void TearDown() override {
        for (const std::wstring& f : files)
            DeleteFileW(f.c_str());
    }

    // Runs the queue and the idle updates as the program's loop would.
    void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            app->ProcessMessage(&msg);
        app->OnIdle();
        UpdateWindow(frameWindow);
    }

    void SetScript(const std::wstring& text) {
        app->view.SetText(text.c_str(), text.size());
        editFlags = 0;
        Pump();
    }

    // As the user types: the edit's own change notification follows.
    void Type(const wchar_t* text) {
        SendMessageW(viewWindow, EM_SETSEL, 0, 0);
        SendMessageW(viewWindow, EM_REPLACESEL, TRUE, (LPARAM)text);
        Pump();
    }

    void Line(int n) {
        PostMessageW(viewWindow, debugMsg39, DBGCMD_LINE, n);
        Pump();
    }

    // Colour at the middle of the mark box of margin row i (0 the top row).
    COLORREF MarkAt(int row) {
        HDC dc = GetWindowDC(viewWindow);
        HFONT font = (HFONT)SendMessageW(viewWindow, WM_GETFONT, 0, 0);
        HFONT old = (HFONT)SelectObject(dc, font);
        TEXTMETRICW tm = {};
        GetTextMetricsW(dc, &tm);
        SelectObject(dc, old);
        int b = tm.tmHeight - tm.tmInternalLeading - tm.tmExternalLeading;
        int y = row * tm.tmHeight + borderTop;
        int x = (marginLeft + 3 + marginLeft + b) / 2;
        int my = (y + tm.tmInternalLeading + 1 + y + b + tm.tmInternalLeading - 1) / 2;
        COLORREF c = GetPixel(dc, x, my);
        ReleaseDC(viewWindow, dc);
        return c;
    }

    int FirstVisible() { return (int)SendMessageW(viewWindow, EM_GETFIRSTVISIBLELINE, 0, 0); }
    std::wstring Title() {
        wchar_t buf[256] = {};
        GetWindowTextW(frameWindow, buf, 256);
        return buf;
    }

    static FakeEngine* engine;
    static Cbrisel_dApp* app;
    std::vector<std::wstring> files;
};

FakeEngine* DebuggerView::engine = nullptr;
Cbrisel_dApp* DebuggerView::app = nullptr;

const COLORREF kRed = RGB(255, 0, 0), kSilver = RGB(192, 192, 192), kGray = RGB(128, 128, 128),
               kWhite = RGB(255, 255, 255);

TEST_F(DebuggerView, MarkFollowsTheLineAndTheEditFlags) {
    SetScript(Lines(30));
    EXPECT_EQ(kGray, MarkAt(0)) << "no current line: every row gray";
    EXPECT_EQ(kGray, MarkAt(5));
    Line(3);
    EXPECT_EQ(kRed, MarkAt(2));
    EXPECT_EQ(kWhite, MarkAt(1));
    EXPECT_EQ(kWhite, MarkAt(3));
    Line(4);
    EXPECT_EQ(kWhite, MarkAt(2));
    EXPECT_EQ(kRed, MarkAt(3));

    // An edit turns the mark silver and puts "*" in the title.
    Type(L"; edited\r\n");
    EXPECT_EQ(EDIT_UNSAVED | EDIT_UNSENT, editFlags);
    EXPECT_EQ(kSilver, MarkAt(3));
    EXPECT_NE(std::wstring::npos, Title().find(L"* - Lumora Debug"));

    // The engine refuses the text: it stays unsent.
    engine->recordAnswer = 0;
    app->view.SendTextAndRestart();
    Pump();
    ASSERT_NE(nullptr, engine->FindRecord(COPY_SCRIPT_TEXT));
    EXPECT_EQ(EDIT_UNSAVED | EDIT_UNSENT, editFlags);
    EXPECT_EQ(kSilver, MarkAt(3));

    // Taken: the mark is red again; the text is still not saved.
    engine->recordAnswer = 1;
    engine->Clear();
    app->view.SendTextAndRestart();
    Pump();
    ASSERT_NE(nullptr, engine->FindRecord(COPY_SCRIPT_TEXT));
    EXPECT_EQ(EDIT_UNSAVED, editFlags);
    EXPECT_EQ(kRed, MarkAt(3));
    EXPECT_EQ(nullptr, engine->Find(engine->msg39, DBGCMD_CONTROL));

    Line(0);
    EXPECT_EQ(kGray, MarkAt(3));
    EXPECT_EQ(kGray, MarkAt(0));
}

TEST_F(DebuggerView, ScrollsToTheCurrentLine) {
    SetScript(Lines(200));
    ASSERT_EQ(0, FirstVisible());
    SCROLLINFO si = {sizeof(si), SIF_ALL};
    GetScrollInfo(viewWindow, SB_VERT, &si);
    const int rows = si.nMax - (si.nMax - (int)si.nPage + 1);  // V
    ASSERT_GT(rows, 5);
    // Below the page: the line becomes the third row.
    Line(150);
    EXPECT_EQ(147, FirstVisible());
    EXPECT_EQ(kRed, MarkAt(2));
    // Above the page: to about the middle.
    Line(100);
    EXPECT_EQ(100 - rows / 2 - 1, FirstVisible());
    // On the page: no scrolling.
    Line(101);
    EXPECT_EQ(100 - rows / 2 - 1, FirstVisible());
}

TEST_F(DebuggerView, SavesReportToTheEngine) {
    SetScript(L"\xFEFFout 1\r\n");
    Type(L"out 2\r\n");
    // A failed save puts the flags back and reports nothing.
    EXPECT_FALSE(app->document.OnSaveDocument(L"Z:\\no\\such\\folder\\x.txt"));
    EXPECT_EQ(EDIT_UNSAVED | EDIT_UNSENT, editFlags);
    Pump();
    EXPECT_EQ(nullptr, engine->Find(engine->msg39, DBGCMD_SAVED));

    // "Save As" reports twice: the save, then the new name.
    std::wstring path = TempPath(L"dwsaveas", L".txt");
    files.push_back(path);
    ASSERT_TRUE(app->document.SaveAsAndReport(path));
    Pump();
    EXPECT_EQ(EDIT_UNSENT, editFlags);
    const EngineMessage* saved = engine->Find(engine->msg39, DBGCMD_SAVED);
    ASSERT_NE(nullptr, saved);
    EXPECT_EQ(1, saved->l);
    const EngineRecord* name = engine->FindRecord(COPY_PATH_W);
    ASSERT_NE(nullptr, name);
    EXPECT_EQ(viewWindow, name->sender);
    ASSERT_EQ(path.size() * 2, name->bytes.size());
    EXPECT_EQ(0, memcmp(name->bytes.data(), path.data(), name->bytes.size()));
    EXPECT_EQ(path.substr(path.find_last_of(L'\\') + 1) + L" - Lumora Debug", Title());

    // F6 on the saved text restarts from the file and clears the flags.
    engine->Clear();
    app->view.SendTextAndRestart();
    Pump();
    ASSERT_NE(nullptr, engine->Find(engine->msg39, DBGCMD_CONTROL));
    EXPECT_EQ(DBGCTL_RESTART, engine->Find(engine->msg39, DBGCMD_CONTROL)->l);
    EXPECT_EQ(0u, editFlags);
}

TEST_F(DebuggerView, ScriptViewRecordUpTo65531Bytes) {
    const struct {
        DWORD size;
        bool taken;
    } cases[] = {{65531, true}, {65532, false}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        SetScript(L"old");
        std::vector<unsigned char> bytes(c.size, 'a');  // U+6161, with an odd byte at the end
        COPYDATASTRUCT cd = {COPY_SCRIPT_VIEW, c.size, bytes.data()};
        SendMessageW(viewWindow, WM_COPYDATA, (WPARAM)engine->Window(), (LPARAM)&cd);
        Pump();
        std::wstring text = app->view.GetText();
        if (c.taken) {
            // Whole units, then the odd byte padded with zero.
            EXPECT_EQ((size_t)(c.size + 1) / 2, text.size());
            EXPECT_EQ(L'\x6161', text[0]);
            EXPECT_EQ(EDIT_UNSAVED, editFlags);
        } else {
            EXPECT_EQ(L"old", text);
            EXPECT_EQ(0u, editFlags);
        }
    }
}

TEST_F(DebuggerView, RecordsFromOtherWindowsAreIgnored) {
    SetScript(L"old");
    HWND stranger =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    const wchar_t text[] = L"new";
    COPYDATASTRUCT cd = {COPY_SCRIPT_VIEW, sizeof(text), (void*)text};
    EXPECT_EQ(0, SendMessageW(viewWindow, WM_COPYDATA, (WPARAM)stranger, (LPARAM)&cd));
    EXPECT_EQ(L"old", app->view.GetText());
    // With no engine known, nobody's records are taken.
    engineWindow = nullptr;
    EXPECT_EQ(0, SendMessageW(viewWindow, WM_COPYDATA, 0, (LPARAM)&cd));
    EXPECT_EQ(L"old", app->view.GetText());
    DestroyWindow(stranger);
}

TEST_F(DebuggerView, NothingIsPostedWithoutAnEngine) {
    engineWindow = nullptr;
    app->view.OnDebugStop();
    app->view.SendTextAndRestart();
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, (HWND)-1, 0, 0, PM_NOREMOVE))
        << "a command landed in this thread's queue";
}

TEST_F(DebuggerView, FrameBarsAndCommands) {
    HWND toolbar = app->frame.Toolbar();
    EXPECT_EQ(19, SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
    EXPECT_EQ(1, SendMessageW(app->frame.Rebar(), RB_GETBANDCOUNT, 0, 0));
    EXPECT_EQ(4, SendMessageW(app->frame.StatusBar(), SB_GETPARTS, 0, 0));
    wchar_t pane[64] = {};
    SendMessageW(app->frame.StatusBar(), SB_GETTEXTW, 0, (LPARAM)pane);
    EXPECT_STREQ(L"Ready", pane);
    EXPECT_EQ(L"Stop F3", app->frame.Prompt(ID_DEBUG_STOP, 1));
    EXPECT_EQ(L"Trace F11", app->frame.Prompt(ID_DEBUG_TRACE, 0));
    // Commands without a handler are disabled on the toolbar, in the menu
    // and for the accelerators.
    for (UINT id : {ID_BUTTON_NEW, ID_BUTTON_OPEN, ID_BUTTON_PRINT, ID_BUTTON_HELP}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(SendMessageW(toolbar, TB_ISBUTTONENABLED, id, 0));
    }
    EXPECT_TRUE(SendMessageW(toolbar, TB_ISBUTTONENABLED, ID_DEBUG_STOP, 0));
    // A click on a button reaches the frame through the rebar.
    RECT button = {};
    ASSERT_TRUE(SendMessageW(toolbar, TB_GETRECT, ID_DEBUG_PAUSE, (LPARAM)&button));
    LPARAM at = MAKELPARAM((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    SendMessageW(toolbar, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(toolbar, WM_LBUTTONUP, 0, at);
    Pump();
    ASSERT_NE(nullptr, engine->Find(engine->msg39, DBGCMD_CONTROL));
    EXPECT_EQ(DBGCTL_PAUSE, engine->Find(engine->msg39, DBGCMD_CONTROL)->l);
    engine->Clear();
    for (UINT id : {ID_FILE_NEW, ID_FILE_OPEN, ID_KEY_NEW, ID_KEY_OPEN, ID_FILE_MRU_FILE1})
        EXPECT_FALSE(app->frame.commands.Enabled(id)) << id;
    HMENU file = GetSubMenu(GetMenu(frameWindow), 0);
    SendMessageW(frameWindow, WM_INITMENUPOPUP, (WPARAM)file, 0);
    EXPECT_TRUE(GetMenuState(file, ID_FILE_NEW, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(file, ID_FILE_OPEN, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(file, ID_FILE_SAVE, MF_BYCOMMAND) & MF_GRAYED);
    // Ctrl+N reaches the frame as 32788 and does nothing.
    SendMessageW(frameWindow, WM_COMMAND, ID_KEY_NEW, 0);
    Pump();
    EXPECT_TRUE(engine->messages.empty());
    // Cut and Copy follow the selection.
    SetScript(L"abc");
    SendMessageW(viewWindow, EM_SETSEL, 0, 0);
    Pump();
    EXPECT_FALSE(SendMessageW(toolbar, TB_ISBUTTONENABLED, ID_EDIT_CUT, 0));
    SendMessageW(viewWindow, EM_SETSEL, 0, 2);
    Pump();
    EXPECT_TRUE(SendMessageW(toolbar, TB_ISBUTTONENABLED, ID_EDIT_CUT, 0));
    // The View menu hides the status bar and checks its item.
    SendMessageW(frameWindow, WM_COMMAND, ID_VIEW_STATUS_BAR, 0);
    EXPECT_FALSE(IsWindowVisible(app->frame.StatusBar()));
    EXPECT_FALSE(app->frame.commands.Checked(ID_VIEW_STATUS_BAR));
    EXPECT_TRUE(app->frame.commands.Checked(ID_VIEW_TOOLBAR));
}

TEST_F(DebuggerView, AcceleratorsReachTheCommands) {
    const struct {
        UINT vk;
        LPARAM control;
    } keys[] = {{VK_F3, DBGCTL_STOP},
                {VK_F4, DBGCTL_PAUSE},
                {VK_F5, DBGCTL_CONTINUE},
                {VK_F8, DBGCTL_STEP},
                {VK_F11, DBGCTL_TRACE}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.vk);
        engine->Clear();
        PostMessageW(viewWindow, WM_KEYDOWN, k.vk, 1);
        Pump();
        Pump();
        ASSERT_NE(nullptr, engine->Find(engine->msg39, DBGCMD_CONTROL));
        EXPECT_EQ(k.control, engine->Find(engine->msg39, DBGCMD_CONTROL)->l);
    }
}

}  // namespace
