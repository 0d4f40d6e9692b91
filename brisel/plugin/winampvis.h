// The Winamp visualisation adapter: the header the player asks for, its
// four module records and their callbacks.
//
// Module 0 ("Lumora") runs the whole engine as HOST_WINAMP and feeds the
// player's spectrum and waveform to the music analysis. Modules 1 to 3
// ("Background Bass ...") create no engine: they share one port object of
// their own and turn the bass level of the player's spectrum into a bar of
// LEDs.
//
// The player calls Init, Quit and Config on its own thread and Render on
// its visualisation thread, one module at a time. Every callback uses the C
// calling convention of the player's interface.
#pragma once

#include <windows.h>
#include <stddef.h>
#include <stdint.h>

#include "playerdata.h"

// What winampVisGetHeader returns, in the field order of the player's
// interface.
struct WinampVisHeader {
    int version;
    char* description;
    WinampVisModule*(__cdecl* getModule)(int index);
};

static_assert(sizeof(void*) != 4 || sizeof(WinampVisHeader) == 12, "Winamp header size");
static_assert(offsetof(WinampVisHeader, getModule) == 8, "Winamp header layout");
static_assert(offsetof(WinampVisModule, hwndParent) == 4, "Winamp module layout");
static_assert(offsetof(WinampVisModule, hDllInstance) == 8, "Winamp module layout");
static_assert(offsetof(WinampVisModule, delayMs) == 24, "Winamp module layout");
static_assert(offsetof(WinampVisModule, Config) == 2340, "Winamp module layout");
static_assert(offsetof(WinampVisModule, Render) == 2348, "Winamp module layout");
static_assert(offsetof(WinampVisModule, userData) == 2356, "Winamp module layout");

// The interface version the header carries, and the module count.
const int kWinampVisVersion = 0x101;
const int kWinampModuleCount = 4;
// What the records ask the player for.
const int kWinampRenderDelayMs = 25;

// Results of the callbacks.
enum : int {
    WINAMP_INIT_OK = 0,
    WINAMP_INIT_FAILED = 1,
    WINAMP_RENDER_DRAWN = 0,
    WINAMP_RENDER_NOT_DRAWN = 1
};

// The library's export for the player: the header.
extern "C" WinampVisHeader* __cdecl winampVisGetHeader();
// Module record 0..3 (the player writes into them); null for other indexes.
WinampVisModule* __cdecl GetWinampModule(int index);

// ---- module 0: the engine -------------------------------------------------

// 1 for a null record; takes a non-zero instance as g_hInstance; creates
// the main object as HOST_WINAMP with the record's parent window. 0 created, 1
// an engine exists in the process already.
int __cdecl WinampModuleInit(WinampVisModule* module);
// Nothing while the Winamp line is not the running source (0). Otherwise,
// under EngineLock, 1 without a main object; else copies the record's
// spectrum and waveform into the library's own frame, publishes that in
// g_WinampModule and runs one analysis step after releasing the lock (0).
int __cdecl WinampModuleRender(WinampVisModule* module);
// Destroys the main object (nothing without one).
void __cdecl WinampModuleQuit(WinampVisModule* module);

// The About box, owned by the record's parent window; a Config while the
// box is open does nothing.
void __cdecl ShowWinampAbout(WinampVisModule* module);
