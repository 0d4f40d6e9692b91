// Private to the port access layer (and the port tool and the tests that
// look beneath it): the process-wide I/O table and the layer's other words.
//
// Every I/O entry point lives in g_IoTable and is one word replaced whole, so
// any thread may call through it without a lock. Before InitIO succeeds the
// entries are a harmless four-byte emulation and the RAW_ fallbacks.
#pragma once

#include <windows.h>
#include <stddef.h>
#include <stdint.h>

#include "portaccess.h"
#include "rawplugin.h"

// Port-access library entries (stdcall, as inpout32 exports them) and the
// remap library's word functions.
typedef short(WINAPI* IoInp32Fn)(unsigned short port);
typedef uint32_t(WINAPI* IoOut32Fn)(unsigned short port, unsigned short value);
typedef uint32_t(WINAPI* RemapFn)(uint32_t word);

struct IoTable {
    IoInp32Fn Inp32;
    IoOut32Fn Out32;
    RawInitFn RAW_Init;
    RawCall3Fn RAW_Info;
    RawCall3Fn RAW_Start;
    RawCall3Fn RAW_Stop;
    RawSetupFn RAW_Setup;
    RawSetValueFn RAW_SetValue32;
    RawCall0Fn RAW_GetValue32;
    RawCall0Fn RAW_GetInValue32;
    RawCall0Fn RAW_WaitValue32;
    uint8_t inputBits[LPT_INPUTS];  // status bit of inputs 0..4: 6, 7, 5, 4, 3
    uint8_t pinTable[LPT_PINS];     // DB-25 pins 1..25: 0x80|bit, 0x40|input, else ground
    uint32_t outputMode;            // 0 port, anything else the raw output plug-in
};

static_assert(sizeof(void*) == 4, "the port layer is built for 32-bit Windows");
static_assert(offsetof(IoTable, Inp32) == 0x00, "IoTable layout");
static_assert(offsetof(IoTable, Out32) == 0x04, "IoTable layout");
static_assert(offsetof(IoTable, RAW_Init) == 0x08, "IoTable layout");
static_assert(offsetof(IoTable, RAW_WaitValue32) == 0x28, "IoTable layout");
static_assert(offsetof(IoTable, inputBits) == 0x2C, "IoTable layout");
static_assert(offsetof(IoTable, pinTable) == 0x31, "IoTable layout");
static_assert(offsetof(IoTable, outputMode) == 0x4C, "IoTable layout");
static_assert(sizeof(IoTable) == 0x50, "IoTable layout");

extern IoTable g_IoTable;

// Further process-wide words of the layer (all 0 or null at load).
struct IoLayerState {
    volatile uint32_t waitFlag;    // last "plugin" value that was 0 or 1
    volatile uint32_t rawOutWord;  // last word sent in raw mode
    volatile uint32_t rawInWord;   // raw-mode status source
    uint8_t emulatedPorts[4];      // the emulation's four ports
    RemapFn remapOut;              // briselRemapOut32
    RemapFn unremapOut;            // briselUnremapOut32
    RemapFn remapIn;               // briselRemapIn32
    RawHostInfo* hostBlock;        // set by the process-wide port object
    HANDLE hostEvent;              // the kernel's state event
    OSVERSIONINFOW version;        // filled by GetWindowsMajor
    HMODULE inpout32;
    HMODULE remap;
    HMODULE rawPlugin;
    RawInitFn boundRawInit;  // RAW_Init address found at the last binding
    HMODULE engineModule;    // folder for LoadLibraryNearModule (null: this code's module)
    RawErrorCallbackFn errorCallback;    // offered to the plug-in at 0x14
    const volatile int32_t* uiLanguage;  // the user-interface language cell (-1 when unset)
};

extern IoLayerState g_IoLayer;

// Puts the four-byte emulation into the Inp32/Out32 entries.
void RestoreEmulation();

// GetProcAddress in the type of the function looked up (null when missing).
template <typename Fn>
inline Fn LookUpProc(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}
