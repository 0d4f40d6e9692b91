// Helpers of the port tests: the program's own folder, staging stand-in
// libraries into it, registry values and reading log files.
#pragma once

#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lptoutput.h"
#include "testfiles.h"
#include "testprefix.h"

namespace porttest {

inline bool PrefixReportsXp() { return PrefixReportsWindowsXp(); }

// What InitIO opens for a program in bin\, beside which both inpout32.dll
// and WinRing0.dll lie: inpout32 on XP, WinRing0 on later versions.
inline uint32_t PortLibraryOfThePrefix() {
    return PrefixReportsXp() ? INITIO_INPOUT32 : INITIO_WINRING0;
}

// The folder of the running program, with a trailing backslash.
inline std::wstring OwnFolder() { return ExeFolder(); }

// The build's bin folder (the parent of a program in bin\<area>\, or the
// program's folder when it lies in bin itself).
inline std::wstring BinFolder() {
    std::wstring own = OwnFolder();
    std::wstring parent = own.substr(0, own.find_last_of(L'\\', own.size() - 2) + 1);
    wchar_t probe[MAX_PATH];
    lstrcpynW(probe, (own + L"simport.exe").c_str(), MAX_PATH);
    return GetFileAttributesW(probe) != INVALID_FILE_ATTRIBUTES ? own : parent;
}

// Copies bin\<from> into the own folder as <as>; true on success.
inline bool Stage(const std::wstring& from, const std::wstring& as) {
    return CopyFileW((BinFolder() + from).c_str(), (OwnFolder() + as).c_str(), FALSE) != FALSE;
}

// Removes <name> from the own folder (absent is fine).
inline void Unstage(const std::wstring& name) { DeleteFileW((OwnFolder() + name).c_str()); }

using ::FileExists;

// Sets or deletes (value < 0) a DWORD under HKCU\path.
inline void SetUserDword(const wchar_t* path, const wchar_t* name, long long value) {
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    if (value < 0) {
        RegDeleteValueW(key, name);
    } else {
        DWORD v = static_cast<DWORD>(value);
        RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), sizeof v);
    }
    RegCloseKey(key);
}

// Port mode ("plugin" 0 under HKCU\key) and the prefix's port library opened,
// for a test suite's set-up.
inline void OpenPortOfThePrefix(const wchar_t* key) {
    SetUserDword(key, L"plugin", 0);
    ASSERT_EQ(PortLibraryOfThePrefix(), InitIO(0, key));
}

// The lines of a text file (empty when it does not exist).
inline std::vector<std::string> ReadLines(const std::wstring& path) {
    std::vector<std::string> lines;
    const std::string all = ReadWholeFile(path);
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos)
            end = all.size();
        lines.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The lines after their first field (a time stamp) is removed.
inline std::vector<std::string> WithoutTimes(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        size_t space = line.find(' ');
        out.push_back(space == std::string::npos ? std::string() : line.substr(space + 1));
    }
    return out;
}

}  // namespace porttest
