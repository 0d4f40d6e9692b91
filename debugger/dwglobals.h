// dwglobals.h - the debugger's process-wide values: the engine it talks
// to, its own frame and view, the edit flags and the engine's current line.
// One thread uses them all.
#pragma once

#include <windows.h>
#include <stdint.h>

// The text differs from the file on disk ("*" in the title).
const uint32_t EDIT_UNSAVED = 1;
// The text was edited since the engine last received it (silver mark).
const uint32_t EDIT_UNSENT = 2;

extern HWND engineWindow;    // the engine's main window; 0 before one is found
extern HWND viewWindow;      // the script view
extern HWND frameWindow;     // the main frame
extern uint32_t editFlags;   // EDIT_UNSAVED | EDIT_UNSENT
extern int32_t currentLine;  // the engine's current script line from 1; 0 none
// The engine's script file exists but the editor refused it (too large, not
// UTF-16): the edit's text is not the engine's script, so F6 asks the
// engine to restart its own file instead of sending the text. Cleared when
// the edit holds the engine's script again (a file opened, the engine's
// in-memory text, a "Save As" the engine takes).
extern bool engineScriptRefused;
// BRISEL_DEBUG_MSG37 .. 40, registered when the view is created.
extern UINT debugMsg37, debugMsg38, debugMsg39, debugMsg40;
// Margin geometry of the view (window coordinates), from its frame
// calculation: the client's left edge before the margin was added, and the
// borders above and below the client area.
extern int marginLeft, borderTop, borderBottom;

// Width of the line margin in pixels.
const int kMarginWidth = 50;
// Rows the margin draws at most.
const int kMarginRows = 45;
// Characters the edit holds at most.
const UINT kEditTextLimit = 66560;
// Largest script file the editor opens, in bytes.
const size_t kEditFileMaxBytes = kEditTextLimit * 2;

// Colours of the line mark.
const COLORREF kMarkCurrent = 0x0000FF;  // red: current line, text as last sent
const COLORREF kMarkUnsent = 0xC0C0C0;   // silver: current line, text edited since
const COLORREF kMarkNone = 0x808080;     // gray: no current line
const COLORREF kMarkErased = 0xFFFFFF;   // white

// Posts BRISEL_DEBUG_MSG39 (code, argument) to the engine; nothing when
// there is no engine window.
bool PostToEngine(WPARAM code, LPARAM argument);
