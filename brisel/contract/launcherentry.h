// The launcher entry of vis_brisel.dll as the launcher brisel.exe calls it:
// the door through which the launcher runs the engine as a stand-alone
// program on its own main thread.
//
// The launcher builds an EntryParams block on its stack and calls
//     kbBriselEntry(ENTRY_CODE, &params)
// The entry only reads the block and keeps no pointer into it.
#pragma once

#include <windows.h>
#include <stdint.h>

// The export's name, as the launcher looks it up.
const char kBriselEntryName[] = "kbBriselEntry";

// The only code the entry accepts.
const int ENTRY_CODE = 21;

// Word 6 of the block: tells a call from the launcher apart from any other
// caller. It is no secret and means nothing else.
const uint32_t LAUNCHER_MARKER = 0x4C554D52u;  // "LUMR"

// The eight words the launcher passes. Only commandLine, showCode and
// marker are read; engineModule is kept in g_LauncherModule.
struct EntryParams {
    uint32_t code;          // ENTRY_CODE again
    uint32_t instance;      // the launcher's instance handle
    uint32_t previous;      // 0
    uint32_t commandLine;   // const wchar_t*: the command line after the program name
    uint32_t showCode;      // the launcher's show code
    uint32_t one;           // 1
    uint32_t marker;        // LAUNCHER_MARKER
    uint32_t engineModule;  // vis_brisel's module handle as the launcher loaded it
};
static_assert(sizeof(EntryParams) == 32, "the block is eight 32-bit words");

// Signature of the export. 0 when the call is refused (code other than
// ENTRY_CODE, null block, wrong marker, own module not found); otherwise the
// engine's exit code. Never throws.
typedef int(__stdcall* BriselEntryProc)(int code, const EntryParams* params);
