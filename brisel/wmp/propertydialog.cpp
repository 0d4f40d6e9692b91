#include "propertydialog.h"

#include "cbrisel.h"
#include "globals.h"
#include "localized.h"

INT_PTR CPropertyDialog::DoModal(HWND owner) {
    const void* tmpl = FindLocalizedResource(LOCALIZED_DIALOG, IDD_EFFECT_PROPERTIES);
    if (!tmpl)
        return -1;
    return DialogBoxIndirectParamW(g_hInstance, static_cast<const DLGTEMPLATE*>(tmpl), owner,
                                   DialogProc, reinterpret_cast<LPARAM>(this));
}

static void CentreWindow(HWND window) {
    HWND owner = GetWindow(window, GW_OWNER);
    RECT area, own;
    if (owner && IsWindowVisible(owner))
        GetWindowRect(owner, &area);
    else
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    GetWindowRect(window, &own);
    const int w = own.right - own.left, h = own.bottom - own.top;
    SetWindowPos(window, nullptr, area.left + (area.right - area.left - w) / 2,
                 area.top + (area.bottom - area.top - h) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CPropertyDialog::OnInit(HWND dialog) {
    CentreWindow(dialog);
    SendDlgItemMessageW(dialog, IDC_EFFECT_TEXT, EM_LIMITTEXT, kEffectTextChars - 1, 0);
    SetDlgItemTextW(dialog, IDC_EFFECT_TEXT, object->Text());
    return TRUE;
}

INT_PTR CALLBACK CPropertyDialog::DialogProc(HWND dialog, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    CPropertyDialog* self =
        reinterpret_cast<CPropertyDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        self = reinterpret_cast<CPropertyDialog*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        return self->OnInit(dialog);
    case WM_COMMAND:
        if (!self)
            return FALSE;
        if (LOWORD(wParam) == IDOK) {
            wchar_t buffer[kEffectTextChars];
            buffer[0] = 0;
            GetDlgItemTextW(dialog, IDC_EFFECT_TEXT, buffer, kEffectTextChars);
            self->object->SetText(buffer);
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}
