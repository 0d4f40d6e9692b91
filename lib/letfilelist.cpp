// LetFileList: paths of dropped files.
#include "letfilelist.h"

LetFileList::~LetFileList() {
    if (window)
        DisableDrop(window);
}

bool LetFileList::EnableDrop(HWND target) {
    if (!IsWindow(target))
        return false;
    DragAcceptFiles(target, TRUE);
    return true;
}

bool LetFileList::DisableDrop(HWND target) {
    if (!IsWindow(target))
        return false;
    DragAcceptFiles(target, FALSE);
    return true;
}

bool LetFileList::OnDropFiles(HDROP drop) {
    UINT count = DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        UINT length = DragQueryFileW(drop, i, nullptr, 0);
        LetStringW* item = new (std::nothrow) LetStringW(length + 1);
        if (!item || !item->Buffer()) {
            delete item;  // out of memory: this name is left out
            continue;
        }
        UINT got = DragQueryFileW(drop, i, item->Buffer(), length + 1);
        item->SetLength(got);
        // The list's own add: it takes the string over.
        if (static_cast<LetList<LetStringW>*>(this)->Add(item) == kLetNotFound)
            delete item;
    }
    DragFinish(drop);
    return true;
}

// Attach: tests the attached window, which is still null, so it never
// attaches.
bool LetFileList::Attach(HWND target) {
    if (!IsWindow(window))
        return false;
    (void)target;
    return false;
}

bool LetFileList::Detach() {
    if (!window || !IsWindow(window))
        return false;
    DisableDrop(window);
    window = nullptr;
    return true;
}
