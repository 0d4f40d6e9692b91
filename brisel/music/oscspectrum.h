// The spectrum window "OSCSpectrum": a child of the tabs dialog that shows
// the picture the music analysis draws (an 8-bit 368 x 127 bitmap with the
// spectrum palette, owned by the window from WM_CREATE to WM_DESTROY). It is
// shown at full size on the Music tab and at half height inside the Play
// page while a script has switched the music display on. A click cycles the
// display mode; the automatic gain moves the Music page's gain trackbar
// through WM_GAIN_STEP.
//
// Everything here runs on the user-interface thread. The picture's placement
// (W, H, half-height flag) changes under EngineLock, so an analysis step
// (which holds the lock) always sees one placement; the paint handler takes
// the lock with a try-lock and leaves the update region alone when busy.
#pragma once

#include <windows.h>
#include <stdint.h>

class kbBrisel;

#define SPECTRUM_CLASS L"OSCSpectrum"
#define SPECTRUM_TITLE L"\"live\" spectrum + Brisel"

// Placements: the Music tab, and the half-height view inside the Play page.
const int kSpectrumFullX = 18, kSpectrumFullY = 40, kSpectrumFullW = 368, kSpectrumFullH = 127;
const int kSpectrumHalfX = 184, kSpectrumHalfY = 17, kSpectrumHalfW = 184, kSpectrumHalfH = 127;
// Widths below this are the half-height view.
const int kSpectrumHalfBelow = 200;
// The Play page's control that the half-height view covers.
const int kPlayPageCoveredId = 1056;
// The gain trackbar of the Music page moves within this range.
const int kGainTrackbarMin = 0, kGainTrackbarMax = 100;
// The text over the picture while bass.dll is missing.
#define SPECTRUM_NO_BASS_TEXT L"Error: bass.dll not found!"

// Sets the countdown to 2 and the silence counter to 0; creates the window
// (hidden) as a child of the tabs dialog unless it exists. A failed creation
// shows "Can't create window" with the error code. Result 0.
uint32_t CreateSpectrumWindow(HINSTANCE module, kbBrisel* main);
// Places the window at (x, y) with the picture size (width, height); widths
// below 200 are the half-height view inside the Play page (its control 1056
// is hidden). Shows the window.
void ShowSpectrumWindow(int x, int y, int width, int height);
// Hides the window, moves it back into the tabs dialog and shows the Play
// page's control 1056 again.
void HideSpectrumWindow();
// Clears the created flag, destroys the window when it exists and forgets
// its handle; the class goes with the last window. Result 0.
uint32_t DestroySpectrumWindow();
// The window, or null.
HWND SpectrumWindow();

LRESULT CALLBACK SpectrumWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
