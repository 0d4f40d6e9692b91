// debuglink.h - the engine's side of the link to the debugger program
// brisel_dw (the words and records themselves: debugrecords.h).
//
// Everything here runs on the engine's user-interface thread, inside the
// main window procedure or the message loop; the kernel thread only posts.
// The link state (the started process, the attached frame and view, the
// in-memory script text, the message numbers) lives in the kernel.
//
// Senders of other modules: the kernel posts BRISEL_DEBUG_MSG37 (0, 0) for
// its debug statements and DBGCMD_LINE to the view; F12 of the message loop
// posts BRISEL_DEBUG_MSG37 (0, 0) to the main window; F6 and the Play page's
// Restart post DBGCMD_SAVE_RESTART to the view (playcontrol.h); the end of
// the message loop calls DebuggerQuit.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "letstringw.h"

class kbBrisel;

// True for the four registered messages of the link (the numbers the
// kernel registered); false while there is no main object.
bool IsDebuggerMessage(UINT message);

// The main window's handler of the four registered messages: start or show
// the debugger (37), attach (38, 40), commands (39). Always 0; the caller
// then passes the message on to the default window procedure. The menu
// command "Show Debugger..." calls it with BRISEL_DEBUG_MSG37, 0, 0. Nothing
// here waits for the debugger longer than kRecordSendTimeoutMs: its windows
// get posted messages, timed sends and asynchronous shows only. A debugger
// program that cannot be started is a status line with the system's reason.
LRESULT DebuggerLink(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The main window's WM_COPYDATA branch: sender is the message's wParam.
// 1 for an accepted record, 0 for every refused one (not from the attached
// view, no view attached, a size without data, 65530 bytes or more, a kind
// the engine does not take). An empty text runs as a script of no lines; an
// empty path is taken as the script's path.
// Path records of the early kind are answered with ReplyMessage(1) before
// the script is loaded.
LRESULT DebuggerCopyData(HWND window, WPARAM sender, const COPYDATASTRUCT* data);

// Takes a new script path: sets the kernel's path and drops the in-memory
// text; on the Play tab restarts the kernel, on another tab marks the
// reload as pending and shows "Inactive" / "Not processed". The flag has no
// effect. Always 0.
uint32_t LoadScriptFile(const wchar_t* path, uint32_t flag);

// What an attach message does: ATTACH_TAKE attaches the windows;
// ATTACH_IGNORE changes nothing; ATTACH_FORGET forgets the attached windows
// (one of them is gone) and takes nothing, so the debugger attaches again.
enum AttachVerdict { ATTACH_TAKE, ATTACH_IGNORE, ATTACH_FORGET };
// utf16Kind: BRISEL_DEBUG_MSG40 (brisel_dw), else BRISEL_DEBUG_MSG38 (the
// 8-bit debugger). scriptKind as the kernel keeps it. attached: a frame and
// a view are attached; attachedExist: both still exist; newExist: the
// message's frame and view both exist.
AttachVerdict CheckAttach(bool utf16Kind, uint32_t scriptKind, bool attached, bool attachedExist,
                          bool newExist);

// The debugger program's path for a script kind (1 brisel_dw.exe, 2
// brisel_da.exe) beside the host program at hostPath: its folder (3 to 999
// characters, from a path of 4 to 999), a backslash unless the folder ends
// with one, the name. Empty when there is no program for the kind or the
// path does not give such a folder: the debugger is then not started (no
// search of the system's program path).
LetStringW DebuggerProgramPath(const wchar_t* hostPath, uint32_t scriptKind);

// The end of the engine's user interface: DBGCMD_QUIT (0) to the view, if
// one is attached and still exists.
void DebuggerQuit(kbBrisel* main);
