/*
 * Writes and reads single registry values for tests; each call opens and closes its own key, and
 * the typed setters only choose type and byte count before going through SetRegValue.
 */
#include "testregistry.h"

#include <shlwapi.h>
#include <wchar.h>

#include <initializer_list>

bool SetRegValue(HKEY root, const wchar_t* path, const wchar_t* name, DWORD type, const void* data,
                 DWORD size) {
    HKEY key;
    if (RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const bool ok =
        RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

bool SetRegDword(HKEY root, const wchar_t* path, const wchar_t* name, DWORD value) {
    return SetRegValue(root, path, name, REG_DWORD, &value, sizeof value);
}

bool SetRegString(HKEY root, const wchar_t* path, const wchar_t* name, const wchar_t* text) {
    // The size is in bytes and includes the terminator: "abc" gives 2 * (3 + 1) = 8.
    return SetRegValue(root, path, name, REG_SZ, text, static_cast<DWORD>(2 * (wcslen(text) + 1)));
}

bool GetRegValue(HKEY root, const wchar_t* path, const wchar_t* name, DWORD* type, void* data,
                 DWORD* size) {
    HKEY key;
    if (RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    const bool ok =
        RegQueryValueExW(key, name, nullptr, type, static_cast<BYTE*>(data), size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

void ClearHostSettingsKeys() {
    for (const wchar_t* host : {L"App", L"Winamp", L"AIMP", L"WMP"}) {
        // Room for the 23 characters of the prefix, the longest host name (6) and the terminator.
        wchar_t path[64] = L"SOFTWARE\\kelbor\\brisel\\";
        wcscat(path, host);
        // The result is dropped: a host without a key is already clear.
        SHDeleteKeyW(HKEY_CURRENT_USER, path);
    }
}
