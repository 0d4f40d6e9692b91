/*
 * Paints the player's display in layers: background, then the LED picture in small displays, then
 * the bass ladders where the width allows. The frame counters and the bass peak carry over from
 * one call to the next, so both the animation and the fall of the ladders run at the pace of the
 * player's renders, not by the clock.
 */
#include "aimpdisplay.h"

#include "gdihold.h"

namespace {

// Counts the small display's renders; the frame shown (1..11).
uint32_t g_FrameCounter = 0;
uint32_t g_FrameIndex = kAimpFirstFrame;

void Fill(HDC dc, int width, int height, COLORREF colour) {
    GdiObjectHold brush(CreateSolidBrush(colour));
    if (!brush.Get())
        return;
    RECT all = {0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(brush.Get()));
}

void DrawPicture(HDC dc, int width, int height, const AimpEngineView& engine) {
    // The counter runs from 0 to 129 and the render that finds 129 moves on to the next frame.
    // After frame 11 comes 1, not 0, because the top of the bitmap holds the window-state marks.
    if (g_FrameCounter >= kAimpFrameRenders) {
        g_FrameCounter = 0;
        g_FrameIndex = g_FrameIndex >= kAimpLastFrame ? kAimpFirstFrame : g_FrameIndex + 1;
    } else {
        ++g_FrameCounter;
    }
    const int x = (width - kAimpFrameW) / 2;
    // 54 is the frame height of 38 plus the mark's 16, so both are centred as one block.
    const int y = (height - 54) / 2;
    BitBlt(dc, x, y, kAimpFrameW, kAimpFrameH, engine.picture, 0,
           static_cast<int>(g_FrameIndex) * kAimpFrameH, SRCCOPY);
    BitBlt(dc, (width - kAimpMarkSide) / 2, y + kAimpFrameH, kAimpMarkSide, kAimpMarkSide,
           engine.picture, engine.windowHidden ? kAimpMarkSide : 0, 0, SRCCOPY);
}

// Rows are counted from the bottom and get shorter upwards. At 200 x 127, w6 is 10, dx is 6 and r
// is 10: row 0 ends at x = 81 and row 11 at x = 15. The right ladder mirrors the left.
void DrawLadders(HDC dc, int width, int height, uint32_t level) {
    const int w6 = ((width - 70) / 2) / 6;
    const int dx = ((width - 30) / 2 - w6) / 12;
    const int r = (height - 7) / 12;
    GdiObjectHold lit(CreateSolidBrush(kAimpRowLit));
    GdiObjectHold dark(CreateSolidBrush(kAimpRowDark));
    if (!lit.Get() || !dark.Get())
        return;
    for (int i = 0; i < kAimpLadderRows; ++i) {
        const int bottom = height - i * r - 5;
        const int top = bottom - (r - 1);
        const int len = w6 + (11 - i) * dx + 5;
        SelectHold fill(dc, static_cast<uint32_t>(i) < level ? lit.Get() : dark.Get());
        Rectangle(dc, 5, top, len, bottom);
        Rectangle(dc, width - len, top, width - 5, bottom);
    }
}

}  // namespace

uint32_t NextAimpBassPeak(uint32_t peak, uint32_t sum) {
    // A peak of 100 with silence falls to 100 - 12 - 2 = 86. At 5 or less it stops falling, which
    // lights no row.
    peak -= peak >> 3;
    if (peak > 5)
        peak -= 2;
    return sum > peak ? sum : peak;
}

void PaintAimpDisplay(HDC dc, int width, int height, const AimpVisualData* data,
                      const AimpEngineView& engine) {
    const bool large = width > kAimpLargeAbove && height > kAimpLargeAbove;
    if (!dc)
        return;
    Fill(dc, width, height, large ? kAimpLargeBackground : kAimpSmallBackground);
    // Narrower than 30 pixels there is room for neither picture nor ladders.
    if (width / 30 < 1)
        return;
    if (!large && engine.picture)
        DrawPicture(dc, width, height, engine);
    if (width - 70 > 10) {
        uint32_t sum = 0;
        if (data)
            for (int i = 0; i < kAimpBassBins; ++i)
                sum += data->spectrum[1][i];
        const uint32_t peak = NextAimpBassPeak(g_AimpBassPeak, sum);
        g_AimpBassPeak = peak;
        // One row for each 16 units of the peak, so 192 lights all twelve.
        DrawLadders(dc, width, height, peak >> 4);
    }
}
