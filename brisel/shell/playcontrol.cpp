// The run controls of the Play tab.
#include "playcontrol.h"

#include "debugrecords.h"
#include "mainobject.h"
#include "trace.h"

namespace {

// The kernel's control of each action; a restart goes by its caller (Restart).
typedef uint32_t (LptKernel::*KernelControl)();
const KernelControl kControls[PLAY_ACTION_COUNT] = {
    &LptKernel::Stop, &LptKernel::Pause, &LptKernel::Continue, nullptr,
    &LptKernel::Step, &LptKernel::TraceLines};

// A caller's trace lines around one action: the first before it, the
// second after it; a null text is no line.
struct PlayTraces {
    uint32_t beforeFlags;
    const wchar_t* before;
    const wchar_t* after;  // always with TRACE_LOG_ERROR
};
const wchar_t kRestartEnd[] = L"PLAY.F6.Restart end";
const PlayTraces kTraces[PLAY_CALLER_COUNT][PLAY_ACTION_COUNT] = {
    // PLAY_BY_KEY
    {{0, nullptr, nullptr},
     {0, nullptr, nullptr},
     {0, nullptr, nullptr},
     {TRACE_LOG, L"PLAY.F6.Restart.Press begin", kRestartEnd},
     {0, nullptr, nullptr},
     {0, nullptr, nullptr}},
    // PLAY_BY_PAGE
    {{TRACE_LOG, L"PLAY.Stop.Click", nullptr},
     {TRACE_LOG, L"PLAY.Pause.Click", nullptr},
     {TRACE_LOG, L"PLAY.Play.Click", nullptr},
     {TRACE_LOG, L"PLAY.F6.Click begin", kRestartEnd},
     {TRACE_LOG_ERROR, L"PLAY.Step.Click", nullptr},
     {0, nullptr, nullptr}},
    // PLAY_BY_DEBUGGER
    {{0, nullptr, nullptr},
     {0, nullptr, nullptr},
     {0, nullptr, nullptr},
     {0, nullptr, nullptr},
     {0, nullptr, nullptr},
     {0, nullptr, nullptr}},
};

void Restart(kbBrisel* main, PlayCaller caller) {
    LptKernel& k = main->kernel;
    if (caller == PLAY_BY_DEBUGGER) {
        k.ClearMemoryScript();  // the restart reads the file
        k.Restart();
        return;
    }
    if (!PostDebugMessage(LiveDebuggerView(k), k.debugMsg39, DBGCMD_SAVE_RESTART, 0))
        k.Restart();
}

}  // namespace

HWND LiveDebuggerView(const LptKernel& kernel) {
    return kernel.debuggerView && IsWindow(kernel.debuggerView) ? kernel.debuggerView : nullptr;
}

void PlayControl(kbBrisel* main, PlayAction action, PlayCaller caller) {
    if (!main || action >= PLAY_ACTION_COUNT || caller >= PLAY_CALLER_COUNT)
        return;
    const PlayTraces& traces = kTraces[caller][action];
    if (traces.before)
        Trace(traces.beforeFlags, traces.before);
    if (action == PLAY_RESTART)
        Restart(main, caller);
    else
        (main->kernel.*kControls[action])();
    if (traces.after)
        Trace(TRACE_LOG_ERROR, traces.after);
}
