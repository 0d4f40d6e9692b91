// cmnfuncs.cpp: the common helpers (see cmnfuncs.h).
#include "cmnfuncs.h"

#include <stdarg.h>
#include <wchar.h>

#include "letstrops.h"

namespace {

// Positions examined by the number parsers: 0..9 for hexadecimal text,
// 0..10 for decimal text.
const unsigned kHexWindow = 10;
const unsigned kDecimalWindow = 11;

volatile LONG g_assertReports = 0;
FILE* g_debugLog = nullptr;

unsigned HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    return 16;
}

// The first digit other than 0 at positions 0 to window - 1 starts the
// number, which runs up to position window - 1, modulo 2^32. Stops at the
// terminator in every step.
unsigned ParseNumber(const wchar_t* text, unsigned window, unsigned base) {
    if (!text)
        return 0;
    unsigned i = 0;
    for (; i < window; i++) {
        wchar_t c = text[i];
        if (c == 0)
            return 0;
        unsigned d = HexDigit(c);
        if (d != 0 && d < base)
            break;
    }
    if (i >= window)
        return 0;
    unsigned value = 0;
    for (; i < window; i++) {
        unsigned d = HexDigit(text[i]);
        if (d >= base)
            break;
        value = value * base + d;
    }
    return value;
}

}  // namespace

// 1-based position of c in set; 0 when absent, for 0 and for a null set.
unsigned CharIndex(wchar_t c, const wchar_t* set) { return letstr::IndexInSet(c, set); }
bool IsCharInSet(wchar_t c, const wchar_t* set) { return CharIndex(c, set) != 0; }
bool IsCharInSetW(wchar_t c, const wchar_t* set) { return CharIndex(c, set) != 0; }
bool IsCharInSetA(char c, const char* set) { return letstr::IndexInSet(c, set) != 0; }

// The first of 1..9, A..F, a..f at positions 0..9 starts the number, which
// runs up to position 9.
unsigned ParseHexNumber(const wchar_t* text) { return ParseNumber(text, kHexWindow, 16); }

// The first of 1..9 at positions 0..10 starts the number, which runs up to
// position 10, modulo 2^32.
unsigned ParseDecimalNumber(const wchar_t* text) { return ParseNumber(text, kDecimalWindow, 10); }

void AssertReport(const char* source, int line, const char* what) {
    InterlockedIncrement(&g_assertReports);
    char text[256];
    _snprintf(text, sizeof text - 1, "Assertion failed: %s, %s line %d\n", what ? what : "",
              source ? source : "?", line);
    text[sizeof text - 1] = 0;
    OutputDebugStringA(text);
}

unsigned AssertReportCount() { return (unsigned)g_assertReports; }

namespace {

// Counts at most max units; the unit at the bound is never read.
template <class T>
unsigned Bounded(const T* text, unsigned max) {
    if (!text)
        return 0;
    unsigned n = letstr::CountUnits(text, max);
    if (n == max)
        AssertReport("cmnfuncs", 73, "no terminator within the bound");
    return n;
}

}  // namespace

unsigned BoundedLength(const wchar_t* text, unsigned max) { return Bounded(text, max); }
unsigned BoundedLength1(const wchar_t* text, unsigned max) { return BoundedLength(text, max) + 1; }
unsigned BoundedLengthA(const char* text, unsigned max) { return Bounded(text, max); }

void ReportLastError() {
    DWORD code = GetLastError();
    wchar_t* text = nullptr;
    DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), (LPWSTR)&text, 0, nullptr);
    if (n && text) {
        OutputDebugStringW(text);
        LocalFree(text);
    } else {
        OutputDebugStringW(L"Unknown error");
    }
}

void FatalExit(unsigned code, const wchar_t* text) {
    Beep(500, 200);
    Beep(300, 200);
    Beep(100, 200);
    OutputDebugStringW(L"Error: ");
    OutputDebugStringW(text ? text : L"");
    OutputDebugStringW(L"\n");
    ExitProcess(code);
}

// --- debug log ---

FILE* OpenDebugLog(const wchar_t* path) {
    if (!g_debugLog && path)
        g_debugLog = _wfopen(path, L"w");
    return g_debugLog;
}

FILE* AppendDebugLog(const wchar_t* path) {
    if (!g_debugLog && path)
        g_debugLog = _wfopen(path, L"a");
    return g_debugLog;
}

void FlushDebugLog() {
    if (g_debugLog)
        fflush(g_debugLog);
}

void CloseDebugLog() {
    if (g_debugLog) {
        fflush(g_debugLog);
        fclose(g_debugLog);
        g_debugLog = nullptr;
    }
}

void LogText(const wchar_t* text) {
    if (g_debugLog && text)
        fputws(text, g_debugLog);
}

void LogLine(const wchar_t* text) {
    if (!g_debugLog)
        return;
    if (text)
        fputws(text, g_debugLog);
    fputwc(L'\n', g_debugLog);
}

namespace {

// One value in a wide format.
void LogFormatted(const wchar_t* format, unsigned value) {
    if (g_debugLog)
        fwprintf(g_debugLog, format, value);
}

// The name, " = " and the value in the format, then a line end when asked.
void LogNamed(const wchar_t* name, const wchar_t* format, unsigned value, bool end) {
    if (!g_debugLog)
        return;
    LogText(name);
    LogText(L" = ");
    LogFormatted(format, value);
    if (end)
        LogLine(nullptr);
}

}  // namespace

void LogInt(int value) { LogFormatted(L"%d", (unsigned)value); }
void LogHex(unsigned value) { LogFormatted(L"%#08x", value); }
void LogUnsigned(unsigned value) { LogFormatted(L"%u", value); }
void LogNameIntNoEnd(const wchar_t* name, int value) {
    LogNamed(name, L"%d", (unsigned)value, false);
}
void LogNameInt(const wchar_t* name, int value) { LogNamed(name, L"%d", (unsigned)value, true); }
void LogNameHexNoEnd(const wchar_t* name, unsigned value) {
    LogNamed(name, L"%#08x", value, false);
}
void LogNameHex(const wchar_t* name, unsigned value) { LogNamed(name, L"%#08x", value, true); }

void LogValue(const wchar_t* name, int value) {
    if (!g_debugLog)
        return;
    LogText(name);
    char text[32];
    _snprintf(text, sizeof text - 1, " = %d", value);
    text[sizeof text - 1] = 0;
    fputs(text, g_debugLog);
    LogLine(nullptr);
}

void LogPairNoEnd(const wchar_t* first, const wchar_t* second) {
    if (!g_debugLog)
        return;
    LogText(first);
    LogText(second);
}

void LogPair(const wchar_t* first, const wchar_t* second) {
    if (!g_debugLog)
        return;
    LogPairNoEnd(first, second);
    LogLine(nullptr);
}

void LogComma() { LogText(L", "); }
