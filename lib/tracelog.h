// The trace sink and the log file "brisel-log.txt".
//
// TraceCallback formats a line, turns it into a status record and/or a
// time-stamped log record and posts them to the message ring; it never
// writes to the disk except for the one-time creation and header of the
// log file. The user-interface thread writes the log records when it drains
// the ring (DrainMessageRing).
#pragma once

#include <windows.h>
#include <stdarg.h>
#include <stdint.h>

#include "trace.h"

// File name of the log file, in the recorded module's folder (or the
// current folder, or the temporary folder).
#define TRACE_LOG_NAME L"brisel-log.txt"
// The header line of the log file.
#define TRACE_LOG_HEADER L"hh:mm:ss.ms      dt      tid  message #win32error\r\n"

// Characters of the formatting buffer; a text of TRACE_TEXT_DROP or more
// characters is dropped.
enum { TRACE_BUFFER_CHARS = 2048, TRACE_TEXT_DROP = 2046, TRACE_ERROR_TEXT_CHARS = 2000 };

// The sink (see trace.h). TRACE_SETWINDOW sets the notify window from the
// format argument; any other flags trace a line. Callable on any thread.
void TraceCallback(uint32_t flags, const wchar_t* format, va_list args);

// 0 when the log file is open (opening it if needed), 1 when it cannot be
// opened. A failed open is tried again on every later call. The byte-order
// mark and the header are written before any other writer sees the file.
uint32_t OpenLogFile();
// Closes the log file (at unload); the next OpenLogFile creates it anew.
void CloseLogFile();
// True while the log file is open.
bool IsLogFileOpen();
// Path of the open log file (empty when closed).
void LogFilePath(wchar_t* buffer, uint32_t chars);
// Writes formatted text to the open log file and flushes it.
void WriteLog(const wchar_t* format, ...);
// Writes chars UTF-16 units verbatim to the open log file and flushes it.
void WriteLogText(const wchar_t* text, uint32_t chars);

// The module whose folder holds the log file (the plug-in library); null
// means the process's main module.
void SetTraceModule(HMODULE module);
HMODULE TraceModule();

// The cell that tells whether the user interface has started: status
// notifications are posted only while *cell is non-null. The engine points
// it at the window cell of the raw plug-in block; null (the default) means
// the user interface has not started.
void SetTraceUiCell(void* const volatile* cell);

// The window that receives WM_TRACE_QUEUED; null for none. The same as
// Trace(TRACE_SETWINDOW, window) once the sink is installed.
void SetTraceNotifyWindow(HWND window);
HWND TraceNotifyWindow();

// Formats the line prefix of a log record
// "%02d:%02d:%02d.%03d %6d %8x  " into buffer; returns its length.
int FormatLogPrefix(wchar_t* buffer, int chars, const SYSTEMTIME& time, uint32_t dt,
                    uint32_t threadId);
