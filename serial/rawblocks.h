// rawblocks.h: the two blocks a raw output plug-in host hands to the plug-in.
//
// RawHostInfo (88 bytes) reaches RAW_Init; RawSetupBlock (8 bytes) reaches
// RAW_Setup. Both layouts are fixed, offsets included, and must agree byte
// for byte with the engine's side. The plug-in reads only the key path, its
// length, the wake event, the trace callback and the unload flag.
#pragma once

#include <windows.h>
#include <stddef.h>
#include <stdarg.h>
#include <stdint.h>

typedef uint32_t(WINAPI* RawErrorCallbackFn)(uint32_t a, uint32_t b, uint32_t code, uint32_t c,
                                             uint32_t d);
typedef uint32_t(WINAPI* RawSetupCallbackFn)(uint32_t command, uint32_t a, uint32_t b,
                                             uint32_t c);
typedef void(__cdecl* RawTraceSinkFn)(uint32_t flags, const wchar_t* format, va_list args);

enum : uint32_t {
    RAW_HOST_INFO_SIZE = 88,
    RAW_SETUP_BLOCK_SIZE = 8,
    RAW_SETUP_LINK_OPENED = 18,   // host callback: (18, HWND of the link text, 0, 0)
    RAW_SETUP_LINK_CLICKED = 19,  // host callback: (19, 0, 0, 0)
};

#pragma pack(push, 4)
struct RawHostInfo {
    uint32_t reserved0[5];             // 0x00
    RawErrorCallbackFn errorCallback;  // 0x14
    const wchar_t* keyPath;            // 0x18 host settings key under HKCU
    uint32_t keyLength;                // 0x1C in characters
    HANDLE wakeEvent;                  // 0x20 the kernel's state event
    uint32_t reserved1[5];             // 0x24
    HWND* windowCell;                  // 0x38
    void* messageRing;                 // 0x3C
    void* printHolder;                 // 0x40
    RawTraceSinkFn traceCallback;      // 0x44 cdecl (flags, format, va_list)
    HANDLE pipeRead;                   // 0x48
    HANDLE pipeWrite;                  // 0x4C
    uint32_t windowCellContent;        // 0x50
    uint32_t unloadFlag;               // 0x54 1: about to be unloaded
};

struct RawSetupBlock {
    uint32_t size;                // 8
    RawSetupCallbackFn callback;  // stdcall (command, a, b, c)
};
#pragma pack(pop)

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
