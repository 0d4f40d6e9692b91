// The About box and the web links (pending: only what the main object needs
// so far).
#pragma once

#include <windows.h>
#include <stdint.h>

// Opens web link `link` in the browser on a thread of its own; result 0.
uint32_t OpenWebPage(uint32_t link);
