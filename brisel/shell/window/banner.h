// The error banner and the status lines. The banner is one line of text in a
// coloured frame along the bottom of the main window: why the output cannot
// be opened, what a raw plug-in complains about, and every status line the
// engine traces. The kernel's and the compiler's last reports are kept as
// two lines that the Play page shows. The banner's text and level belong
// to the user-interface thread.
#pragma once

#include <windows.h>
#include <stdint.h>

class kbBrisel;

// Fill colours of levels 0, 1 and 2 (and above), and the frame.
const COLORREF kBannerOutputError = 0x00BBBBFF;  // light red: the output cannot be opened
const COLORREF kBannerStatus = 0x005DC1FE;       // amber: status lines, raw plug-in errors
const COLORREF kBannerErrorMark = 0x00FF8888;    // light blue: status lines with the error mark
const COLORREF kBannerFrame = 0x00666680;
// Geometry: 9 pixels in from each side, 20 high with its top 25 above the
// bottom, at least 387 wide; the text 7 in and 3 down.
const int kBannerInset = 9;
const int kBannerRise = 25;
const int kBannerHeight = 20;
const int kBannerMinWidth = 387;
const int kBannerTextInsetX = 7;
const int kBannerTextInsetY = 3;

// The fill colour of a level.
COLORREF BannerColour(uint32_t level);
// The banner's frame rectangle inside a client rectangle; empty (all 0)
// when the text is empty.
RECT BannerRect(const RECT& client);
// Draws the banner of main into the window's paint (BeginPaint/EndPaint).
void PaintBanner(HWND window, kbBrisel* main);

// The error callback offered to raw output plug-ins: string 300 + code in
// amber. From a thread other than the main window's it posts the code to
// the window (WM_RAW_ERROR), which shows it. Always 0.
uint32_t WINAPI RawErrorCallback(uint32_t a, uint32_t b, uint32_t code, uint32_t c, uint32_t d);
// Shows the text of a raw plug-in error code (user-interface thread).
void ShowRawError(kbBrisel* main, uint32_t code);

// WM_KERNEL_REPORT (status code, argument): the kernel or compiler line,
// then the Play page's status. Always 0.
LRESULT HandleKernelReport(kbBrisel* main, WPARAM code, LPARAM argument);
// Formats line with the argument's number when it holds one (argument not
// 0), with room for the line's length plus 100 characters.
void FormatReportLine(const wchar_t* line, uint32_t argument, wchar_t* out, uint32_t chars);

// Status records of the message ring become the banner (level 1, or 2
// for an error record) of the live main object; the window is invalidated.
void ConnectBannerToRing(HWND window);
