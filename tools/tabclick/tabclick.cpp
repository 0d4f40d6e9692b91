// tabclick N: clicks tab N (0..4) of the running stand-alone program's tab
// control, as the user does with the mouse (for screenshots of each page).
// Exit code 0 when the click was posted, 1 when no program window was found.
#include <windows.h>
#include <commctrl.h>
#include <stdlib.h>

namespace {

BOOL CALLBACK FindTabs(HWND window, LPARAM found) {
    wchar_t name[64];
    if (GetClassNameW(window, name, 64) && lstrcmpW(name, WC_TABCONTROLW) == 0) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int tab = argc > 1 ? _wtoi(argv[1]) : 0;
    HWND main = FindWindowW(L"BRISEL", nullptr);
    if (!main)
        return 1;
    HWND tabs = nullptr;
    EnumChildWindows(main, FindTabs, reinterpret_cast<LPARAM>(&tabs));
    if (!tabs)
        return 1;
    // The tab's rectangle lives in the program's memory: aim at where the
    // tabs stand, spread evenly along the strip's first row.
    RECT client;
    GetClientRect(tabs, &client);
    const int x = 24 + tab * 54;
    PostMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 10));
    PostMessageW(tabs, WM_LBUTTONUP, 0, MAKELPARAM(x, 10));
    return 0;
}
