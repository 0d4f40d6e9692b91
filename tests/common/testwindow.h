// A message-only window for a test: the main window or notification target
// the code under test posts to.
#pragma once

#include <windows.h>

// Registers the window class className with proc (once; a class already
// registered stays as it is) and creates a message-only window of it. Null
// when the window cannot be made.
HWND MakeMessageWindow(const wchar_t* className, WNDPROC proc);

// The window procedure of a window that only needs to exist.
LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM w, LPARAM l);
