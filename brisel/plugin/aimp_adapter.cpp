// The AIMP2 plug-in object and the export that hands it out.
#include "aimp2vis.h"

#include <string.h>

#include <new>

#include "aimpdisplay.h"
#include "kbbass.h"
#include "kernelstatus.h"
#include "letlock.h"
#include "lifecycle.h"
#include "lumoraversion.h"
#include "mainobject.h"

namespace {

const wchar_t kAuthorName[] = L"kelbor";
const wchar_t kPluginName[] = L"Lumora-v" LUMORA_VERSION_TEXT;
const wchar_t kPluginInfo[] = L"Lumora: Visualization with LPT port for AIMP";

// The record of IUnknown's interface id, so that no COM library is needed.
const IID kUnknownId = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The analysis reads the latest render's data from this copy, so that
// nothing in the process points into the player's record once
// DisplayRender has returned. Written under EngineLock on the render thread.
AimpVisualData g_AimpFrame = {};

// Every object AIMP_QueryVisual built; they go when the library unloads.
struct QueriedObject {
    CMyAIMPVis object;
    QueriedObject* next;
};

// Owns the plug-in objects as a linked list with the newest first. Each object sits inside its
// node and nodes never move, so the address given to the player stays valid until the destructor
// runs.
class QueriedObjects {
public:
    QueriedObjects() : first(nullptr) {}
    ~QueriedObjects() {
        while (first) {
            // The link is read before the delete because it lies in the memory being freed.
            QueriedObject* next = first->next;
            delete first;
            first = next;
        }
    }
    CMyAIMPVis* Add() {
        QueriedObject* made = new (std::nothrow) QueriedObject();
        if (!made)
            return nullptr;
        // Allocation happens before the lock is taken; only the linking needs it, so that two
        // threads adding at once cannot lose a node.
        LockHold hold(EngineLock);
        made->next = first;
        first = made;
        return &made->object;
    }

private:
    QueriedObject* first;
};

QueriedObjects g_Queried;

bool EngineUsable() { return LiveMain() != nullptr; }

}  // namespace

HRESULT WINAPI CMyAIMPVis::QueryInterface(REFIID iid, void** out) {
    if (!out)
        return E_POINTER;
    if (memcmp(&iid, &kUnknownId, sizeof(IID)) == 0) {
        *out = static_cast<IAIMP2VisualPlugin*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

LONG WINAPI CMyAIMPVis::AddRef() { return InterlockedIncrement(&refCount); }

LONG WINAPI CMyAIMPVis::Release() { return InterlockedDecrement(&refCount); }

const wchar_t* WINAPI CMyAIMPVis::AuthorName() { return kAuthorName; }
const wchar_t* WINAPI CMyAIMPVis::PluginName() { return kPluginName; }
const wchar_t* WINAPI CMyAIMPVis::PluginInfo() { return kPluginInfo; }
DWORD WINAPI CMyAIMPVis::PluginFlags() { return kAimpPluginFlags; }

BOOL WINAPI CMyAIMPVis::Initialize() { return CreateMainObject(HOST_AIMP, 0) == 0 ? 1 : 0; }

BOOL WINAPI CMyAIMPVis::Deinitialize() { return static_cast<BOOL>(DestroyMainObject()); }

// The click position is not used. Handle and hidden flag are read together under the lock, which
// is released before the window calls, so the player's thread never waits for another thread's
// window while holding it. The commands are posted, not sent, for the same reason.
void WINAPI CMyAIMPVis::DisplayClick(int x, int y) {
    HWND window = nullptr;
    bool hidden = false;
    {
        LockHold hold(EngineLock);
        window = g_Brisel ? g_Brisel->MainWindow() : nullptr;
        hidden = g_Brisel && g_Brisel->kernel.hidden;
    }
    if (!window)
        return;
    if (hidden) {
        PostMessageW(window, WM_COMMAND, CMD_SHOW, 0);
        SetForegroundWindow(window);
    } else {
        PostMessageW(window, WM_COMMAND, CMD_HIDE, 0);
    }
}

void WINAPI CMyAIMPVis::DisplayRender(HDC dc, AimpVisualData* data) {
    {
        LockHold hold(EngineLock);
        // A render without data clears the pointer, so the analysis cannot take the previous frame
        // for a new one, and the display is painted as silence.
        if (data) {
            memcpy(&g_AimpFrame, data, sizeof g_AimpFrame);
            g_AimpData = &g_AimpFrame;
        } else {
            g_AimpData = nullptr;
        }
        // Starts out zeroed, so without a live main object the picture surface is null and only
        // the background and the ladders are painted.
        AimpEngineView engine = {};
        if (EngineUsable()) {
            engine.picture = g_Brisel->ledDrawer.picture.dc;
            engine.windowHidden = g_Brisel->kernel.hidden != 0;
        }
        PaintAimpDisplay(dc, width, height, data ? &g_AimpFrame : nullptr, engine);
    }
    // Stands outside the block above because an analysis step works under EngineLock, which is not
    // re-entrant. Both markers must match: the first says that the AIMP line is the running
    // source, the second that the engine is alive.
    if (g_AimpSourceMarker == SourceOnMarker && g_BriselAlive == kBriselAliveMarker)
        AnalyseMusic(0, 0, HOST_AIMP, 512, 512);
}

void WINAPI CMyAIMPVis::DisplayResize(int newWidth, int newHeight) {
    // Under the lock, so that DisplayRender never paints with a new width and an old height.
    LockHold hold(EngineLock);
    width = newWidth;
    height = newHeight;
}

extern "C" IAIMP2VisualPlugin* WINAPI AIMP_QueryVisual(IAIMP2VisualPlugin** out) {
    if (!out)
        return nullptr;
    // The new object starts with a reference count of 0, as no AddRef is made for the caller. When
    // memory runs out, null is stored through out as well.
    CMyAIMPVis* made = g_Queried.Add();
    *out = made;
    return made;
}
