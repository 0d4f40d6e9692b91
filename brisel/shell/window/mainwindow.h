// The main window: the engine's one top-level window in every host, with a
// menu bar, the tabs dialog at the top-left corner of its client area, the
// LED preview to the right of it and the error banner along the bottom. Its
// procedure carries out the menu commands and receives the kernel's
// reports, the script's requests, dropped files, the debugger's messages,
// and runs the stepwise shutdown (shutdown.h). Everything here runs on the
// user-interface thread; other threads reach the window by posted messages.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "ids_mainmenu.h"
#include "pagehost.h"

class kbBrisel;

#define TRAY_CLASS L"ZIR_WT_ICN"

// Size at creation: 500 x 500 * 0.618.
const int kMainWindowWidth = 500;
const int kMainWindowHeight = 309;
const DWORD kMainWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// The timer that waits for a raw plug-in to stop after a settings change,
// and its period; it gives up after kRawReopenMaxTicks ticks (one minute).
const UINT_PTR kRawReopenTimer = 215;
const UINT kRawReopenPeriodMs = 200;
const uint32_t kRawReopenMaxTicks = 300;
// The characters of the Load Script dialog's file-name buffer.
const uint32_t kScriptFileChars = 1020;
// Index of the Language menu in the bar.
const int kLanguageMenuPosition = 2;

extern HICON g_SmallIcon;
// The area command a next-area request of the preview selects (0 until an
// area is first chosen).
extern uint32_t g_NextForm;
extern wchar_t g_ScriptFileName[kScriptFileChars];

// Registers "ZIR_WT_ICN" and g_ClassName; results ignored.
void RegisterWindowClasses(HMODULE module);
// 1 when the main window exists, else 0 (the menu is freed then).
uint32_t CreateMainWindow(kbBrisel* main, HMODULE module, int showCode);
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The callback of the raw plug-in's setup dialog: 18 makes a static a
// hyperlink, 19 opens the serial plug-in's help page. Always 0.
uint32_t WINAPI RawSetupCallback(uint32_t command, uint32_t a, uint32_t b, uint32_t c);

// Enables one of Show and Hide and grays the other (hidden: Show enabled).
void SetShowHideMenu(HWND window, bool hidden);
