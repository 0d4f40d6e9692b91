// The tray icon: while the user interface runs, an icon in the notification
// area of the taskbar. A left click brings the main window back, a right
// click opens the Window menu at the cursor. The icon belongs to a small
// hidden window of its own ("ZIR_WT_ICN"), which also puts the icon back
// when the taskbar is re-created. User-interface thread only.
#pragma once

#include <windows.h>
#include <stdint.h>

// Operations of TrayIcon.
enum : uint32_t { TRAY_ADD = 0, TRAY_MODIFY = 1, TRAY_DELETE = 2 };
const UINT kTrayIconId = 38;
#define TRAY_TIP L"Lumora"

// The window that owns the icon (the main window when the tray window
// could not be made).
extern HWND g_TrayWindow;
// The message number registered for "TaskbarCreated" (0 until registered).
extern UINT g_TaskbarCreatedMsg;

// Shell_NotifyIconW's result for the operation on the icon of window.
BOOL TrayIcon(HWND window, uint32_t operation);
// The main window's Window menu as a popup at screen position (x, y).
void TrayMenu(HWND window, int x, int y);
LRESULT CALLBACK TrayWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
