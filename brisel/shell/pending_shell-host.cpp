// TEMPORARY stand-in until the library entry lands: no logic.
#include "globals.h"

HINSTANCE g_hInstance = nullptr;
