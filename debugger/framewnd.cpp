/*
 * Builds the frame window with its bars and routes messages between them, the command table and
 * the view. Create passes the object along with the window creation, StaticProc ties the two
 * together, and WM_CREATE calls OnCreate, where a derived frame makes its bars. The toolbar has to
 * be made before the rebar that takes it in. RecalcLayout then stacks rebar, view and status bar,
 * and runs again after a size change or when a bar is shown or hidden.
 */
#include "framewnd.h"

#include <commctrl.h>

#include "gdihold.h"

namespace {
const wchar_t kFrameClass[] = L"LumoraDebugFrame";
const int kToolbarChildId = 0xE800;
const int kStatusChildId = 0xE801;
const int kRebarChildId = 0xE81B;
}  // namespace

// With a buffer size of 0, LoadStringW stores a pointer to the resource itself instead of copying.
// That text need not end in a null, so the string is built from the returned length.
std::wstring LoadResourceString(HINSTANCE instance, UINT id) {
    const wchar_t* text = nullptr;
    int n = LoadStringW(instance, id, reinterpret_cast<wchar_t*>(&text), 0);
    if (n <= 0 || !text)
        return std::wstring();
    return std::wstring(text, n);
}

FrameBase::FrameBase()
    : idleMessageId(0),
      instance(nullptr),
      window(nullptr),
      toolbar(nullptr),
      rebar(nullptr),
      status(nullptr),
      view(nullptr),
      images(nullptr) {}

// The window goes first, because its toolbar still uses the image list. Overrides in a derived
// class no longer run at this point: OnDestroy is then the empty one of this class.
FrameBase::~FrameBase() {
    if (window)
        DestroyWindow(window);
    if (images)
        ImageList_Destroy(images);
}

bool FrameBase::Create(HINSTANCE inst, UINT resourceId, const wchar_t* title) {
    instance = inst;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = StaticProc;
    wc.hInstance = inst;
    wc.hIcon = LoadIconW(inst, MAKEINTRESOURCEW(resourceId));
    wc.hIconSm = (HICON)LoadImageW(inst, MAKEINTRESOURCEW(resourceId), IMAGE_ICON, 16, 16, 0);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = kFrameClass;
    RegisterClassExW(&wc);  // fails harmlessly when already registered
    HMENU menu = LoadMenuW(inst, MAKEINTRESOURCEW(resourceId));
    // The window member is already set by StaticProc while this call runs, so OnCreate can use it;
    // made only tells whether creation succeeded.
    HWND made =
        CreateWindowExW(WS_EX_WINDOWEDGE, kFrameClass, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                        CW_USEDEFAULT, CW_USEDEFAULT, 640, 480, nullptr, menu, inst, this);
    if (!made) {
        if (menu)
            DestroyMenu(menu);
        return false;
    }
    return true;
}

LRESULT CALLBACK FrameBase::StaticProc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    FrameBase* self = reinterpret_cast<FrameBase*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // A few messages, such as WM_GETMINMAXINFO, arrive before this one, when no object is tied to
    // the window yet; they get the system's default handling below.
    if (message == WM_NCCREATE) {
        self = static_cast<FrameBase*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, (LONG_PTR)self);
        self->window = hwnd;
    }
    if (!self)
        return DefWindowProcW(hwnd, message, w, l);
    LRESULT r = self->WindowProc(message, w, l);
    // Cleared only after WindowProc has run, since Default needs the handle for this last message
    // too.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->window = nullptr;
    }
    return r;
}

LRESULT FrameBase::Default(UINT message, WPARAM w, LPARAM l) {
    return DefWindowProcW(window, message, w, l);
}

LRESULT FrameBase::WindowProc(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_CREATE:
        // The -1 makes CreateWindowExW return null, so a failed OnCreate also makes Create return
        // false.
        return OnCreate() ? 0 : -1;
    case WM_SIZE:
        if (status)
            SendMessageW(status, WM_SIZE, 0, 0);
        RecalcLayout();
        return 0;
    case WM_SETFOCUS:
        if (view)
            SetFocus(view);
        return 0;
    case WM_COMMAND:
        // Menu and accelerator commands carry no window handle, and toolbar buttons carry the
        // toolbar's. Notifications from other children, such as the edit, have their own handle
        // and go on to Default.
        if (l == 0 || (HWND)l == toolbar) {
            commands.Run(LOWORD(w));
            return 0;
        }
        break;
    case WM_INITMENUPOPUP:
        commands.UpdateMenu((HMENU)w);
        return 0;
    case WM_MENUSELECT: {
        UINT item = LOWORD(w), flags = HIWORD(w);
        if (flags == 0xFFFF && l == 0)
            SetMessageText(nullptr);  // the menu closed
        else if (!(flags & (MF_POPUP | MF_SEPARATOR)) && item)
            SetMessageText(Prompt(item, 0).c_str());
        return 0;
    }
    case WM_NOTIFY:
        return OnNotify(reinterpret_cast<NMHDR*>(l));
    case WM_CLOSE:
        // Destroying the window leads to WM_DESTROY, which calls OnDestroy before the quit message
        // is posted. A refused close simply leaves the frame open.
        if (CanClose())
            DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        OnDestroy();
        PostQuitMessage(0);
        return 0;
    }
    return Default(message, w, l);
}

LRESULT FrameBase::OnNotify(NMHDR* header) {
    if (header->code == TTN_GETDISPINFOW) {
        NMTTDISPINFOW* info = reinterpret_cast<NMTTDISPINFOW*>(header);
        // The tooltip control gets a pointer to this text and reads it after the handler returns,
        // so a local string would be gone too early.
        tooltip = Prompt((UINT)header->idFrom, 1);
        info->lpszText = const_cast<wchar_t*>(tooltip.c_str());
        info->hinst = nullptr;
        return 0;
    }
    if (header->hwndFrom == toolbar && header->code == TBN_HOTITEMCHANGE) {
        NMTBHOTITEM* hot = reinterpret_cast<NMTBHOTITEM*>(header);
        if (hot->dwFlags & HICF_LEAVING)
            SetMessageText(nullptr);
        else
            SetMessageText(Prompt((UINT)hot->idNew, 0).c_str());
        return 0;
    }
    return 0;
}

// For "Open a script\nOpen", part 0 gives "Open a script" and part 1 gives "Open". A missing
// resource gives an empty text.
std::wstring FrameBase::Prompt(UINT id, int part) const {
    std::wstring s = LoadResourceString(instance, id);
    size_t cut = s.find(L'\n');
    if (cut == std::wstring::npos)
        return s;
    return part == 0 ? s.substr(0, cut) : s.substr(cut + 1);
}

bool FrameBase::CreateToolbar(UINT bitmapId, const UINT* buttons, int count) {
    toolbar =
        CreateWindowExW(0, TOOLBARCLASSNAMEW, L"",
                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | TBSTYLE_FLAT |
                            TBSTYLE_TRANSPARENT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NORESIZE |
                            CCS_NOPARENTALIGN,
                        0, 0, 0, 0, window, (HMENU)(INT_PTR)kToolbarChildId, instance, nullptr);
    if (!toolbar)
        return false;
    // The toolbar needs the structure size before any button is added, as it uses it to tell the
    // version of TBBUTTON.
    SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    images = ImageList_LoadImageW(instance, MAKEINTRESOURCEW(bitmapId), 16, 0, RGB(255, 0, 255),
                                  IMAGE_BITMAP, LR_CREATEDIBSECTION);
    if (!images)
        return false;
    SendMessageW(toolbar, TB_SETIMAGELIST, 0, (LPARAM)images);
    std::vector<TBBUTTON> list;
    int image = 0;
    // Separators take no image: for ids 5, 6, 0, 7 the buttons get images 0, 1 and 2. The bitmap
    // must therefore follow the order of the non-zero ids.
    for (int i = 0; i < count; ++i) {
        TBBUTTON b = {};
        if (buttons[i] == 0) {
            b.fsStyle = BTNS_SEP;
        } else {
            b.iBitmap = image++;
            b.idCommand = (int)buttons[i];
            b.fsState = TBSTATE_ENABLED;
            b.fsStyle = BTNS_BUTTON;
            b.iString = -1;
        }
        list.push_back(b);
        buttonIds.push_back(buttons[i]);
    }
    SendMessageW(toolbar, TB_ADDBUTTONSW, list.size(), (LPARAM)list.data());
    SendMessageW(toolbar, TB_AUTOSIZE, 0, 0);
    return true;
}

bool FrameBase::CreateRebar() {
    rebar = CreateWindowExW(WS_EX_TOOLWINDOW, REBARCLASSNAMEW, L"",
                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN |
                                RBS_VARHEIGHT | RBS_BANDBORDERS | CCS_NODIVIDER | CCS_TOP,
                            0, 0, 0, 0, window, (HMENU)(INT_PTR)kRebarChildId, instance, nullptr);
    if (!rebar)
        return false;
    REBARINFO info = {};
    info.cbSize = sizeof(info);
    SendMessageW(rebar, RB_SETBARINFO, 0, (LPARAM)&info);
    if (toolbar) {
        SetParent(toolbar, rebar);
        DWORD size = (DWORD)SendMessageW(toolbar, TB_GETBUTTONSIZE, 0, 0);
        SIZE ideal = {};
        SendMessageW(toolbar, TB_GETMAXSIZE, 0, (LPARAM)&ideal);
        REBARBANDINFOW band = {};
        // The shorter structure size is also accepted by common controls older than version 6,
        // which reject the full one.
        band.cbSize = REBARBANDINFOW_V3_SIZE;
        band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE | RBBIM_SIZE | RBBIM_IDEALSIZE;
        band.fStyle = RBBS_CHILDEDGE | RBBS_GRIPPERALWAYS;
        band.hwndChild = toolbar;
        band.cxMinChild = ideal.cx;
        band.cyMinChild = HIWORD(size);
        band.cx = ideal.cx + 16;
        band.cxIdeal = ideal.cx;
        if (!SendMessageW(rebar, RB_INSERTBANDW, (WPARAM)-1, (LPARAM)&band))
            return false;
    }
    return true;
}

bool FrameBase::CreateStatusBar(const StatusIndicator* list, int count) {
    status = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0,
                             0, 0, window, (HMENU)(INT_PTR)kStatusChildId, instance, nullptr);
    if (!status)
        return false;
    indicators.assign(list, list + count);
    indicatorShown.assign(count, std::wstring());
    paneWidths.assign(count, 0);
    // Widths are measured with the status bar's own font; each pane gets its text's width plus 12
    // pixels.
    WindowDcHold statusDc(status);
    HDC dc = statusDc.Get();
    SelectHold font(dc, (HFONT)SendMessageW(status, WM_GETFONT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::wstring text = LoadResourceString(instance, list[i].textId);
        SIZE size = {};
        GetTextExtentPoint32W(dc, text.c_str(), (int)text.size(), &size);
        paneWidths[i] = size.cx + 12;
    }
    SetMessageText(nullptr);
    return true;
}

void FrameBase::SetView(HWND v) {
    view = v;
    RecalcLayout();
}

void FrameBase::ShowBar(HWND bar, bool show) {
    // The toolbar sits inside the rebar, so hiding it alone would leave an empty band that still
    // takes up space.
    HWND target = bar == toolbar && rebar ? rebar : bar;
    if (!target)
        return;
    ShowWindow(target, show ? SW_SHOW : SW_HIDE);
    RecalcLayout();
}

// With a client height of 480, a rebar of 28 and a status bar of 22, the view starts at 28 and is
// 430 high. Hidden bars take no space.
void FrameBase::RecalcLayout() {
    if (!window)
        return;
    RECT client;
    GetClientRect(window, &client);
    int top = client.top, bottom = client.bottom;
    if (rebar && IsWindowVisible(rebar)) {
        SendMessageW(rebar, WM_SIZE, 0, 0);
        RECT r;
        GetWindowRect(rebar, &r);
        MoveWindow(rebar, 0, 0, client.right, r.bottom - r.top, TRUE);
        top += r.bottom - r.top;
    }
    if (status && IsWindowVisible(status)) {
        RECT r;
        GetWindowRect(status, &r);
        bottom -= r.bottom - r.top;
        // Right edges of the panes: the indicators at the right, the last
        // one up to the size grip; the message pane takes the rest.
        int count = (int)paneWidths.size();
        int total = 0;
        for (int w : paneWidths)
            total += w;
        // For a client width of 640, a scroll bar width of 17 and three panes of 40, x is 503 and
        // the edges are 503, 543, 583 and -1, where -1 means up to the right border. In a narrow
        // frame x stops at 0.
        int x = client.right - GetSystemMetrics(SM_CXVSCROLL) - total;
        std::vector<int> edges(count + 1);
        edges[0] = x > 0 ? x : 0;
        for (int i = 0; i < count; ++i)
            edges[i + 1] = edges[i] + paneWidths[i];
        edges[count] = -1;
        SendMessageW(status, SB_SETPARTS, edges.size(), (LPARAM)edges.data());
        // Marks each indicator as out of date, so that UpdateBars sends its text again to the new
        // panes, even an empty one.
        indicatorShown.assign(indicators.size(), L"?");
        UpdateBars();
    }
    if (view)
        MoveWindow(view, 0, top, client.right, bottom > top ? bottom - top : 0, TRUE);
}

void FrameBase::SetMessageText(const wchar_t* text) {
    if (!status)
        return;
    // Declared outside the block because text points into it until the message is sent.
    std::wstring idle;
    if (!text) {
        idle = LoadResourceString(instance, idleMessageId);
        text = idle.c_str();
    }
    SendMessageW(status, SB_SETTEXTW, 0, (LPARAM)text);
}

void FrameBase::UpdateBars() {
    if (toolbar)
        for (UINT id : buttonIds)
            if (id)
                SendMessageW(toolbar, TB_ENABLEBUTTON, id,
                             MAKELONG(commands.Enabled(id) ? TRUE : FALSE, 0));
    if (!status)
        return;
    for (size_t i = 0; i < indicators.size(); ++i) {
        int key = indicators[i].key;
        // The low bit of GetKeyState is the toggle state, not whether the key is held down.
        // Unchanged texts are skipped, which spares the status bar a redraw on each idle update.
        std::wstring text =
            (GetKeyState(key) & 1) ? LoadResourceString(instance, indicators[i].textId) : L"";
        if (text == indicatorShown[i])
            continue;
        indicatorShown[i] = text;
        SendMessageW(status, SB_SETTEXTW, i + 1, (LPARAM)text.c_str());
    }
}
