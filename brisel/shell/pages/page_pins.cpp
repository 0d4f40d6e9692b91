// The Pins pages and the pins view.
#include "page_pins.h"

#include <math.h>
#include <stdio.h>

#include "gdihold.h"
#include "globals.h"
#include "mainobject.h"
#include "pagehost.h"
#include "windowmessages.h"

namespace {

// The five input boxes: control, status bit, shown inverted.
struct InputBox {
    int id;
    // Bit number in the port's status register.
    uint32_t bit;
    // When set, the box is checked while the bit is 0.
    bool inverted;
};
// Pin 11 is the Busy line, which parallel port hardware inverts in bit 7; turning it round again
// shows the level at the pin.
const InputBox kInputBoxes[5] = {
    {IDC_PIN10, 6, false}, {IDC_PIN11, 7, true},  {IDC_PIN12, 5, false},
    {IDC_PIN13, 4, false}, {IDC_PIN15, 3, false},
};
// Status readings are masked to 8 bits and can never equal this, so the first one after a reset is
// always shown.
const uint32_t kNoReading = 0xFFFFFFFFu;
// The twelve output bits that have a box in kPinOutputBox; higher bits are left out when a
// read-back is judged.
const uint32_t kLptMask = 0xFFF;
// How many low bits of ReadInputs have a check box.
const uint32_t kRawInputs = 8;

// A pins page's own state, in its window (pagehost.h): the last input
// reading it shows (the status register, or the raw inputs), kNoReading
// when it has none.
struct PinsPage {
    uint32_t lastReading = kNoReading;
};

LptOutput& Port(kbBrisel* main) { return main->kernel.port; }

// Sleep(0) gives up the rest of the time slice to other ready threads; it does not wait for any
// set time.
void YieldThrice() {
    for (int i = 0; i < 3; ++i)
        Sleep(0);
}

// A box is on when its bit differs from its inverted flag. Status 0x40 checks pin 10 (bit 6 set)
// and pin 11 (bit 7 clear, inverted); status 0x80 checks neither.
void ShowStatus(HWND page, uint32_t status) {
    for (const InputBox& box : kInputBoxes) {
        const bool on = ((status >> box.bit) & 1) != box.inverted;
        CheckDlgButton(page, box.id, on ? BST_CHECKED : BST_UNCHECKED);
    }
}

// One output box to the port: the read-back value with the box's bit.
uint32_t ApplyBox(kbBrisel* main, HWND page, int id, uint32_t bit) {
    LptOutput& port = Port(main);
    // Starts from the port's value, so the other outputs keep their state. From 0x005, checking
    // bit 1 writes 0x007 and unchecking bit 2 writes 0x001.
    uint32_t value = port.Read() & ~(1u << bit);
    if (IsDlgButtonChecked(page, id) == BST_CHECKED)
        value |= 1u << bit;
    port.Write(value);
    return value;
}

// Sends one box to the port and reads the port again to see whether the value arrived. A
// difference in the twelve output bits brings up the no-port notice. The preview gets the value
// read back, not the one written.
void ApplyLptBox(kbBrisel* main, HWND page, uint32_t bit) {
    const uint32_t written = ApplyBox(main, page, kPinOutputBox[bit], bit);
    const uint32_t back = Port(main).Read();
    if ((back & kLptMask) != (written & kLptMask))
        ShowWindow(GetDlgItem(page, IDC_PINS_NOPORT), SW_SHOW);
    ShowOnPreview(back);
    if (main->pinsView)
        InvalidateRect(main->pinsView, nullptr, TRUE);
}

// The position in kPinOutputBox is the output bit. -1 tells PinsMessage that the control is not an
// output box.
int BitOfBox(int id) {
    for (int bit = 0; bit < 12; ++bit)
        if (kPinOutputBox[bit] == id)
            return bit;
    return -1;
}

HWND CreatePinsView(HWND page) {
    WNDCLASSW wc = {};
    // Without CS_DBLCLKS the view would not receive the WM_LBUTTONDBLCLK that PinsViewProc treats
    // as a second click.
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_PARENTDC;
    wc.lpfnWndProc = PinsViewProc;
    wc.cbClsExtra = 4;
    wc.cbWndExtra = 4;
    wc.hInstance = g_hInstance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = PINS_VIEW_CLASS;
    // The result is not looked at: when the page is opened again the class already exists, the
    // call fails and the registered class is used.
    RegisterClassW(&wc);
    // The position is in dialog units and follows the dialog font, so MapDialogRect turns it into
    // pixels. The size is passed on as it stands.
    RECT at = {kPinsViewLeft, kPinsViewTop, kPinsViewLeft, kPinsViewTop};
    MapDialogRect(page, &at);
    return CreateWindowExW(0, PINS_VIEW_CLASS, PINS_VIEW_TITLE, WS_CHILD | WS_VISIBLE, at.left,
                           at.top, kPinsViewW, kPinsViewH, page, nullptr, g_hInstance, nullptr);
}

// Repaints boxes and view only when the status has changed, which spares a redraw at every tick.
// The outputs are not compared: the preview gets the port's value each time.
void PinsTimerStep(PinsPage& self, kbBrisel* main, HWND page) {
    const uint32_t status = static_cast<uint32_t>(Port(main).ReadRegister(1)) & 0xFF;
    if (status != self.lastReading) {
        self.lastReading = status;
        ShowStatus(page, status);
        if (main->pinsView)
            InvalidateRect(main->pinsView, nullptr, TRUE);
    }
    ShowOnPreview(Port(main).Read());
}

// Same pattern as PinsTimerStep, but with the raw inputs and without a pins view to repaint.
void Pins32TimerStep(PinsPage& self, kbBrisel* main, HWND page) {
    const uint32_t inputs = Port(main).ReadInputs();
    if (inputs != self.lastReading) {
        self.lastReading = inputs;
        for (uint32_t i = 0; i < kRawInputs; ++i)
            CheckDlgButton(page, IDC_IN32_FIRST + i,
                           (inputs >> i) & 1 ? BST_CHECKED : BST_UNCHECKED);
    }
    ShowOnPreview(Port(main).Read());
}

INT_PTR PinsMessage(PinsPage& self, kbBrisel* main, HWND window, UINT message, WPARAM wParam,
                    LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        SetTimer(window, kPinsTimer, kPinsTimerMs, nullptr);
        // Unchecked boxes and the 0 written below must go together, so that page and port start in
        // the same state.
        for (int id : kPinOutputBox)
            CheckDlgButton(window, id, BST_UNCHECKED);
        YieldThrice();
        Port(main).Write(0);
        const uint32_t back = Port(main).Read();
        // After writing 0, any of the twelve bits that reads back as 1 shows that the value did
        // not arrive.
        ShowWindow(GetDlgItem(window, IDC_PINS_NOPORT), (back & kLptMask) ? SW_SHOW : SW_HIDE);
        ShowOnPreview(back);
        // Forgetting the reading makes the PinsTimerStep call below fill the input boxes at once
        // instead of at the first tick. The view is created before that step, so it is repainted
        // too.
        self.lastReading = kNoReading;
        main->pinsView = CreatePinsView(window);
        SetFocus(window);
        PinsTimerStep(self, main, window);
        return 0;
    }
    case WM_COMMAND: {
        const int bit = BitOfBox(LOWORD(wParam));
        if (HIWORD(wParam) == 0 && bit >= 0)
            ApplyLptBox(main, window, static_cast<uint32_t>(bit));
        else if (main->pinsView)
            InvalidateRect(main->pinsView, nullptr, TRUE);
        return 0;
    }
    case WM_TIMER:
        if (wParam == kPinsTimer)
            PinsTimerStep(self, main, window);
        return 0;
    // A parent gets WM_DESTROY before its children, so the view's handle is still good here. It is
    // cleared afterwards because other code takes a non-null pinsView for a live window.
    case WM_DESTROY:
        ShowWindow(GetDlgItem(window, IDC_PINS_NOPORT), SW_HIDE);
        if (main->pinsView)
            DestroyWindow(main->pinsView);
        main->pinsView = nullptr;
        KillTimer(window, kPinsTimer);
        return 0;
    }
    if (message == WM_PIN_CLICK && wParam == kPinClickTag) {
        // PinsViewProc packs the pin index into the high word and the output bit into the low
        // word; only the bit is needed here.
        const uint32_t bit = LOWORD(lParam);
        if (bit < 12) {
            const int id = kPinOutputBox[bit];
            // CheckDlgButton raises no WM_COMMAND, so the port has to be updated by the explicit
            // ApplyLptBox call.
            CheckDlgButton(
                window, id,
                IsDlgButtonChecked(window, id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
            ApplyLptBox(main, window, bit);
        }
        return 1;
    }
    return 0;
}

INT_PTR Pins32Message(PinsPage& self, kbBrisel* main, HWND window, UINT message, WPARAM wParam,
                      LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        SetTimer(window, kPinsTimer, kPinsTimerMs, nullptr);
        for (int i = 0; i < 32; ++i)
            CheckDlgButton(window, IDC_OUT32_FIRST + i, BST_UNCHECKED);
        YieldThrice();
        Port(main).Write(0);
        ShowOnPreview(0);
        self.lastReading = kNoReading;
        SetFocus(window);
        Pins32TimerStep(self, main, window);
        return 0;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // The 32 boxes have consecutive ids, so the distance from the first is the output bit:
        // IDC_OUT32_FIRST + 5 is bit 5. The preview shows the value written, without reading it
        // back.
        if (HIWORD(wParam) == 0 && id >= IDC_OUT32_FIRST && id < IDC_OUT32_FIRST + 32)
            ShowOnPreview(ApplyBox(main, window, id, static_cast<uint32_t>(id - IDC_OUT32_FIRST)));
        return 0;
    }
    case WM_TIMER:
        if (wParam == kPinsTimer)
            Pins32TimerStep(self, main, window);
        return 0;
    case WM_DESTROY:
        KillTimer(window, kPinsTimer);
        return 0;
    }
    return 0;
}

// Only displays: it writes nothing to the port and starts no timer, but takes a reading at any
// WM_TIMER, whatever its id.
INT_PTR InputsMessage(PinsPage& self, kbBrisel* main, HWND window, UINT message, WPARAM,
                      LPARAM) {
    if (message != WM_INITDIALOG && message != WM_TIMER)
        return 0;
    if (message == WM_INITDIALOG)
        self.lastReading = kNoReading;
    const uint32_t status = static_cast<uint32_t>(Port(main).ReadRegister(1)) & 0xFF;
    if (status != self.lastReading) {
        self.lastReading = status;
        ShowStatus(window, status);
    }
    return 0;
}

}  // namespace

INT_PTR CALLBACK PinsPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DispatchPage<PinsPage>(PinsMessage, window, message, wParam, lParam);
}

INT_PTR CALLBACK Pins32PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DispatchPage<PinsPage>(Pins32Message, window, message, wParam, lParam);
}

INT_PTR CALLBACK InputsPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DispatchPage<PinsPage>(InputsMessage, window, message, wParam, lParam);
}

// ---- the pins view ----

namespace {

// One set for the whole program, created and deleted with the view's window, so only one pins view
// may exist at a time.
HBRUSH g_PinBrushes[4];  // output on, output off, input high, input low

HBRUSH BrushOf(COLORREF colour) {
    if (colour == kPinOutputOn)
        return g_PinBrushes[0];
    if (colour == kPinOutputOff)
        return g_PinBrushes[1];
    if (colour == kPinInputHigh)
        return g_PinBrushes[2];
    if (colour == kPinInputLow)
        return g_PinBrushes[3];
    return nullptr;
}

// The connector's D-shaped shell: arcs of about 5 pixels outside the first
// and last circle of each row, joined by straight lines.
void DrawShell(HDC dc) {
    // Measured from the centre of a pin's circle: half its width plus the gap to the shell.
    const double radius = kPinCircle / 2.0 + 5;
    struct Corner {
        // Counted from 0 as in PinCircle, so 12 is the pin labelled 13.
        uint32_t pin;
        double from;  // degrees, counter-clockwise from the right
    };
    // The order goes once round the connector counter-clockwise, each arc covering the 90 degrees
    // from its start. Polyline joins the points in this order, which yields the straight sides;
    // another order would draw lines across the connector.
    static const Corner kCorners[4] = {{12, 0}, {24, 90}, {13, 180}, {0, 270}};
    // Ten points for each of the four corners and one to close the outline.
    POINT points[4 * 10 + 1];
    int n = 0;
    for (const Corner& c : kCorners) {
        const RECT r = PinCircle(c.pin);
        // The right and bottom edges lie outside the circle, hence the - 1: left 10 and right 21
        // cover pixels 10 to 20, with the centre at 15.
        const double cx = (r.left + r.right - 1) / 2.0, cy = (r.top + r.bottom - 1) / 2.0;
        // Steps of 10 degrees from 0 to 90, both ends included.
        for (int step = 0; step < 10; ++step) {
            const double a = (c.from + step * 10) * 3.14159265358979 / 180;
            points[n].x = static_cast<LONG>(floor(cx + radius * cos(a) + 0.5));
            // Subtracted because screen y grows downwards; floor with + 0.5 rounds to the nearest
            // pixel.
            points[n].y = static_cast<LONG>(floor(cy - radius * sin(a) + 0.5));
            ++n;
        }
    }
    // Polyline does not close a figure by itself.
    points[n++] = points[0];
    Polyline(dc, points, n);
}

void PaintPins(HWND window, HDC dc, kbBrisel* main) {
    SelectHold font(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    // Outputs come from the port object's last value, while the inputs are read from the status
    // register at each paint. Without a main object both count as 0.
    const uint32_t outputs = main ? main->kernel.port.GetLastValue() : 0;
    const uint32_t status =
        main ? static_cast<uint32_t>(main->kernel.port.ReadRegister(1)) & 0xFF : 0;
    for (uint32_t pin = 0; pin < kPinCount; ++pin) {
        const RECT r = PinCircle(pin);
        // A colour without a brush fills with the DC's own brush.
        SelectHold fill(dc, BrushOf(PinColour(pin, outputs, status)));
        Ellipse(dc, r.left, r.top, r.right, r.bottom);
        wchar_t number[4];
        _snwprintf(number, 4, L"%u", pin + 1);
        number[3] = 0;
        RECT text = r;
        // Two more pixels above and below give the digits room and leave their vertical centre
        // where it was.
        text.top -= 2;
        text.bottom += 2;
        // Indexes 13 to 24 are pins 14 to 25; their numbers stand to the left of the circles,
        // right-aligned. Pins 1 to 13 have theirs on the right.
        if (pin >= 13) {
            text.left = 0;
            text.right = 18;
            DrawTextW(dc, number, -1, &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        } else {
            text.left = 58;
            text.right = 76;
            DrawTextW(dc, number, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        }
    }
    DrawShell(dc);
}

}  // namespace

LRESULT CALLBACK PinsViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        g_PinBrushes[0] = CreateSolidBrush(kPinOutputOn);
        g_PinBrushes[1] = CreateSolidBrush(kPinOutputOff);
        g_PinBrushes[2] = CreateSolidBrush(kPinInputHigh);
        g_PinBrushes[3] = CreateSolidBrush(kPinInputLow);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        PaintPins(window, dc, LiveMain());
        EndPaint(window, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
        const uint32_t pin = PinAt(x, y);
        const PinSignal s = PinSignalOf(pin);
        // Clicks on input pins or beside the circles do nothing. SendMessageW returns only after
        // the page has handled the click, so box and port are up to date by then.
        if (pin < kPinCount && s.kind == PinSignal::OUTPUT)
            SendMessageW(GetParent(window), WM_PIN_CLICK, kPinClickTag,
                         static_cast<LPARAM>((pin << 16) | s.bit));
        return 0;
    }
    case WM_DESTROY:
        // By reference, so that the array entries themselves become null and BrushOf cannot hand
        // out a deleted brush.
        for (HBRUSH& brush : g_PinBrushes) {
            if (brush)
                DeleteObject(brush);
            brush = nullptr;
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
