#include "driveio.h"

#include "testregistry.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

static CRITICAL_SECTION g_out;

void InitDriveOutput() { InitializeCriticalSection(&g_out); }

void Print(const char* format, ...) {
    char line[2600];
    va_list args;
    va_start(args, format);
    _vsnprintf(line, sizeof(line) - 1, format, args);
    va_end(args);
    line[sizeof(line) - 1] = 0;
    EnterCriticalSection(&g_out);
    fputs(line, stdout);
    fputs("\n", stdout);
    fflush(stdout);
    LeaveCriticalSection(&g_out);
}

void __cdecl PrintTraceLine(uint32_t flags, const wchar_t* format, va_list args) {
    wchar_t text[2048];
    int n = _vsnwprintf(text, 2047, format, args);
    text[n < 0 ? 2047 : n] = 0;
    for (wchar_t* p = text; *p; p++)
        if (*p == L'\r' || *p == L'\n')
            *p = L' ';
    char utf8[6200];
    if (WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof(utf8), nullptr, nullptr) <= 0)
        strcpy(utf8, "?");
    Print("TRACE %#x %s", (unsigned)flags, utf8);
}

bool SetValue(const wchar_t* path, const char* assignment, bool dword) {
    const char* eq = strchr(assignment, '=');
    if (!eq)
        return false;
    wchar_t name[64], value[600];
    int nameLen = MultiByteToWideChar(CP_UTF8, 0, assignment, (int)(eq - assignment), name, 63);
    name[nameLen > 0 ? nameLen : 0] = 0;
    if (MultiByteToWideChar(CP_UTF8, 0, eq + 1, -1, value, 599) <= 0)
        value[0] = 0;
    if (dword)
        return SetRegDword(HKEY_CURRENT_USER, path, name, (DWORD)strtoul(eq + 1, nullptr, 0));
    return SetRegString(HKEY_CURRENT_USER, path, name, value);
}
