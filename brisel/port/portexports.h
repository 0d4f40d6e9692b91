// The port behind the library's exports Inp32, Out32, GetValue, SetValue and
// Check: the engine's own port object while the engine runs in the process,
// otherwise the process-wide port object, opened on first use.
#pragma once

#include <stdint.h>

#include "lptoutput.h"

enum : uint32_t {
    EXPORT_PORT_UNTRIED = 0x5EED0000,
    EXPORT_PORT_OPEN = 0x5EED0001,
    EXPORT_PORT_FAILED = 0x5EED0002,
    EXPORT_PORT_CLOSED = 0x5EED0003,  // after CloseExportPort: none of the three

    // Check(4): the value by which a caller recognises this library.
    EXPORT_IDENTIFICATION = 0x4C554D52  // "LUMR"
};

// The process-wide port object, bound to the raw plug-in block.
LptOutput& ProcessPort();

// The engine's port object while the engine's main object exists, else null.
// The engine sets it when it starts and clears it before it goes away.
void SetEnginePort(LptOutput* port);

// Chooses the port of every export; with retry a failed open is tried again.
LptOutput& GetExportPort(bool retry);

// Check(what): 0 open?, 1 retry and open?, 2 last error of the open, 3 the
// base address in use, 4 the identification value; other values 0.
int CheckExportPort(uint32_t what);

// Closes an open export port (ReleaseIO); the state becomes none of the three.
void CloseExportPort();

uint32_t ExportPortState();
