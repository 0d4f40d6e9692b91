#include "registrar.h"
#include "briselids.h"

#include <stdio.h>
#include <string.h>

bool ModulePath(HMODULE module, wchar_t* path, DWORD chars) {
    if (!path || chars == 0)
        return false;
    SetLastError(ERROR_SUCCESS);
    const DWORD n = GetModuleFileNameW(module, path, chars);
    // XP cuts the path without a terminator and reports success; newer
    // systems report ERROR_INSUFFICIENT_BUFFER.
    if (n == 0 || n >= chars || GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        path[0] = 0;
        return false;
    }
    path[n] = 0;
    return true;
}

// "parent\child" into out; false when it does not fit.
template <size_t N>
static bool JoinKey(wchar_t (&out)[N], const wchar_t* parent, const wchar_t* child) {
    const int n = _snwprintf(out, N, L"%s\\%s", parent, child);
    if (n < 0 || static_cast<size_t>(n) >= N) {
        out[0] = 0;
        return false;
    }
    return true;
}

// guid in braces into text; false when it does not fit.
static bool GuidText(REFGUID guid, wchar_t (&text)[kGuidTextChars]) {
    return StringFromGUID2(guid, text, kGuidTextChars) == static_cast<int>(kGuidTextChars);
}

bool MakeClassKeyTexts(ClassKeyTexts* texts) {
    return GuidText(CLSID_Brisel, texts->classId) && GuidText(LIBID_BRISELLib, texts->libraryId) &&
           JoinKey(texts->classKey, EFFECT_CLASS_PARENT_KEY, texts->classId) &&
           JoinKey(texts->serverKey, texts->classKey, EFFECT_SERVER_SUBKEY);
}

static LONG SetString(HKEY root, const wchar_t* path, const wchar_t* name, const wchar_t* value) {
    HKEY key = nullptr;
    LONG rc = RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                              nullptr, &key, nullptr);
    if (rc != ERROR_SUCCESS)
        return rc;
    rc = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                        static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return rc;
}

LONG DeleteKeyTree(HKEY root, const wchar_t* path) {
    if (!path || !path[0])
        return ERROR_INVALID_PARAMETER;
    HKEY key = nullptr;
    LONG rc = RegOpenKeyExW(root, path, 0, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE, &key);
    if (rc == ERROR_FILE_NOT_FOUND)
        return ERROR_SUCCESS;
    if (rc != ERROR_SUCCESS)
        return rc;
    wchar_t child[256];
    for (;;) {
        DWORD chars = 256;
        if (RegEnumKeyExW(key, 0, child, &chars, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        rc = DeleteKeyTree(key, child);
        if (rc != ERROR_SUCCESS) {
            RegCloseKey(key);
            return rc;
        }
    }
    RegCloseKey(key);
    rc = RegDeleteKeyW(root, path);
    return rc == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : rc;
}

HRESULT RegisterEffect(const wchar_t* modulePath) {
    if (!modulePath || !modulePath[0])
        return E_INVALIDARG;
    ClassKeyTexts ids;
    if (!MakeClassKeyTexts(&ids))
        return E_UNEXPECTED;
    struct Entry {
        HKEY root;
        const wchar_t* path;
        const wchar_t* name;
        const wchar_t* value;
    };
    const Entry entries[] = {
        {HKEY_CLASSES_ROOT, ids.classKey, nullptr, EFFECT_CLASS_NAME},
        {HKEY_CLASSES_ROOT, ids.classKey, L"TypeLib", ids.libraryId},
        {HKEY_CLASSES_ROOT, ids.serverKey, nullptr, modulePath},
        {HKEY_CLASSES_ROOT, ids.serverKey, L"ThreadingModel", L"Apartment"},
        {HKEY_LOCAL_MACHINE, EFFECT_PROPERTIES_KEY, L"classid", ids.classId},
        {HKEY_LOCAL_MACHINE, EFFECT_PROPERTIES_KEY, L"name", EFFECT_NAME_REFERENCE},
        {HKEY_LOCAL_MACHINE, EFFECT_PROPERTIES_KEY, L"description", EFFECT_DESCRIPTION_REFERENCE},
    };
    LONG rc = DeleteKeyTree(HKEY_LOCAL_MACHINE, EFFECT_KEY);
    for (const Entry& e : entries) {
        if (rc != ERROR_SUCCESS)
            break;
        rc = SetString(e.root, e.path, e.name, e.value);
    }
    return rc == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(rc);
}

HRESULT UnregisterEffect() {
    ClassKeyTexts ids;
    if (!MakeClassKeyTexts(&ids))
        return E_UNEXPECTED;
    LONG rc = DeleteKeyTree(HKEY_CLASSES_ROOT, ids.classKey);
    const LONG effects = DeleteKeyTree(HKEY_LOCAL_MACHINE, EFFECT_KEY);
    if (rc == ERROR_SUCCESS)
        rc = effects;
    return rc == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(rc);
}

void NotifyPlayerPluginChange() {
    const UINT message = RegisterWindowMessageW(PLUGIN_CHANGE_MESSAGE);
    if (message)
        PostMessageW(HWND_BROADCAST, message, 0, 0);
}
