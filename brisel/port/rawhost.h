// Internals of the raw output plug-in host shared with the port access layer:
// the fallback functions that stand for missing RAW_ exports, and the raw
// branch of InitIO.
#pragma once

#include "portaccess.h"

uint32_t WINAPI RawFallbackInit(uint32_t reserved, RawHostInfo* block, uint32_t size,
                                uint32_t language);
uint32_t WINAPI RawFallbackInfo(uint32_t a, uint32_t b, uint32_t c);
uint32_t WINAPI RawFallbackStart(uint32_t a, uint32_t b, uint32_t c);
uint32_t WINAPI RawFallbackStop(uint32_t a, uint32_t b, uint32_t c);
uint32_t WINAPI RawFallbackSetup(HWND parent, RawSetupBlock* block, uint32_t size,
                                 uint32_t language);
uint32_t WINAPI RawFallbackSetValue32(uint32_t value);
uint32_t WINAPI RawFallbackGetValue32();
uint32_t WINAPI RawFallbackGetInValue32();
uint32_t WINAPI RawFallbackWaitValue32();

// Identity functions kept beside the fallbacks (one word in, the same out).
uint32_t WINAPI RawIdentity1(uint32_t word);
uint32_t WINAPI RawIdentity2(uint32_t word);
uint32_t WINAPI RawIdentity3(uint32_t word);

// The raw branch of InitIO: load the plug-in, bind it when needed, RAW_Init
// on a new binding, RAW_Start on every call. Returns INITIO_RAW, or 0 with
// IOERR_RAW_MISSING, IOERR_RAW_INIT or IOERR_RAW_START as the last error.
uint32_t OpenRawOutput(const wchar_t* keyPath);

// True while RAW_Start has succeeded since the plug-in was loaded (its
// thread may be running).
bool IsRawPluginStarted();
