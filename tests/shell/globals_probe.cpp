// A test library built from the whole shell library, as the engine library
// is: loading it builds the process-wide objects, unloading destroys them.
// Two exports let the test see the count and watch the destruction.
#include <windows.h>
#include <stdint.h>

#include "globals.h"

extern "C" __declspec(dllexport) uint32_t ProbeObjectsBuilt() { return LibraryObjectsBuilt(); }

extern "C" __declspec(dllexport) void ProbeWatch(LibraryObjectWatch watch) { WatchLibraryObjects(watch); }
