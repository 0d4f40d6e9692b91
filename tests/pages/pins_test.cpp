// The Pins pages: entering zeroes the outputs, the boxes and the pins view
// set them, the inputs follow the status register.
#include "page_pins.h"
#include "pages_fixture.h"
#include "simport.h"
#include "tabs.h"

using namespace pagestest;

namespace {

class Pins : public PagesTest {
protected:
    // Control bits 0, 1 and 3 are inverted on the port, and XOR with 0x0B undoes that. A control
    // register of 0x0A gives 0x01, which becomes output 8, or 0x100.
    uint32_t Outputs() { return Register(0) | ((Register(2) ^ 0x0B) & 0x0F) << 8; }
    bool Checked(int id) { return IsDlgButtonChecked(main->pinsPage, id) == BST_CHECKED; }
    // The colour at the middle of a pin's circle as the view painted it.
    COLORREF CircleColour(uint32_t pin) {
        // Paints what is still pending first; otherwise GetPixel could read the colour from before
        // the change.
        UpdateWindow(main->pinsView);
        const RECT r = PinCircle(pin);
        HDC dc = GetDC(main->pinsView);
        const COLORREF c = GetPixel(dc, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        ReleaseDC(main->pinsView, dc);
        return c;
    }
    // Takes the index from 0, so 13 is pin 14. The offset of 5 hits the middle of the 11-pixel
    // circle.
    void ClickPin(uint32_t pin) {
        const RECT r = PinCircle(pin);
        SendMessageW(main->pinsView, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 5, r.top + 5));
        Pump(5);
    }
};

}  // namespace

TEST_F(Pins, EnteringZeroesEveryOutput) {
    // All outputs are on beforehand, so the zeros below can come only from entering the page.
    main->kernel.port.Write(0xFFF);
    ASSERT_EQ(0xFFFu, Outputs());
    Choose(TAB_PINS);
    ASSERT_NE(nullptr, main->pinsPage);
    EXPECT_EQ(0x000u, Outputs());
    // With every output off the control register reads 0x0B, not 0, because of its three inverted
    // lines.
    EXPECT_EQ(0x0B, Register(2));
    for (int id : kPinOutputBox)
        EXPECT_FALSE(Checked(id)) << id;
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(main->pinsPage, IDC_PINS_NOPORT)));
    ASSERT_NE(nullptr, main->pinsView);
    wchar_t title[32];
    GetWindowTextW(main->pinsView, title, 32);
    EXPECT_STREQ(PINS_VIEW_TITLE, title);
}

TEST_F(Pins, BoxesAndCirclesSetTheOutputs) {
    Choose(TAB_PINS);
    // Output 8 is an inverted line: switching it on clears control bit 0, from 0x0B to 0x0A.
    SendDlgItemMessageW(main->pinsPage, IDC_PIN1, BM_CLICK, 0, 0);  // "Pin 1 (!0)"
    Pump(5);
    EXPECT_EQ(0x100u, Outputs());
    EXPECT_EQ(0x0A, Register(2));
    EXPECT_EQ(kPinOutputOn, CircleColour(0));
    EXPECT_EQ(kPinOutputOff, CircleColour(1));

    ClickPin(13);  // pin 14: output 9
    EXPECT_TRUE(Checked(IDC_PIN14));
    EXPECT_EQ(0x300u, Outputs());
    ClickPin(13);
    EXPECT_FALSE(Checked(IDC_PIN14));
    EXPECT_EQ(0x100u, Outputs());
    ClickPin(9);  // pin 10: an input
    EXPECT_EQ(0x100u, Outputs());
    // Pin 5 is output 3, data bit 3: 0x08 joins the 0x100 that is still on.
    SendDlgItemMessageW(main->pinsPage, IDC_PIN5, BM_CLICK, 0, 0);
    Pump(5);
    EXPECT_EQ(0x108u, Outputs());
    EXPECT_EQ(0x08, Register(0));
}

TEST_F(Pins, InputsFollowTheStatusRegister) {
    SimPortSet(kBase + 1, 0x40);  // ACK high, BUSY line low
    Choose(TAB_PINS);
    // The page takes up a changed status register while messages are pumped, so the test waits for
    // one box before it checks the rest.
    ASSERT_TRUE(PumpUntil([&] { return Checked(IDC_PIN10); }, 2000));
    EXPECT_TRUE(Checked(IDC_PIN11));  // bit 7 shown inverted
    EXPECT_FALSE(Checked(IDC_PIN12));
    EXPECT_EQ(kPinInputHigh, CircleColour(9));   // pin 10
    EXPECT_EQ(kPinInputHigh, CircleColour(10));  // pin 11: status bit 7 is 0
    EXPECT_EQ(kPinInputLow, CircleColour(11));
    // Bits 7 and 3 are set: pin 15 goes high, pin 11 goes low through its inversion, and pin 10
    // loses bit 6.
    SimPortSet(kBase + 1, 0x88);  // BUSY and ERROR
    ASSERT_TRUE(PumpUntil([&] { return Checked(IDC_PIN15); }, 2000));
    EXPECT_FALSE(Checked(IDC_PIN10));
    EXPECT_FALSE(Checked(IDC_PIN11));
    EXPECT_EQ(kPinInputLow, CircleColour(10));
    SimPortSet(kBase + 1, 0);
}

TEST_F(Pins, RawOutputGetsThe32OutputPage) {
    // Set before the tab is chosen, since it decides which of the two pages is built.
    main->plugin = 1;
    main->kernel.port.Write(0x5);
    Choose(TAB_PINS);
    ASSERT_NE(nullptr, main->pinsPage);
    ASSERT_NE(nullptr, GetDlgItem(main->pinsPage, IDC_OUT32_FIRST + 31));
    EXPECT_EQ(nullptr, main->pinsView);
    // The checks use the port's last value, because the 12 register outputs cannot show 32 of
    // them.
    EXPECT_EQ(0u, main->kernel.port.GetLastValue());
    SendDlgItemMessageW(main->pinsPage, IDC_OUT32_FIRST + 5, BM_CLICK, 0, 0);
    Pump(5);
    EXPECT_EQ(0x20u, main->kernel.port.GetLastValue());
    SimPortSet(kBase + 1, 0x90);  // SELECT (input 3) high, BUSY line high: input 1 low
    ASSERT_TRUE(PumpUntil([&] { return Checked(IDC_IN32_FIRST + 3); }, 2000));
    EXPECT_FALSE(Checked(IDC_IN32_FIRST + 1));
    SimPortSet(kBase + 1, 0);
}

TEST(PinsGeometry, SignalsAndCircles) {
    struct PinCase {
        uint32_t pin;  // DB-25 pin number
        uint32_t kind, bit;
        int x, y;
    };
    // Pins 1 to 13 climb the column at x = 40 from y = 188, 15 pixels apart: pin 9 is at 188 - 8 *
    // 15 = 68. Pins 14 to 25 climb the column at x = 25 from y = 180 in the same steps.
    static const PinCase cases[] = {
        {1, PinSignal::OUTPUT, 8, 40, 188},   {2, PinSignal::OUTPUT, 0, 40, 173},
        {9, PinSignal::OUTPUT, 7, 40, 68},    {10, PinSignal::INPUT, 6, 40, 53},
        {11, PinSignal::INPUT, 7, 40, 38},    {12, PinSignal::INPUT, 5, 40, 23},
        {13, PinSignal::INPUT, 4, 40, 8},     {14, PinSignal::OUTPUT, 9, 25, 180},
        {15, PinSignal::INPUT, 3, 25, 165},   {16, PinSignal::OUTPUT, 10, 25, 150},
        {17, PinSignal::OUTPUT, 11, 25, 135}, {18, PinSignal::NONE, 0, 25, 120},
        {25, PinSignal::NONE, 0, 25, 15},
    };
    for (const PinCase& c : cases) {
        const PinSignal s = PinSignalOf(c.pin - 1);
        EXPECT_EQ(c.kind, s.kind) << "pin " << c.pin;
        EXPECT_EQ(c.bit, s.bit) << "pin " << c.pin;
        const RECT r = PinCircle(c.pin - 1);
        EXPECT_EQ(c.x, r.left) << "pin " << c.pin;
        EXPECT_EQ(c.y, r.top) << "pin " << c.pin;
        EXPECT_EQ(11, r.right - r.left);
        // Offset 10 is the last pixel inside an 11-pixel circle's square and 11 the first outside
        // it, where PinAt answers kPinCount for no pin.
        EXPECT_EQ(c.pin - 1, PinAt(r.left + 10, r.top + 10));
        EXPECT_EQ(kPinCount, PinAt(r.left + 11, r.top));
    }
    // Index 25 lies one past the last pin and must give no signal.
    EXPECT_EQ(kPinCount, PinSignalOf(25).kind == PinSignal::NONE ? kPinCount : 0u);
    EXPECT_EQ(kPinOutputOn, PinColour(0, 0x100, 0));
    // 0xEFF has the other eleven outputs on and bit 8 off, so the colour must depend on the pin's
    // own bit alone.
    EXPECT_EQ(kPinOutputOff, PinColour(0, 0xEFF, 0));
    EXPECT_EQ(kPinInputHigh, PinColour(10, 0, 0x00));  // pin 11: BUSY line low reads high
    EXPECT_EQ(kPinInputLow, PinColour(10, 0, 0x80));
    EXPECT_EQ(CLR_INVALID, PinColour(20, 0xFFFFFFFF, 0xFF));
}
