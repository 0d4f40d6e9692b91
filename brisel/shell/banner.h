// The error banner and the output device (pending: only what the tab pages
// and the command line need so far).
#pragma once

#include <windows.h>
#include <stdint.h>

// Opens the LPT port or the raw output plug-in for the process and shows
// the outcome in the error banner.
uint32_t OpenOutputAndReport(HMODULE module);
