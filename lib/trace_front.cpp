// Trace front end: the sink pointer and the call through it.
#include "trace.h"

#include <windows.h>

// Statically initialised: valid before any constructor runs.
static TraceSink volatile g_traceSink = nullptr;

void InstallTraceSink(TraceSink sink) {
    InterlockedExchangePointer((void* volatile*)&g_traceSink, (void*)sink);
}

TraceSink InstalledTraceSink() {
    return (TraceSink)InterlockedCompareExchangePointer((void* volatile*)&g_traceSink, nullptr,
                                                        nullptr);
}

// Trace(flags, format, ...): TRACE_INSTALL installs the format argument as
// the sink; otherwise the sink, when one is installed, formats the line.
void Trace(uint32_t flags, const wchar_t* format, ...) {
    if (flags == TRACE_INSTALL) {
        InstallTraceSink((TraceSink)(void*)format);
        return;
    }
    TraceSink sink = InstalledTraceSink();
    if (!sink)
        return;
    va_list args;
    va_start(args, format);
#if defined(__cpp_exceptions)
    try {
        sink(flags, format, args);
    } catch (...) {
        // A failing sink never reaches the caller of Trace.
    }
#else
    sink(flags, format, args);
#endif
    va_end(args);
}
