// The stepwise shutdown: closing ends the engine as a sequence of steps on
// a 200 ms timer of the main window (save settings, stop the script, stop
// the music display, stop and unload the raw plug-in and BASS, destroy the
// window), each traced as a status line so that the user sees it in the
// banner and it lands in the log. User-interface thread only.
#pragma once

#include <windows.h>
#include <stdint.h>

class kbBrisel;

const UINT_PTR kShutdownTimer = 214;
const UINT kShutdownPeriodMs = 200;

// The steps; there is no step 13.
enum : uint32_t {
    SHUTDOWN_SAVE = 10,
    SHUTDOWN_WAIT_KERNEL = 11,
    SHUTDOWN_STOP_MUSIC = 12,
    SHUTDOWN_STOP_RAW = 14,
    SHUTDOWN_POLL_RAW = 15,
    SHUTDOWN_UNLOAD = 16,
    SHUTDOWN_DESTROY = 17
};
// Every this many passes through SHUTDOWN_POLL_RAW the trouble line is shown and the
// stop request repeated.
const uint32_t kStopRetryEvery = 8;

// The next step; SHUTDOWN_SAVE at load and at the start of every user interface.
extern uint32_t g_ShutdownStep;
// Passes through SHUTDOWN_POLL_RAW in this shutdown.
extern uint32_t g_StopRetries;

// Puts the step machine back to its start (the user interface's start-up).
void ResetShutdown();
// WM_UNLOAD_PROGRAM: traces "Unload program" and starts timer 214. The raw
// plug-in reopen timer is killed so it cannot load the plug-in again.
LRESULT BeginShutdown(HWND window);
// WM_CLOSE: the host variant's CloseRequest (0); when it leaves the close
// to the window (or there is no main object), the shutdown begins.
LRESULT CloseMainWindow(HWND window, kbBrisel* main);
// One pass of timer 214.
void ShutdownPass(HWND window, kbBrisel* main);
