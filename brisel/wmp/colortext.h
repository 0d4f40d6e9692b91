// The effect's foreground colour as the text of its foregroundColor
// property: "#RRGGBB", red first, while the colour is a COLORREF
// (0x00BBGGRR).
#pragma once

#include <windows.h>
#include <stdint.h>

// Characters of the text, without the terminator.
const unsigned kColorTextLength = 7;

// "#RRGGBB" of colour into text (at least 8 characters).
void ColorToHexString(COLORREF colour, wchar_t* text);
// Parses exactly '#' and six hexadecimal digits (either case) of a text of
// length characters; true and the colour, or false (colour untouched).
bool HexStringToColor(const wchar_t* text, unsigned length, COLORREF* colour);
