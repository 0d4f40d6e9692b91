// Registry values a test sets up for the program under test.
#pragma once

#include <windows.h>

// Sets a REG_DWORD value under root\path, creating the key. False when the
// key cannot be created or the value not set.
bool SetRegDword(HKEY root, const wchar_t* path, const wchar_t* name, DWORD value);

// Sets a REG_SZ value (with its terminating zero) under root\path, creating
// the key. False when the key cannot be created or the value not set.
bool SetRegString(HKEY root, const wchar_t* path, const wchar_t* name, const wchar_t* text);

// Sets a value of any type from size bytes at data under root\path,
// creating the key. False when the key cannot be created or the value not set.
bool SetRegValue(HKEY root, const wchar_t* path, const wchar_t* name, DWORD type, const void* data,
                 DWORD size);

// Reads a value under root\path into data (at most *size bytes); *type and
// *size receive its type and byte count. False when the key or the value is
// missing.
bool GetRegValue(HKEY root, const wchar_t* path, const wchar_t* name, DWORD* type, void* data,
                 DWORD* size);

// Deletes the four engine hosts' settings keys (App, Winamp, AIMP, WMP under
// HKCU\SOFTWARE\kelbor\brisel) and nothing else under their parent, where
// other test programs keep keys of their own while they run.
void ClearHostSettingsKeys();
