// Windows a test makes: the main window or notification target the code
// under test posts to, or a plain window a control needs.
#pragma once

#include <windows.h>

#include <functional>

// Registers the window class className with proc (once; a class already
// registered stays as it is) and creates a window of it at 0, 0 with the
// given title, style, size and parent (HWND_MESSAGE: message-only). Null
// when the window cannot be made.
HWND MakeTestWindow(const wchar_t* className, WNDPROC proc, const wchar_t* title, DWORD style, int width,
                    int height, HWND parent);

// A message-only window of the class className with proc.
HWND MakeMessageWindow(const wchar_t* className, WNDPROC proc);

// The window procedure of a window that only needs to exist.
LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM w, LPARAM l);

// Handles this thread's messages until done() or ms have passed; done().
bool PumpUntil(const std::function<bool()>& done, DWORD ms = 10000);
// Handles this thread's messages for ms.
void PumpFor(DWORD ms);
