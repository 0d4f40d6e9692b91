// The Settings page and the LED count.
#include "page_settings.h"

#include <commctrl.h>
#include <stdio.h>

#include "cmnfuncs.h"
#include "globals.h"
#include "ids_music.h"
#include "ledpreview.h"
#include "mainobject.h"
#include "pagehost.h"
#include "portaccess.h"
#include "settings.h"
#include "trace.h"
#include "windowmessages.h"

namespace {

// The page's own state, in its window (pagehost.h).
struct SettingsPage {
    // Set while the page copies the address between its two edit boxes.
    bool copyingAddress = false;
};

// The controls the "I know what I'm doing" box enables.
const int kAddressControls[] = {IDC_SET_APPLY,       IDC_SET_DEFAULT,  IDC_SET_HEX,
                                IDC_SET_DEC,         IDC_SET_GROUP,    IDC_SET_HEX_CAPTION,
                                IDC_SET_DEC_CAPTION, IDC_SET_CURRENT,  IDC_SET_REGTEXT,
                                IDC_SET_HEX_LABEL,   IDC_SET_DEC_LABEL};

// Reads the box's current state, so the same call serves both the page's setup and a click on the
// box.
void EnableAddress(HWND page) {
    const BOOL on = IsDlgButtonChecked(page, IDC_SET_UNLOCK) == BST_CHECKED;
    for (int id : kAddressControls)
        EnableWindow(GetDlgItem(page, id), on);
}

// format must take exactly one 32-bit value, such as %lu or %lX.
void SetText(HWND page, int id, const wchar_t* format, uint32_t value) {
    wchar_t text[64];
    _snwprintf(text, 64, format, static_cast<unsigned long>(value));
    // _snwprintf writes no terminator when the text fills the buffer, so the last place is set by
    // hand.
    text[63] = 0;
    SetDlgItemTextW(page, id, text);
}

// SetDlgItemTextW sends EN_CHANGE to the page before it returns, so the flag is up just while the
// page's own change is reported and is down again for the user's typing.
void SetEditGuarded(SettingsPage& self, HWND page, int id, const wchar_t* format,
                    uint32_t value) {
    self.copyingAddress = true;
    SetText(page, id, format, value);
    self.copyingAddress = false;
}

// chars counts digits without the terminator, hence the + 1 for GetDlgItemTextW. It must not
// exceed 15, as text holds 16.
uint32_t ReadEdit(HWND page, int id, int chars, bool hex) {
    wchar_t text[16] = {0};
    GetDlgItemTextW(page, id, text, chars + 1);
    return hex ? ParseHexNumber(text) : ParseDecimalNumber(text);
}

void ShowRegistryText(HWND page, uint32_t base) {
    wchar_t text[128];
    PortRegistryText(base, text, 128);
    SetDlgItemTextW(page, IDC_SET_REGTEXT, text);
}

// "Current port:" shows the address the port uses.
void ShowCurrent(HWND page, uint32_t base) {
    SetText(page, IDC_SET_HEX_LABEL, L"0x%lXh", base);
    SetText(page, IDC_SET_DEC_LABEL, L"%lu", base);
}

// An address above the I/O address space is refused: nothing is stored or
// written, the boxes go back to the port's address and the page says why.
void ApplyAddress(kbBrisel* main, HWND page) {
    // Only the hexadecimal box is read; the EN_CHANGE handling keeps the decimal one equal to it.
    const uint32_t base = ReadEdit(page, IDC_SET_HEX, 11, true);
    LptOutput& port = main->kernel.port;
    if (base > kMaxPortBase) {
        // Written without the guard on purpose of the mirror: the EN_CHANGE it causes refills the
        // decimal box too. A port at 378h gives "378" here and 888 there.
        SetText(page, IDC_SET_HEX, L"%lX", port.GetBase());
        ShowWindow(GetDlgItem(page, IDC_SET_REFUSED), SW_SHOW);
        Trace(TRACE_LOG_ERROR, L"Port address %lXh refused", static_cast<unsigned long>(base));
        return;
    }
    ShowWindow(GetDlgItem(page, IDC_SET_REFUSED), SW_HIDE);
    // A failed store is only traced. The port still gets the address below, for the running
    // program.
    if (port.StoreBase(base) != 0)
        Trace(TRACE_STATUS_ERROR, L"Port address %lXh not stored in the registry",
              static_cast<unsigned long>(base));
    port.SetAddress(base);
    ShowCurrent(page, base);
    ShowRegistryText(page, base);
    Trace(TRACE_LOG_ERROR, L"Apply settings port=%08lX", static_cast<unsigned long>(base));
}

// Runs on a click on either radio button. The choice is set and saved before the output is opened
// again, and "Setup..." is enabled for the raw output only.
void ChooseDevice(kbBrisel* main, HWND page) {
    const bool raw = IsDlgButtonChecked(page, IDC_SET_RAW) == BST_CHECKED;
    main->plugin = raw ? 1 : 0;
    SaveSetting(main, SAVE_PLUGIN);
    OpenOutputAndReport(g_hInstance);
    EnableWindow(GetDlgItem(page, IDC_SET_SETUP), raw);
}

}  // namespace

// chars must be at least 1, because the terminator goes to out[chars - 1]. The address is padded
// to eight digits: 378h ends the text as dword:00000378.
void PortRegistryText(uint32_t base, wchar_t* out, uint32_t chars) {
    _snwprintf(out, chars,
               L"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Qeltor\\LPT_port]\r\n\"addr\"=dword:%08lX",
               static_cast<unsigned long>(base));
    out[chars - 1] = 0;
}

namespace {

// Called through DispatchPage, which has already made self and checked main, also for messages
// sent from inside WM_INITDIALOG.
INT_PTR SettingsMessage(SettingsPage& self, kbBrisel* main, HWND window, UINT message,
                        WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        EnableAddress(window);
        // The limits keep typed numbers within 32 bits: nine decimal digits reach 999999999, and
        // eight hexadecimal digits reach FFFFFFFF. A tenth decimal digit could overflow.
        SendDlgItemMessageW(window, IDC_SET_DEC, EM_LIMITTEXT, 9, 0);
        SendDlgItemMessageW(window, IDC_SET_HEX, EM_LIMITTEXT, 8, 0);
        CheckRadioButton(window, IDC_SET_LPT, IDC_SET_RAW,
                         main->plugin ? IDC_SET_RAW : IDC_SET_LPT);
        SetDlgItemTextW(window, IDC_SET_PLUGIN_FILE, kRawPluginFile);
        EnableWindow(GetDlgItem(window, IDC_SET_SETUP), main->plugin != 0);
        const uint32_t base = main->kernel.port.GetBase();
        // Filling the decimal box is enough: its EN_CHANGE comes back to this procedure, which
        // writes the hexadecimal box. For 888 that is "378".
        SetText(window, IDC_SET_DEC, L"%lu", base);
        ShowCurrent(window, base);
        ShowRegistryText(window, base);
        SetFocus(window);
        return 0;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (HIWORD(wParam) == EN_CHANGE) {
            // Stops the copy from being copied back. Without it, typing "0378" in the hexadecimal
            // box would set 888 in the other, whose own change would then rewrite the typed text
            // as "378".
            if (self.copyingAddress)
                return 0;
            if (id == IDC_SET_HEX) {
                const uint32_t value = ReadEdit(window, IDC_SET_HEX, 8, true);
                SetEditGuarded(self, window, IDC_SET_DEC, L"%lu", value);
            } else if (id == IDC_SET_DEC) {
                const uint32_t value = ReadEdit(window, IDC_SET_DEC, 9, false);
                SetEditGuarded(self, window, IDC_SET_HEX, L"%lX", value);
            }
            return 0;
        }
        if (HIWORD(wParam) != 0)
            return 0;
        switch (id) {
        case IDC_SET_UNLOCK:
            EnableAddress(window);
            break;
        case IDC_SET_APPLY:
            ApplyAddress(main, window);
            break;
        case IDC_SET_DEFAULT:
            // The default takes the same way as a typed address: it is put in the box, and
            // ApplyAddress reads it from there, checks it and stores it.
            SetText(window, IDC_SET_HEX, L"%lX", LPT_DEFAULT_BASE);
            ApplyAddress(main, window);
            break;
        case IDC_SET_SETUP:
            // SendMessageW returns only when the main window has handled the message.
            if (main->kernel.mainWindow)
                SendMessageW(main->kernel.mainWindow, WM_RAW_SETTINGS, kRawSettingsParam, 0);
            break;
        case IDC_SET_LPT:
        case IDC_SET_RAW:
            ChooseDevice(main, window);
            break;
        }
        return 0;
    }
    }
    return 0;
}

}  // namespace

INT_PTR CALLBACK SettingsPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DispatchPage<SettingsPage>(SettingsMessage, window, message, wParam, lParam);
}

void SetLedCount(kbBrisel* main, uint32_t count, bool noSave) {
    if (!main)
        return;
    // The music page stands in when there is no main window. With neither, there is no thread to
    // compare with and the count is set on the calling thread.
    HWND owner = main->kernel.mainWindow ? main->kernel.mainWindow : main->musicPage;
    if (owner && GetWindowThreadProcessId(owner, nullptr) != GetCurrentThreadId()) {
        PostMessageW(owner, WM_KERNEL_LEDS, count, 0);
        return;
    }
    // From here on count is in range: 0 becomes 1, and 40 becomes 32.
    if (count < kMinLedCount)
        count = kMinLedCount;
    if (count > kMaxLeds)
        count = kMaxLeds;
    main->ledCount = count;
    if (HWND page = main->musicPage) {
        SetText(page, IDC_MUSIC_LEDS, L"Leds: %d", count);
        SendDlgItemMessageW(page, IDC_MUSIC_LEDS_SPIN, UDM_SETPOS32, 0, count);
    }
    // A count set with noSave leaves savedLedCount as it was, so the two can differ.
    if (!noSave) {
        main->savedLedCount = count;
        SaveSetting(main, SAVE_LEDS);
    }
    // The layout is rebuilt even while the preview has no window; only the repaint needs one.
    if (kbLedDrawBase* drawer = g_LedPreview) {
        drawer->layout.Make(main->form, count);
        if (drawer->window)
            InvalidateRect(drawer->window, nullptr, TRUE);
    }
}
