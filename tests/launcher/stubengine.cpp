// A stand-in engine library for the launcher tests. Its kbBriselEntry
// checks the launcher's block and returns 42 when every word the engine
// relies on is right (7 otherwise); it writes the command line of word 3
// (UTF-16, no terminator) to engine-called.txt and the show code of word 4
// (in decimal) to engine-show.txt in its own folder.
#include <windows.h>

#include "launcherentry.h"
#include "stubfile.h"

static HMODULE g_Self = nullptr;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*) {
    if (reason == DLL_PROCESS_ATTACH)
        g_Self = instance;
    return TRUE;
}

extern "C" int __stdcall kbBriselEntry(int code, const EntryParams* params) {
    if (code != ENTRY_CODE || !params)
        return 7;
    WriteBesideModule(g_Self, L"engine-called.txt",
                      reinterpret_cast<const wchar_t*>(params->commandLine));
    wchar_t show[16];
    wsprintfW(show, L"%u", params->showCode);
    WriteBesideModule(g_Self, L"engine-show.txt", show);
    const bool right = params->code == ENTRY_CODE && params->marker == LAUNCHER_MARKER &&
                       params->engineModule == reinterpret_cast<uint32_t>(g_Self) &&
                       params->one == 1 && params->previous == 0 &&
                       params->instance == reinterpret_cast<uint32_t>(GetModuleHandleW(nullptr));
    return right ? 42 : 7;
}
