// Where the Leds preset puts its source picture inside the player's
// rectangle: scaled by a whole factor of at least 1, shrunk by
// (source / rectangle + 1), centred. The rest of the rectangle is black.
#pragma once

#include <windows.h>

// Largest source side the effect draws from (the 257 x 257 surface).
const int kEffectSourceMax = 257;

// The centre rectangle for a source of sourceW x sourceH in rect; false
// (nothing to draw) when the rectangle or the source has no area.
bool EffectCentre(int sourceW, int sourceH, const RECT& rect, RECT* centre);
// Fills the parts of rect outside centre with black.
void FillEffectBorders(HDC dc, const RECT& rect, const RECT& centre);
