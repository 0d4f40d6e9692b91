#include "document.h"

#include <commdlg.h>

DocumentBase::DocumentBase() : owner(nullptr), modified(false) {}

void DocumentBase::SetTitle(const std::wstring& text) {
    title = text;
    if (titleChanged)
        titleChanged();
}

void DocumentBase::SetPathName(const std::wstring& path) {
    pathName = path;
    size_t cut = path.find_last_of(L"\\/");
    SetTitle(cut == std::wstring::npos ? path : path.substr(cut + 1));
}

bool DocumentBase::OnNewDocument() {
    pathName.clear();
    modified = false;
    SetTitle(untitledText);
    return true;
}

bool ReadWholeFile(const wchar_t* path, std::vector<unsigned char>& bytes, size_t maxBytes) {
    bytes.clear();
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size = {};
    bool ok = GetFileSizeEx(file, &size) && (unsigned long long)size.QuadPart <= maxBytes;
    if (ok) {
        bytes.resize((size_t)size.QuadPart);
        DWORD got = 0;
        ok = bytes.empty() || (ReadFile(file, bytes.data(), (DWORD)bytes.size(), &got, nullptr) &&
                               got == bytes.size());
    }
    CloseHandle(file);
    if (!ok)
        bytes.clear();
    return ok;
}

bool DocumentBase::OnOpenDocument(const wchar_t* path) {
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(path, bytes, 0x7FFFFFFF))
        return false;
    if (!Serialize(false, bytes))
        return false;
    modified = false;
    return true;
}

bool DocumentBase::OnSaveDocument(const wchar_t* path) {
    std::vector<unsigned char> bytes;
    if (!Serialize(true, bytes))
        return false;
    std::wstring temp = std::wstring(path) + L".saving";
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD put = 0;
    bool ok = bytes.empty() || (WriteFile(file, bytes.data(), (DWORD)bytes.size(), &put, nullptr) &&
                                put == bytes.size());
    ok = FlushFileBuffers(file) && ok;
    CloseHandle(file);
    if (ok)
        ok = MoveFileExW(temp.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
             0;
    if (!ok)
        DeleteFileW(temp.c_str());
    if (ok)
        modified = false;
    return ok;
}

int DocumentBase::Box(const std::wstring& format, const std::wstring& name, UINT flags) const {
    std::wstring text;
    size_t at = format.find(L"%s");
    if (at == std::wstring::npos)
        text = format;
    else
        text = format.substr(0, at) + name + format.substr(at + 2);
    return MessageBoxW(owner, text.c_str(), appTitle.c_str(), flags);
}

std::wstring DocumentBase::AskSaveName() const {
    std::wstring filter = saveFilter;
    for (wchar_t& c : filter)
        if (c == L'|')
            c = L'\0';
    filter.push_back(L'\0');
    wchar_t name[MAX_PATH] = {};
    std::wstring start = pathName.empty() ? title : pathName;
    if (start.size() < MAX_PATH)
        start.copy(name, start.size());
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = name;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrDefExt = defaultExtension.empty() ? nullptr : defaultExtension.c_str();
    ofn.Flags =
        OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameW(&ofn))
        return std::wstring();
    return name;
}

bool DocumentBase::DoSave(const std::wstring& path) {
    std::wstring target = path.empty() ? AskSaveName() : path;
    if (target.empty())
        return false;
    if (!OnSaveDocument(target.c_str())) {
        size_t cut = target.find_last_of(L"\\/");
        Box(saveFailedFormat, cut == std::wstring::npos ? target : target.substr(cut + 1),
            MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    SetPathName(target);
    return true;
}

bool DocumentBase::DoFileSave() { return DoSave(pathName); }

bool DocumentBase::SaveModified() {
    if (!modified)
        return true;
    switch (Box(askToSaveFormat, title, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
        return false;
    case IDYES:
        return DoFileSave();
    default:
        return true;
    }
}
