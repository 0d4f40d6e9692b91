// TEMPORARY stand-in until the spectrum window and the LED preview land:
// no logic, only what lets the library link.
#include "ledpreview.h"
#include "spectrumwindow.h"

#include <string.h>

uint32_t DestroySpectrumWindow() { return 0; }

MemoryBitmap::MemoryBitmap()
    : dc(nullptr), bitmap(nullptr), previousObject(nullptr), width(0), height(0), sourceX(0),
      sourceY(0), pixels(nullptr) {
    memset(&info, 0, sizeof(info));
}

MemoryBitmap::~MemoryBitmap() {}

uint32_t MemoryBitmap::CreateDib(int, int) { return 0; }

// The user interface: not here yet.
#include "startup.h"

uint32_t RunUserInterface(kbBrisel*, HMODULE, HMODULE, const wchar_t*, int) { return 0; }
