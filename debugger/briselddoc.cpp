#include "briselddoc.h"

#include <wchar.h>

#include "briseldview.h"
#include "debugrecords.h"
#include "dwglobals.h"
#include "dwrules.h"

bool Cbrisel_dDoc::OnNewDocument() {
    if (!DocumentBase::OnNewDocument())
        return false;
    view->SetText(L"", 0);
    return true;
}

bool Cbrisel_dDoc::OnOpenDocument(const wchar_t* path) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    unsigned char start[32];
    DWORD got = 0;
    BOOL read = ReadFile(file, start, sizeof(start), &got, nullptr);
    LARGE_INTEGER size = {};
    BOOL sized = GetFileSizeEx(file, &size);
    CloseHandle(file);
    if (!read || !sized || !FileStartAccepted(start, got))
        return false;
    if ((unsigned long long)size.QuadPart > kEditFileMaxBytes) {
        const wchar_t* name = wcsrchr(path, L'\\');
        Box(tooLargeFormat, name ? name + 1 : path, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(path, bytes, kEditFileMaxBytes))
        return false;
    if (!Serialize(false, bytes))
        return false;
    SetModifiedFlag(false);
    return true;
}

bool Cbrisel_dDoc::Serialize(bool storing, std::vector<unsigned char>& bytes) {
    if (storing)
        bytes = view->StoreRaw();
    else
        view->LoadRaw(bytes);
    return true;
}

bool Cbrisel_dDoc::OnSaveDocument(const wchar_t* path) {
    uint32_t kept = editFlags;
    editFlags &= ~EDIT_UNSAVED;
    if (!DocumentBase::OnSaveDocument(path)) {
        editFlags = kept;
        return false;
    }
    PostToEngine(DBGCMD_SAVED, DBGARG_ONE);
    return true;
}

bool Cbrisel_dDoc::SaveAsAndReport(const std::wstring& path) {
    if (path.empty() || !DoSave(path))
        return false;
    const std::wstring& saved = PathName();
    // The engine takes the saved file as its script.
    if (SendDebugRecord(engineWindow, viewWindow, COPY_PATH_W, saved.data(),
                        (uint32_t)(saved.size() * sizeof(wchar_t))))
        engineScriptRefused = false;
    return true;
}

void Cbrisel_dDoc::OnFileSaveAs() { SaveAsAndReport(AskSaveName()); }
