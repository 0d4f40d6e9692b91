// LetFileList: collects the paths of files dropped onto a window.
#pragma once

#include "stringlist.h"

#include <windows.h>
#include <shellapi.h>

class LetFileList : public StringList {
public:
    LetFileList() : window(nullptr) {}
    // Turns dropping off on an attached window, then deletes the strings.
    ~LetFileList() override;

    // False when the window is not valid; else DragAcceptFiles on or off.
    static bool EnableDrop(HWND target);
    static bool DisableDrop(HWND target);
    // Appends every dropped path in the order the system reports them, then
    // finishes the drop. Earlier entries stay in the list.
    virtual bool OnDropFiles(HDROP drop);
    // Attaching fails while no window is attached (it tests the attached
    // window).
    bool Attach(HWND target);
    // Turns dropping off on a valid attached window and forgets it.
    bool Detach();
    HWND Window() const { return window; }

private:
    HWND window;
};
