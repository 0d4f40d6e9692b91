// The entry point of vis_brisel.dll: what every host needs from the moment
// the library is loaded (instance, trace sink, the global lock), and the
// release of the port layer when it is unloaded.
//
// It runs under the system's loader lock: it only initialises and releases,
// starts no thread and waits for nothing.
#include <windows.h>

#include "globals.h"
#include "letlock.h"
#include "lptoutput.h"
#include "tmessager.h"
#include "trace.h"
#include "tracelog.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void* reserved) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        g_hInstance = instance;
        SetTraceModule(instance);
        InstallTraceSink(TraceCallback);
        EngineLock.Init(LOCK_LEVEL_LIBRARY);
        DisableThreadLibraryCalls(instance);
        break;
    case DLL_PROCESS_DETACH:
        // reserved is non-null when the process is ending: the port
        // libraries may be unloaded already and the system frees them
        // anyway, so they are released only on a FreeLibrary.
        if (!reserved)
            ReleaseIO();
        EngineLock.Free(LOCK_LEVEL_LIBRARY);
        Trace(TRACE_LOG_ERROR, L"Unload brisel.dll");
        DrainMessageRing();
        break;
    default:
        break;
    }
    return TRUE;
}
