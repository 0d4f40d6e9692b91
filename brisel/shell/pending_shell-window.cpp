// TEMPORARY stand-in until the user-interface start-up lands: no logic.
#include "startup.h"

uint32_t RunUserInterface(kbBrisel*, HMODULE, HMODULE, const wchar_t*, int) { return 0; }
