// document.h - the one document of the program: its file path, the title
// shown in the frame, the modified flag, and the file work (open, save,
// "Save As", the question before a modified text is dropped). The content
// itself is moved by Serialize, which a derived document provides.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class DocumentBase {
public:
    DocumentBase();
    virtual ~DocumentBase() {}

    const std::wstring& PathName() const { return pathName; }
    const std::wstring& Title() const { return title; }
    bool IsModified() const { return modified; }
    void SetModifiedFlag(bool on) { modified = on; }
    // Sets the path and the title (the file's name).
    void SetPathName(const std::wstring& path);
    void SetTitle(const std::wstring& text);

    // A new, empty document titled untitledText.
    virtual bool OnNewDocument();
    // Reads the whole file and hands its bytes to Serialize(loading).
    virtual bool OnOpenDocument(const wchar_t* path);
    // Writes what Serialize(storing) gives: to a temporary file beside the
    // target, then moved over it, so a failed save leaves the old file.
    virtual bool OnSaveDocument(const wchar_t* path);
    // loading: bytes holds the file; storing: fill bytes. False fails.
    virtual bool Serialize(bool storing, std::vector<unsigned char>& bytes) = 0;

    // File Save: saves to the path, or asks for one when there is none.
    bool DoFileSave();
    // Saves under path, or asks for a name first when path is empty; the
    // document takes the new name on success.
    bool DoSave(const std::wstring& path);
    // Before the text is dropped: when modified, asks whether to save
    // (Yes saves, No drops, Cancel keeps). False: keep the document.
    bool SaveModified();
    // The file dialog of "Save As"; empty when cancelled.
    std::wstring AskSaveName() const;

    HWND owner;                     // parent of the boxes and dialogs
    std::wstring untitledText;      // title of a new document
    std::wstring appTitle;          // caption of the boxes
    std::wstring askToSaveFormat;   // "... %s ..." before dropping a modified text
    std::wstring saveFailedFormat;  // "... %s ..." after a failed save
    std::wstring tooLargeFormat;    // "... %s ..." for a file over the editor's limit
    std::wstring saveFilter;        // Save As filter, '|' between the parts
    std::wstring defaultExtension;  // without the dot
    std::function<void()> titleChanged;

protected:
    // Shows text (with one %s for the document's name) as a box.
    int Box(const std::wstring& format, const std::wstring& name, UINT flags) const;

private:
    std::wstring pathName;
    std::wstring title;
    bool modified;
};

// Reads a whole file; false when it cannot be opened or read, or when it is
// larger than maxBytes.
bool ReadWholeFile(const wchar_t* path, std::vector<unsigned char>& bytes, size_t maxBytes);
