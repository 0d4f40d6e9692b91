// Scoped holders of GDI resources: an object selected into a device context,
// an object the scope owns, a window's device context and a window's paint.
#pragma once

#include <windows.h>

// Selects object into dc; the end of the scope selects the previous object
// back. A null dc or object selects nothing.
class SelectHold {
public:
    SelectHold(HDC dc, HGDIOBJ object)
        : dc(dc), previous(dc && object ? SelectObject(dc, object) : nullptr) {}
    ~SelectHold() {
        if (previous)
            SelectObject(dc, previous);
    }
    SelectHold(const SelectHold&) = delete;
    SelectHold& operator=(const SelectHold&) = delete;

private:
    HDC dc;
    HGDIOBJ previous;
};

// A pen, brush, font or bitmap the scope made: deleted at its end (after the
// selections of it made later in the scope have ended).
class GdiObjectHold {
public:
    explicit GdiObjectHold(HGDIOBJ object) : object(object) {}
    ~GdiObjectHold() {
        if (object)
            DeleteObject(object);
    }
    HGDIOBJ Get() const { return object; }
    GdiObjectHold(const GdiObjectHold&) = delete;
    GdiObjectHold& operator=(const GdiObjectHold&) = delete;

private:
    HGDIOBJ object;
};

// A device context of window, released at the end of the scope: the client
// area's (GetDC) or the whole window's with its frame (GetWindowDC). A null
// window gives no device context; Get() is null when there is none.
class WindowDcHold {
public:
    enum Area { kClientArea, kWholeWindow };
    explicit WindowDcHold(HWND window, Area area = kClientArea)
        : window(window),
          dc(!window ? nullptr : area == kClientArea ? GetDC(window) : GetWindowDC(window)) {}
    ~WindowDcHold() {
        if (dc)
            ReleaseDC(window, dc);
    }
    HDC Get() const { return dc; }
    WindowDcHold(const WindowDcHold&) = delete;
    WindowDcHold& operator=(const WindowDcHold&) = delete;

private:
    HWND window;
    HDC dc;
};

// The paint of window for WM_PAINT: BeginPaint here, EndPaint at the end of
// the scope, on every path out of it. Get() may be null.
class PaintHold {
public:
    explicit PaintHold(HWND window) : window(window), dc(BeginPaint(window, &paint)) {}
    ~PaintHold() { EndPaint(window, &paint); }
    HDC Get() const { return dc; }
    PaintHold(const PaintHold&) = delete;
    PaintHold& operator=(const PaintHold&) = delete;

private:
    HWND window;
    PAINTSTRUCT paint;
    HDC dc;
};
