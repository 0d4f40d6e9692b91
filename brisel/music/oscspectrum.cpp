// The spectrum window: class, placement and window procedure. The picture
// itself (DIB section, palette, memory DC) is the analysis state's, built by
// CreateMusicPicture under the engine lock.
#include "oscspectrum.h"

#include <commctrl.h>
#include <stdio.h>

#include "gdihold.h"
#include "kbbass.h"
#include "kbsources.h"
#include "kbwavein.h"
#include "letlock.h"
#include "musichost.h"
#include "windowmessages.h"

namespace {

// Module the class was registered under, null while there is none. DestroySpectrumWindow needs it
// to unregister the class and clears it, so a second call skips that step.
HINSTANCE g_classModule = nullptr;

// The holds of EngineLock here are LOCK_UNLESS_CALLER: the main object's
// destruction destroys this window under the lock, and the lock is not
// re-entrant.

// Registers the class; a class left behind by an earlier load of the library
// (whose procedure is gone) is replaced.
void RegisterSpectrumClass(HINSTANCE module) {
    WNDCLASSW present = {};
    if (GetClassInfoW(module, SPECTRUM_CLASS, &present)) {
        if (present.lpfnWndProc == SpectrumWindowProc)
            return;
        UnregisterClassW(SPECTRUM_CLASS, module);
    }
    // Loaded once and kept in the music state. The system arrow is a shared cursor, so nobody has
    // to destroy it.
    if (!g_Music.cursor)
        g_Music.cursor = LoadCursorW(nullptr, IDC_ARROW);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = SpectrumWindowProc;
    wc.hInstance = module;
    wc.hCursor = g_Music.cursor;
    wc.lpszClassName = SPECTRUM_CLASS;
    RegisterClassW(&wc);
    g_classModule = module;
}

// g_MusicHost is volatile and becomes null when the main object goes, so it is read once into a
// local: the null test and the call then use the same pointer. The other users of the host here do
// the same.
HWND HostTabsDialog() {
    MusicHost* host = g_MusicHost;
    return host ? host->TabsDialog() : nullptr;
}

HWND HostPlayPage() {
    MusicHost* host = g_MusicHost;
    return host ? host->PlayPage() : nullptr;
}

// The picture's rectangle that the window shows.
RECT ShownRect(int32_t W, int32_t H, bool half) {
    // The half-height view shows the lower half of the picture, so for a height of 127 the
    // rectangle starts at row 63.
    RECT rc = {0, half ? H / 2 : 0, W, H};
    return rc;
}

// Copies the picture from the memory DC to the window. Notes such as the missing-library text are
// drawn into the memory DC first, so one BitBlt brings everything over together. Without a window
// DC or a memory DC nothing is drawn.
void PaintPicture(HWND window) {
    MusicState& st = g_Music;
    if (st.countdown)
        MusicClearPicture(st);
    PaintHold paint(window);
    HDC dc = paint.Get();
    if (!dc || !st.memDC)
        return;
    const int32_t W = MusicWidth(st);
    const int32_t H = MusicHeight(st);
    const bool half = st.half != 0;
    if (g_BassStatus != 0) {
        // Centring inside the shown rectangle keeps the text visible in the half-height view,
        // where the upper half of the picture is never copied.
        RECT rc = ShownRect(W, H, half);
        SetTextColor(st.memDC, RGB(255, 255, 255));
        SetBkMode(st.memDC, TRANSPARENT);
        SelectHold font(st.memDC, GetStockObject(DEFAULT_GUI_FONT));
        DrawTextW(st.memDC, SPECTRUM_NO_BASS_TEXT, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    MusicHost* host = g_MusicHost;
    if (host && host->DebugMode())
        DrawFrameRate(st.memDC);
    // The extra row makes up for the integer division: with a height of 127, H / 2 is 63, and the
    // 64 rows 63 to 126 reach exactly to the bottom of the picture.
    if (half)
        BitBlt(dc, 0, 0, W, H / 2 + 1, st.memDC, 0, H / 2, SRCCOPY);
    else
        BitBlt(dc, 0, 0, W, H, st.memDC, 0, 0, SRCCOPY);
}

// Moves the display mode forward by add, modulo 4. The host makes the result both the live and the
// stored mode, unlike SetVisMode, and the picture is then cleared so that nothing drawn in the
// previous mode stays.
void ClickMode(uint32_t add) {
    MusicHost* host = g_MusicHost;
    if (!host)
        return;
    const uint32_t mode = (host->LiveMode() + add) % 4;
    LockHold hold(EngineLock, LockHold::LOCK_UNLESS_CALLER);
    host->KeepMode(mode);
    MusicClearPicture(g_Music);
}

// Moves the gain trackbar by step, which may be negative. A cap other than 0 makes this a
// conditional move: a position already above the cap stays as it is. Without a Music page there is
// no trackbar to read, so nothing happens.
void GainStep(WPARAM cap, LPARAM step) {
    MusicHost* host = g_MusicHost;
    HWND page = host ? host->MusicPage() : nullptr;
    if (!page)
        return;
    int p = static_cast<int>(SendDlgItemMessageW(page, kGainTrackbarId, TBM_GETPOS, 0, 0));
    if (cap != 0 && p > static_cast<int>(cap))
        return;
    p += static_cast<int>(step);
    if (p < kGainTrackbarMin)
        p = kGainTrackbarMin;
    if (p > kGainTrackbarMax)
        p = kGainTrackbarMax;
    // Setting the position by message does not make a trackbar notify its parent, so the gain has
    // to be handed to the signal sources separately. Position 50 gives (50 + 0.5) / 100 = 0.505.
    SendDlgItemMessageW(page, kGainTrackbarId, TBM_SETPOS, TRUE, p);
    kbSignalSources* sources = host->Sources();
    if (sources)
        sources->SetGain(0, (p + 0.5) / 100);
}

// With how equal to 0 the value is the mode itself, otherwise it is added to the current one: mode
// 3 and value 1 give 4 % 4 = 0. Only the music state changes; KeepMode is not called, so the
// stored mode stays.
void SetVisMode(WPARAM how, LPARAM value) {
    LockHold hold(EngineLock, LockHold::LOCK_UNLESS_CALLER);
    int32_t mode = how == 0 ? static_cast<int32_t>(value)
                            : static_cast<int32_t>(g_Music.mode) + static_cast<int32_t>(value);
    g_Music.mode = static_cast<uint32_t>(mode % 4);
    MusicClearPicture(g_Music);
}

}  // namespace

HWND SpectrumWindow() { return g_Music.window; }

// The countdown and the silence counter restart even when the window already exists; only the
// creation is skipped then.
uint32_t CreateSpectrumWindow(HINSTANCE module, kbBrisel* main) {
    MusicState& st = g_Music;
    st.countdown = 2;
    st.silence = 0;
    if (st.window)
        return 0;
    {
        LockHold hold(EngineLock, LockHold::LOCK_UNLESS_CALLER);
        st.half = 1;
    }
    // These fields and the half flag are set before CreateWindowExW, because WM_CREATE runs inside
    // that call and builds the picture from the music state.
    st.mainObject = main;
    st.kernel = main;
    RegisterSpectrumClass(module);
    HWND window = CreateWindowExW(WS_EX_STATICEDGE, SPECTRUM_CLASS, SPECTRUM_TITLE, WS_CHILD,
                                  kSpectrumFullX, kSpectrumFullY, MusicWidth(st), MusicHeight(st),
                                  HostTabsDialog(), nullptr, module, nullptr);
    if (!window) {
        wchar_t text[80];
        _snwprintf(text, 79, L"Can't create window\n(error code: %d)",
                   static_cast<int>(GetLastError()));
        // _snwprintf writes no terminator when the text fills the whole count, so the last element
        // is set by hand.
        text[79] = 0;
        MessageBoxW(nullptr, text, nullptr, MB_OK);
        return 0;
    }
    st.window = window;
    st.created = 1;
    return 0;
}

// Caps the size at 368 x 127, records the placement, then moves the window into the right parent.
// The placement is recorded even while no window exists. For the half-height view st.H keeps the
// full picture height and only placeH is halved.
void ShowSpectrumWindow(int x, int y, int width, int height) {
    MusicState& st = g_Music;
    st.clearRequest = 1;
    HWND window = st.window;
    if (width > kSpectrumFullW)
        width = kSpectrumFullW;
    if (height > kSpectrumFullH)
        height = kSpectrumFullH;
    const bool half = width < kSpectrumHalfBelow;
    const int placedHeight = half ? height / 2 : height;
    {
        LockHold hold(EngineLock, LockHold::LOCK_UNLESS_CALLER);
        st.placeX = x;
        st.placeY = y;
        st.placeW = width;
        st.placeH = placedHeight;
        // Width, height and the half flag change under one hold, so an analysis step cannot see
        // the new width together with the old height.
        st.W = width;
        st.H = height;
        st.half = half ? 1 : 0;
    }
    if (!window)
        return;
    HWND playPage = HostPlayPage();
    // The half-height view falls back to the tabs dialog when there is no Play page. A null parent
    // is never passed on, since SetParent would then make the desktop the parent.
    HWND parent = half && playPage ? playPage : HostTabsDialog();
    if (parent && GetParent(window) != parent)
        SetParent(window, parent);
    // The first move, without repainting, gives the window its nominal size so that the border can
    // be measured. The second enlarges it by that border. With one pixel of border on each side, a
    // 184 x 63 placement at (x, y) becomes 186 x 66 at (x - 1, y - 1), leaving 64 client rows for
    // the H / 2 + 1 rows PaintPicture copies.
    MoveWindow(window, x, y, width, placedHeight, FALSE);
    RECT client;
    GetClientRect(window, &client);
    const int dx = width - (client.right - client.left);
    const int dy = placedHeight - (client.bottom - client.top);
    MoveWindow(window, x - dx / 2, y - dy / 2, width + dx, placedHeight + dy + 1, TRUE);
    if (playPage) {
        HWND covered = GetDlgItem(playPage, kPlayPageCoveredId);
        if (covered)
            ShowWindow(covered, SW_HIDE);
    }
    ShowWindow(window, SW_SHOW);
    st.clearRequest = 1;
}

void HideSpectrumWindow() {
    MusicState& st = g_Music;
    {
        LockHold hold(EngineLock, LockHold::LOCK_UNLESS_CALLER);
        st.half = 1;
    }
    st.clearRequest = 1;
    HWND window = st.window;
    if (window) {
        // Hidden before it changes its parent, so the window does not show up in the tabs dialog
        // on the way.
        ShowWindow(window, SW_HIDE);
        HWND tabs = HostTabsDialog();
        if (tabs && GetParent(window) != tabs)
            SetParent(window, tabs);
    }
    HWND playPage = HostPlayPage();
    if (playPage) {
        HWND covered = GetDlgItem(playPage, kPlayPageCoveredId);
        if (covered)
            ShowWindow(covered, SW_SHOW);
    }
    st.clearRequest = 1;
}

// DestroyWindow sends WM_DESTROY before it returns, so the picture is freed by the window
// procedure during this call. The class comes last because Windows refuses to unregister a class
// that still has a window.
uint32_t DestroySpectrumWindow() {
    MusicState& st = g_Music;
    st.created = 0;
    HWND window = st.window;
    if (window) {
        DestroyWindow(window);
        st.window = nullptr;
    }
    if (g_classModule) {
        UnregisterClassW(SPECTRUM_CLASS, g_classModule);
        g_classModule = nullptr;
    }
    return 0;
}

// Ties the picture's life to the window: built in WM_CREATE, freed in WM_DESTROY, both under
// EngineLock so that an analysis step never draws into a half-built or freed picture.
LRESULT CALLBACK SpectrumWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MusicState& st = g_Music;
    switch (message) {
    case WM_CREATE: {
        LockHold hold(EngineLock, LockHold::LOCK_UNLESS_CALLER);
        MusicHost* host = g_MusicHost;
        st.mode = host ? host->SavedMode() : 0;
        CreateMusicPicture();
        // CreateWindowExW has not returned yet; storing the handle here makes SpectrumWindow valid
        // from this point on.
        st.window = window;
        break;
    }
    case WM_DESTROY: {
        {
            LockHold hold(EngineLock, LockHold::LOCK_UNLESS_CALLER);
            FreeMusicPicture();
        }
        st.window = nullptr;
        break;
    }
    case WM_PAINT:
        if (!GetUpdateRect(window, nullptr, FALSE))
            return 0;
        // An analysis step holds the lock while it draws and copies the
        // picture itself: leave the window to it. Without the lock (tests,
        // or a thread that holds it already) there is nobody to wait for.
        if (EngineLock.IsInitialised() && !EngineLock.HeldByCaller()) {
            LockHold hold(EngineLock, LockHold::LOCK_TRY);
            if (!hold.Held()) {
                // Windows keeps sending WM_PAINT while an update region is left, so the region is
                // emptied before giving up. Otherwise the thread would spin here until the lock
                // came free.
                ValidateRect(window, nullptr);
                return 0;
            }
            PaintPicture(window);
            return 0;
        }
        PaintPicture(window);
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased. The picture covers the client area, and erasing first
        // would only make it flicker.
        return 1;
    case WM_LBUTTONDOWN:
        ClickMode(1);
        return 0;
    case WM_RBUTTONDOWN:
        // Three steps forward in a cycle of four are one step back: mode 0 becomes 3 and mode 2
        // becomes 1.
        ClickMode(3);
        return 0;
    default:
        if (message == WM_GAIN_STEP) {
            GainStep(wParam, lParam);
            break;
        }
        if (message == WM_SET_VIS_MODE) {
            SetVisMode(wParam, lParam);
            return 0;
        }
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
