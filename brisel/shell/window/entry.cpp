// The launcher entry and the stand-alone run of the engine on the
// launcher's thread.
#include "entry.h"

#include "globals.h"
#include "letlock.h"
#include "letthread.h"
#include "lifecycle.h"
#include "tmessager.h"
#include "trace.h"
#include "tracelog.h"

HINSTANCE g_hInstance = nullptr;
HMODULE g_LauncherModule = nullptr;

namespace {

// The module that holds this code, whatever file name it was loaded under.
HMODULE OwnModule() {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<const wchar_t*>(&OwnModule), &module))
        return nullptr;
    return module;
}

int Entry(int code, const EntryParams* params) {
    if (code != ENTRY_CODE)
        return 0;
    InstallTraceSink(TraceCallback);
    TraceWindowsVersion();
    SetThreadName(0xFFFFFFFFu, "Brisel");
    if (!params || params->marker != LAUNCHER_MARKER)
        return 0;
    HMODULE module = OwnModule();
    if (!module)
        return 0;
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(module, path, MAX_PATH);
    Trace(TRACE_LOG_ERROR, L"Load %s", path);
    g_hInstance = module;
    g_LauncherModule = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(params->engineModule));
    return RunEngine(module, nullptr,
                     reinterpret_cast<const wchar_t*>(static_cast<uintptr_t>(params->commandLine)),
                     static_cast<int>(params->showCode));
}

}  // namespace

// The product is built without exceptions, so nothing can leave the export
// but its result.
extern "C" int __stdcall kbBriselEntry(int code, const EntryParams* params) {
    return Entry(code, params);
}

int RunEngine(HMODULE module, HMODULE previous, const wchar_t* commandLine, int showCode) {
    g_hInstance = module;
    // The library entry has set the lock up already; a run without it (a
    // test program) sets it up here and takes it down again.
    const bool initialisedHere = EngineLock.Init(LOCK_LEVEL_LIBRARY) == 1;
    if (CreateMainObject(HOST_PROGRAM, 0) != 0)
        return 1;
    const uint32_t exitCode = CurrentHostPlatform().RunUserInterface(
        g_Brisel, module, previous, commandLine ? commandLine : L"", showCode);
    DestroyMainObject();
    if (initialisedHere)
        EngineLock.Free(LOCK_LEVEL_LIBRARY);
    DrainMessageRing();
    InstallTraceSink(nullptr);
    return static_cast<int>(exitCode);
}
