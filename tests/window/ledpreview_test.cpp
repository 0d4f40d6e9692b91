// The LED preview: the layouts' LED positions at both ends of every range of
// LED counts, the picture surfaces, and the preview window read back from
// its pixels (lit and dark sprites, colours, clicks to the parent).
#include <gtest/gtest.h>

#include <windows.h>
#include <vector>

#include "ledpreview.h"
#include "musichost.h"
#include "testwindow.h"

namespace {

// Checks the preview in three layers: LED positions computed by LedLayout, the GDI surfaces held
// by MemoryBitmap, and a real preview window drawn by kbLedDrawBase. The layout tests compare
// hand-calculated top-left sprite corners with what Make and Position return. The window tests
// load a background, create the window, make a layout, then set bits and read pixels back at the
// sprite centres. Clicks travel from the preview to a test parent, whose procedure stores them in
// g_commands. g_MusicHost is set to null before the window tests, so no main object takes part.
struct LedCase {
    const char* what;
    // The first two go to Make, the last to Position.
    uint32_t kind, count, led;
    // Top-left corner of the sprite, not its centre. In the row of 32, taking 10 as the start, LED
    // 31 is at 10 + 31 * 7.3375 = 237.46, expected as 237.
    int x, y;
    // Changes with the count: a ring goes from big to small between 20 and 21 LEDs, a row or
    // column between 16 and 17.
    uint32_t sprite;
};

// Positions worked out by hand from the layout rules.
const LedCase kLedCases[] = {
    {"ring 12, LED 0 at the top", LED_LAYOUT_RING, 12, 0, 66, 21, kSpriteBig},
    {"ring 12, LED 3 at offset (88, 44)", LED_LAYOUT_RING, 12, 3, 110, 65, kSpriteBig},
    {"ring 12, LED 6 at the bottom", LED_LAYOUT_RING, 12, 6, 66, 109, kSpriteBig},
    {"ring 1 at offset (44, 44)", LED_LAYOUT_RING, 1, 0, 66, 65, kSpriteBig},
    {"ring 2, radius 14: LED 1 below", LED_LAYOUT_RING, 2, 1, 66, 79, kSpriteBig},
    {"ring 13, radius 45", LED_LAYOUT_RING, 13, 0, 66, 21, kSpriteBig},
    {"ring 19, radius 51", LED_LAYOUT_RING, 19, 0, 66, 15, kSpriteBig},
    {"ring 20, radius 54, big sprites", LED_LAYOUT_RING, 20, 0, 66, 12, kSpriteBig},
    {"ring 20, LED 5 on the right", LED_LAYOUT_RING, 20, 5, 120, 65, kSpriteBig},
    {"ring 21, radius 51, centre 47, small", LED_LAYOUT_RING, 21, 0, 69, 18, kSpriteSmall},
    {"ring 32, radius 54, LED 8 on the right", LED_LAYOUT_RING, 32, 8, 123, 68, kSpriteSmall},
    {"horizontal 8 from x 58", LED_LAYOUT_HORIZONTAL, 8, 0, 58, 22, kSpriteBig},
    {"horizontal 8, 18 apart", LED_LAYOUT_HORIZONTAL, 8, 7, 184, 22, kSpriteBig},
    {"horizontal 12 from x 22", LED_LAYOUT_HORIZONTAL, 12, 0, 22, 22, kSpriteBig},
    {"horizontal 13 spread over its span", LED_LAYOUT_HORIZONTAL, 13, 0, 19, 22, kSpriteBig},
    {"horizontal 16, still big", LED_LAYOUT_HORIZONTAL, 16, 0, 17, 22, kSpriteBig},
    {"horizontal 17, small and 3 further", LED_LAYOUT_HORIZONTAL, 17, 0, 19, 25, kSpriteSmall},
    {"horizontal 32, first LED", LED_LAYOUT_HORIZONTAL, 32, 0, 10, 25, kSpriteSmall},
    {"horizontal 32, step 7.3375", LED_LAYOUT_HORIZONTAL, 32, 1, 17, 25, kSpriteSmall},
    {"horizontal 32, last LED", LED_LAYOUT_HORIZONTAL, 32, 31, 237, 25, kSpriteSmall},
    {"vertical 12, LED 0 at the bottom", LED_LAYOUT_VERTICAL, 12, 0, 22, 220, kSpriteBig},
    {"vertical 12, LED 11 at the top", LED_LAYOUT_VERTICAL, 12, 11, 22, 22, kSpriteBig},
    {"vertical 6 centred", LED_LAYOUT_VERTICAL, 6, 0, 22, 166, kSpriteBig},
    {"vertical 13", LED_LAYOUT_VERTICAL, 13, 0, 22, 222, kSpriteBig},
    {"vertical 17, small", LED_LAYOUT_VERTICAL, 17, 0, 25, 228, kSpriteSmall},
    {"vertical 32, LED 1 above LED 0", LED_LAYOUT_VERTICAL, 32, 1, 25, 230, kSpriteSmall},
    {"default kind: every LED on one spot", LED_LAYOUT_DEFAULT, 5, 11, 22, 22, kSpriteBig},
};

TEST(LedLayoutTest, PositionsOfEveryKindAndCount) {
    for (const LedCase& c : kLedCases) {
        SCOPED_TRACE(c.what);
        LedLayout layout;
        layout.Make(c.kind, c.count);
        // Compares with the count Make settled on, not the one passed in. The last row asks for
        // LED 11 of a count of 5 and passes only because the default kind always has 12.
        ASSERT_LT(c.led, layout.count);
        const POINT p = layout.Position(c.led);
        EXPECT_EQ(c.x, p.x);
        EXPECT_EQ(c.y, p.y);
        EXPECT_EQ(c.sprite, layout.spriteMode);
    }
}

TEST(LedLayoutTest, FixedRingTableIsTheComputedTwelveRing) {
    LedLayout ring, table;
    ring.Make(LED_LAYOUT_RING, 12);
    // The count 0 is ignored here, since the table brings its own 12 entries.
    table.Make(LED_LAYOUT_RING_TABLE, 0);
    ASSERT_EQ(12u, table.count);
    for (uint32_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ring.Position(i).x, table.Position(i).x);
        EXPECT_EQ(ring.Position(i).y, table.Position(i).y);
    }
}

TEST(LedLayoutTest, CountsAndNames) {
    LedLayout l;
    // Without a main object the count 0 means 12.
    g_MusicHost = nullptr;
    l.Make(LED_LAYOUT_HORIZONTAL, 0);
    EXPECT_EQ(12u, l.count);
    EXPECT_STREQ(L"Horizontal", l.name);
    // The limit itself and one above it both give 64, so a larger count is clamped rather than
    // refused.
    l.Make(LED_LAYOUT_RING, kLayoutMaxLeds);
    EXPECT_EQ(64u, l.count);
    l.Make(LED_LAYOUT_RING, kLayoutMaxLeds + 1);
    EXPECT_EQ(64u, l.count);
    l.Make(LED_LAYOUT_DEFAULT, 20);
    EXPECT_EQ(12u, l.count);
    EXPECT_STREQ(L"Default name", l.name);
    l.Make(LED_LAYOUT_VERTICAL, 3);
    EXPECT_STREQ(L"Vertical", l.name);
    // The ring's angles come from floating point: with 7 LEDs they are not
    // whole degrees, and the ring still closes symmetrically.
    l.Make(LED_LAYOUT_RING, 7);
    // LED i mirrors LED 7 - i about x 66, for example 1 with 6 and 3 with 4. LED 0 is left out
    // because its partner would be index 7, past the end.
    for (uint32_t i = 1; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l.Position(i).y, l.Position(7 - i).y);
        EXPECT_EQ(l.Position(i).x - 66, 66 - l.Position(7 - i).x);
    }
}

TEST(MemoryBitmapTest, ResourcesAndSurfaces) {
    // One object takes all the loads in turn, so each load has to replace the previous picture and
    // its size.
    MemoryBitmap b;
    EXPECT_EQ(nullptr, b.dc);
    ASSERT_TRUE(b.LoadResource(IDB_LED_RING));
    EXPECT_NE(nullptr, b.dc);
    EXPECT_EQ(147, b.width);
    EXPECT_EQ(146, b.height);
    const struct {
        uint32_t id;
        int w, h;
    } sizes[] = {{IDB_LED_HORIZONTAL, 257, 60},
                 {IDB_LED_VERTICAL, 60, 257},
                 {IDB_LED_SPRITES, 224, 27},
                 {IDB_LED_DISPLAY, 70, 456}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.id);
        ASSERT_TRUE(b.LoadResource(s.id));
        EXPECT_EQ(s.w, b.width);
        EXPECT_EQ(s.h, b.height);
    }
    // A failed load must also drop the picture held before; otherwise the 70 by 456 display would
    // still be reported.
    EXPECT_FALSE(b.LoadResource(4711));
    EXPECT_EQ(nullptr, b.dc);
    EXPECT_EQ(0, b.width);

    MemoryBitmap dib(257, 257);
    EXPECT_NE(nullptr, dib.dc);
    EXPECT_NE(nullptr, dib.pixels);
    // For a surface made from a size, width stays 0 and the real size is in info.bmWidth. Only
    // loaded resources fill width and height.
    EXPECT_EQ(0, dib.width);
    EXPECT_EQ(257, dib.info.bmWidth);
    dib.Release();
    EXPECT_EQ(nullptr, dib.dc);
    EXPECT_EQ(nullptr, dib.bitmap);
}

// 8 bits a pixel in the palette given: a byte written is drawn in its
// colour; the row order follows the height's sign.
TEST(MemoryBitmapTest, PaletteSurfaces) {
    // Every entry but 7 stays black, which is what the untouched neighbour pixel is compared with.
    RGBQUAD colours[256] = {};
    colours[7].rgbRed = 200;
    colours[7].rgbGreen = 10;
    colours[7].rgbBlue = 30;
    const struct {
        // A positive height stores the bottom row first, so byte 0 shows in row 3 of 4; a negative
        // height stores the top row first, so it shows in row 0.
        int height;
        int shownRow;  // the row that byte 0 of the pixels lies in
    } cases[] = {{4, 3}, {-4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        MemoryBitmap dib;
        ASSERT_EQ(1u, dib.CreatePaletteDib(8, c.height, colours));
        ASSERT_NE(nullptr, dib.dc);
        ASSERT_NE(nullptr, dib.pixels);
        EXPECT_EQ(0, dib.width);
        EXPECT_EQ(8, dib.info.bmWidth);
        EXPECT_EQ(8, dib.info.bmBitsPixel);
        static_cast<uint8_t*>(dib.pixels)[0] = 7;
        // GDI may batch its work, so it is flushed when the pixel memory is also accessed
        // directly.
        GdiFlush();
        EXPECT_EQ(RGB(200, 10, 30), GetPixel(dib.dc, 0, c.shownRow));
        EXPECT_EQ(RGB(0, 0, 0), GetPixel(dib.dc, 1, c.shownRow));
        dib.Release();
        EXPECT_EQ(nullptr, dib.bitmap);
    }
}

// The parent of the preview: records the commands the preview sends.
std::vector<std::pair<WPARAM, LPARAM>> g_commands;

LRESULT CALLBACK ParentProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_COMMAND)
        g_commands.push_back({wp, lp});
    return DefWindowProcW(w, m, wp, lp);
}

// Colours of the drawn sprites' centres (bitmaps/make-bitmaps.sh).
const COLORREF kRedLit = RGB(255, 48, 40);
const COLORREF kRedDark = RGB(92, 24, 24);
const COLORREF kPurpleLit = RGB(200, 60, 230);
const COLORREF kPanel = RGB(28, 30, 36);

class PreviewWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_MusicHost = nullptr;
        g_commands.clear();
        parent = MakeTestWindow(L"LedPreviewParent", ParentProc, L"parent", WS_POPUP | WS_VISIBLE,
                                420, 400, nullptr);
        ASSERT_NE(nullptr, parent);
        drawer = new kbLedDrawBase;
        drawer->parent = parent;
    }
    // The drawer goes first, then the parent, which takes a remaining preview window with it. A
    // test that deletes the drawer itself must set it to null, or it would be deleted twice here.
    void TearDown() override {
        delete drawer;
        DestroyWindow(parent);
    }
    // A preview of area background `bitmap` and layout `kind` of n LEDs.
    void Open(uint32_t bitmap, uint32_t kind, uint32_t n) {
        // The background comes before the window, which takes its size from it. A failed ASSERT
        // leaves only this helper, and the test body carries on.
        ASSERT_TRUE(drawer->LoadBackground(bitmap));
        ASSERT_TRUE(drawer->CreatePreviewWindow());
        drawer->layout.Make(kind, n);
        InvalidateRect(drawer->window, nullptr, TRUE);
    }
    // Adds half a sprite to the corner: LED 0 of a ring of 12 is at (66, 21) and is read at (73,
    // 28); a small sprite at (10, 25) is read at (14, 29).
    COLORREF LedCentre(const WindowPixels& px, uint32_t i) {
        const POINT p = drawer->layout.Position(i);
        const int half = drawer->layout.spriteMode == kSpriteBig ? 7 : 4;
        return px.At(p.x + half, p.y + half);
    }

    HWND parent = nullptr;
    kbLedDrawBase* drawer = nullptr;
};

TEST_F(PreviewWindowTest, RingShowsLitAndDarkSpritesOnTheBackground) {
    Open(IDB_LED_RING, LED_LAYOUT_RING, 12);
    EXPECT_EQ(drawer, g_LedPreview);
    RECT r;
    GetWindowRect(drawer->window, &r);
    EXPECT_EQ(147, r.right - r.left);
    EXPECT_EQ(146, r.bottom - r.top);
    drawer->SetBits(0x00000A05);  // LEDs 0, 2, 9, 11
    WindowPixels px(drawer->window);
    ASSERT_EQ(147, px.Width());
    for (uint32_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const bool lit = (0xA05 >> i) & 1;
        EXPECT_EQ(lit ? kRedLit : kRedDark, LedCentre(px, i));
    }
    EXPECT_EQ(kPanel, px.At(3, 3));
    EXPECT_EQ(0xA05u, drawer->bits);
}

TEST_F(PreviewWindowTest, ColourAndSmallSpritesOfALongRow) {
    Open(IDB_LED_HORIZONTAL, LED_LAYOUT_HORIZONTAL, 32);
    // Set before SetBits, so that the drawing already uses the new colour.
    drawer->colorIdx = 6;
    // Lights the lowest and the highest of the 32 bits, the two ends of the row.
    drawer->SetBits(0x80000001u);
    WindowPixels px(drawer->window);
    ASSERT_EQ(257, px.Width());
    EXPECT_EQ(kPurpleLit, LedCentre(px, 0));
    EXPECT_EQ(kPurpleLit, LedCentre(px, 31));
    // The dark purple. LED 1 starts only 7 pixels after the lit LED 0, so this also shows that
    // neighbours don't cover each other's centres.
    EXPECT_EQ(RGB(72, 24, 84), LedCentre(px, 1));
}

TEST_F(PreviewWindowTest, VerticalBackgroundResizesThePreview) {
    Open(IDB_LED_RING, LED_LAYOUT_RING, 12);
    // Ring and vertical both report 1 and only horizontal reports 2, so this value can't tell the
    // first two apart.
    EXPECT_EQ(1u, drawer->Orientation());
    ASSERT_TRUE(drawer->LoadBackground(IDB_LED_HORIZONTAL));
    EXPECT_EQ(2u, drawer->Orientation());
    ASSERT_TRUE(drawer->LoadBackground(IDB_LED_VERTICAL));
    EXPECT_EQ(1u, drawer->Orientation());
    RECT r;
    GetClientRect(drawer->window, &r);
    EXPECT_EQ(60, r.right);
    EXPECT_EQ(257, r.bottom);
    // The layout has to match the new background: a ring of 12 puts LED 0 at x 66, outside a
    // picture 60 wide.
    drawer->layout.Make(LED_LAYOUT_VERTICAL, 12);
    drawer->SetBits(1u << 11);
    InvalidateRect(drawer->window, nullptr, TRUE);
    WindowPixels px(drawer->window);
    EXPECT_EQ(kRedLit, LedCentre(px, 11));
    EXPECT_EQ(kRedDark, LedCentre(px, 0));
}

TEST_F(PreviewWindowTest, ClicksAskTheParentForTheNextColourAndArea) {
    Open(IDB_LED_RING, LED_LAYOUT_RING, 12);
    const struct {
        uint32_t colour;
        // The command is 32791 + (colour + 1) % 7: colour 2 gives 32794, and the last colour, 6,
        // wraps round to 32791.
        WPARAM command;
    } cases[] = {{0, 32792}, {2, 32794}, {5, 32797}, {6, 32791}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        g_commands.clear();
        drawer->colorIdx = c.colour;
        SendMessageW(drawer->window, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
        // Nothing pumps messages between the click and this check, so the preview has to send its
        // command, not post it.
        ASSERT_EQ(1u, g_commands.size());
        EXPECT_EQ(c.command, g_commands[0].first);
        EXPECT_EQ(0, g_commands[0].second);
    }
    g_commands.clear();
    SendMessageW(drawer->window, WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
    ASSERT_EQ(1u, g_commands.size());
    EXPECT_EQ(32789u, g_commands[0].first);
    // A right click carries this fixed lParam, whereas a left click carries 0.
    EXPECT_EQ(0x55555555, g_commands[0].second);
}

TEST_F(PreviewWindowTest, BitsWithoutAWindowAreStoredOnly) {
    drawer->SetBits(0x3C);
    EXPECT_EQ(0x3Cu, drawer->bits);
    // Passes other bits than those stored, so the check below would notice if Draw kept them
    // without a window.
    drawer->Draw(0x5, nullptr, nullptr);  // no window: nothing drawn, bits kept
    EXPECT_EQ(0x3Cu, drawer->bits);
    EXPECT_EQ(nullptr, drawer->window);
}

TEST_F(PreviewWindowTest, ADeletedDrawerIsForgotten) {
    Open(IDB_LED_RING, LED_LAYOUT_RING, 12);
    // Kept apart because the handle can't be read from the drawer once that is deleted.
    HWND window = drawer->window;
    delete drawer;
    drawer = nullptr;
    EXPECT_EQ(nullptr, g_LedPreview);
    // The window outlives its drawer until the parent goes; its procedure
    // must not reach the deleted drawer.
    SendMessageW(window, WM_LBUTTONDOWN, 0, 0);
    InvalidateRect(window, nullptr, TRUE);
    // Forces the paint now, while the window has no drawer, instead of leaving it for a later
    // message loop.
    UpdateWindow(window);
    EXPECT_TRUE(g_commands.empty());
    DestroyWindow(window);
}

}  // namespace
