// The engine's end of a raw output plug-in that the port layer loaded, for
// tests: close it, poll until its thread has ended, unload it with the unload
// flag set. A header: it needs the port library of the program that uses it.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "portaccess.h"
#include "rawplugin.h"

// What the two calls of the close answered.
struct RawCloseResult {
    uint32_t close;   // RAW_Stop(RAW_STOP_CLOSE)
    uint32_t unload;  // UnloadRawPlugin
};

// Polls RAW_STOP_POLL_ENDED every 10 ms for at most 2 s before the unload.
inline RawCloseResult CloseAndUnloadRawPlugin() {
    RawCloseResult result;
    result.close = CallRawStop(RAW_STOP_CLOSE);
    for (int i = 0; i < 200 && CallRawStop(RAW_STOP_POLL_ENDED) == 0; ++i)
        Sleep(10);
    g_RawHostInfo.unloadFlag = 1;
    result.unload = UnloadRawPlugin();
    g_RawHostInfo.unloadFlag = 0;
    return result;
}
