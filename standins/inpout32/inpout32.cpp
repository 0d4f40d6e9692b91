// inpout32 stand-in over the simulated parallel port (test and demonstration
// part; on a real PC the user provides the real inpout32.dll).
#include <windows.h>

#include "simport.h"

extern "C" {

// The byte at the port in the low 8 bits.
short WINAPI Inp32(short port) {
    return static_cast<short>(SimPortRead(static_cast<uint16_t>(port)));
}

#ifndef INPOUT32_WITHOUT_OUT32
// Writes the low 8 bits of value to the port.
void WINAPI Out32(short port, short value) {
    SimPortWrite(static_cast<uint16_t>(port), static_cast<uint8_t>(value & 0xFF));
}
#endif

// Sets a register from outside (an input line), e.g. the status register.
void WINAPI SimPortSetStatus(short port, short value) {
    SimPortSet(static_cast<uint16_t>(port), static_cast<uint8_t>(value & 0xFF));
}

// The byte at a port, as the outside sees it.
short WINAPI SimPortGet(short port) {
    return static_cast<short>(SimPortRead(static_cast<uint16_t>(port)));
}

}  // extern "C"
