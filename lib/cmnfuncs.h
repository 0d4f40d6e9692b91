// cmnfuncs.h: small free helpers shared by the library and the engine:
// character-set tests, two text-to-number parsers, bounded lengths with an
// assertion report, the reporter of the last system error, the fatal exit
// with beeps, and the writers of an optional debug log file.
#pragma once

#include <windows.h>
#include <stdio.h>

// --- character sets (NUL-terminated; the NUL is never a member) ---

// 1-based position of the first occurrence of c in set; 0 when absent or
// when c is 0 or set is null.
unsigned CharIndex(wchar_t c, const wchar_t* set);
bool IsCharInSet(wchar_t c, const wchar_t* set);
bool IsCharInSetW(wchar_t c, const wchar_t* set);
bool IsCharInSetA(char c, const char* set);

// --- numbers (both stop at the text's terminating NUL) ---

// Hexadecimal value from the first non-zero hexadecimal digit found at
// positions 0 to 9, read up to position 9 (at most 10 characters), modulo
// 2^32. 0 when no such digit is there.
unsigned ParseHexNumber(const wchar_t* text);
// Decimal value from the first of 1..9 found at positions 0 to 10, read up
// to position 10, modulo 2^32.
unsigned ParseDecimalNumber(const wchar_t* text);

// --- lengths ---

// Units before the first NUL, counting at most max; when no NUL lies within
// max units, an assertion report is made and max is returned. The unit at
// the bound is never read.
unsigned BoundedLength(const wchar_t* text, unsigned max);
unsigned BoundedLength1(const wchar_t* text, unsigned max);
unsigned BoundedLengthA(const char* text, unsigned max);

// Debug-build assertion report (source name and line) on the debugger
// output; never stops the program. Counts reports for tests.
void AssertReport(const char* source, int line, const char* what);
unsigned AssertReportCount();

// --- errors ---

// The text of the calling thread's last error on the debugger output
// ("Unknown error" when it cannot be formatted).
void ReportLastError();
// Three beeps, "Error: " text "\n" on the debugger output, then the process
// ends with the given code.
[[noreturn]] void FatalExit(unsigned code, const wchar_t* text);

// --- debug log file (the writers do nothing while no log is open) ---

FILE* OpenDebugLog(const wchar_t* path);    // mode "w"
FILE* AppendDebugLog(const wchar_t* path);  // mode "a"
void FlushDebugLog();
void CloseDebugLog();
void LogText(const wchar_t* text);
void LogLine(const wchar_t* text);
void LogInt(int value);
void LogHex(unsigned value);
void LogUnsigned(unsigned value);
void LogNameInt(const wchar_t* name, int value);
void LogNameIntNoEnd(const wchar_t* name, int value);
void LogNameHex(const wchar_t* name, unsigned value);
void LogNameHexNoEnd(const wchar_t* name, unsigned value);
void LogValue(const wchar_t* name, int value);
void LogPair(const wchar_t* first, const wchar_t* second);
void LogPairNoEnd(const wchar_t* first, const wchar_t* second);
void LogComma();
