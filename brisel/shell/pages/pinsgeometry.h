// The DB-25 connector of the pins view: which signal each pin carries,
// where its circle is and what colour it shows, and the 12-output page's
// check box of each output bit. Pure: no window.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "ids_pins.h"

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
