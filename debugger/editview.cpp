/*
 * Wraps a multi-line edit control and puts its messages through a virtual WindowProc. Create
 * attaches the object to the window as a property; SubclassProc looks it up there for each
 * message, and Default hands the message on to the edit's own procedure. Text loaded from bytes
 * goes through SetText, so it also starts unmodified and with nothing to undo.
 */
#include "editview.h"

namespace {
const wchar_t kViewProp[] = L"LumoraEditView";
}

EditViewBase::EditViewBase() : window(nullptr), original(nullptr), settingText(false) {}

EditViewBase::~EditViewBase() {
    if (window)
        DestroyWindow(window);
}

bool EditViewBase::Create(HWND parent, UINT id) {
    window =
        CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                            ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL | ES_WANTRETURN,
                        0, 0, 0, 0, parent, (HMENU)(INT_PTR)id, GetModuleHandleW(nullptr), nullptr);
    if (!window)
        return false;
    // The property must be set before the procedure is replaced, since SubclassProc finds the
    // object only through it.
    SetPropW(window, kViewProp, this);
    original = (WNDPROC)SetWindowLongPtrW(window, GWLP_WNDPROC, (LONG_PTR)SubclassProc);
    // The frame was calculated before the subclass saw it.
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    return true;
}

LRESULT CALLBACK EditViewBase::SubclassProc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    EditViewBase* self = static_cast<EditViewBase*>(GetPropW(hwnd, kViewProp));
    if (!self)
        return DefWindowProcW(hwnd, message, w, l);
    // The window's last message: the edit's procedure is put back, and window is cleared so that
    // the destructor does not destroy it a second time.
    if (message == WM_NCDESTROY) {
        WNDPROC proc = self->original;
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, (LONG_PTR)proc);
        RemovePropW(hwnd, kViewProp);
        self->window = nullptr;
        return CallWindowProcW(proc, hwnd, message, w, l);
    }
    return self->WindowProc(message, w, l);
}

LRESULT EditViewBase::WindowProc(UINT message, WPARAM w, LPARAM l) {
    return Default(message, w, l);
}

LRESULT EditViewBase::Default(UINT message, WPARAM w, LPARAM l) {
    return CallWindowProcW(original, window, message, w, l);
}

// The reported length may exceed the real one, so the string is cut to the count actually copied.
// The extra unit is for the terminating null.
std::wstring EditViewBase::GetText() const {
    int n = GetWindowTextLengthW(window);
    std::wstring text(n + 1, L'\0');
    n = GetWindowTextW(window, &text[0], n + 1);
    text.resize(n > 0 ? n : 0);
    return text;
}

// The copy supplies a terminating null, as text need not end in one; a null inside the text ends
// what the edit receives. The flag covers just the SetWindowTextW call.
void EditViewBase::SetText(const wchar_t* text, size_t length) {
    std::wstring copy(text, length);
    settingText = true;
    SetWindowTextW(window, copy.c_str());
    settingText = false;
    SendMessageW(window, EM_SETMODIFY, FALSE, 0);
    SendMessageW(window, EM_EMPTYUNDOBUFFER, 0, 0);
}

// Five bytes make two units; the fifth is left out.
void EditViewBase::LoadRaw(const std::vector<unsigned char>& bytes) {
    size_t units = bytes.size() / 2;
    std::wstring text(units, L'\0');
    if (units)
        memcpy(&text[0], bytes.data(), units * 2);
    SetText(text.c_str(), units);
}

std::vector<unsigned char> EditViewBase::StoreRaw() const {
    std::wstring text = GetText();
    std::vector<unsigned char> bytes(text.size() * 2);
    if (!text.empty())
        memcpy(bytes.data(), text.data(), bytes.size());
    return bytes;
}

void EditViewBase::SetLimit(UINT characters) {
    SendMessageW(window, EM_SETLIMITTEXT, characters, 0);
}

bool EditViewBase::CanUndo() const { return SendMessageW(window, EM_CANUNDO, 0, 0) != 0; }

bool EditViewBase::HasSelection() const {
    // Equal ends mean a bare caret, with nothing to cut or copy.
    DWORD start = 0, end = 0;
    SendMessageW(window, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    return start != end;
}

bool EditViewBase::CanPaste() { return IsClipboardFormatAvailable(CF_UNICODETEXT) != 0; }

void EditViewBase::Undo() { SendMessageW(window, EM_UNDO, 0, 0); }
void EditViewBase::Cut() { SendMessageW(window, WM_CUT, 0, 0); }
void EditViewBase::Copy() { SendMessageW(window, WM_COPY, 0, 0); }
void EditViewBase::Paste() { SendMessageW(window, WM_PASTE, 0, 0); }
