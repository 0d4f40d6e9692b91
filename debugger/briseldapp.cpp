#include "briseldapp.h"

#include <commctrl.h>

#include "debugrecords.h"
#include "dwglobals.h"
#include "dwres.h"
#include "dwrules.h"
#include "enginewindow.h"

namespace {
// Window classes of a running engine: the stand-alone program, then a
// player's plug-in.
const wchar_t* const kEngineClasses[] = {MAIN_CLASS_PROGRAM, MAIN_CLASS_PLUGIN};

const UINT kToolbarButtons[] = {
    ID_BUTTON_NEW,
    ID_BUTTON_OPEN,
    ID_FILE_SAVE,
    0,
    ID_EDIT_CUT,
    ID_EDIT_COPY,
    ID_EDIT_PASTE,
    0,
    ID_BUTTON_PRINT,
    ID_BUTTON_HELP,
    0,
    ID_DEBUG_STOP,
    ID_DEBUG_PAUSE,
    ID_DEBUG_CONTINUE,
    0,
    ID_DEBUG_STEP,
    ID_DEBUG_SAVE_RESTART,
    0,
    ID_DEBUG_TRACE,
};
const StatusIndicator kIndicators[] = {
    {ID_INDICATOR_CAPS, VK_CAPITAL},
    {ID_INDICATOR_NUM, VK_NUMLOCK},
    {ID_INDICATOR_SCRL, VK_SCROLL},
};

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND && (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(w));
        return TRUE;
    }
    return FALSE;
}
}  // namespace

// ---- the About box ---------------------------------------------------------

INT_PTR CAboutDlg::DoModal(HINSTANCE instance, HWND owner) {
    return DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_ABOUTBOX), owner, AboutProc, 0);
}

// ---- the main frame --------------------------------------------------------

CMainFrame::CMainFrame() { idleMessageId = IDS_IDLE_MESSAGE; }

bool CMainFrame::OnCreate() {
    frameWindow = window;
    if (!CreateToolbar(IDR_MAINFRAME, kToolbarButtons,
                       sizeof(kToolbarButtons) / sizeof(kToolbarButtons[0])))
        return false;
    if (!CreateRebar())
        return false;
    if (!CreateStatusBar(kIndicators, sizeof(kIndicators) / sizeof(kIndicators[0])))
        return false;
    return true;
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM w, LPARAM l) {
    if (message == WM_COMMAND && l != 0 && (HWND)l == viewWindow) {
        Cbrisel_dApp* app = Cbrisel_dApp::Instance();
        if (HIWORD(w) == EN_CHANGE && app)
            app->TextChanged();
        if (HIWORD(w) == EN_VSCROLL && app)
            app->view.DrawLineMargin(0);
    }
    return FrameBase::WindowProc(message, w, l);
}

bool CMainFrame::CanClose() {
    Cbrisel_dApp* app = Cbrisel_dApp::Instance();
    return !app || app->document.SaveModified();
}

void CMainFrame::OnDestroy() {
    // The engine forgets this debugger's windows.
    PostToEngine(DBGCMD_DETACH, (LPARAM)viewWindow);
    frameWindow = nullptr;
}

void CMainFrame::UpdateFrameTitleForDocument(const wchar_t* documentTitle) {
    Cbrisel_dApp* app = Cbrisel_dApp::Instance();
    std::wstring title = FrameTitle(documentTitle, 0, (editFlags & EDIT_UNSAVED) != 0, true,
                                    app ? app->appTitle.c_str() : L"");
    SetWindowTextW(window, title.c_str());
}

// ---- the application -------------------------------------------------------

Cbrisel_dApp::Cbrisel_dApp() : findRunningEngine(true), document(&view) {}

Cbrisel_dApp::~Cbrisel_dApp() {
    engineWindow = viewWindow = frameWindow = nullptr;
    editFlags = 0;
    engineScriptRefused = false;
    currentLine = 0;
}

HWND Cbrisel_dApp::EngineFromStartupInfo() {
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    GetStartupInfoW(&si);
    if (!(si.dwFlags & STARTF_USECOUNTCHARS) || si.dwXCountChars == 0)
        return nullptr;
    HWND engine = (HWND)(UINT_PTR)si.dwXCountChars;
    return IsWindow(engine) ? engine : nullptr;
}

HWND Cbrisel_dApp::FindRunningEngine() {
    for (const wchar_t* name : kEngineClasses) {
        HWND found = FindWindowW(name, nullptr);
        if (found)
            return found;
    }
    return nullptr;
}

void Cbrisel_dApp::Attach() {
    PostDebugMessage(engineWindow, debugMsg40, (WPARAM)frameWindow, (LPARAM)viewWindow);
}

void Cbrisel_dApp::AddCommands() {
    CommandTable& c = frame.commands;
    Cbrisel_dView* v = &view;
    c.Add(ID_FILE_SAVE, [this] {
        document.DoFileSave();
        UpdateTitle();
    });
    c.Add(ID_FILE_SAVE_AS, [this] {
        document.OnFileSaveAs();
        UpdateTitle();
    });
    c.Add(ID_APP_EXIT, [this] { PostMessageW(frame.Window(), WM_CLOSE, 0, 0); });
    c.Add(ID_APP_ABOUT, [this] { CAboutDlg::DoModal(instance, frame.Window()); });
    c.Add(
        ID_EDIT_UNDO, [v] { v->Undo(); }, [v] { return v->CanUndo(); });
    c.Add(
        ID_EDIT_CUT, [v] { v->Cut(); }, [v] { return v->HasSelection(); });
    c.Add(
        ID_EDIT_COPY, [v] { v->Copy(); }, [v] { return v->HasSelection(); });
    c.Add(
        ID_EDIT_PASTE, [v] { v->Paste(); }, [] { return EditViewBase::CanPaste(); });
    c.Add(
        ID_VIEW_TOOLBAR,
        [this] { frame.ShowBar(frame.Toolbar(), !IsWindowVisible(frame.Rebar())); },
        CommandTable::Test(), [this] { return IsWindowVisible(frame.Rebar()) != 0; });
    c.Add(
        ID_VIEW_STATUS_BAR,
        [this] { frame.ShowBar(frame.StatusBar(), !IsWindowVisible(frame.StatusBar())); },
        CommandTable::Test(), [this] { return IsWindowVisible(frame.StatusBar()) != 0; });
    // The play commands: a toolbar id and an accelerator id each.
    const struct {
        UINT button, key;
        void (Cbrisel_dView::*handler)();
    } play[] = {
        {ID_DEBUG_STOP, ID_KEY_STOP, &Cbrisel_dView::OnDebugStop},
        {ID_DEBUG_PAUSE, ID_KEY_PAUSE, &Cbrisel_dView::OnDebugPause},
        {ID_DEBUG_CONTINUE, ID_KEY_CONTINUE, &Cbrisel_dView::OnDebugContinue},
        {ID_DEBUG_STEP, ID_KEY_STEP, &Cbrisel_dView::OnDebugStep},
        {ID_DEBUG_TRACE, ID_KEY_TRACE, &Cbrisel_dView::OnDebugTrace},
        {ID_DEBUG_SAVE_RESTART, ID_KEY_SAVE_RESTART, &Cbrisel_dView::SendTextAndRestart},
    };
    for (const auto& p : play) {
        auto handler = p.handler;
        c.Add(p.button, [v, handler] { (v->*handler)(); });
        c.Add(p.key, [v, handler] { (v->*handler)(); });
    }
}

bool Cbrisel_dApp::InitInstance() {
    engineWindow = EngineFromStartupInfo();
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_COOL_CLASSES |
                                                 ICC_BAR_CLASSES | ICC_USEREX_CLASSES |
                                                 ICC_DATE_CLASSES | ICC_INTERNET_CLASSES};
    InitCommonControlsEx(&icc);
    appTitle = LoadResourceString(instance, IDS_APP_TITLE);
    document.appTitle = appTitle;
    document.untitledText = LoadResourceString(instance, IDS_UNTITLED);
    document.askToSaveFormat = LoadResourceString(instance, IDS_ASK_TO_SAVE);
    document.saveFailedFormat = LoadResourceString(instance, IDS_SAVE_FAILED);
    document.tooLargeFormat = LoadResourceString(instance, IDS_FILE_TOO_LARGE);
    document.saveFilter = LoadResourceString(instance, IDS_SAVE_FILTER);
    document.defaultExtension = L"txt";
    document.titleChanged = [this] { UpdateTitle(); };
    AddCommands();
    if (!frame.Create(instance, IDR_MAINFRAME, appTitle.c_str()))
        return false;
    if (!view.OnInitialUpdate(frame.Window()))
        return false;
    frame.SetView(view.Window());
    document.owner = frame.Window();
    mainWindow = frame.Window();
    accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME));
    if (!document.OnNewDocument())
        return false;
    editFlags = 0;
    UpdateTitle();
    if (engineWindow && IsWindow(engineWindow))
        Attach();
    else
        engineWindow = nullptr;
    ShowWindow(frame.Window(), SW_SHOW);
    UpdateWindow(frame.Window());
    SetFocus(view.Window());
    if (!engineWindow && findRunningEngine) {
        engineWindow = FindRunningEngine();
        Attach();
    }
    return true;
}

bool Cbrisel_dApp::PreTranslateMessage(MSG* msg) { return false; }

void Cbrisel_dApp::OnIdle() {
    frame.UpdateBars();
    view.CheckFirstLine();
}

void Cbrisel_dApp::UpdateTitle() {
    if (frame.Window())
        frame.UpdateFrameTitleForDocument(document.Title().c_str());
}

bool Cbrisel_dApp::OpenDocumentFile(const wchar_t* path) {
    if (!document.PathName().empty() && lstrcmpiW(document.PathName().c_str(), path) == 0)
        return true;
    if (!document.SaveModified())
        return false;
    if (!document.OnOpenDocument(path)) {
        if (GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES)
            engineScriptRefused = true;
        return false;
    }
    engineScriptRefused = false;
    document.SetPathName(path);
    // The text is the file's now.
    editFlags = 0;
    UpdateTitle();
    view.DrawLineMargin(0);
    return true;
}

void Cbrisel_dApp::TextReplacedByEngine() {
    engineScriptRefused = false;
    document.SetModifiedFlag(true);
    editFlags |= EDIT_UNSAVED;
    UpdateTitle();
}

void Cbrisel_dApp::TextChanged() {
    if (view.SettingText())
        return;
    document.SetModifiedFlag(true);
    if ((editFlags & (EDIT_UNSAVED | EDIT_UNSENT)) != (EDIT_UNSAVED | EDIT_UNSENT)) {
        editFlags |= EDIT_UNSAVED | EDIT_UNSENT;
        UpdateTitle();
    }
    view.DrawLineMargin(1);
}
