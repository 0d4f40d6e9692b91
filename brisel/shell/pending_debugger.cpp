// TEMPORARY stand-in until the engine's side of the debugger link lands:
// no logic.
#include "debuglink.h"

LRESULT DebuggerLink(HWND, UINT, WPARAM, LPARAM) { return 0; }
LRESULT DebuggerCopyData(HWND, WPARAM, const COPYDATASTRUCT*) { return 0; }
