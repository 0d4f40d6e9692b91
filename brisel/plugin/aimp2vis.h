// The AIMP2 visual plug-in adapter: AIMP_QueryVisual hands out a
// CMyAIMPVis, which runs the whole engine as HOST_AIMP, paints a small picture
// into the player's display area and feeds every render's data to the
// music analysis. Clicking the display shows or hides the main window.
//
// The player calls the object from its own threads; every access to the
// engine's state and to the object's size happens under EngineLock.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "playerdata.h"

// The player's plug-in interface, slot by slot (all stdcall, the three
// reference-counting operations first). No destructor in the table: the
// player never deletes the object.
class IAIMP2VisualPlugin {
public:
    virtual HRESULT WINAPI QueryInterface(REFIID iid, void** out) = 0;    // 0
    virtual LONG WINAPI AddRef() = 0;                                     // 1
    virtual LONG WINAPI Release() = 0;                                    // 2
    virtual const wchar_t* WINAPI AuthorName() = 0;                       // 3
    virtual const wchar_t* WINAPI PluginName() = 0;                       // 4
    virtual const wchar_t* WINAPI PluginInfo() = 0;                       // 5
    virtual DWORD WINAPI PluginFlags() = 0;                               // 6
    virtual BOOL WINAPI Initialize() = 0;                                 // 7
    virtual BOOL WINAPI Deinitialize() = 0;                               // 8
    virtual void WINAPI DisplayClick(int x, int y) = 0;                   // 9
    virtual void WINAPI DisplayRender(HDC dc, AimpVisualData* data) = 0;  // 10
    virtual void WINAPI DisplayResize(int width, int height) = 0;         // 11

protected:
    ~IAIMP2VisualPlugin() {}
};

// What PluginFlags answers.
const DWORD kAimpPluginFlags = 7;

class CMyAIMPVis : public IAIMP2VisualPlugin {
public:
    CMyAIMPVis() : refCount(0), height(0), width(0) {}

    // IUnknown: this (with AddRef); otherwise null and E_NOINTERFACE; a
    // null out pointer gives E_POINTER.
    HRESULT WINAPI QueryInterface(REFIID iid, void** out) override;
    // The new count; Release never deletes (the object lives as long as
    // the library), so the count may go below 0.
    LONG WINAPI AddRef() override;
    LONG WINAPI Release() override;
    const wchar_t* WINAPI AuthorName() override;
    const wchar_t* WINAPI PluginName() override;
    const wchar_t* WINAPI PluginInfo() override;
    DWORD WINAPI PluginFlags() override;
    // 1 when the main object was created for HOST_AIMP, 0 when one exists.
    BOOL WINAPI Initialize() override;
    // DestroyMainObject's result: 0 destroyed, 1 there was none.
    BOOL WINAPI Deinitialize() override;
    // With a main window: Show (and to the foreground) while it is hidden,
    // else Hide. Nothing without a main object.
    void WINAPI DisplayClick(int x, int y) override;
    // Paints the display (see aimpdisplay.h) under EngineLock, then runs
    // one analysis step while the AIMP line is the running source and the
    // engine is alive.
    void WINAPI DisplayRender(HDC dc, AimpVisualData* data) override;
    void WINAPI DisplayResize(int width, int height) override;

    // The fields in this order after the table pointer (the player's test
    // host reads them at 4, 8 and 12).
    volatile LONG refCount;
    int32_t height;
    int32_t width;
};

static_assert(sizeof(void*) != 4 || sizeof(IAIMP2VisualPlugin) == 4, "one table pointer");
static_assert(sizeof(void*) != 4 || sizeof(CMyAIMPVis) == 16, "CMyAIMPVis size");

// The library's export for the player: builds a new plug-in object, stores
// its address through out and returns it. A null out pointer (or no memory)
// gives null and builds nothing. Every object stays until the library is
// unloaded.
extern "C" IAIMP2VisualPlugin* WINAPI AIMP_QueryVisual(IAIMP2VisualPlugin** out);
