// The Play page: run controls and status lines.
#include "page_play.h"

#include "debuglink.h"
#include "globals.h"
#include "ids_strings.h"
#include "localized.h"
#include "mainobject.h"
#include "pagehost.h"
#include "trace.h"

namespace {

// Turns the Play tab's button clicks into calls on the script kernel and writes the status text.
// Play, Pause, Stop and Step go straight to the kernel, while a restart goes through
// DebuggerSaveRestart. The page reads the kernel state once, when it is created, to set its check
// marks; UpdateScriptStatus gathers the status text separately from the kernel and the global
// lines.
void Restart(kbBrisel* main) {
    Trace(TRACE_LOG, L"PLAY.F6.Click begin");
    DebuggerSaveRestart(main);
    Trace(TRACE_LOG_ERROR, L"PLAY.F6.Restart end");
}

}  // namespace

// LiveMain is asked again for each message, so one that arrives while the main object is not
// usable gets 0, which leaves it to the default dialog handling.
INT_PTR CALLBACK PlayPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    kbBrisel* main = LiveMain();
    if (!main)
        return 0;
    LptKernel& kernel = main->kernel;
    switch (message) {
    case WM_INITDIALOG: {
        SetFocus(window);
        // Read once so that the three marks agree; a state other than these three leaves them all
        // clear.
        const uint32_t state = kernel.GetState();
        CheckDlgButton(window, IDC_PLAY_PLAY, state == REPORTED_PLAY ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(window, IDC_PLAY_PAUSE,
                       state == REPORTED_PAUSE ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(window, IDC_PLAY_STOP, state == REPORTED_STOP ? BST_CHECKED : BST_UNCHECKED);
        // Zero tells the dialog manager that the focus was set here; a non-zero result would let
        // it move the focus to the default control.
        return 0;
    }
    case WM_COMMAND:
        // The high word is the notification code, and 0 is a button click; others, such as a focus
        // change, are ignored.
        if (HIWORD(wParam) != 0)
            return 0;
        switch (LOWORD(wParam)) {
        case IDC_PLAY_PLAY:
            Trace(TRACE_LOG, L"PLAY.Play.Click");
            kernel.Play();
            break;
        case IDC_PLAY_PAUSE:
            Trace(TRACE_LOG, L"PLAY.Pause.Click");
            kernel.Pause();
            break;
        case IDC_PLAY_STOP:
            Trace(TRACE_LOG, L"PLAY.Stop.Click");
            kernel.Stop();
            break;
        case IDC_PLAY_RESTART:
            Restart(main);
            break;
        case IDC_PLAY_STEP:
            Trace(TRACE_LOG_ERROR, L"PLAY.Step.Click");
            kernel.Step();
            break;
        }
        return 0;
    }
    return 0;
}

void UpdateScriptStatus(kbBrisel* main) {
    if (!main || !main->playPage)
        return;
    wchar_t prefix[100] = L"---";
    LoadLocalizedString(IDS_SCRIPT_FILE_PREFIX, prefix, 100);
    const LetStringW text = ScriptStatusText(prefix, main->kernel.scriptPath.CStr(),
                                             main->kernel.memoryScript != nullptr,
                                             g_KernelLine.CStr(), g_CompilerLine.CStr());
    SetDlgItemTextW(main->playPage, IDC_PLAY_STATUS, text.CStr());
}

void FillFolderCombo(HWND dialog, const wchar_t* pattern, int id) {
    // Emptied before the search, so a pattern that finds nothing leaves an empty list.
    SendDlgItemMessageW(dialog, id, CB_RESETCONTENT, 0, 0);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        // Attributes are a bit mask: a hidden folder has 0x12, which an equality test against 0x10
        // would miss.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            SendDlgItemMessageW(dialog, id, CB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(found.cFileName));
    } while (FindNextFileW(search, &found));
    FindClose(search);
}
