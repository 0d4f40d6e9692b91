// The LED preview: layouts, picture surfaces, the drawer and its window.
#include "ledpreview.h"

#include <math.h>
#include <string.h>
#include <wchar.h>

#include "gdihold.h"
#include "musichost.h"

kbLedDrawBase* volatile g_LedPreview = nullptr;

namespace {

HMODULE g_resourceModule = nullptr;

const double kPi = 3.14159265358979323846;

// The main object's LED count and Form; 12 and Ring without one.
void MainLeds(uint32_t* leds, uint32_t* form) {
    MusicSettings set = {};
    MusicHost* host = g_MusicHost;
    if (host)
        host->GetMusicSettings(&set);
    if (leds)
        *leds = set.leds ? set.leds : 12;
    if (form)
        *form = host ? set.form : LED_LAYOUT_RING;
}

void SetName(LedLayout& l, const wchar_t* name) {
    wcsncpy(l.name, name, sizeof(l.name) / sizeof(l.name[0]) - 1);
}

void MakeRing(LedLayout& l, uint32_t n) {
    l.count = n;
    l.spriteMode = kSpriteBig;
    l.x0 = 22;
    l.y0 = 21;
    double c = 44, r;
    if (n <= 12) {
        r = 44 - 3.0 * (12 - static_cast<int>(n));
    } else if (n <= 19) {
        r = 44 + (n - 12);
    } else if (n == 20) {
        r = 54;
    } else {
        l.spriteMode = kSpriteSmall;
        r = 44 + n / 3;
        c = 47;
    }
    if (n == 1) {
        l.x[0] = l.y[0] = static_cast<int32_t>(c);
        return;
    }
    for (uint32_t i = 0; i < n; ++i) {
        const double a = i * (360.0 / n) * kPi / 180.0;
        l.x[i] = static_cast<int32_t>(sin(a) * r + c + 0.5);
        l.y[i] = static_cast<int32_t>(c - cos(a) * r + 0.5);
    }
}

void MakeLine(LedLayout& l, uint32_t n, bool horizontal) {
    l.count = n;
    l.spriteMode = kSpriteBig;
    const int shortBy = 12 - static_cast<int>(n);
    if (n <= 12) {
        if (horizontal) {
            l.y0 = 22;
            l.dx = 18;
            l.x0 = static_cast<float>(22 + 18 * shortBy / 2);
        } else {
            l.x0 = 22;
            l.dy = -18;
            l.y0 = static_cast<float>(220 - 18 * shortBy / 2);
        }
        return;
    }
    const double span = 0.65 * n + 214;
    double along = horizontal ? 28 - 0.65 * n : span;
    double across = 22;
    if (n > 16) {
        l.spriteMode = kSpriteSmall;
        along += 3;
        across += 3;
    }
    const float step = static_cast<float>(span / n);
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t offset = static_cast<int32_t>(i * static_cast<double>(step));
        if (horizontal) {
            l.x[i] = offset;
            l.y[i] = static_cast<int32_t>(across);
        } else {
            l.x[i] = static_cast<int32_t>(across);
            l.y[i] = -offset;
        }
    }
    if (horizontal) {
        l.x0 = static_cast<float>(along);
        l.y0 = 0;
    } else {
        l.x0 = 0;
        l.y0 = static_cast<float>(along);
    }
}

const int32_t kRingTable[12][2] = {{44, 0},  {66, 6},  {82, 22}, {88, 44}, {82, 66}, {66, 82},
                                   {44, 88}, {22, 82}, {6, 66},  {0, 44},  {6, 22},  {22, 6}};

}  // namespace

// ---- LedLayout ------------------------------------------------------------------

LedLayout::LedLayout() { Make(LED_LAYOUT_RING, 0); }

void LedLayout::Make(uint32_t kind, uint32_t n) {
    if (n == 0)
        MainLeds(&n, nullptr);
    if (n > kLayoutMaxLeds)
        n = kLayoutMaxLeds;
    memset(this, 0, sizeof(*this));
    switch (kind) {
    case LED_LAYOUT_RING:
        SetName(*this, L"Ring");
        MakeRing(*this, n);
        break;
    case LED_LAYOUT_RING_TABLE:
        SetName(*this, L"Ring");
        count = 12;
        spriteMode = kSpriteBig;
        x0 = 22;
        y0 = 21;
        for (int i = 0; i < 12; ++i) {
            x[i] = kRingTable[i][0];
            y[i] = kRingTable[i][1];
        }
        break;
    case LED_LAYOUT_HORIZONTAL:
        SetName(*this, L"Horizontal");
        MakeLine(*this, n, true);
        break;
    case LED_LAYOUT_VERTICAL:
        SetName(*this, L"Vertical");
        MakeLine(*this, n, false);
        break;
    default:
        SetName(*this, L"Default name");
        count = 12;
        spriteMode = kSpriteBig;
        x0 = y0 = 22;
        break;
    }
}

POINT LedLayout::Position(uint32_t i) const {
    POINT p;
    p.x = static_cast<LONG>(static_cast<double>(x0) + i * static_cast<double>(dx) + x[i]);
    p.y = static_cast<LONG>(static_cast<double>(y0) + i * static_cast<double>(dy) + y[i]);
    return p;
}

// ---- MemoryBitmap ------------------------------------------------------------

void SetLedResourceModule(HMODULE module) { g_resourceModule = module; }

HMODULE LedResourceModule() {
    if (g_resourceModule)
        return g_resourceModule;
    HMODULE self = nullptr;
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&SetLedResourceModule), &self);
    return self;
}

MemoryBitmap::MemoryBitmap() : pixels(nullptr) { Reset(); }

MemoryBitmap::MemoryBitmap(int w, int h) : pixels(nullptr) {
    Reset();
    CreateDib(w, h);
}

MemoryBitmap::~MemoryBitmap() { Release(); }

void MemoryBitmap::Reset() {
    dc = nullptr;
    bitmap = nullptr;
    previousObject = nullptr;
    width = height = 0;
    sourceX = sourceY = 0;
    memset(&info, 0, sizeof(info));
}

void MemoryBitmap::Release() {
    if (dc && previousObject)
        SelectObject(dc, previousObject);
    if (dc)
        DeleteDC(dc);
    if (bitmap)
        DeleteObject(bitmap);
    Reset();
}

bool MemoryBitmap::LoadResource(uint32_t id) {
    Release();
    pixels = nullptr;
    HDC display = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
    HDC memory = CreateCompatibleDC(display);
    if (display)
        DeleteDC(display);
    HBITMAP loaded = static_cast<HBITMAP>(
        LoadImageW(LedResourceModule(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0));
    if (!memory || !loaded) {
        if (memory)
            DeleteDC(memory);
        if (loaded)
            DeleteObject(loaded);
        return false;
    }
    dc = memory;
    bitmap = loaded;
    GetObjectW(loaded, sizeof(info), &info);
    width = info.bmWidth;
    height = info.bmHeight;
    previousObject = SelectObject(memory, loaded);
    return true;
}

namespace {

// The header of an uncompressed DIB of one plane.
BITMAPINFOHEADER DibHeader(int w, int h, WORD bitCount, DWORD colours) {
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = w;
    header.biHeight = h;
    header.biPlanes = 1;
    header.biBitCount = bitCount;
    header.biCompression = BI_RGB;
    header.biClrUsed = colours;
    header.biClrImportant = colours;
    return header;
}

}  // namespace

uint32_t MemoryBitmap::CreateDib(int w, int h) {
    BITMAPINFO bi = {};
    bi.bmiHeader = DibHeader(w, h, 24, 0);
    return MakeDib(bi);
}

uint32_t MemoryBitmap::CreatePaletteDib(int w, int h, const RGBQUAD (&colours)[256]) {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } bi = {};
    bi.header = DibHeader(w, h, 8, 256);
    memcpy(bi.colours, colours, sizeof bi.colours);
    return MakeDib(*reinterpret_cast<const BITMAPINFO*>(&bi));
}

uint32_t MemoryBitmap::MakeDib(const BITMAPINFO& bi) {
    Release();
    pixels = nullptr;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = dib && bits ? CreateCompatibleDC(nullptr) : nullptr;
    if (!dib || !memory) {
        if (dib)
            DeleteObject(dib);
        return 0;
    }
    dc = memory;
    bitmap = dib;
    pixels = bits;
    GetObjectW(dib, sizeof(info), &info);
    previousObject = SelectObject(memory, dib);
    return 1;
}

// ---- kbLedDrawBase ------------------------------------------------------------

kbLedDrawBase::kbLedDrawBase()
    : parent(nullptr),
      window(nullptr),
      x(kPreviewDefaultX),
      y(kPreviewDefaultY),
      bits(0),
      layout(),
      colorIdx(0) {
    layout.Make(LED_LAYOUT_RING, 0);
    if (sprites.LoadResource(IDB_LED_SPRITES)) {
        sprites.sourceX = 1;
        sprites.sourceY = 0;
    }
    picture.LoadResource(IDB_LED_DISPLAY);
}

kbLedDrawBase::~kbLedDrawBase() {
    if (g_LedPreview == this)
        g_LedPreview = nullptr;
    UnregisterPreviewClass();
    picture.Release();
    sprites.Release();
    background.Release();
}

void kbLedDrawBase::InitLayout() {
    uint32_t form = LED_LAYOUT_RING;
    MainLeds(nullptr, &form);
    layout.Make(form, 0);
}

bool kbLedDrawBase::CreatePreviewWindow() {
    InitLayout();
    g_LedPreview = this;
    HINSTANCE module = LedResourceModule();
    WNDCLASSW wc = {};
    wc.style = CS_CLASSDC;
    wc.lpfnWndProc = LedPreviewWindowProc;
    wc.hInstance = module;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = LED_PREVIEW_CLASS;
    RegisterClassW(&wc);
    window = CreateWindowExW(0, LED_PREVIEW_CLASS, L"Preview", WS_CHILD | WS_VISIBLE, x, y,
                             background.width, background.height, parent, nullptr, module, nullptr);
    return window != nullptr;
}

void kbLedDrawBase::Draw(uint32_t newBits, HDC dc, MemoryBitmap* spriteSurface) {
    HWND w = window;
    if (!w)
        return;
    MemoryBitmap* s = spriteSurface ? spriteSurface : &sprites;
    // The window's own device context when the caller gives none.
    WindowDcHold own(dc ? nullptr : w);
    HDC target = dc ? dc : own.Get();
    if (!target)
        return;
    const bool big = layout.spriteMode == kSpriteBig;
    const int sw = big ? kBigSpriteW : kSmallSpriteW;
    const int sh = big ? kBigSpriteH : kSmallSpriteH;
    const uint32_t n = layout.count < kLayoutMaxLeds ? layout.count : kLayoutMaxLeds;
    bool complete = true;
    for (uint32_t i = 0; i < n; ++i) {
        if (!s->dc) {
            complete = false;
            break;
        }
        const bool lit = i < 32 && (newBits >> i) & 1;
        int sx, sy;
        if (big) {
            sx = s->sourceX + 32 * static_cast<int>(colorIdx) + (lit ? 0 : 16);
            sy = s->sourceY;
        } else {
            sx = s->sourceX + 20 * static_cast<int>(colorIdx) + (lit ? 0 : 10);
            sy = s->sourceY + 17;
        }
        const POINT p = layout.Position(i);
        if (!BitBlt(target, p.x, p.y, sw, sh, s->dc, sx, sy, SRCCOPY)) {
            Sleep(0);
            complete = false;
            break;
        }
    }
    if (complete)
        bits = newBits;
}

void kbLedDrawBase::DrawBackground(HDC dc) {
    if (!dc || !background.dc)
        return;
    BitBlt(dc, 0, 0, background.width, background.height, background.dc, 0, 0, SRCCOPY);
}

void kbLedDrawBase::SetBits(uint32_t newBits) {
    bits = newBits;
    HWND w = window;
    if (w)
        InvalidateRect(w, nullptr, FALSE);
}

uint32_t kbLedDrawBase::Orientation() const {
    return 3 * background.height > background.width ? 1 : 2;
}

void kbLedDrawBase::UnregisterPreviewClass() {
    UnregisterClassW(LED_PREVIEW_CLASS, LedResourceModule());
}

bool kbLedDrawBase::LoadBackground(uint32_t id) {
    if (!background.LoadResource(id))
        return false;
    if (window)
        SetWindowPos(window, nullptr, 0, 0, background.width, background.height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

LRESULT CALLBACK LedPreviewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    kbLedDrawBase* drawer = g_LedPreview;
    if (drawer && drawer->window && drawer->window != window)
        drawer = nullptr;
    if (drawer) {
        switch (message) {
        case WM_LBUTTONDOWN: {
            const uint32_t next =
                drawer->colorIdx + 1 >= kLedColourCount ? 0 : drawer->colorIdx + 1;
            SendMessageW(drawer->parent, WM_COMMAND, kLedColourCommand + next, 0);
            break;
        }
        case WM_RBUTTONDOWN:
            SendMessageW(drawer->parent, WM_COMMAND, kLedRingCommand, kNextAreaRequest);
            break;
        case WM_ERASEBKGND:
            drawer->DrawBackground(reinterpret_cast<HDC>(wParam));
            drawer->Draw(drawer->bits, reinterpret_cast<HDC>(wParam), nullptr);
            break;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            if (dc)
                drawer->Draw(drawer->bits, dc, nullptr);
            EndPaint(window, &ps);
            break;
        }
        default:
            break;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
