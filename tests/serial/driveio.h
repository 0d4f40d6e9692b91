// What the serial drive programs (rawdrive, enginedrive) share: whole lines
// on standard output from any thread, the host's trace sink that prints each
// trace line of the plug-in, and a registry value from a NAME=VALUE argument.
#pragma once

#include <windows.h>
#include <stdarg.h>
#include <stdint.h>

// Once, before any other thread may print.
void InitDriveOutput();

// Prints the formatted text and a line end as one piece, and flushes.
void Print(const char* format, ...);

// The host's trace sink: one "TRACE <flags> <text>" line per call, line ends
// in the text turned into spaces, the text in UTF-8 ("?" when it cannot be).
void __cdecl PrintTraceLine(uint32_t flags, const wchar_t* format, va_list args);

// Sets NAME=VALUE (UTF-8) under HKCU\path, creating the key: a REG_DWORD
// (VALUE decimal or 0x hex) when dword, else a REG_SZ. False without the '='
// or when the registry refuses.
bool SetValue(const wchar_t* path, const char* assignment, bool dword);
