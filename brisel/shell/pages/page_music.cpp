// The Music strip and the filter popup.
#include "page_music.h"

#include <commctrl.h>
#include <stdio.h>
#include <windowsx.h>

#include "about.h"
#include "gdihold.h"
#include "globals.h"
#include "localized.h"
#include "mainobject.h"
#include "oscspectrum.h"
#include "page_settings.h"
#include "pagehost.h"
#include "settings.h"
#include "trace.h"

namespace {

// Entries of the signal-line list visible at once.
const int kVisibleLines = 10;
// The dropped list's frame (both edges) and an entry's margins, in pixels;
// the longest entry title measured.
const int kListFrame = 4;
const int kLineMargins = 6;
// Counts the terminating null, so the longest title measured has 511 characters.
const int kLineTitleChars = 512;
// The help line that explains recording inputs opens its page when chosen.
const uint32_t kAudioHelpLine = 6;

bool Checked(HWND window, int id) { return IsDlgButtonChecked(window, id) == BST_CHECKED; }

void Check(HWND window, int id, uint32_t on) {
    CheckDlgButton(window, id, on ? BST_CHECKED : BST_UNCHECKED);
}

// TBM_SETPOS sends no scroll message back to the page, so moving the slider from here does not
// store a gain through WM_HSCROLL.
void SetGainSlider(HWND page, double gain) {
    SendDlgItemMessageW(page, IDC_MUSIC_GAIN, TBM_SETPOS, TRUE, GainToSlider(gain));
}

// The widest entry of the list with the room the dropped part takes
// beside it (the scroll bar, the frame and the entry's margins), in pixels.
int WidestLine(HWND list, uint32_t count) {
    // Text is measured in the list's own DC. With no entries the result is just the room for the
    // scroll bar, frame and margins.
    WindowDcHold listDc(list);
    HDC dc = listDc.Get();
    int widest = 0;
    {
        // A DC does not take over the control's font by itself, and measuring with another font
        // would give wrong widths. The inner block ends this hold before listDc goes.
        SelectHold font(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
        for (uint32_t i = 0; i < count; ++i) {
            wchar_t text[kLineTitleChars] = {0};
            // The length comes without the terminating null, so 512 or more would overrun the
            // buffer. Such a title is still listed, but has no say in the width.
            if (SendMessageW(list, CB_GETLBTEXTLEN, i, 0) >= kLineTitleChars)
                continue;
            SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            SIZE size = {0, 0};
            GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
            if (size.cx > widest)
                widest = size.cx;
        }
    }
    return widest + GetSystemMetrics(SM_CXVSCROLL) + kListFrame + kLineMargins;
}

// Fills the list with the title of every signal line; its dropped part
// shows up to ten of them.
void FillLines(HWND page, kbSignalSources& sources) {
    HWND list = GetDlgItem(page, IDC_MUSIC_LINE);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    const uint32_t count = sources.Count();
    for (uint32_t i = 0; i < count; ++i) {
        kbSignalLine* line = sources.GetItem(i);
        // A missing line still gets an empty entry. List positions must stay equal to source
        // indexes, because ChooseLine passes the position straight to Select.
        SendMessageW(list, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(line ? line->title.CStr() : L""));
    }
    // The closed box is the field with its frame; the dropped part adds
    // the entries shown and the list's frame. It is as wide as the widest
    // entry.
    RECT box;
    GetWindowRect(list, &box);
    const int item = static_cast<int>(SendMessageW(list, CB_GETITEMHEIGHT, 0, 0));
    // With 25 lines and entries 16 pixels high, 10 are shown and the height grows by 10 * 16 + 4 =
    // 164 pixels; with 3 lines it grows by 52. An empty list keeps room for one entry.
    const int shown =
        count == 0 ? 1 : (count < kVisibleLines ? static_cast<int>(count) : kVisibleLines);
    SetWindowPos(list, nullptr, 0, 0, box.right - box.left,
                 box.bottom - box.top + shown * item + kListFrame,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(list, CB_SETDROPPEDWIDTH, WidestLine(list, count), 0);
    // CB_SETCURSEL with -1 leaves the box without a selection.
    const int selected = sources.CurrentLine() ? static_cast<int>(sources.CurrentIndex()) : -1;
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// Runs when the user picks an entry. Select comes before GetGain, so the slider shows the gain as
// it stands after the switch.
void ChooseLine(kbBrisel* main, HWND page) {
    const LRESULT index = SendDlgItemMessageW(page, IDC_MUSIC_LINE, CB_GETCURSEL, 0, 0);
    // CB_ERR is -1 and would turn into a huge index in the cast below.
    if (index == CB_ERR)
        return;
    kbSignalSources& sources = main->sources;
    sources.Select(static_cast<uint32_t>(index));
    double gain = sources.GetGain(0);
    // The floor is added, not put in place of the gain: 0 becomes kGainFloor, and half the floor
    // becomes one and a half times it. Only the slider gets this value; the stored gain stays as
    // it was.
    if (gain < kGainFloor)
        gain += kGainFloor;
    SetGainSlider(page, gain);
    if (HWND spectrum = SpectrumWindow())
        InvalidateRect(spectrum, nullptr, FALSE);
    // The help line is selected like any other, and its page opens in addition.
    kbSignalLine* line = sources.GetItem(static_cast<uint32_t>(index));
    if (line && line->helpIndex == kAudioHelpLine)
        OpenWebPage(LINK_AUDIO_HELP);
}

void OpenFilterPopup(kbBrisel* main, LPARAM point) {
    POINT click = {GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    // WM_CONTEXTMENU carries -1 instead of a point when it comes from the keyboard. Unpacked as
    // coordinates it would put the popup at (-1, -1).
    if (point == -1) {  // from the keyboard: under the box
        RECT box;
        GetWindowRect(GetDlgItem(main->musicPage, IDC_MUSIC_FILTER), &box);
        click.x = box.left;
        click.y = box.bottom;
    }
    const void* dialog = FindLocalizedResource(LOCALIZED_DIALOG, IDD_FILTER);
    // Leaves before filterPopup is set, so the flag cannot stay on without a popup.
    if (!dialog)
        return;
    main->filterPopup = 1;
    // Returns only once the popup has closed, so the address of the local click stays valid for as
    // long as FilterPopupProc can use it.
    DialogBoxIndirectParamW(g_hInstance, static_cast<LPCDLGTEMPLATEW>(dialog),
                            main->kernel.mainWindow, FilterPopupProc,
                            reinterpret_cast<LPARAM>(&click));
    main->filterPopup = 0;
}

}  // namespace

INT_PTR CALLBACK MusicPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    kbBrisel* main = LiveMain();
    if (!main)
        return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        Check(window, IDC_MUSIC_AUTO, main->autoGain);
        Check(window, IDC_MUSIC_MONO, main->mono);
        Check(window, IDC_MUSIC_FILTER, main->filter);
        // The range goes in before the position, because an up-down control forces a position into
        // the range it has at that moment. The gain slider is set up in the same order.
        SendDlgItemMessageW(window, IDC_MUSIC_LEDS_SPIN, UDM_SETRANGE32, kMinLedCount,
                            kMaxLeds);
        SendDlgItemMessageW(window, IDC_MUSIC_LEDS_SPIN, UDM_SETPOS32, 0, main->ledCount);
        SendDlgItemMessageW(window, IDC_MUSIC_GAIN, TBM_SETRANGE, TRUE,
                            MAKELPARAM(0, kGainSliderMax));
        // OpenFilterPopup finds the Filter box through this handle.
        main->musicPage = window;
        SetLedCount(main, main->ledCount, true);
        FillLines(window, main->sources);
        if (main->sources.CurrentLine())
            SetGainSlider(window, main->sources.GetGain(0));
        return TRUE;
    case WM_COMMAND:
        // CB_SETCURSEL does not raise CBN_SELCHANGE, so the selection made by FillLines does not
        // come through here.
        if (LOWORD(wParam) == IDC_MUSIC_LINE && HIWORD(wParam) == CBN_SELCHANGE) {
            ChooseLine(main, window);
            return TRUE;
        }
        if (HIWORD(wParam) != 0)
            return FALSE;
        switch (LOWORD(wParam)) {
        case IDC_MUSIC_AUTO:
            main->autoGain = Checked(window, IDC_MUSIC_AUTO);
            SaveSetting(main, SAVE_AUTO);
            Trace(TRACE_LOG_ERROR, L"Music: Auto %d", main->autoGain);
            break;
        case IDC_MUSIC_MONO:
            main->mono = Checked(window, IDC_MUSIC_MONO);
            SaveSetting(main, SAVE_MONO);
            // Only the two low bits of visMode count: 5 & 3 is 1, so the current line is selected
            // again; 6 & 3 is 2, so it is left alone. The new Mono value is already stored at this
            // point.
            if ((main->visMode & 3) <= 1)
                main->sources.Select(main->sources.CurrentIndex());
            Trace(TRACE_LOG_ERROR, L"Music: Mono %d", main->mono);
            break;
        case IDC_MUSIC_FILTER:
            main->filter = Checked(window, IDC_MUSIC_FILTER);
            SaveSetting(main, SAVE_FILTER);
            break;
        }
        return FALSE;
    case WM_HSCROLL:
    case WM_VSCROLL: {
        HWND from = reinterpret_cast<HWND>(lParam);
        // The high word holds a position only with a thumb code, so other scroll codes must not
        // reach SetLedCount. The cast makes it signed: 0xFFFF is -1, not 65535.
        if (from == GetDlgItem(window, IDC_MUSIC_LEDS_SPIN) && LOWORD(wParam) == SB_THUMBPOSITION) {
            SetLedCount(main, static_cast<int16_t>(HIWORD(wParam)), false);
        } else if (from == GetDlgItem(window, IDC_MUSIC_GAIN)) {
            // Asks the slider itself, since the message has no position when the thumb is moved by
            // arrow keys or by a click on the channel.
            const int position = static_cast<int>(SendMessageW(from, TBM_GETPOS, 0, 0));
            main->sources.SetGain(0, SliderToGain(position));
        }
        return FALSE;
    }
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wParam) == GetDlgItem(window, IDC_MUSIC_FILTER)) {
            OpenFilterPopup(main, lParam);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

namespace {

void ShowFilterValue(HWND popup, uint32_t value) {
    wchar_t text[32];
    // _snwprintf writes no terminating null when the text fills the buffer, so the last character
    // is set by hand.
    _snwprintf(text, 32, L"%d %%", static_cast<int>(value));
    text[31] = 0;
    SetDlgItemTextW(popup, IDC_FILTER_VALUE, text);
}

// The flag must be cleared before EndDialog: closing deactivates the popup, and WM_NCACTIVATE
// would otherwise come back here and save a second time. Saving here also means one save for a
// whole drag, as the scroll messages only change easyFilterPos.
void CloseFilterPopup(kbBrisel* main, HWND popup, INT_PTR result) {
    main->filterPopup = 0;
    SaveSetting(main, SAVE_EASY_FILTER_POS);
    EndDialog(popup, result);
}

}  // namespace

INT_PTR CALLBACK FilterPopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    kbBrisel* main = LiveMain();
    if (!main)
        return FALSE;
    switch (message) {
    case WM_INITDIALOG: {
        Trace(TRACE_LOG_ERROR, L"Show FilterDialog");
        uint32_t value = main->easyFilterPos;
        // Limits only the value shown; easyFilterPos keeps its stored value until the slider moves
        // or Reset is chosen.
        if (value > static_cast<uint32_t>(kFilterMax))
            value = kFilterMax;
        ShowFilterValue(window, value);
        HWND slider = GetDlgItem(window, IDC_FILTER_SLIDER);
        SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, kFilterMax));
        SendMessageW(slider, TBM_SETPAGESIZE, 0, kFilterPage);
        SendMessageW(slider, TBM_SETLINESIZE, 0, 1);
        // A vertical slider has position 0 at the top, so the scale is turned round to put the
        // greatest strength there. The scroll handler below does the same subtraction to get the
        // strength back.
        SendMessageW(slider, TBM_SETPOS, TRUE, kFilterMax - static_cast<int>(value));
        const POINT* click = reinterpret_cast<const POINT*>(lParam);
        if (click) {
            const POINT at = FilterPopupPosition(*click, GetSystemMetrics(SM_CXSCREEN),
                                                 GetSystemMetrics(SM_CYSCREEN));
            SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        }
        return TRUE;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
        if (reinterpret_cast<HWND>(lParam) == GetDlgItem(window, IDC_FILTER_SLIDER)) {
            const int position =
                static_cast<int>(SendDlgItemMessageW(window, IDC_FILTER_SLIDER, TBM_GETPOS, 0, 0));
            main->easyFilterPos = static_cast<uint32_t>(kFilterMax - position);
            ShowFilterValue(window, main->easyFilterPos);
        }
        return FALSE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_ACTIVE || LOWORD(wParam) == WA_CLICKACTIVE)
            main->filterPopup = 1;
        return FALSE;
    case WM_NCACTIVATE:
        // Losing the activation, for example by a click elsewhere, closes the popup. IDCANCEL does
        // not bring the old strength back: CloseFilterPopup saves what the slider last stored.
        if (!wParam && main->filterPopup) {
            CloseFilterPopup(main, window, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        // The released button is no longer in the key state, so 0 means that no other button, Ctrl
        // or Shift is held.
        if ((wParam & (MK_CONTROL | MK_SHIFT | MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0)
            CloseFilterPopup(main, window, IDOK);
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
        case IDCANCEL:
            CloseFilterPopup(main, window, LOWORD(wParam));
            return TRUE;
        case IDC_FILTER_RESET:
            // Must be stored before CloseFilterPopup, which saves it. The slider is not moved,
            // because the popup closes at once.
            main->easyFilterPos = kFilterReset;
            ShowFilterValue(window, kFilterReset);
            CloseFilterPopup(main, window, IDOK);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
