// The user-interface start-up and message loop (declaration needed by the
// host lifecycle; the start-up itself lives with the main window).
#pragma once

#include <windows.h>
#include <stdint.h>

class kbBrisel;

// The whole life of the engine's user interface on the calling thread;
// returns its exit code.
uint32_t RunUserInterface(kbBrisel* main, HMODULE module, HMODULE previous, const wchar_t* commandLine,
                          int showCode);
