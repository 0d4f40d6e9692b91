// A stand-in for AIMP2 that uses a visual plug-in as the player does: it
// loads the library from its plug-in folder by its full path, asks
// AIMP_QueryVisual for the plug-in object and calls it only through the
// object's table of stdcall operations (declared here slot by slot, the
// object's address first on the stack), paints the plug-in's display into
// a DIB of its own and hands it a data record that ends at an inaccessible
// page.
#pragma once

#include <windows.h>
#include <stdint.h>

#include <string>

#include "guarded.h"
#include "playerdata.h"

struct AimpPluginObject;

// The plug-in object's table as the player calls it.
struct AimpPluginTable {
    HRESULT(WINAPI* QueryInterface)(AimpPluginObject* self, const IID* iid, void** out);
    LONG(WINAPI* AddRef)(AimpPluginObject* self);
    LONG(WINAPI* Release)(AimpPluginObject* self);
    const wchar_t*(WINAPI* AuthorName)(AimpPluginObject* self);
    const wchar_t*(WINAPI* PluginName)(AimpPluginObject* self);
    const wchar_t*(WINAPI* PluginInfo)(AimpPluginObject* self);
    DWORD(WINAPI* PluginFlags)(AimpPluginObject* self);
    BOOL(WINAPI* Initialize)(AimpPluginObject* self);
    BOOL(WINAPI* Deinitialize)(AimpPluginObject* self);
    void(WINAPI* DisplayClick)(AimpPluginObject* self, int x, int y);
    void(WINAPI* DisplayRender)(AimpPluginObject* self, HDC dc, AimpVisualData* data);
    void(WINAPI* DisplayResize)(AimpPluginObject* self, int width, int height);
};

struct AimpPluginObject {
    const AimpPluginTable* table;
    // What the plug-in keeps behind its table: the reference count, then
    // the display's height and width.
    int32_t Word(int index) const { return reinterpret_cast<const int32_t*>(this + 1)[index]; }
};

class Aimp2Host {
public:
    Aimp2Host();
    ~Aimp2Host();

    // Loads the library and finds AIMP_QueryVisual; false when either fails.
    bool Load(const std::wstring& path);
    void Unload();
    HMODULE Library() const { return library; }
    // AIMP_QueryVisual with an out pointer; *returned is what it returned.
    AimpPluginObject* Query(void** returned = nullptr);
    // AIMP_QueryVisual with a null out pointer.
    void* QueryWithoutOut();

    // The player's data record (zeroed after construction).
    AimpVisualData& Data() { return *record.As<AimpVisualData>(); }
    // Sets the four bass bytes (spectrum 256..259) and nothing else.
    void SetBass(unsigned char a, unsigned char b, unsigned char c, unsigned char d);

    // Resizes the display when its size changes (DIB and DisplayResize),
    // fills the DIB with `before` and calls DisplayRender with the record
    // (or null).
    void Render(AimpPluginObject* plugin, int width, int height, bool withData = true,
                COLORREF before = RGB(1, 2, 3));
    // Renders without resizing the display first: the plug-in keeps its
    // own size.
    void RenderAtSize(AimpPluginObject* plugin, int width, int height, bool withData = true,
                      COLORREF before = RGB(1, 2, 3));
    // A pixel of the display's DIB as RGB(r, g, b).
    COLORREF Pixel(int x, int y) const;

private:
    void MakeDib(int width, int height);

    HMODULE library = nullptr;
    typedef void*(WINAPI* QueryFn)(void** out);
    QueryFn query = nullptr;
    GuardedBlock record;
    HDC dc = nullptr;
    HBITMAP dib = nullptr;
    HGDIOBJ previous = nullptr;
    uint32_t* pixels = nullptr;
    int dibWidth = 0, dibHeight = 0;
    AimpPluginObject* resizedFor = nullptr;
    int resizedWidth = 0, resizedHeight = 0;
};
