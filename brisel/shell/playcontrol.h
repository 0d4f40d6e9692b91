// The run controls of the Play tab: the six actions the function keys, the
// Play page's buttons and the debugger's commands ask of the script kernel.
// Each caller maps its own input (a key, a button, a command argument) to an
// action and checks the tab; the action itself, its trace lines and the way
// a restart goes are decided here. User-interface thread only.
#pragma once

#include <windows.h>
#include <stdint.h>

class kbBrisel;
class LptKernel;

enum PlayAction : uint32_t {
    PLAY_STOP,      // LptKernel::Stop
    PLAY_PAUSE,     // LptKernel::Pause
    PLAY_CONTINUE,  // LptKernel::Continue (the Play page's Play)
    PLAY_RESTART,   // see PlayControl
    PLAY_STEP,      // LptKernel::Step
    PLAY_TRACE,     // LptKernel::TraceLines
    PLAY_ACTION_COUNT
};

// Who asks: the trace lines differ, and so does a restart.
enum PlayCaller : uint32_t {
    PLAY_BY_KEY,       // the message loop's function keys
    PLAY_BY_PAGE,      // the Play page's buttons
    PLAY_BY_DEBUGGER,  // DBGCMD_CONTROL from the attached debugger
    PLAY_CALLER_COUNT
};

// Runs one action on the main object's kernel, with the caller's trace
// lines. A restart by key or page asks an attached debugger view that still
// exists (DBGCMD_SAVE_RESTART, 0) to send its edited text or ask for the
// restart, and restarts the kernel directly only when there is none (never
// attached, or gone without detaching); a restart by the debugger drops the
// in-memory text, so that the kernel restarts from the file. Nothing for a
// null main object, an action or a caller past the tables.
void PlayControl(kbBrisel* main, PlayAction action, PlayCaller caller);

// The attached debugger view while its window still exists; null when none
// is attached or when it vanished without detaching (its debugger was
// killed or crashed), so that nothing is sent to a window that is gone.
HWND LiveDebuggerView(const LptKernel& kernel);
