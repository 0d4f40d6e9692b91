// The keys of parvex and what they do to the 12-bit output word.
#pragma once

#include <stdint.h>

enum { PARVEX_OUTPUTS = 12, PARVEX_MASK = 0xFFF };

// The preset patterns of F1..F12.
extern const uint32_t g_ParvexPresets[12];

// Applies a virtual key to *value (12 bits). True when the value changed;
// the comparison is made before masking, so Up from 0xFFF reports a change
// and stores 0.
bool ApplyKey(int virtualKey, uint32_t* value);
