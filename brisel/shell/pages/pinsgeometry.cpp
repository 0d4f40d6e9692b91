// The DB-25 connector of the pins view: which signal each pin carries,
// where its circle is and what colour it shows. Pure: no window.
#include "pinsgeometry.h"

const int kPinOutputBox[12] = {IDC_PIN2, IDC_PIN3, IDC_PIN4, IDC_PIN5,  IDC_PIN6,  IDC_PIN7,
                               IDC_PIN8, IDC_PIN9, IDC_PIN1, IDC_PIN14, IDC_PIN16, IDC_PIN17};

PinSignal PinSignalOf(uint32_t pin) {
    // DB-25 pins 1..25.
    static const PinSignal kPins[kPinCount] = {
        {PinSignal::OUTPUT, 8},  {PinSignal::OUTPUT, 0},  {PinSignal::OUTPUT, 1},
        {PinSignal::OUTPUT, 2},  {PinSignal::OUTPUT, 3},  {PinSignal::OUTPUT, 4},
        {PinSignal::OUTPUT, 5},  {PinSignal::OUTPUT, 6},  {PinSignal::OUTPUT, 7},
        {PinSignal::INPUT, 6},   {PinSignal::INPUT, 7},   {PinSignal::INPUT, 5},
        {PinSignal::INPUT, 4},   {PinSignal::OUTPUT, 9},  {PinSignal::INPUT, 3},
        {PinSignal::OUTPUT, 10}, {PinSignal::OUTPUT, 11},
    };
    return pin < kPinCount ? kPins[pin] : PinSignal{PinSignal::NONE, 0};
}

RECT PinCircle(uint32_t pin) {
    RECT r = {0, 0, 0, 0};
    if (pin >= kPinCount)
        return r;
    if (pin <= 12) {  // pins 1..13: the long row, pin 1 at the bottom
        r.left = 40;
        r.top = 8 + static_cast<int>(12 - pin) * 15;
    } else {  // pins 14..25: the short row, pin 14 at the bottom
        r.left = 25;
        r.top = 15 + static_cast<int>(24 - pin) * 15;
    }
    r.right = r.left + kPinCircle;
    r.bottom = r.top + kPinCircle;
    return r;
}

uint32_t PinAt(int x, int y) {
    for (uint32_t pin = 0; pin < kPinCount; ++pin) {
        const RECT r = PinCircle(pin);
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return pin;
    }
    return kPinCount;
}

COLORREF PinColour(uint32_t pin, uint32_t outputs, uint32_t status) {
    const PinSignal s = PinSignalOf(pin);
    if (s.kind == PinSignal::OUTPUT)
        return (outputs >> s.bit) & 1 ? kPinOutputOn : kPinOutputOff;
    if (s.kind == PinSignal::INPUT)
        return ((status ^ kStatusInverted) >> s.bit) & 1 ? kPinInputHigh : kPinInputLow;
    return CLR_INVALID;
}
