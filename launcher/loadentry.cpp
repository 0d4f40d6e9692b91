// Loading the engine library's entry and reporting why it failed.
#include "launcher.h"

int LoadEntry(const wchar_t* library, const char* exportName, HMODULE* module, FARPROC* function) {
    HMODULE loaded = LoadLibraryW(library);
    if (!loaded)
        return 0;
    FARPROC found = GetProcAddress(loaded, exportName);
    if (!found) {
        const DWORD error = GetLastError();
        FreeLibrary(loaded);
        SetLastError(error);
        return 0;
    }
    *module = loaded;
    *function = found;
    return 1;
}

// The system's text for error, without its closing line break; null when
// there is none. Freed with LocalFree.
static wchar_t* SystemErrorText(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0)
        return nullptr;
    for (DWORD n = length;
         n > 0 && (text[n - 1] == L'\r' || text[n - 1] == L'\n' || text[n - 1] == L' '); --n)
        text[n - 1] = 0;
    return text;
}

void ShowLoadError(const wchar_t* functionName, UINT stringId) {
    const DWORD error = GetLastError();
    wchar_t* systemText = SystemErrorText(error);
    wchar_t format[LOAD_ERROR_TEXT_CHARS];
    if (LoadStringW(GetModuleHandleW(nullptr), stringId, format, LOAD_ERROR_TEXT_CHARS) <= 0)
        lstrcpynW(format, L"Error %1!u!: %3!s!", LOAD_ERROR_TEXT_CHARS);
    DWORD_PTR args[3] = {error, reinterpret_cast<DWORD_PTR>(functionName),
                         reinterpret_cast<DWORD_PTR>(systemText ? systemText : L"")};
    wchar_t* message = nullptr;
    FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY,
        format, 0, 0, reinterpret_cast<wchar_t*>(&message), 0, reinterpret_cast<va_list*>(args));
    MessageBoxW(nullptr, message ? message : format, LAUNCHER_CAPTION, MB_OK);
    if (message)
        LocalFree(message);
    if (systemText)
        LocalFree(systemText);
}
