// raw_tarnex: the raw output plug-in that sends every output word as a
// packet on a COM port. The nine RAW_ exports (stdcall, undecorated names
// through raw_tarnex.def) and the library entry.
#include <windows.h>
#include <stdint.h>

#include "comport.h"
#include "rawplugin.h"

#define RAW_EXPORT extern "C" uint32_t WINAPI

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH)
        SetTarnexModule(instance);
    return TRUE;
}

// (0, block, 88, language): takes the host block. 0 accepted; 1 the port
// object's mutex is missing or busy.
RAW_EXPORT RAW_Init(uint32_t reserved, const RawHostInfo* block, int size, uint32_t language) {
    return TheComPort().Init(block, size);
}

// 1 for what 0 or 1, else 0.
RAW_EXPORT RAW_Info(int what, uint32_t, uint32_t) { return (what == 0 || what == 1) ? 1u : 0u; }

// Starts the com thread; non-zero when one runs (also an older one that is
// still closing, and when the mutex was busy), 0 when creating it failed.
RAW_EXPORT RAW_Start(uint32_t, uint32_t, uint32_t) { return TheComPort().Start(); }

// Modes 0 to 3 ask the com thread to send the stop packet and/or close;
// 256 asks whether it has ended (1 ended, 0 still running, 2 wait failed).
RAW_EXPORT RAW_Stop(int mode, uint32_t, uint32_t) { return TheComPort().Stop((uint32_t)mode); }

// The settings dialog: 1 OK (settings written), 0 Cancel.
RAW_EXPORT RAW_Setup(HWND parent, const RawSetupBlock* block, int size, int langId) {
    return (uint32_t)TheComPort().ShowSetupDialog(parent, block, size, langId);
}

// Hands one output word to the com thread: 0 accepted (or dropped), 1 mutex
// missing, 2 previous packet not finished, 3 request pending, 4 not open.
RAW_EXPORT RAW_SetValue32(uint32_t value) { return TheComPort().SetValue(value); }

RAW_EXPORT RAW_GetValue32() { return 0; }

RAW_EXPORT RAW_GetInValue32() { return 0; }

// 0 ready for the next word (also when not open), 1 host wake event,
// 2 time-out, 3 the wait failed.
RAW_EXPORT RAW_WaitValue32() { return TheComPort().WaitValue(); }
