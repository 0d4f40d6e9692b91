// Simulated parallel port: one 64 KB I/O space in named shared memory, seen by
// every process of the Wine prefix (engine, port tool, tests, simport.exe), kept
// in a file of the temporary folder so the registers outlive each program.
//
// The space's name is "LumoraSimPort" followed by the value of the
// environment variable LUMORA_SIMPORT, so that test programs running at the
// same time can each have a port of their own. Every write through
// SimPortWrite is also appended to the file named by LUMORA_PORT_LOG as
// "<microseconds since the first write> <port in hex> <byte in hex>"; the
// first write is the first one logged to that file.
#pragma once

#include <stdint.h>

// The byte at an I/O port (0 before anything was written).
uint8_t SimPortRead(uint16_t port);
// Stores the byte at the port and logs the write.
void SimPortWrite(uint16_t port, uint8_t value);
// Sets a byte from outside (an input line changing), without logging.
void SimPortSet(uint16_t port, uint8_t value);
// Number of writes since the space was created.
uint32_t SimPortWriteCount();
