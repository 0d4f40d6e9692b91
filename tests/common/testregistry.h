// Registry values a test sets up for the program under test.
#pragma once

#include <windows.h>

// Sets a REG_DWORD value under root\path, creating the key. False when the
// key cannot be created or the value not set.
bool SetRegDword(HKEY root, const wchar_t* path, const wchar_t* name, DWORD value);

// Sets a REG_SZ value (with its terminating zero) under root\path, creating
// the key. False when the key cannot be created or the value not set.
bool SetRegString(HKEY root, const wchar_t* path, const wchar_t* name, const wchar_t* text);
