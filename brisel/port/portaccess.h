// The port access layer and the raw output plug-in host, as the engine and
// the user interface use them: InitIO chooses how outputs leave the engine
// (the LPT registers through inpout32 or WinRing0, or the raw output
// plug-in) and ReleaseIO closes it again; the raw host calls reach the loaded
// plug-in. The process-wide table behind them is private to the layer
// (iolayer.h); the port object over it is LptOutput (lptoutput.h).
#pragma once

#include <windows.h>
#include <stdint.h>

#include "rawplugin.h"

// ---- limits and fixed values ----------------------------------------------

enum : uint32_t {
    IO_MODE_PORT = 0,         // output mode: LPT registers through Inp32/Out32
    IO_MODE_RAW_DEFAULT = 3,  // initial output mode (any non-zero value is raw)

    INITIO_FAILED = 0,  // InitIO results
    INITIO_INPOUT32 = 1,
    INITIO_WINRING0 = 2,
    INITIO_RAW = 3,

    IOERR_WINRING0 = 1,  // last error of a failed InitIO
    IOERR_INPOUT32 = 2,
    IOERR_WINDOWS_VERSION = 3,
    IOERR_RAW_MISSING = 10,
    IOERR_RAW_INIT = 11,
    IOERR_RAW_START = 12,

    IOERR_NOT_NEAR_MODULE = 0x2000017A,  // LoadLibraryNearModule: not in the own folder

    NEAR_MODULE_SEARCH_PATH = 0,  // LoadLibraryNearModule flags
    NEAR_MODULE_OWN_FOLDER = 1,
    NEAR_MODULE_THEN_SEARCH = 2,  // bit: fall back to the search path

    LPT_MAX_WIDTH = 12,
    LPT_INPUTS = 5,
    LPT_PINS = 25,
    LPT_DEFAULT_BASE = 888,  // 0x378
    LPT_CONTROL_XOR = 0x0B,  // STROBE, AUTOFEED, SELECT IN are inverted by the port
    LPT_STATUS_BUSY = 0x80,
    LPT_PIN_OUTPUT = 0x80,  // pin table entry flags
    LPT_PIN_INPUT = 0x40,
};

// ---- port access layer ----------------------------------------------------

// The settings value that chooses the output path: 0 the port, 1 the raw
// output plug-in.
const wchar_t kOutputModeValue[] = L"plugin";

// Chooses and opens the output path. keyPath is the host's settings key under
// HKEY_CURRENT_USER (null: the root itself), from which kOutputModeValue is
// read. Returns INITIO_*; 0 leaves the reason (IOERR_*) in the thread's last
// error.
uint32_t InitIO(uint32_t reserved, const wchar_t* keyPath);

// Closes WinRing0, frees inpout32 and the remap library and returns the
// Inp32/Out32 entries to the emulation. Returns 0.
uint32_t ReleaseIO();

// Loads a library from the engine module's folder (flags 1, 3) and, with flag
// bit 2, then from the search path; flags 0 uses the search path only.
HMODULE LoadLibraryNearModule(const wchar_t* name, uint32_t flags);

// The module whose folder LoadLibraryNearModule searches (the engine DLL).
// Null restores the default: the module holding this code.
void SetEngineModule(HMODULE module);

uint32_t GetWindowsMajor();  // fills the version record on first use
uint32_t GetWindowsMinor();
uint32_t GetWindowsBuild();
bool IsWow64();
bool IsNative64();

// The kernel's state event, handed to the raw output plug-in as its wake event.
void SetHostEvent(HANDLE stateEvent);
HANDLE GetHostEvent();

// The user-interface language cell passed to RAW_Init (null: -1).
void SetRawLanguageCell(const volatile int32_t* cell);
// The error callback offered to the plug-in at offset 0x14 (null: a no-op).
void SetRawErrorCallback(RawErrorCallbackFn callback);

// ---- raw output plug-in host --------------------------------------------

// The engine's one host block.
extern RawHostInfo g_RawHostInfo;

// Puts the nine fallback functions into the layer's table.
void ResetRawTable();
// RAW_Setup(parent, block, size, language); 0 when the entry is empty.
uint32_t CallRawSetup(HWND parent, RawSetupBlock* block, uint32_t size, uint32_t language);
// RAW_Stop(mode, 0, 0).
uint32_t CallRawStop(uint32_t mode);
// RAW_Start(0, 0, 0).
uint32_t CallRawStart();
// Hands the block to a loaded plug-in once more (the caller has set the unload
// flag), restores the fallbacks and frees the plug-in. Returns 0.
uint32_t UnloadRawPlugin();
