// The LED preview: the output word as a picture of lamps beside the tab
// pages, one sprite per output bit, lit or dark, in one of seven colours,
// arranged as a ring, a row or a column on a background picture.
//
// kbLedDrawBase belongs to the main object; SetBits may be called from any
// thread (it stores a word and invalidates the window); every drawing into
// the preview window happens on the user-interface thread, in the window
// procedure or in a page that calls Draw. The Windows Media Player effect
// calls Draw with its own DC and sprite surface on its render thread.
#pragma once

#include <windows.h>
#include <stdint.h>

// Bitmap resources of the engine library (res/ledbitmaps.rc).
enum : uint32_t {
    IDB_LED_RING = 132,        // 147 x 146 background of the Ring area
    IDB_LED_HORIZONTAL = 133,  // 257 x 60 background of the Horizontal area
    IDB_LED_VERTICAL = 134,    // 60 x 257 background of the Vertical area
    IDB_LED_SPRITES = 139,     // 224 x 27 sprite grid, seven colours
    IDB_LED_DISPLAY = 144      // 70 x 456, twelve 70 x 38 frames (AIMP2 display)
};

// Layout kinds (LedLayout::Make); 1 to 3 are the Form setting's values.
enum : uint32_t {
    LED_LAYOUT_DEFAULT = 0,  // every LED on one spot
    LED_LAYOUT_RING = 1,
    LED_LAYOUT_HORIZONTAL = 2,
    LED_LAYOUT_VERTICAL = 3,
    LED_LAYOUT_RING_TABLE = 8  // the fixed 12-LED ring table
};

// Sprite modes and sizes.
const uint32_t kSpriteBig = 321;  // 15 x 16
const uint32_t kSpriteSmall = 0;  // 9 x 9
const int kBigSpriteW = 15, kBigSpriteH = 16;
const int kSmallSpriteW = 9, kSmallSpriteH = 9;
// LEDs a layout holds at most.
const uint32_t kLayoutMaxLeds = 64;
// LED colours (colour index 0..6): Red, Green, Blue, Gray, Yellow, Aqua, Purple.
const uint32_t kLedColourCount = 7;
// Preview position until the main window sets it.
const int kPreviewDefaultX = 100, kPreviewDefaultY = 100;
// The preview's window class.
#define LED_PREVIEW_CLASS L"Brisel_Preview_LEDs"
// Commands the preview sends: the first LED colour (+ colour index) and the
// Ring area, with lParam kNextAreaRequest asking for the next area instead.
const WPARAM kLedColourCommand = 32791;
const WPARAM kLedRingCommand = 32789;
const LPARAM kNextAreaRequest = 0x55555555;

// Geometry of one arrangement, in pixels of the preview window. LED i has
// its top-left corner at (trunc(x0 + i*dx + x[i]), trunc(y0 + i*dy + y[i])).
struct LedLayout {
    LedLayout();
    // Rebuilds the record for a kind with count LEDs; count 0 takes the main
    // object's LED count (12 when that is 0 or there is none). Counts above
    // 64 are cut to 64. Unknown kinds give kind 0.
    void Make(uint32_t kind, uint32_t count);
    // Top-left corner of LED i (i below count).
    POINT Position(uint32_t i) const;

    wchar_t name[128];
    uint32_t count;
    uint32_t spriteMode;  // kSpriteBig or kSpriteSmall
    float x0, y0;
    float dx, dy;
    int32_t x[kLayoutMaxLeds];
    int32_t y[kLayoutMaxLeds];
};

// A memory device context with one bitmap selected.
class MemoryBitmap {
public:
    MemoryBitmap();
    // Reset, then CreateDib (width, height).
    MemoryBitmap(int width, int height);
    ~MemoryBitmap();

    // Loads bitmap resource id of the resource module into a memory DC
    // compatible with the display; width, height and info describe it,
    // the source origin is (0, 0). False (and an empty surface) on failure.
    bool LoadResource(uint32_t id);
    // Puts the previous object back, deletes the DC and the bitmap, Reset.
    void Release();
    // Zeroes every field but the pixel pointer, freeing nothing.
    void Reset();
    // A 24-bit bottom-up DIB section in a memory DC compatible with the
    // screen; 1 when made (the width and height fields stay 0).
    uint32_t CreateDib(int width, int height);
    // As CreateDib, with 8 bits a pixel in the 256 colours given (bottom-up
    // for a positive height, top row first for a negative one).
    uint32_t CreatePaletteDib(int width, int height, const RGBQUAD (&colours)[256]);

    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previousObject;
    int32_t width;
    int32_t height;
    int32_t sourceX;
    int32_t sourceY;
    BITMAP info;
    void* pixels;

private:
    // Release, then the DIB section bits describes selected into a memory DC.
    uint32_t MakeDib(const BITMAPINFO& bits);

    MemoryBitmap(const MemoryBitmap&) = delete;
    MemoryBitmap& operator=(const MemoryBitmap&) = delete;
};

// The module whose bitmap resources the surfaces load (null: the module
// that holds this code, the engine library in the product).
void SetLedResourceModule(HMODULE module);
HMODULE LedResourceModule();

class kbLedDrawBase {
public:
    // Ring layout for the current LED count, sprites (139, origin (1, 0))
    // and display picture (144) loaded, position (100, 100), no windows.
    kbLedDrawBase();
    // Stops being the process-wide drawer, unregisters the window class,
    // releases the display, sprite and background surfaces.
    virtual ~kbLedDrawBase();

    // Layout of the main object's Form with the current LED count.
    void InitLayout();
    // InitLayout, become the process-wide drawer, register the class and
    // create the child window "Preview" at (x, y) of the parent, as large
    // as the background surface. False when the window was not created.
    bool CreatePreviewWindow();
    // Draws every LED into dc (null: the preview window's DC) with the given
    // sprites (null: the drawer's own). Nothing while the preview window does
    // not exist; stops at an LED whose blit fails. A complete pass stores
    // bits as the current bits.
    void Draw(uint32_t bits, HDC dc, MemoryBitmap* spriteSurface);
    // The whole background to (0, 0) of dc; nothing for a null dc.
    void DrawBackground(HDC dc);
    // Stores the bits and invalidates the preview without erasing.
    void SetBits(uint32_t bits);
    // 1 for a tall preview (three times the height exceeds the width), else 2.
    uint32_t Orientation() const;
    void UnregisterPreviewClass();
    // Loads a background picture (132..134) and resizes the preview window
    // to it. False when the picture is missing.
    bool LoadBackground(uint32_t id);
    // Size of the background (the preview window's size).
    int Width() const { return background.width; }
    int Height() const { return background.height; }

    HWND parent;
    HWND window;
    int x, y;
    volatile uint32_t bits;
    LedLayout layout;
    MemoryBitmap background;
    MemoryBitmap sprites;
    MemoryBitmap picture;
    uint32_t colorIdx;

private:
    kbLedDrawBase(const kbLedDrawBase&) = delete;
    kbLedDrawBase& operator=(const kbLedDrawBase&) = delete;
};

// The drawer whose window is shown, or null.
extern kbLedDrawBase* volatile g_LedPreview;

LRESULT CALLBACK LedPreviewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
