/*
 * Drives one plug-in library through its exported function and the table of the object it hands
 * out, and keeps the painted display readable pixel by pixel. A successful Load must come before
 * Query, which calls through the found pointer unchecked. Render announces a changed size and
 * passes on to RenderAtSize, which prepares the DIB and lets the plug-in paint into it; Pixel then
 * reads the same memory. The device context, DIB and record survive an Unload.
 */
#include "aimp2host.h"

#include <string.h>

Aimp2Host::Aimp2Host() : record(sizeof(AimpVisualData)) {
    memset(&Data(), 0, sizeof(AimpVisualData));
}

Aimp2Host::~Aimp2Host() {
    Unload();
    if (dc) {
        // A bitmap cannot be deleted while it is selected, so the context's own one goes back in
        // first.
        SelectObject(dc, previous);
        DeleteDC(dc);
    }
    if (dib)
        DeleteObject(dib);
}

bool Aimp2Host::Load(const std::wstring& path) {
    library = LoadLibraryW(path.c_str());
    if (!library)
        return false;
    query = reinterpret_cast<QueryFn>(
        reinterpret_cast<void*>(GetProcAddress(library, "AIMP_QueryVisual")));
    if (!query) {
        Unload();
        return false;
    }
    return true;
}

void Aimp2Host::Unload() {
    query = nullptr;
    // An object of the next load may have the same address and must still be told its size.
    resizedFor = nullptr;
    if (library)
        FreeLibrary(library);
    library = nullptr;
}

AimpPluginObject* Aimp2Host::Query(void** returned) {
    void* out = nullptr;
    void* result = query(&out);
    if (returned)
        *returned = result;
    return static_cast<AimpPluginObject*>(out);
}

void* Aimp2Host::QueryWithoutOut() { return query(nullptr); }

void Aimp2Host::SetBass(unsigned char a, unsigned char b, unsigned char c, unsigned char d) {
    unsigned char* second = Data().spectrum[1];
    second[0] = a;
    second[1] = b;
    second[2] = c;
    second[3] = d;
}

void Aimp2Host::MakeDib(int width, int height) {
    if (dc && width == dibWidth && height == dibHeight)
        return;
    if (!dc)
        dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width > 0 ? width : 1;
    info.bmiHeader.biHeight = -(height > 0 ? height : 1);  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP made = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, made);
    // Only the first selection gives the context's own bitmap; later ones give the DIB being
    // replaced, which is then free to be deleted.
    if (!previous)
        previous = old;
    if (dib)
        DeleteObject(dib);
    dib = made;
    pixels = static_cast<uint32_t*>(bits);
    dibWidth = width > 0 ? width : 1;
    dibHeight = height > 0 ? height : 1;
}

void Aimp2Host::Render(AimpPluginObject* plugin, int width, int height, bool withData,
                       COLORREF before) {
    if (resizedFor != plugin || width != resizedWidth || height != resizedHeight) {
        plugin->table->DisplayResize(plugin, width, height);
        resizedFor = plugin;
        resizedWidth = width;
        resizedHeight = height;
    }
    RenderAtSize(plugin, width, height, withData, before);
}

void Aimp2Host::RenderAtSize(AimpPluginObject* plugin, int width, int height, bool withData,
                             COLORREF before) {
    MakeDib(width, height);
    // COLORREF keeps red in the low byte, the DIB in the third: RGB(1, 2, 3) is 0x030201 and is
    // stored as 0x010203.
    const uint32_t fill = (GetRValue(before) << 16) | (GetGValue(before) << 8) | GetBValue(before);
    for (int i = 0; i < dibWidth * dibHeight; ++i)
        pixels[i] = fill;
    plugin->table->DisplayRender(plugin, dc, withData ? &Data() : nullptr);
    // GDI may still hold drawing calls back; Pixel reads the memory directly and needs them done.
    GdiFlush();
}

COLORREF Aimp2Host::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= dibWidth || y >= dibHeight)
        return CLR_INVALID;
    const uint32_t p = pixels[y * dibWidth + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}
