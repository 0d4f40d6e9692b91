// rawblocks.h: the two blocks a raw output plug-in host hands to the plug-in.
//
// RawHostInfo (88 bytes) reaches RAW_Init; RawSetupBlock (8 bytes) reaches
// RAW_Setup. Their layout is the engine's own, taken from the port output
// header (declarations only: no engine code is linked into the plug-in).
// The plug-in reads only the key path, its length, the wake event, the
// trace callback and the unload flag.
#pragma once

#include <stddef.h>

#include "lptoutput.h"

// Commands of the host callback in RawSetupBlock.
enum : uint32_t {
    RAW_SETUP_LINK_OPENED = 18,   // (18, HWND of the link text, 0, 0) when the dialog opens
    RAW_SETUP_LINK_CLICKED = 19,  // (19, 0, 0, 0) when the link is clicked
};

// The offsets the plug-in relies on.
static_assert(offsetof(RawHostInfo, keyPath) == 0x18, "RawHostInfo layout");
static_assert(offsetof(RawHostInfo, keyLength) == 0x1C, "RawHostInfo layout");
static_assert(offsetof(RawHostInfo, wakeEvent) == 0x20, "RawHostInfo layout");
static_assert(offsetof(RawHostInfo, traceCallback) == 0x44, "RawHostInfo layout");
static_assert(offsetof(RawHostInfo, unloadFlag) == 0x54, "RawHostInfo layout");
static_assert(sizeof(RawHostInfo) == 88, "RawHostInfo is 88 bytes");
static_assert(offsetof(RawSetupBlock, callback) == 4, "RawSetupBlock layout");
static_assert(sizeof(RawSetupBlock) == 8, "RawSetupBlock is 8 bytes");
