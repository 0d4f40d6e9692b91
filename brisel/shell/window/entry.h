// The launcher entry of vis_brisel.dll: the door through which brisel.exe
// runs the engine as a stand-alone program on its own main thread. The block
// it passes and the export's signature: launcherentry.h, shared with the
// launcher.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "launcherentry.h"

// The engine library's module handle as the launcher loaded it (word 7).
// Kept for the record; nothing reads it.
extern HMODULE g_LauncherModule;

extern "C" {
// The export. 0 when the call is refused (code other than ENTRY_CODE, null
// block, wrong marker, own module not found); otherwise the engine's exit
// code (RunEngine). Never throws.
int __stdcall kbBriselEntry(int code, const EntryParams* params);
}

// Runs the engine on the calling thread as HOST_PROGRAM: creates the main object,
// runs the user interface and its message loop until the main window is
// gone, destroys the object. 1 when a main object exists already, else the
// exit code of the user interface. previous is always 0.
int RunEngine(HMODULE module, HMODULE previous, const wchar_t* commandLine, int showCode);
