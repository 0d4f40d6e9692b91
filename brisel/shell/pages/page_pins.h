// The Pins tab: every output as a check box that sets it by hand and every
// input as a read-only box, polled five times a second. With the LPT port
// (plugin 0) the 12-output page, which also draws the DB-25 connector whose
// circles show each pin's level and can be clicked; with the raw output
// plug-in (plugin 1) the 32-output page. Both work on the kernel's port
// object directly.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "ids_pins.h"
#include "pinsgeometry.h"

// The pins view's class and title, place and size in the 12-output page:
// its place in dialog units, right of the page's group boxes whatever the
// font, its size in pixels, the drawing's own.
#define PINS_VIEW_CLASS L"JAFXPSTZ_LPT_PINS"
#define PINS_VIEW_TITLE L"LptPinsView"
const int kPinsViewLeft = 196, kPinsViewTop = 4;
const int kPinsViewW = 76, kPinsViewH = 207;
// The poll timer of both pages and its period.
const UINT_PTR kPinsTimer = 213;
const UINT kPinsTimerMs = 200;
// wParam of WM_PIN_CLICK.
const WPARAM kPinClickTag = 815;

INT_PTR CALLBACK PinsPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK Pins32PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PinsViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// An inputs-only page procedure that no page uses.
INT_PTR CALLBACK InputsPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
