// The Play page: run controls and status lines.
#include "page_play.h"

#include "globals.h"
#include "ids_strings.h"
#include "localized.h"
#include "mainobject.h"
#include "pagehost.h"
#include "playcontrol.h"
#include "trace.h"

namespace {

// The buttons and their run controls.
const struct {
    int id;
    PlayAction action;
} kButtons[] = {{IDC_PLAY_PLAY, PLAY_CONTINUE},   {IDC_PLAY_PAUSE, PLAY_PAUSE},
                {IDC_PLAY_STOP, PLAY_STOP},       {IDC_PLAY_RESTART, PLAY_RESTART},
                {IDC_PLAY_STEP, PLAY_STEP}};

}  // namespace

// Without a live main object every message gets 0, so the code below can use main unchecked.
INT_PTR CALLBACK PlayPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    kbBrisel* main = LiveMain();
    if (!main)
        return 0;
    switch (message) {
    case WM_INITDIALOG: {
        // The page takes the focus itself; returning 0 from WM_INITDIALOG keeps the dialog manager
        // from moving it to the first control.
        SetFocus(window);
        const uint32_t state = main->kernel.GetState();
        // The check marks follow the kernel's state at the moment the page is created. A state
        // that is none of the three leaves all of them unchecked.
        CheckDlgButton(window, IDC_PLAY_PLAY, state == REPORTED_PLAY ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(window, IDC_PLAY_PAUSE,
                       state == REPORTED_PAUSE ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(window, IDC_PLAY_STOP, state == REPORTED_STOP ? BST_CHECKED : BST_UNCHECKED);
        return 0;
    }
    case WM_COMMAND:
        // Code 0 is a button click (BN_CLICKED); other notifications are dropped here. An id that
        // is not in kButtons starts nothing.
        if (HIWORD(wParam) != 0)
            return 0;
        for (const auto& button : kButtons)
            if (button.id == LOWORD(wParam))
                PlayControl(main, button.action, PLAY_BY_PAGE);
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
    // The list is emptied before the search, so a pattern that finds nothing leaves an empty box
    // and not the old names.
    SendDlgItemMessageW(dialog, id, CB_RESETCONTENT, 0, 0);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    // FindFirstFileW has already delivered the first entry, hence the test at the end of the loop.
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            SendDlgItemMessageW(dialog, id, CB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(found.cFileName));
    } while (FindNextFileW(search, &found));
    FindClose(search);
}
