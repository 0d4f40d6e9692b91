// The entry point of vis_brisel.dll. At load: what every host needs from
// the start (instance, trace sink, the global lock at LOCK_LEVEL_LIBRARY) and
// the media player effect's COM module. At unload: the COM module's end, the
// port layer's release (on a FreeLibrary only; at the process's end the
// system frees the port libraries itself), the lock, and the last trace
// lines written out. The shell's global objects are built before it and
// destroyed after it by the runtime (globals.cpp).
//
// It runs under the system's loader lock: it starts no thread and waits for
// no other thread.
#include <windows.h>

#include "comserver.h"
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
        ComModuleInit(instance);
        break;
    case DLL_PROCESS_DETACH:
        ComModuleTerm();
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
