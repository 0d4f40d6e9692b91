/*
 * Converts a COLORREF to "#RRGGBB" and back, swapping the byte order on the way: "#FF8000" is the
 * COLORREF 0x0080FF.
 */
#include "colortext.h"

#include <stdio.h>

void ColorToHexString(COLORREF colour, wchar_t* text) {
    const unsigned rgb = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    _snwprintf(text, kColorTextLength + 1, L"#%06X", rgb);
    // _snwprintf does not terminate a text that fills its count, so the zero is set here in any
    // case.
    text[kColorTextLength] = 0;
}

static int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

bool HexStringToColor(const wchar_t* text, unsigned length, COLORREF* colour) {
    if (!text || !colour || length != kColorTextLength || text[0] != L'#')
        return false;
    unsigned rgb = 0;
    // Six digits of 4 bits make 24 bits, so rgb cannot overflow.
    for (unsigned i = 1; i < kColorTextLength; ++i) {
        const int d = HexDigit(text[i]);
        if (d < 0)
            return false;
        rgb = (rgb << 4) | static_cast<unsigned>(d);
    }
    *colour = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    return true;
}
