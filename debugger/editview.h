// editview.h - a view that is a multi-line edit control: created as a
// child of the frame and subclassed, so that a derived view sees every
// message first (WindowProc) and passes on what it does not handle
// (Default). The text is the document's content; raw serialization moves
// it as UTF-16 code units.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class EditViewBase {
public:
    EditViewBase();
    virtual ~EditViewBase();

    // Creates the edit control (child id) and takes over its messages.
    bool Create(HWND parent, UINT id);
    HWND Window() const { return window; }

    std::wstring GetText() const;
    // Puts text into the edit as its whole content; no change notification
    // reaches the frame while it does (the document decides what it means).
    void SetText(const wchar_t* text, size_t length);
    bool SettingText() const { return settingText; }

    // Raw serialization: loading takes bytes as UTF-16 code units (an odd
    // last byte is dropped); storing gives the text's code units.
    void LoadRaw(const std::vector<unsigned char>& bytes);
    std::vector<unsigned char> StoreRaw() const;

    // Most characters the edit holds.
    void SetLimit(UINT characters);

    // Edit commands and their enable tests.
    bool CanUndo() const;
    bool HasSelection() const;
    static bool CanPaste();
    void Undo();
    void Cut();
    void Copy();
    void Paste();

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM w, LPARAM l);
    LRESULT Default(UINT message, WPARAM w, LPARAM l);

    HWND window;

private:
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM w, LPARAM l);
    WNDPROC original;
    bool settingText;
};
