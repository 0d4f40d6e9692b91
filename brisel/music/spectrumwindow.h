// The spectrum window (pending: only what the main object needs so far).
#pragma once

#include <windows.h>
#include <stdint.h>

// Clears the created flag, destroys the window when it exists and forgets
// its handle. Result 0.
uint32_t DestroySpectrumWindow();
