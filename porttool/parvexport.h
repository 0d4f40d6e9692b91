// parvex's own, smaller port layer: the inpout32 / WinRing0 choice without
// settings, remap library or raw plug-in, and a port object that masks the
// control lines beyond its width.
#pragma once

#include <stdint.h>

#include "lptoutput.h"

enum { PARVEX_WINDOWS_MAJOR_LIMIT = 9 };  // this version and above are refused

// Opens inpout32 (Windows below 6 on a 32-bit system, by the search path
// only) or WinRing0. False with the reason in the last error: 1 WinRing0
// failed, 2 inpout32 and WinRing0 failed, 3 Windows too new.
bool OpenParvexPort();
// Closes WinRing0 and frees inpout32.
void ReleaseParvexPort();

class ParvexPort {
public:
    // Width 12; loads the base address from the registry. False when no
    // port is configured (base 0).
    bool SetWidth(uint32_t width) { return lpt.SetWidth(width); }
    uint32_t GetBase() const { return lpt.GetBase(); }
    // Sets base and width as given, without the registry.
    void SetBaseAndWidth(uint32_t base, uint32_t width) { lpt.SetBaseAndWidth(base, width); }
    uint32_t GetWidth() const { return lpt.GetWidth(); }

    // Data register, then (above width 8) the control lines within the width;
    // with base 0 nothing is written. The value is kept in every case.
    void Write(uint32_t value);
    // Data OR ((control XOR 0x0B) << 8).
    uint32_t Read();
    // Inputs 0..4 from the status register.
    uint32_t ReadInputs();
    uint32_t GetLastValue() const { return lastValue; }

private:
    LptOutput lpt;
    uint32_t lastValue = 0;
};
