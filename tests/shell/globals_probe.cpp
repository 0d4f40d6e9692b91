// A test library built from the whole shell library, as the engine library
// is: loading it builds the process-wide objects, unloading destroys them.
// Its exports let the test see the count, the picture surface and watch
// the destruction.
#include <windows.h>
#include <stdint.h>

#include "globals.h"
#include "ledpreview.h"

extern "C" __declspec(dllexport) uint32_t ProbeObjectsBuilt() { return LibraryObjectsBuilt(); }

extern "C" __declspec(dllexport) void ProbeWatch(LibraryObjectWatch watch) {
    WatchLibraryObjects(watch);
}

// 1 when the Windows Media Player surface stands: a DIB section with its
// pixels in a memory DC.
extern "C" __declspec(dllexport) uint32_t ProbeWmpSurface() {
    return g_WmpSurface.dc && g_WmpSurface.bitmap && g_WmpSurface.pixels ? 1 : 0;
}
