// Scoped holders of GDI resources: an object selected into a device context,
// and an object the scope owns.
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
