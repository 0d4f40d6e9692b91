// The main window (pending: only what the tab pages need so far).
#pragma once

#include <windows.h>

class kbBrisel;

// Sizes the main window around the tabs dialog and places the LED preview.
void LayoutMainWindow(kbBrisel* main);
