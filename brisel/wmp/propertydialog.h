// The effect's property page: a modal dialog (resource 106) that shows the
// object's text in edit control 1000; OK stores the edited text (at most
// 260 characters) and ends with 1, Cancel ends with 2.
#pragma once

#include <windows.h>

class CBrisel;

enum : int { IDD_EFFECT_PROPERTIES = 106, IDC_EFFECT_TEXT = 1000 };

class CPropertyDialog {
public:
    explicit CPropertyDialog(CBrisel* object) : object(object) {}
    // Runs the dialog owned by owner (may be null) on the calling thread;
    // IDOK, IDCANCEL, or -1 when the dialog could not be made.
    INT_PTR DoModal(HWND owner);

private:
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL OnInit(HWND dialog);
    CBrisel* object;
};
