// The trace sink and the log file.
#include "tracelog.h"

#include "tmessager.h"

#include <mmsystem.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

namespace {

// Longest path the log file's folder may have, and the room of the
// temporary folder's name.
const DWORD MODULE_NAME_CHARS = 2000;
const DWORD TEMP_PATH_CHARS = 2040;

HWND volatile g_notifyWindow = nullptr;
void* const volatile* volatile g_uiCell = nullptr;
HMODULE volatile g_traceModule = nullptr;

// The log file: published only after its byte-order mark and header are
// written. The gate serialises opening, writing and closing.
FILE* volatile g_logFile = nullptr;
volatile LONG g_logGate = 0;
volatile LONG g_logShutDown = 0;
wchar_t g_logPath[MAX_PATH * 8];

// Time of the previous log record and whether there was one.
volatile DWORD g_previousLogTime = 0;
volatile LONG g_logTimeUsed = 0;

void EnterLogGate() {
    while (InterlockedCompareExchange(&g_logGate, 1, 0) != 0)
        Sleep(0);
}

void LeaveLogGate() { InterlockedExchange(&g_logGate, 0); }

void WriteUnits(FILE* file, const wchar_t* text, size_t chars) {
    if (chars)
        fwrite(text, sizeof(wchar_t), chars, file);
    fflush(file);
}

// Builds the log file's path in the recorded module's folder; false when
// the module's name does not give a usable folder.
bool ModuleLogPath(wchar_t* path, size_t chars) {
    wchar_t name[MODULE_NAME_CHARS];
    DWORD n = GetModuleFileNameW(g_traceModule, name, MODULE_NAME_CHARS);
    if (n <= 3 || n >= MODULE_NAME_CHARS)
        return false;
    name[n] = 0;
    DWORD folder = n;
    while (folder > 0 && name[folder - 1] != L'\\' && name[folder - 1] != L'/')
        --folder;
    if (folder <= 2 || folder >= MODULE_NAME_CHARS)
        return false;
    name[folder] = 0;
    bool slash = name[folder - 1] == L'\\';
    int w = _snwprintf(path, chars, L"%s%s%s", name, slash ? L"" : L"\\", TRACE_LOG_NAME);
    return w > 0 && (size_t)w < chars;
}

// Posts WM_TRACE_QUEUED to the notify window; the window is forgotten only
// when it no longer exists (a full queue refuses a post as well).
void NotifyWindow() {
    HWND window = g_notifyWindow;
    if (!window)
        return;
    if (PostMessageW(window, WM_TRACE_QUEUED, TRACE_QUEUED_PARAM, TRACE_QUEUED_PARAM))
        return;
    if (!IsWindow(window))
        InterlockedCompareExchangePointer((void* volatile*)&g_notifyWindow, nullptr, window);
}

bool UiStarted() {
    void* const volatile* cell = g_uiCell;
    return cell && *cell;
}

// The holder that closes the log file when the module unloads; traces
// after that do not open (and so empty) the file again.
struct LogFileCloser {
    ~LogFileCloser() {
        InterlockedExchange(&g_logShutDown, 1);
        CloseLogFile();
    }
};
LogFileCloser g_logFileCloser;

}  // namespace

void SetTraceModule(HMODULE module) { g_traceModule = module; }

HMODULE TraceModule() { return g_traceModule; }

void SetTraceUiCell(void* const volatile* cell) { g_uiCell = cell; }

void SetTraceNotifyWindow(HWND window) {
    InterlockedExchangePointer((void* volatile*)&g_notifyWindow, window);
}

HWND TraceNotifyWindow() { return g_notifyWindow; }

int FormatLogPrefix(wchar_t* buffer, int chars, const SYSTEMTIME& time, uint32_t dt,
                    uint32_t threadId) {
    int n = _snwprintf(buffer, chars, L"%02d:%02d:%02d.%03d %6d %8x  ", time.wHour, time.wMinute,
                       time.wSecond, time.wMilliseconds, (int)dt, threadId);
    if (n < 0 || n >= chars) {
        if (chars > 0)
            buffer[0] = 0;
        return 0;
    }
    return n;
}

uint32_t OpenLogFile() {
    if (g_logFile)
        return 0;
    if (g_logShutDown)
        return 1;
    EnterLogGate();
    if (!g_logFile) {
        wchar_t path[MODULE_NAME_CHARS + 32];
        if (!ModuleLogPath(path, MODULE_NAME_CHARS + 32))
            wcscpy(path, TRACE_LOG_NAME);
        FILE* file = _wfopen(path, L"wb");
        if (!file) {
            wchar_t temp[TEMP_PATH_CHARS + 1];
            DWORD n = GetTempPathW(TEMP_PATH_CHARS, temp);
            if (n >= 1 && n <= TEMP_PATH_CHARS) {
                temp[n] = 0;
                _snwprintf(path, MODULE_NAME_CHARS + 32, L"%s%s", temp, TRACE_LOG_NAME);
                path[MODULE_NAME_CHARS + 31] = 0;
                file = _wfopen(path, L"wb");
            }
        }
        SetLastError(0);
        if (file) {
            static const unsigned char bom[2] = {0xFF, 0xFE};
            fwrite(bom, 1, 2, file);
            const wchar_t* header = TRACE_LOG_HEADER;
            WriteUnits(file, header, wcslen(header));
            wcsncpy(g_logPath, path, sizeof(g_logPath) / sizeof(g_logPath[0]) - 1);
            g_logFile = file;
        }
    }
    LeaveLogGate();
    return g_logFile ? 0 : 1;
}

void CloseLogFile() {
    EnterLogGate();
    FILE* file = g_logFile;
    g_logFile = nullptr;
    g_logPath[0] = 0;
    LeaveLogGate();
    if (file)
        fclose(file);
}

bool IsLogFileOpen() { return g_logFile != nullptr; }

void LogFilePath(wchar_t* buffer, uint32_t chars) {
    if (!buffer || !chars)
        return;
    EnterLogGate();
    wcsncpy(buffer, g_logPath, chars - 1);
    buffer[chars - 1] = 0;
    LeaveLogGate();
}

void WriteLogText(const wchar_t* text, uint32_t chars) {
    if (!text)
        return;
    EnterLogGate();
    if (g_logFile)
        WriteUnits(g_logFile, text, chars);
    LeaveLogGate();
}

void WriteLog(const wchar_t* format, ...) {
    if (!format || !g_logFile)
        return;
    wchar_t text[TRACE_BUFFER_CHARS];
    va_list args;
    va_start(args, format);
    int n = _vsnwprintf(text, TRACE_BUFFER_CHARS, format, args);
    va_end(args);
    if (n < 0 || n >= TRACE_BUFFER_CHARS)
        n = TRACE_BUFFER_CHARS - 1;
    text[n] = 0;
    WriteLogText(text, (uint32_t)n);
}

// TraceCallback: formats into a stack buffer and posts at most two records;
// the disk is touched only when the log file is created.
void TraceCallback(uint32_t flags, const wchar_t* format, va_list args) {
    DWORD lastError = GetLastError();
    if (flags == TRACE_SETWINDOW) {
        SetTraceNotifyWindow((HWND)(void*)format);
        return;
    }
    if (!format)
        return;
    wchar_t text[TRACE_BUFFER_CHARS];
    int n = _vsnwprintf(text, TRACE_BUFFER_CHARS, format, args);
    if (n <= 0 || n >= TRACE_TEXT_DROP)
        return;
    text[n] = 0;

    if (flags & TF_LASTERROR) {
        wchar_t message[TRACE_ERROR_TEXT_CHARS + 1];
        DWORD m = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, lastError, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                 message, TRACE_ERROR_TEXT_CHARS, nullptr);
        if (m > 0) {
            message[m < (DWORD)TRACE_ERROR_TEXT_CHARS ? m : (DWORD)TRACE_ERROR_TEXT_CHARS] = 0;
            int room = TRACE_BUFFER_CHARS - n;
            int w = _snwprintf(text + n, room, L" #%d:%s", (int)lastError, message);
            if (w < 0 || w >= room)
                n = TRACE_BUFFER_CHARS - 1;
            else
                n += w;
            text[n] = 0;
        }
    } else if (flags & TF_NEWLINE) {
        text[n++] = L'\r';
        text[n++] = L'\n';
        text[n] = 0;
    }

    if (flags & TF_STATUS) {
        TraceRecord record;
        uint32_t size = BuildTraceRecord(
            record, (flags & TF_ERRORMARK) ? (uint32_t)TRACE_RECORD_ERROR : 0u, text, n);
        MessageRing().Post(&record, size);
        if (UiStarted())
            NotifyWindow();
    }

    if ((flags & TF_LOGLINE) && OpenLogFile() == 0) {
        DWORD now = timeGetTime();
        if (InterlockedExchange(&g_logTimeUsed, 1) == 0)
            g_previousLogTime = now;
        DWORD dt = now - g_previousLogTime;
        g_previousLogTime = now;
        SYSTEMTIME local;
        GetLocalTime(&local);
        wchar_t line[TRACE_RECORD_MAX_CHARS + 1];
        int p = FormatLogPrefix(line, TRACE_RECORD_MAX_CHARS + 1, local, dt, GetCurrentThreadId());
        int rest = TRACE_RECORD_MAX_CHARS - p;
        int take = n < rest ? n : rest;
        memcpy(line + p, text, take * sizeof(wchar_t));
        TraceRecord record;
        uint32_t size = BuildTraceRecord(record, TRACE_RECORD_LOG, line, p + take);
        MessageRing().Post(&record, size);
        NotifyWindow();
    }
}
