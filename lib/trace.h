// Trace front end: every diagnostic and status line goes through Trace,
// which hands it to the installed sink. Without a sink nothing happens.
//
// The front end holds only the sink pointer (statically initialised), so
// it works before any global constructor has run, and a plug-in library
// can carry its own copy and install the engine's sink in it.
#pragma once

#include <stdarg.h>
#include <stdint.h>

// Bits of the first argument of Trace.
enum TraceFlags : uint32_t {
    TF_NEWLINE = 1,    // append CR LF (only without TF_LASTERROR)
    TF_LASTERROR = 2,  // append " #code:" and the system text of the last error
    TF_ERRORMARK = 4,  // mark the status record as an error
    TF_STATUS = 16,    // post a status record
    TF_LOGLINE = 32    // post a log record
};

// The flag words in use.
enum : uint32_t {
    TRACE_LOG = 0x21,          // log line with line end
    TRACE_LOG_ERROR = 0x23,    // log line with the system error text
    TRACE_STATUS = 0x31,       // status and log line with line end
    TRACE_STATUS_ERROR = 0x33  // status and log line with the error text
};

// Commands in place of flags: TRACE_INSTALL for Trace (the format argument
// is the new sink, null removes it), TRACE_SETWINDOW for the sink (the
// format argument is the notify window).
const uint32_t TRACE_INSTALL = 0xA55AA55Au;
const uint32_t TRACE_SETWINDOW = 0xCABAD0BAu;

// The sink: formats a line from format and args and delivers it.
typedef void (*TraceSink)(uint32_t flags, const wchar_t* format, va_list args);

// Calls the installed sink with the flags, format and arguments. A C++
// exception thrown by the sink is caught and dropped.
void Trace(uint32_t flags, const wchar_t* format, ...);

// Trace(TRACE_INSTALL, sink) in typed form; null removes the sink.
void InstallTraceSink(TraceSink sink);
// The sink installed now; null when none.
TraceSink InstalledTraceSink();
