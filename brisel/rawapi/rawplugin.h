// The raw output plug-in interface: what a host (the engine) and a raw output
// plug-in (raw_tarnex.dll, the test stand-ins) share. A plug-in exports the
// nine RAW_ functions (undecorated stdcall names); the host hands it the
// RawHostInfo block at RAW_Init and the RawSetupBlock at RAW_Setup. The
// layouts are fixed: plug-ins built apart from the engine rely on them.
#pragma once

#include <windows.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

struct RawHostInfo;
struct RawSetupBlock;

// ---- the plug-in's exports (all stdcall) ------------------------------------

typedef uint32_t(WINAPI* RawInitFn)(uint32_t reserved, RawHostInfo* block, uint32_t size,
                                    uint32_t language);
typedef uint32_t(WINAPI* RawCall3Fn)(uint32_t a, uint32_t b, uint32_t c);  // Info, Start, Stop
typedef uint32_t(WINAPI* RawSetupFn)(HWND parent, RawSetupBlock* block, uint32_t size,
                                     uint32_t language);
typedef uint32_t(WINAPI* RawSetValueFn)(uint32_t value);
typedef uint32_t(WINAPI* RawCall0Fn)(void);  // GetValue32, GetInValue32, WaitValue32

// ---- callbacks the host offers the plug-in ----------------------------------

typedef uint32_t(WINAPI* RawErrorCallbackFn)(uint32_t a, uint32_t b, uint32_t code, uint32_t c,
                                             uint32_t d);
typedef uint32_t(WINAPI* RawSetupCallbackFn)(uint32_t command, uint32_t a, uint32_t b, uint32_t c);
typedef void(__cdecl* RawTraceSinkFn)(uint32_t flags, const wchar_t* format, va_list args);

enum : uint32_t {
    RAW_HOST_INFO_SIZE = 88,
    RAW_SETUP_BLOCK_SIZE = 8,

    RAW_STOP_CLOSE = 0,  // RAW_Stop modes used by the engine
    RAW_STOP_PACKET = 1,
    RAW_STOP_POLL_ENDED = 256,

    // Commands of the host callback in RawSetupBlock.
    RAW_SETUP_LINK_OPENED = 18,   // (18, HWND of the link text, 0, 0) when the dialog opens
    RAW_SETUP_LINK_CLICKED = 19,  // (19, 0, 0, 0) when the link is clicked
};

// ---- the two blocks ---------------------------------------------------------

#pragma pack(push, 4)
struct RawHostInfo {
    uint32_t reserved0[5];             // 0x00
    RawErrorCallbackFn errorCallback;  // 0x14
    const wchar_t* keyPath;            // 0x18 host settings key under HKCU
    uint32_t keyLength;                // 0x1C in characters
    HANDLE wakeEvent;                  // 0x20 the kernel's state event
    uint32_t reserved1[5];             // 0x24
    HWND* windowCell;                  // 0x38 set by the user-interface start-up
    void* messageRing;                 // 0x3C the Tmessager
    void* printHolder;                 // 0x40 the PrintCallbackHolder
    RawTraceSinkFn traceCallback;      // 0x44 TraceCallback (cdecl)
    HANDLE pipeRead;                   // 0x48
    HANDLE pipeWrite;                  // 0x4C
    uint32_t windowCellContent;        // 0x50
    uint32_t unloadFlag;               // 0x54 1: about to be unloaded

    // Enters the trace sinks (done at library load).
    void SetTraceSinks(void* ring, void* holder, RawTraceSinkFn callback) {
        messageRing = ring;
        printHolder = holder;
        traceCallback = callback;
    }
};

struct RawSetupBlock {
    uint32_t size;                // 8
    RawSetupCallbackFn callback;  // the main window's RawSetupCallback
};
#pragma pack(pop)

static_assert(sizeof(void*) == 4, "the raw plug-in blocks are laid out for 32-bit Windows");
static_assert(offsetof(RawHostInfo, errorCallback) == 0x14, "RawHostInfo layout");
static_assert(offsetof(RawHostInfo, keyPath) == 0x18, "RawHostInfo layout");
static_assert(offsetof(RawHostInfo, keyLength) == 0x1C, "RawHostInfo layout");
static_assert(offsetof(RawHostInfo, wakeEvent) == 0x20, "RawHostInfo layout");
static_assert(offsetof(RawHostInfo, windowCell) == 0x38, "RawHostInfo layout");
static_assert(offsetof(RawHostInfo, messageRing) == 0x3C, "RawHostInfo layout");
static_assert(offsetof(RawHostInfo, printHolder) == 0x40, "RawHostInfo layout");
static_assert(offsetof(RawHostInfo, traceCallback) == 0x44, "RawHostInfo layout");
static_assert(offsetof(RawHostInfo, pipeRead) == 0x48, "RawHostInfo layout");
static_assert(offsetof(RawHostInfo, pipeWrite) == 0x4C, "RawHostInfo layout");
static_assert(offsetof(RawHostInfo, windowCellContent) == 0x50, "RawHostInfo layout");
static_assert(offsetof(RawHostInfo, unloadFlag) == 0x54, "RawHostInfo layout");
static_assert(sizeof(RawHostInfo) == RAW_HOST_INFO_SIZE, "RawHostInfo is 88 bytes");
static_assert(offsetof(RawSetupBlock, callback) == 4, "RawSetupBlock layout");
static_assert(sizeof(RawSetupBlock) == RAW_SETUP_BLOCK_SIZE, "RawSetupBlock is 8 bytes");
