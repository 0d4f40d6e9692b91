// The user-interface start-up and message loop: the whole life of the
// engine's user interface on one thread. Stand-alone, the launcher entry
// runs it on the launcher's thread; in a player, the host's second thread.
//
// The start-up makes sure only one stand-alone program runs (semaphore
// "kelbor_Brisel_0.1"), hands the command line to its parser, builds the
// title from the library's version resource, creates the main window with
// its tab pages, opens the output and enters the saved tab; the loop routes
// the Play tab's function keys and the Manual tab's keys before any window
// sees them.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "enginewindow.h"
#include "globals.h"

class kbBrisel;

#define INSTANCE_SEMAPHORE_NAME L"kelbor_Brisel_0.1"

// Results of RunUserInterface besides the WM_QUIT code.
enum : uint32_t {
    UI_EXIT_DONE = 0,          // a one-shot option, or no main window
    UI_EXIT_NO_SEMAPHORE = 1,  // the single-instance semaphore could not be made
    UI_EXIT_BUSY = 2           // another stand-alone program is still starting
};

// How long a start waits for an earlier one (ms), and the closing of an
// earlier program: the delay between Exit requests grows from 100 by 100 to
// 900 ms, for at most kCloseEarlierRounds rounds (about 30 s), so a program
// that does not answer cannot keep a new one waiting for ever.
const DWORD kInstanceWaitMs = 1000;
const DWORD kCloseEarlierFirstMs = 100;
const DWORD kCloseEarlierStepMs = 100;
const DWORD kCloseEarlierMaxMs = 900;
const uint32_t kCloseEarlierRounds = 40;


extern HANDLE g_InstanceSemaphore;
extern wchar_t g_ClassName[kTitleChars];
// 0 when a background option asked for a hidden start.
extern uint8_t g_ShowAtStart;
// Tab asked for by the background option: 0 as saved, 1 Play, 2 Music.
extern uint32_t g_BackgroundTab;

// The whole life of the user interface; returns 1 (no semaphore), 2 (busy),
// 0 (one-shot option or no main window) or the WM_QUIT code.
uint32_t RunUserInterface(kbBrisel* main, HMODULE module, HMODULE previous,
                          const wchar_t* commandLine, int showCode);

// Fills version from the version resource of module; false (all 0) when it
// cannot be read.
bool ReadLibraryVersion(HMODULE module, BriselVersion* version);
// The window title for a host (hasMain false: no host part) into out
// (chars including the NUL; the text is cut to fit).
void FormatTitle(bool hasMain, uint32_t hostCode, const BriselVersion& version, bool debugMode,
                 wchar_t* out, uint32_t chars);
// Sends Exit to every top-level window of class "BRISEL" until none is
// left or kCloseEarlierRounds rounds have passed; the number of Exit
// requests sent.
uint32_t CloseEarlierPrograms();
