// The tray icon and its window.
#include "tray.h"

#include <shellapi.h>

#include "globals.h"
#include "ids_icons.h"
#include "ids_mainmenu.h"
#include "mainobject.h"
#include "pagehost.h"
#include "windowmessages.h"

// Turns clicks on the notification-area icon into actions on the main window. A left click
// restores that window, and a right click pops up the first submenu of its menu bar. The chosen
// command comes back to the tray window as WM_COMMAND and is posted on to the main window.
HWND g_TrayWindow = nullptr;
UINT g_TaskbarCreatedMsg = 0;

// The window and kTrayIconId together identify the icon, so changing or deleting it needs the pair
// that added it. An operation other than add or modify deletes.
BOOL TrayIcon(HWND window, uint32_t operation) {
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof(data);
    data.hWnd = window;
    data.uID = kTrayIconId;
    if (operation == TRAY_ADD || operation == TRAY_MODIFY) {
        data.hIcon = LoadIconW(g_hInstance, MAKEINTRESOURCEW(IDI_BRISEL));
        lstrcpynW(data.szTip, TRAY_TIP, sizeof(data.szTip) / sizeof(data.szTip[0]));
        data.uCallbackMessage = WM_TRAY_NOTIFY;
        data.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE;
    }
    const DWORD command = operation == TRAY_ADD      ? NIM_ADD
                          : operation == TRAY_MODIFY ? NIM_MODIFY
                                                     : NIM_DELETE;
    return Shell_NotifyIconW(command, &data);
}

void TrayMenu(HWND window, int x, int y) {
    HWND main = MainWindowOf(LiveMain());
    HMENU bar = main ? GetMenu(main) : nullptr;
    HMENU windowMenu = bar ? GetSubMenu(bar, 0) : nullptr;
    if (!windowMenu)
        return;
    // Without the foreground, the menu would stay open when the user clicks elsewhere; the WM_NULL
    // posted afterwards keeps the next menu from closing at once.
    SetForegroundWindow(window);
    TrackPopupMenu(windowMenu, TPM_RIGHTBUTTON, x, y, 0, window, nullptr);
    PostMessageW(window, WM_NULL, 0, 0);
}

LRESULT CALLBACK TrayWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        const UINT registered = RegisterWindowMessageW(L"TaskbarCreated");
        if (registered)
            g_TaskbarCreatedMsg = registered;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_COMMAND) {
        // The tray menu's commands are the main window's.
        HWND main = MainWindowOf(LiveMain());
        if (main)
            PostMessageW(main, WM_COMMAND, wParam, lParam);
        return 0;
    }
    if (message == WM_TRAY_NOTIFY) {
        HWND main = MainWindowOf(LiveMain());
        if (lParam == WM_LBUTTONDOWN) {
            if (main) {
                SendMessageW(main, WM_COMMAND, IDM_SHOW, 0);
                ShowWindow(main, SW_RESTORE);
                SetForegroundWindow(main);
            }
        } else if (lParam == WM_RBUTTONDOWN) {
            if (main)
                SetForegroundWindow(main);
            POINT cursor = {0, 0};
            GetCursorPos(&cursor);
            TrayMenu(g_TrayWindow, cursor.x, cursor.y);
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // The zero test matters because WM_NULL is message 0: with no registered id, TrayMenu's own
    // post would match here.
    if (g_TaskbarCreatedMsg != 0 && message == g_TaskbarCreatedMsg) {
        // Modify succeeds while the icon still exists; failure means the new taskbar does not have
        // it, so it is added again.
        if (!TrayIcon(window, TRAY_MODIFY))
            TrayIcon(window, TRAY_ADD);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
