// A module of its own for the trace tests: its folder is where the log file
// goes once the tests record it as the trace module.
#include <windows.h>

extern "C" __declspec(dllexport) int TraceProbe() { return 1; }
