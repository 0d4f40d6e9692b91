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
// The DB-25 connector: 25 pins, circles of 11 x 11 pixels.
const uint32_t kPinCount = 25;
const int kPinCircle = 11;
// Circle colours (COLORREF): outputs on and off, inputs high and low.
const COLORREF kPinOutputOn = 0x3333FF;
const COLORREF kPinOutputOff = 0xFF3333;
const COLORREF kPinInputHigh = 0x7777FF;
const COLORREF kPinInputLow = 0xFF7777;
// The status register's inverted line (BUSY).
const uint32_t kStatusInverted = 0x80;

// The 12-output page's check box of output bit 0..11.
extern const int kPinOutputBox[12];

// What a pin carries.
struct PinSignal {
    enum Kind : uint32_t { NONE = 0, OUTPUT = 1, INPUT = 2 };
    uint32_t kind;
    uint32_t bit;  // the output bit, or the status register's bit
};
// Pin index k (0..24) is DB-25 pin k + 1.
PinSignal PinSignalOf(uint32_t pin);
// The circle of pin index k in the view.
RECT PinCircle(uint32_t pin);
// The pin index whose circle holds the point, or kPinCount.
uint32_t PinAt(int x, int y);
// The colour of a pin's circle for the last written output word and the
// status register; CLR_INVALID for a pin without a signal.
COLORREF PinColour(uint32_t pin, uint32_t outputs, uint32_t status);

INT_PTR CALLBACK PinsPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK Pins32PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PinsViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// An inputs-only page procedure that no page uses.
INT_PTR CALLBACK InputsPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
