// Windows a test makes: the main window or notification target the code
// under test posts to, or a plain window a control needs.
#pragma once

#include <windows.h>
#include <stdint.h>

#include <functional>
#include <vector>

// Registers the window class className with proc (once; a class already
// registered stays as it is) and creates a window of it at 0, 0 with the
// given title, style, size and parent (HWND_MESSAGE: message-only). Null
// when the window cannot be made.
HWND MakeTestWindow(const wchar_t* className, WNDPROC proc, const wchar_t* title, DWORD style,
                    int width, int height, HWND parent);

// A message-only window of the class className with proc.
HWND MakeMessageWindow(const wchar_t* className, WNDPROC proc);

// The window procedure of a window that only needs to exist.
LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM w, LPARAM l);

// A visible dialog (a message box, a file dialog) owned by owner, of any
// thread or process; null when there is none.
HWND VisibleOwnedDialog(HWND owner);

// Handles this thread's messages until done() or ms have passed; done().
bool PumpUntil(const std::function<bool()>& done, DWORD ms = 10000);
// Handles this thread's messages for ms.
void PumpFor(DWORD ms);

// The painted pixels of a window's client area, read back after
// UpdateWindow by a BitBlt from the window's DC into a 32-bit DIB section.
// Colours are COLORREF values (0x00BBGGRR).
class WindowPixels {
public:
    // Captures window (its client area); width and height 0 when it fails.
    explicit WindowPixels(HWND window);
    int Width() const { return width; }
    int Height() const { return height; }
    // The colour at (x, y) of the client area; 0xFFFFFFFF outside.
    COLORREF At(int x, int y) const;
    // How many pixels of the rectangle have the colour.
    int Count(const RECT& area, COLORREF colour) const;

private:
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};
