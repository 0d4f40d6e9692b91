// Which Wine prefix a test program runs in. Every test runs in the build's
// default prefix, which reports Windows 6.1; the port, kernel and serial
// tests run once more in a prefix that reports Windows XP (5.1), and their
// entries there set LUMORA_PREFIX_WINDOWS=5.1.
#pragma once

#include <windows.h>

inline bool PrefixReportsWindowsXp() {
    wchar_t value[16] = L"";
    GetEnvironmentVariableW(L"LUMORA_PREFIX_WINDOWS", value, 16);
    return lstrcmpW(value, L"5.1") == 0;
}
