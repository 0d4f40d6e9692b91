// Every private window message of the engine, each named once. The main
// window receives most of them from other threads (kernel, trace sink, music
// analysis, raw output plug-in, the shell's own pages); the spectrum window
// and the pins view have a few of their own. Numbers are WM_USER + n, as the
// senders and receivers in other modules (and in older builds) expect.
#pragma once

#include <windows.h>

// ---- main window ----
// Kernel and compiler status report: wParam status code, lParam argument.
const UINT WM_KERNEL_REPORT = WM_USER + 2;
// Tray icon notification (lParam the mouse message).
const UINT WM_TRAY_NOTIFY = WM_USER + 4;
// A player host asks the engine to unload (wParam 105).
const UINT WM_UNLOAD_PLUGIN = WM_USER + 15;
// WM_CLOSE of the stand-alone window: begin the shutdown.
const UINT WM_UNLOAD_PROGRAM = WM_USER + 17;
// The Settings page's "Setup..." asks for the raw plug-in's settings dialog.
const UINT WM_RAW_SETTINGS = WM_USER + 18;
// The kernel's reported state: wParam kScriptStateTag, lParam the state.
const UINT WM_SCRIPT_STATE = WM_USER + 28;
// The trace sink has queued records in the message ring (wParam and lParam
// TRACE_QUEUED_PARAM; lParam 101 from the window's own creation).
const UINT WM_TRACE_QUEUED = WM_USER + 29;
// The machine met a word it cannot execute; the main window shows the box
// "Script stack corruption: point N", wParam = N. The kernel thread never
// shows a box itself: the user-interface thread may be waiting for it.
const UINT WM_KERNEL_FAULT = WM_USER + 30;
// The leds statement asks for an LED count (wParam n) for this run; applied
// on the user-interface thread without saving.
const UINT WM_KERNEL_LEDS = WM_USER + 31;
// A raw output plug-in reported an error from a thread of its own: wParam
// the code (the banner shows string 300 + code); the user-interface thread
// sets the banner.
const UINT WM_RAW_ERROR = WM_USER + 32;
// The script asks for the Music tab: (0, kMusicTabArg).
const UINT WM_MUSIC_TAB = WM_USER + 213;
// The script switches the music display: (0, on/off number).
const UINT WM_MUSIC_VIS = WM_USER + 217;

// ---- spectrum window ----
// Move the Music page's gain trackbar: wParam cap (0 none), lParam step.
const UINT WM_GAIN_STEP = WM_USER + 27;
// Set (wParam 0) or step (wParam 1) the display mode by lParam.
const UINT WM_SET_VIS_MODE = WM_USER + 223;

// ---- pins view to its page ----
// A pin was clicked: wParam 815, lParam (pin index << 16) | output bit.
const UINT WM_PIN_CLICK = WM_USER + 35;

namespace windowmessages_detail {
// The main window's messages must all differ.
constexpr UINT kMainWindowMessages[] = {
    WM_KERNEL_REPORT, WM_TRAY_NOTIFY,  WM_UNLOAD_PLUGIN, WM_UNLOAD_PROGRAM, WM_RAW_SETTINGS,
    WM_SCRIPT_STATE,  WM_TRACE_QUEUED, WM_KERNEL_FAULT,  WM_KERNEL_LEDS,    WM_MUSIC_TAB,
    WM_MUSIC_VIS,     WM_GAIN_STEP,    WM_SET_VIS_MODE,  WM_PIN_CLICK,      WM_RAW_ERROR,
};
constexpr bool AllDistinct() {
    const unsigned n = sizeof(kMainWindowMessages) / sizeof(kMainWindowMessages[0]);
    for (unsigned i = 0; i < n; ++i)
        for (unsigned j = i + 1; j < n; ++j)
            if (kMainWindowMessages[i] == kMainWindowMessages[j])
                return false;
    return true;
}
static_assert(AllDistinct(), "two window messages share a number");
}  // namespace windowmessages_detail
