// dwrules.h - the debugger's decisions that need no window: which files it
// opens, where it scrolls to show the current line, what the title says,
// and which rows of the margin get which mark.
#pragma once

#include <windows.h>
#include <stddef.h>
#include <stdint.h>

#include <string>

// The first bytes of a file (up to 32): a file of more than 2 bytes is
// opened only when it begins with a UTF-16 byte-order mark (FF FE or FE FF);
// files of 0 to 2 bytes are opened.
bool FileStartAccepted(const unsigned char* bytes, size_t count);

// The edit's vertical scroll state: range minimum..maximum, position (the
// first visible line from 0) and page (visible lines).
struct ScrollState {
    int minimum;
    int maximum;
    int position;
    int page;
};
// Lines to scroll (EM_LINESCROLL) so that line (from 1; 0 none) shows: a
// line above the page comes to about the middle, one below it to the third
// row; 0 when it is on the page.
int ScrollToLineDelta(int line, const ScrollState& s);

// The frame's caption. prefixStyle: the document name first (the style in
// use). document null: no document.
std::wstring FrameTitle(const wchar_t* document, int windowNumber, bool unsaved, bool prefixStyle,
                        const wchar_t* appTitle);

// The mark of a margin row showing line n: the colour to fill its box, or
// false when the box is left as it is (marksOnly 0 paints over a cleared
// margin).
bool MarkColour(int line, int current, uint32_t flags, int marksOnly, COLORREF* colour);
