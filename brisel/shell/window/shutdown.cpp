// The stepwise shutdown on timer 214 of the main window.
#include "shutdown.h"

#include "kbwavein.h"
#include "lptoutput.h"
#include "mainobject.h"
#include "mainwindow.h"
#include "settings.h"
#include "tmessager.h"
#include "trace.h"

// Ends the engine piece by piece on a window timer. CloseMainWindow sends WM_UNLOAD_PROGRAM,
// BeginShutdown starts the timer, and each tick calls ShutdownPass, which resumes at
// g_ShutdownStep. The tests there stand in step order, so one pass runs through the steps that are
// ready; only the kernel wait and the raw plug-in poll can hold it until a later tick.
uint32_t g_ShutdownStep = SHUTDOWN_SAVE;
uint32_t g_StopRetries = 0;

namespace {

// A step's text: shown in the banner and written to the log before the
// step's work starts.
void StepText(const wchar_t* text) {
    Trace(TRACE_STATUS_ERROR, text);
    DrainMessageRing();
}

}  // namespace

void ResetShutdown() {
    g_ShutdownStep = SHUTDOWN_SAVE;
    g_StopRetries = 0;
}

LRESULT BeginShutdown(HWND window) {
    Trace(TRACE_LOG_ERROR, L"Unload program");
    // A pending reopen of the raw plug-in must not load it again while (or
    // after) the shutdown unloads it.
    KillTimer(window, kRawReopenTimer);
    // Setting the same timer again only restarts its period, so a repeated request leaves the
    // current step as it is.
    SetTimer(window, kShutdownTimer, kShutdownPeriodMs, nullptr);
    return 0;
}

LRESULT CloseMainWindow(HWND window, kbBrisel* main) {
    if (main && main->CloseRequest(0) == 0)
        return 0;
    SendMessageW(window, WM_UNLOAD_PROGRAM, 0, 0);
    return 0;
}

void ShutdownPass(HWND window, kbBrisel* main) {
    if (g_ShutdownStep == SHUTDOWN_SAVE) {
        StepText(L"Save settings");
        if (main)
            main->sources.SaveSetting(SAVE_ALL, 0);
        StepText(L"Stop script");
        if (main)
            main->kernel.Terminate(0);
        g_ShutdownStep = SHUTDOWN_WAIT_KERNEL;
    }
    if (g_ShutdownStep == SHUTDOWN_WAIT_KERNEL) {
        // RequestStop is asked again on each tick until it returns nonzero; without a main object
        // there is nothing to wait for.
        if (!main || main->kernel.RequestStop() != 0)
            g_ShutdownStep = SHUTDOWN_STOP_MUSIC;
    }
    if (g_ShutdownStep == SHUTDOWN_STOP_MUSIC) {
        StepText(L"Stop music vis");
        if (main)
            main->sources.StopCurrent();
        g_ShutdownStep = SHUTDOWN_STOP_RAW;
    }
    if (g_ShutdownStep == SHUTDOWN_STOP_RAW) {
        StepText(L"Stop I/O (raw plugin)");
        CallRawStop(RAW_STOP_CLOSE);
        g_ShutdownStep = SHUTDOWN_POLL_RAW;
    }
    if (g_ShutdownStep == SHUTDOWN_POLL_RAW) {
        if (CallRawStop(RAW_STOP_POLL_ENDED) != 0)
            g_ShutdownStep = SHUTDOWN_UNLOAD;
        ++g_StopRetries;
        // The first poll shares a pass with the close request, so at 200 ms a tick the eighth
        // comes about 1.4 s later and traces retry=2.
        if (g_StopRetries % kStopRetryEvery == 0) {
            Trace(TRACE_STATUS_ERROR, L"Stop I/O trouble, retry=%d",
                  static_cast<int>(g_StopRetries / 4));
            DrainMessageRing();
            CallRawStop(RAW_STOP_CLOSE);
        }
    }
    if (g_ShutdownStep == SHUTDOWN_UNLOAD) {
        StepText(L"Unload I/O (raw plugin)");
        g_RawHostInfo.unloadFlag = 1;
        UnloadRawPlugin();
        StepText(L"Unload bass.dll");
        UnloadBass();
        g_ShutdownStep = SHUTDOWN_DESTROY;
    }
    if (g_ShutdownStep >= SHUTDOWN_DESTROY) {
        StepText(L"Destroy Brisel window");
        // Killed before the window goes, so no further tick starts a pass during the destruction.
        KillTimer(window, kShutdownTimer);
        DestroyWindow(window);
    }
}
