#include "testfiles.h"

std::wstring ExeFolder() {
    wchar_t name[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, name, MAX_PATH);
    std::wstring s(name, n);
    return s.substr(0, s.find_last_of(L"\\/") + 1);
}

std::wstring MakeOwnFolder(const wchar_t* prefix) {
    wchar_t id[16];
    _snwprintf(id, 16, L"_%lu\\", (unsigned long)GetCurrentProcessId());
    id[15] = 0;
    std::wstring folder = ExeFolder() + prefix + id;
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

std::wstring TempPath(const std::wstring& stem, const std::wstring& ending) {
    wchar_t dir[MAX_PATH];
    DWORD n = GetTempPathW(MAX_PATH, dir);
    if (n == 0 || n >= MAX_PATH)
        dir[0] = 0;
    wchar_t id[16];
    _snwprintf(id, 16, L"_%lu", (unsigned long)GetCurrentProcessId());
    id[15] = 0;
    return dir + stem + id + ending;
}

bool WriteWholeFile(const std::wstring& path, const void* bytes, size_t n) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    DWORD done = 0;
    const bool ok = n == 0 || (WriteFile(f, bytes, (DWORD)n, &done, nullptr) && done == n);
    CloseHandle(f);
    return ok;
}

std::wstring ReadUtf16File(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::wstring();
    std::wstring text(GetFileSize(file, nullptr) / sizeof(wchar_t), L'\0');
    DWORD got = 0;
    if (!text.empty() &&
        !ReadFile(file, &text[0], static_cast<DWORD>(text.size() * sizeof(wchar_t)), &got, nullptr))
        got = 0;
    CloseHandle(file);
    text.resize(got / sizeof(wchar_t));
    return text;
}

bool FileExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((folder + L"*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = fd.cFileName;
            if (name == L"." || name == L"..")
                continue;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(folder + name + L"\\");
            else
                DeleteFileW((folder + name).c_str());
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryW(folder.c_str());
}
