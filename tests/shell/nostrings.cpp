// A library with no resources at all, in place of the engine library where
// a test needs every string to be missing.
#include <windows.h>

extern "C" __declspec(dllexport) int NoStrings() { return 0; }
