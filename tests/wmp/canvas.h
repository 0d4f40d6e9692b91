// A 32-bit top-down DIB section in a memory DC for the effect to render
// into, first filled with a colour that no drawing uses (0x123456); colours
// read back as 0x00RRGGBB.
#pragma once

#include <windows.h>
#include <stdint.h>

#include <functional>
#include <vector>

struct Canvas {
    static constexpr uint32_t kUnpainted = 0x123456;
    Canvas(int w, int h) : w(w), h(h) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits),
                                  nullptr, 0);
        old = SelectObject(dc, bitmap);
        for (int i = 0; i < w * h; ++i)
            bits[i] = kUnpainted;
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    uint32_t At(int x, int y) const { return bits[y * w + x] & 0xFFFFFF; }
    std::vector<uint32_t> Copy() const { return std::vector<uint32_t>(bits, bits + w * h); }
    // Pixels of r whose colour passes test.
    int Count(const RECT& r, const std::function<bool(uint32_t)>& test) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += test(At(x, y));
        return n;
    }

    int w, h;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    uint32_t* bits = nullptr;

private:
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
};
