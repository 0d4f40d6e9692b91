/*
 * Creates windows for tests, runs the calling thread's message loop for a limited time and copies
 * a window's client area into memory for colour checks. A window's messages are handled on the
 * thread that made it, so that thread has to pump. WindowPixels copies once, in its constructor;
 * At and Count read only that copy, so later painting needs a new object.
 */
#include "testwindow.h"

HWND MakeTestWindow(const wchar_t* className, WNDPROC proc, const wchar_t* title, DWORD style,
                    int width, int height, HWND parent) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    RegisterClassW(&wc);
    return CreateWindowExW(0, className, title, style, 0, 0, width, height, parent, nullptr,
                           wc.hInstance, nullptr);
}

HWND MakeMessageWindow(const wchar_t* className, WNDPROC proc) {
    return MakeTestWindow(className, proc, L"", 0, 0, 0, HWND_MESSAGE);
}

HWND VisibleOwnedDialog(HWND owner) {
    for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w;
         w = FindWindowExW(nullptr, w, L"#32770", nullptr))
        if (GetWindow(w, GW_OWNER) == owner && IsWindowVisible(w))
            return w;
    return nullptr;
}

LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    return DefWindowProcW(window, message, w, l);
}

bool PumpUntil(const std::function<bool()>& done, DWORD ms) {
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done())
            return true;
        // Unsigned subtraction survives the wrap of the tick count: from 0xFFFFFFF0 to 0x10 gives
        // 32 ms.
        if (GetTickCount() - start >= ms)
            return done();
        // Wakes for a new message or after 10 ms, so a condition that no message announces is
        // still polled.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void PumpFor(DWORD ms) {
    PumpUntil([] { return false; }, ms);
}

WindowPixels::WindowPixels(HWND window) {
    RECT client;
    if (!window || !GetClientRect(window, &client))
        return;
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    if (w <= 0 || h <= 0)
        return;
    UpdateWindow(window);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    // A negative height makes the DIB top-down, so row 0 is the top row, as At expects.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(window);
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(screen);
    if (dib && memory && bits) {
        HGDIOBJ old = SelectObject(memory, dib);
        if (BitBlt(memory, 0, 0, w, h, screen, 0, 0, SRCCOPY)) {
            // GDI may batch drawing; the flush completes the copy before the bits are read
            // directly.
            GdiFlush();
            const uint32_t* p = static_cast<const uint32_t*>(bits);
            pixels.assign(p, p + static_cast<size_t>(w) * h);
            width = w;
            height = h;
        }
        // The bitmap must leave the DC before it can be deleted.
        SelectObject(memory, old);
    }
    if (memory)
        DeleteDC(memory);
    if (dib)
        DeleteObject(dib);
    ReleaseDC(window, screen);
}

COLORREF WindowPixels::At(int x, int y) const {
    // No RGB() value has a nonzero top byte, so Count finds no match for such a colour outside the
    // window.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0xFFFFFFFFu;
    const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
    // DIB order is 0x00RRGGBB; COLORREF is 0x00BBGGRR.
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

int WindowPixels::Count(const RECT& area, COLORREF colour) const {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (At(x, y) == colour)
                ++n;
    return n;
}
