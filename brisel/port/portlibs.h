// Opening and closing the port-access libraries (inpout32, WinRing0), shared
// by the port access layer and the port tool, which chooses between them in
// its own way.
#pragma once

#include <windows.h>
#include <stdint.h>

enum PortLibResult {
    PORTLIB_OPEN,       // loaded, and its entries are in g_IoTable
    PORTLIB_MISSING,    // the library could not be loaded
    PORTLIB_INCOMPLETE  // loaded without a required export, freed again
};

// Loads inpout32.dll with LoadLibraryNearModule(name, loadFlags) (0: the
// search path only); with both "Inp32" and "Out32" present they become the
// Inp32/Out32 entries. Does nothing and answers PORTLIB_OPEN when it is
// already loaded.
PortLibResult OpenInpout32(uint32_t loadFlags);
bool IsInpout32Open();

// The kit loader: loads "WinRing0.dll" by the search path, requires all of
// its exports (WINRING0_EXPORT_COUNT names) and InitializeOls; on success the
// byte adapters become the Inp32/Out32 entries. Any failure frees the library.
enum { WINRING0_EXPORT_COUNT = 49 };
bool OpenWinRing0();
bool IsWinRing0Open();
// The names the loader requires, in the kit's order.
extern const char* const g_WinRing0Exports[WINRING0_EXPORT_COUNT];

// Puts the emulation back into Inp32/Out32, then closes WinRing0
// (DeinitializeOls) and frees inpout32. Both handles become null.
void ClosePortLibraries();
