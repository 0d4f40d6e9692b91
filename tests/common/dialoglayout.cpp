#include "dialoglayout.h"

#include <commctrl.h>
#include <stdio.h>

namespace layouttest {

namespace {

// The room a control's kind takes from its client rectangle, in pixels, as
// the common controls draw them at 96 dots per inch: a check box's box and
// the gap after it, a push button's edges, a group box's indent on both
// sides of its title, an edit's frame beside its margins.
const int kCheckRoom = 17;
const int kButtonRoom = 6;
const int kGroupRoom = 14;
const int kEditRoom = 2;

enum Kind {
    kOther,
    kStaticWrapping,
    kStaticLine,
    kCheck,
    kPush,
    kGroup,
    kEdit,
    kCombo,
    kTab,
    kUpDown
};

std::wstring ClassOf(HWND control) {
    wchar_t name[64] = {0};
    GetClassNameW(control, name, 64);
    return name;
}

Kind KindOf(HWND control) {
    const std::wstring name = ClassOf(control);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    if (!lstrcmpiW(name.c_str(), L"Static")) {
        switch (style & SS_TYPEMASK) {
        case SS_LEFT:
        case SS_CENTER:
        case SS_RIGHT:
            return kStaticWrapping;
        case SS_LEFTNOWORDWRAP:
        case SS_SIMPLE:
            return kStaticLine;
        default:
            return kOther;  // pictures, frames
        }
    }
    if (!lstrcmpiW(name.c_str(), L"Button")) {
        switch (style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return kCheck;
        case BS_GROUPBOX:
            return kGroup;
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
            return kPush;
        default:
            return kOther;
        }
    }
    if (!lstrcmpiW(name.c_str(), L"Edit"))
        return kEdit;
    if (!lstrcmpiW(name.c_str(), L"ComboBox"))
        return kCombo;
    if (!lstrcmpiW(name.c_str(), WC_TABCONTROLW))
        return kTab;
    if (!lstrcmpiW(name.c_str(), UPDOWN_CLASSW))
        return kUpDown;
    return kOther;
}

std::wstring TextOf(HWND control) {
    wchar_t text[1024] = {0};
    GetWindowTextW(control, text, 1024);
    return text;
}

// The text as drawn: "&x" underlines x, "&&" is one "&".
std::wstring WithoutPrefixes(const std::wstring& text) {
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

std::wstring Name(HWND control) {
    wchar_t line[160];
    _snwprintf(line, 160, L"%d %ls \"%ls\"", GetDlgCtrlID(control), ClassOf(control).c_str(),
               TextOf(control).substr(0, 60).c_str());
    line[159] = 0;
    return line;
}

RECT RectIn(HWND dialog, HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

void Add(std::vector<std::wstring>& faults, const wchar_t* format, const std::wstring& a, int x,
         int y, int z = 0, int w = 0) {
    wchar_t line[400];
    _snwprintf(line, 400, format, a.c_str(), x, y, z, w);
    line[399] = 0;
    faults.push_back(line);
}

// Width and height of a text that does not wrap, in the control's font.
SIZE LineSize(HDC dc, const std::wstring& text) {
    SIZE size = {0, 0};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

// A text of the control that does not wrap (an entry of a list: named).
void CheckLine(std::vector<std::wstring>& faults, HWND control, HDC dc, const std::wstring& text,
               int room, int height, bool entry = false) {
    if (text.empty())
        return;
    const SIZE size = LineSize(dc, text);
    if (size.cx > room || (height > 0 && size.cy > height))
        Add(faults, L"%ls: text %d x %d px, room %d x %d px",
            entry ? Name(control) + L" entry \"" + text + L"\"" : Name(control), size.cx, size.cy,
            room, height);
}

void CheckText(std::vector<std::wstring>& faults, HWND control) {
    const Kind kind = KindOf(control);
    if (kind == kOther || kind == kTab || kind == kUpDown)
        return;
    RECT client;
    GetClientRect(control, &client);
    const int width = client.right - client.left, height = client.bottom - client.top;
    HDC dc = GetDC(control);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    std::wstring text = TextOf(control);
    switch (kind) {
    case kStaticWrapping:
    case kStaticLine: {
        if (!(style & SS_NOPREFIX))
            text = WithoutPrefixes(text);
        if (text.empty())
            break;
        if (kind == kStaticLine) {
            CheckLine(faults, control, dc, text, width, height);
            break;
        }
        RECT need = {0, 0, width, 0};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &need,
                  DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
        if (need.right > width || need.bottom > height)
            Add(faults, L"%ls: text %d x %d px, room %d x %d px", Name(control), need.right,
                need.bottom, width, height);
        break;
    }
    case kCheck:
        CheckLine(faults, control, dc, WithoutPrefixes(text), width - kCheckRoom, height);
        break;
    case kPush:
        CheckLine(faults, control, dc, WithoutPrefixes(text), width - kButtonRoom, height);
        break;
    case kGroup:
        CheckLine(faults, control, dc, WithoutPrefixes(text), width - kGroupRoom, 0);
        break;
    case kEdit: {
        if (style & ES_MULTILINE)
            break;
        const DWORD margins = static_cast<DWORD>(SendMessageW(control, EM_GETMARGINS, 0, 0));
        CheckLine(faults, control, dc, text, width - LOWORD(margins) - HIWORD(margins) - kEditRoom,
                  height);
        break;
    }
    case kCombo: {
        // The dropped list shows every entry whole beside its scroll bar;
        // the field beside the arrow shows as much of the chosen one as
        // fits (a long entry is read in the list).
        const int arrow = GetSystemMetrics(SM_CXVSCROLL);
        const int dropped = static_cast<int>(SendMessageW(control, CB_GETDROPPEDWIDTH, 0, 0));
        const int count = static_cast<int>(SendMessageW(control, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t entry[512] = {0};
            if (SendMessageW(control, CB_GETLBTEXTLEN, i, 0) >= 512)
                continue;
            SendMessageW(control, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry));
            CheckLine(faults, control, dc, entry, (dropped > width ? dropped : width) - arrow - 4,
                      0, true);
        }
        break;
    }
    default:
        break;
    }
    SelectObject(dc, old);
    ReleaseDC(control, dc);
}

// The tabs of a tab control, in the dialog's coordinates.
std::vector<RECT> TabsOf(HWND dialog, HWND tab) {
    std::vector<RECT> tabs;
    const int count = static_cast<int>(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        RECT r;
        if (!SendMessageW(tab, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r)))
            continue;
        MapWindowPoints(tab, dialog, reinterpret_cast<POINT*>(&r), 2);
        tabs.push_back(r);
    }
    return tabs;
}

void CheckPair(std::vector<std::wstring>& faults, HWND dialog, HWND a, HWND b) {
    const RECT ra = RectIn(dialog, a), rb = RectIn(dialog, b);
    RECT common;
    const Kind ka = KindOf(a), kb = KindOf(b);
    if (ka == kTab || kb == kTab) {
        HWND tab = ka == kTab ? a : b, other = ka == kTab ? b : a;
        const RECT ro = RectIn(dialog, other);
        for (const RECT& t : TabsOf(dialog, tab))
            if (IntersectRect(&common, &t, &ro))
                Add(faults, L"%ls lies over a tab (%d..%d px; it starts at %d)", Name(other),
                    t.left, t.right, ro.left);
        return;
    }
    if (!IntersectRect(&common, &ra, &rb))
        return;
    if ((ka == kGroup && Contains(ra, rb)) || (kb == kGroup && Contains(rb, ra)))
        return;
    // An up-down stands on its buddy's frame.
    if ((ka == kUpDown && reinterpret_cast<HWND>(SendMessageW(a, UDM_GETBUDDY, 0, 0)) == b) ||
        (kb == kUpDown && reinterpret_cast<HWND>(SendMessageW(b, UDM_GETBUDDY, 0, 0)) == a))
        return;
    faults.push_back(Name(a) + L" and " + Name(b) + L" overlap");
}

}  // namespace

std::vector<std::wstring> LayoutFaults(HWND dialog) {
    std::vector<std::wstring> faults;
    std::vector<HWND> shown;
    RECT client;
    GetClientRect(dialog, &client);
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsWindowVisible(c))
            continue;
        shown.push_back(c);
        const RECT r = RectIn(dialog, c);
        if (!Contains(client, r))
            Add(faults, L"%ls reaches out of its dialog (%d, %d to %d, %d px)", Name(c), r.left,
                r.top, r.right, r.bottom);
        CheckText(faults, c);
    }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            CheckPair(faults, dialog, shown[i], shown[j]);
    return faults;
}

std::wstring Joined(const std::vector<std::wstring>& faults) {
    std::wstring all;
    for (const std::wstring& f : faults)
        all += L"\n  " + f;
    return all;
}

}  // namespace layouttest
