// The Settings page (pending: only what the main window needs so far).
#pragma once

#include <windows.h>
#include <stdint.h>

#include "ids_settings.h"

class kbBrisel;

// The one operation that changes the number of LEDs in use: ledCount, the
// Music page's display, unless noSave the saved count (id 7), the layout
// and the preview.
void SetLedCount(kbBrisel* main, uint32_t count, uint32_t noSave);
