// briselddoc.h - the script document: opens only UTF-16 files with a
// byte-order mark, moves the text as raw UTF-16 (the mark stays the first
// character), and reports every successful save to the engine.
#pragma once

#include "document.h"

class Cbrisel_dView;

class Cbrisel_dDoc : public DocumentBase {
public:
    explicit Cbrisel_dDoc(Cbrisel_dView* view) : view(view) {}

    bool OnNewDocument() override;
    // The byte-order-mark rule, then the ordinary opening. A refused file
    // leaves the current text as it is: one without the mark without a
    // message, one over kEditFileMaxBytes with the too-large box.
    bool OnOpenDocument(const wchar_t* path) override;
    bool Serialize(bool storing, std::vector<unsigned char>& bytes) override;
    // Clears EDIT_UNSAVED and saves; success posts DBGCMD_SAVED to the
    // engine, failure puts the flags back.
    bool OnSaveDocument(const wchar_t* path) override;
    // Save under a new name, then tell the engine the name (COPY_PATH_W).
    void OnFileSaveAs();
    // Save under a name given without the dialog (tests, and the dialog's
    // answer); true when saved and reported.
    bool SaveAsAndReport(const std::wstring& path);

private:
    Cbrisel_dView* view;
};
