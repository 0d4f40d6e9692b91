// The setup dialog: the settings of the serial plug-in, read from and
// written to HKEY_CURRENT_USER\<host key>\GenericSerial.
#include "setupdialog.h"

#include <commctrl.h>

#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "comport.h"
#include "letstringw.h"
#include "registrykey.h"
#include "serialsettings.h"
#include "tarnexres.h"

enum : unsigned {
    SETUP_BYTELIST_CHARS = 127,  // characters read from a byte-list field
    SETUP_PORT_CHARS = 2,        // characters of the port field used
    SETUP_DATABYTES_CHARS = 2,
    SETUP_MINDELAY_CHARS = 3,
    SETUP_BAUD_CHARS = 6,
    SETUP_LIST_VISIBLE = 10,  // baud list: at most 10 visible items
    SETUP_LIST_PIXELS = 100,  // baud list window: 100 x 100 pixels
    SETUP_ENGLISH_US = 1033,
};

const DLGTEMPLATE* LoadDialogTemplate(LPCWSTR type, unsigned id) {
    ComPort& com = TheComPort();
    int lang = com.UiLanguage();
    if (lang == -1) {
        lang = (int)GetUserDefaultLangID();
        com.RememberLanguage(lang);
    }
    HMODULE module = TarnexModule();
    HRSRC found = FindResourceExW(module, type, MAKEINTRESOURCEW(id), (WORD)lang);
    if (!found)
        found = FindResourceExW(module, type, MAKEINTRESOURCEW(id), SETUP_ENGLISH_US);
    if (!found)
        return nullptr;
    HGLOBAL loaded = LoadResource(module, found);
    if (!loaded)
        return nullptr;
    return (const DLGTEMPLATE*)LockResource(loaded);
}

// Calls the host's callback from the setup block, when there is one.
static void CallHost(uint32_t command, uint32_t a) {
    RawSetupCallbackFn callback = TheComPort().SetupBlock().callback;
    if (callback)
        callback(command, a, 0, 0);
}

// Text of a control cut to at most maxChars characters.
static void ControlText(HWND dialog, int id, wchar_t* buffer, unsigned maxChars) {
    buffer[0] = 0;
    GetDlgItemTextW(dialog, id, buffer, (int)maxChars + 1);
    buffer[maxChars] = 0;
}

static void SetNumber(HWND dialog, int id, uint32_t value) {
    wchar_t text[16];
    _snwprintf(text, 16, L"%u", (unsigned)value);
    text[15] = 0;
    SetDlgItemTextW(dialog, id, text);
}

static void FillDialog(HWND dialog) {
    LetStringW path;
    RegistryKey key;
    bool haveKey = false;
    if (SerialSettingsPath(
            TheComPort().KeyPath().Length() ? TheComPort().KeyPath().CStr() : nullptr, path)) {
        key.Setup(HKEY_CURRENT_USER, path.CStr(), kSerialKeyClass, KEY_READ);
        haveKey = key.Open();
    }
    LetStringW text;
    if (!haveKey || !key.GetString(L"port", L"1", text))
        text.Assign(L"1");
    SetDlgItemTextW(dialog, IDC_PORT, text.CStr());

    static const struct {
        int id;
        const wchar_t* name;
    } lists[] = {{IDC_HEADER, L"header"}, {IDC_FOOTER, L"footer"}, {IDC_DATAONSTOP, L"dataonstop"}};
    for (const auto& item : lists) {
        if (!haveKey || !key.GetString(item.name, L"", text))
            text.Assign(L"");
        SetDlgItemTextW(dialog, item.id, text.CStr());
    }

    SetNumber(dialog, IDC_DATABYTES,
              haveKey ? key.GetDword(L"databytes", SERIAL_DEFAULT_DATABYTES)
                      : (uint32_t)SERIAL_DEFAULT_DATABYTES);
    SetNumber(dialog, IDC_MINDELAY, haveKey ? key.GetDword(L"mindelay", 0) : 0u);
    CheckDlgButton(dialog, IDC_BITSMODE,
                   haveKey && key.GetDword(L"bitsmode", 0) == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_SKIPDUPS,
                   haveKey && key.GetDword(L"skipdups", 0) == 1 ? BST_CHECKED : BST_UNCHECKED);

    uint32_t baud = haveKey ? key.GetDword(L"baudrate", 0) : 0u;
    HWND combo = GetDlgItem(dialog, IDC_BAUDRATE);
    int selected = 0;
    for (uint32_t i = 0; i < SERIAL_BAUD_COUNT; i++) {
        wchar_t rate[16];
        _snwprintf(rate, 16, L"%u", (unsigned)kSerialBaudRates[i]);
        rate[15] = 0;
        SendMessageW(combo, CB_ADDSTRING, 0, (LPARAM)rate);
        if (kSerialBaudRates[i] == baud)
            selected = (int)i;
    }
    SendMessageW(combo, CB_SETCURSEL, (WPARAM)selected, 0);
    SendMessageW(combo, CB_SETMINVISIBLE, SETUP_LIST_VISIBLE, 0);
    SendMessageW(combo, CB_SETDROPPEDWIDTH, SETUP_LIST_PIXELS, 0);
    RECT r;
    if (GetWindowRect(combo, &r)) {
        // The height of a drop-down list box sets the height of its list.
        SetWindowPos(combo, nullptr, 0, 0, r.right - r.left,
                     (int)SendMessageW(combo, CB_GETITEMHEIGHT, (WPARAM)-1, 0) + SETUP_LIST_PIXELS,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (haveKey)
        key.Close();
}

static void SaveDialog(HWND dialog) {
    LetStringW path;
    if (!SerialSettingsPath(
            TheComPort().KeyPath().Length() ? TheComPort().KeyPath().CStr() : nullptr, path))
        return;
    RegistryKey key;
    key.Setup(HKEY_CURRENT_USER, path.CStr(), kSerialKeyClass, KEY_WRITE);
    if (!key.Create())
        return;

    wchar_t buffer[SETUP_BYTELIST_CHARS + 1];
    ControlText(dialog, IDC_PORT, buffer, SETUP_PORT_CHARS);
    key.SetString(L"port", buffer, (uint32_t)(2 * (wcslen(buffer) + 1)));

    static const struct {
        int id;
        const wchar_t* name;
    } lists[] = {{IDC_HEADER, L"header"}, {IDC_FOOTER, L"footer"}, {IDC_DATAONSTOP, L"dataonstop"}};
    LetStringW normalized;
    for (const auto& item : lists) {
        ControlText(dialog, item.id, buffer, SETUP_BYTELIST_CHARS);
        ParseByteList(buffer, nullptr, 0, &normalized);
        key.SetString(item.name, normalized.CStr(), 2 * (normalized.Length() + 1));
    }

    ControlText(dialog, IDC_DATABYTES, buffer, SETUP_DATABYTES_CHARS);
    long count = _wtol(buffer);
    key.SetDword(
        L"databytes",
        count < 1 ? 1u
                  : (count > (long)SERIAL_DATA_MAX ? (uint32_t)SERIAL_DATA_MAX : (uint32_t)count));

    ControlText(dialog, IDC_MINDELAY, buffer, SETUP_MINDELAY_CHARS);
    long delay = _wtol(buffer);
    key.SetDword(L"mindelay", delay < 0 ? 0u : ClampMinDelay((uint32_t)delay));

    key.SetDword(L"bitsmode", IsDlgButtonChecked(dialog, IDC_BITSMODE) == BST_CHECKED ? 1u : 0u);
    key.SetDword(L"skipdups", IsDlgButtonChecked(dialog, IDC_SKIPDUPS) == BST_CHECKED ? 1u : 0u);

    buffer[0] = 0;
    HWND combo = GetDlgItem(dialog, IDC_BAUDRATE);
    LRESULT sel = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (sel != CB_ERR &&
        SendMessageW(combo, CB_GETLBTEXTLEN, (WPARAM)sel, 0) <= (LRESULT)SETUP_BYTELIST_CHARS)
        SendMessageW(combo, CB_GETLBTEXT, (WPARAM)sel, (LPARAM)buffer);
    buffer[SETUP_BAUD_CHARS] = 0;
    long rate = _wtol(buffer);
    key.SetDword(L"baudrate",
                 rate > 0 ? ClampBaudRate((uint32_t)rate) : (uint32_t)SERIAL_DEFAULT_BAUD);
    key.Close();
}

INT_PTR CALLBACK SetupDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        FillDialog(dialog);
        CallHost(RAW_SETUP_LINK_OPENED, (uint32_t)(uintptr_t)GetDlgItem(dialog, IDC_WEBLINK));
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            SaveDialog(dialog);
            EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        case IDC_WEBLINK:
            if (HIWORD(wParam) == STN_CLICKED) {
                CallHost(RAW_SETUP_LINK_CLICKED, 0);
                return TRUE;
            }
            break;
        }
        break;
    }
    return FALSE;
}

int ComPort::ShowSetupDialog(HWND parent, const RawSetupBlock* block, int size, int langId) {
    // The size word and the callback, whatever the stated size.
    if (block)
        memcpy(&setupBlock, block, sizeof(setupBlock));
    else
        memset(&setupBlock, 0, sizeof(setupBlock));
    uiLanguage = langId;
    const DLGTEMPLATE* tmpl = LoadDialogTemplate((LPCWSTR)RT_DIALOG, IDD_SERIAL_SETUP);
    if (!tmpl)
        return 0;
    INT_PTR r = DialogBoxIndirectParamW(TarnexModule(), tmpl, parent, SetupDialogProc, 0);
    return r == 1 ? 1 : 0;
}
