// The Music page: the strip of controls for the music-driven outputs
// (input gain, Auto, Mono, Filter, the LED count and the signal line),
// created once with the main window as a child of the tab control and shown
// under the Play and Music tabs. A right click on Filter opens the filter
// popup, a small modal window with a vertical slider for the strength.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "ids_music.h"
#include "musicvalues.h"

// The dialog procedure of template 152; the page is the main object's
// musicPage.
INT_PTR CALLBACK MusicPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The dialog procedure of template 156, run modally with the main window as
// owner; its creation parameter points to the screen point of the click.
INT_PTR CALLBACK FilterPopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
