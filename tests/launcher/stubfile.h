// What the stand-in player and engine leave for the tests: a UTF-16 text
// (no byte-order mark, no terminator) in a file beside their own module.
#pragma once

#include <windows.h>

// Writes text (null: nothing) to name in the folder of module (null: the
// program); false when the file cannot be made.
inline bool WriteBesideModule(HMODULE module, const wchar_t* name, const wchar_t* text) {
    wchar_t path[MAX_PATH + 64];
    DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
    while (n > 0 && path[n - 1] != L'\\')
        --n;
    lstrcpynW(path + n, name, 64);
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    if (text)
        WriteFile(file, text, lstrlenW(text) * sizeof(wchar_t), &written, nullptr);
    CloseHandle(file);
    return true;
}
