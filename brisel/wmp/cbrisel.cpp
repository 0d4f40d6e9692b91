/*
 * Implements the effect object that a media player hosts: Render passes a level record that is not
 * paused to the music analysis, then paints the waveform or the LED picture into the player's
 * rectangle. Create enters the object in the process-wide instance list; the object that finds the
 * list empty also makes the waveform picture and tries to start the engine. Destroy undoes this
 * and runs once more from the destructor, so its steps must bear repeating. SetCore subscribes to
 * the player's events, which keep the play state current.
 */
#include "cbrisel.h"

#include <new>
#include <string.h>

#include "colortext.h"
#include "effectframe.h"
#include "gdihold.h"
#include "globals.h"
#include "kbbass.h"
#include "ledpreview.h"
#include "letlock.h"
#include "lifecycle.h"
#include "mainobject.h"
#include "oscspectrum.h"
#include "playerdata.h"
#include "propertydialog.h"

volatile uint32_t g_WmpRenderCount = 0;
volatile BOOL g_WmpRenderRequired = FALSE;

namespace {

// The waveform's running state from frame to frame. It is shared by the process, while the picture
// it is drawn into belongs to one object.
LiveScopeState g_scope = {0.0, 0};

// The TimedLevel state word of a paused track.
const int32_t kLevelsPaused = 1;
// The analysis step of a render: the player source, the level record's
// waveform and spectrum sizes.
const DWORD_PTR kAnalysisHost = HOST_WMP;
const DWORD_PTR kAnalysisSamples = 2048;

// The order matters: IBrisel stands first and therefore also answers IUnknown. IWMPEffects is
// served by the IWMPEffects2 base, which extends it.
const ComInterfaceEntry kInterfaces[] = {
    {&IID_IBrisel, ComOffset<IBrisel, CBrisel>()},
    {&IID_IDispatch, ComOffset<IBrisel, CBrisel>()},
    {&IID_IWMPEvents, ComOffset<IWMPEvents, CBrisel>()},
    {&IID_IWMPEffects, ComOffset<IWMPEffects2, CBrisel>()},
    {&IID_IWMPEffects2, ComOffset<IWMPEffects2, CBrisel>()},
    {nullptr, 0},
};

bool EngineAlive() { return LiveMain() != nullptr; }

HRESULT LoadTitle(UINT id, BSTR* out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    wchar_t buffer[128];
    // A result of 0 means a missing or an empty string. LoadStringW cuts a longer title to 127
    // characters and the terminator.
    if (LoadStringW(g_hInstance, id, buffer, 128) <= 0)
        return E_FAIL;
    *out = SysAllocString(buffer);
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Under EngineLock: the instance list without free slots, then whether it
// holds object (its index) .
bool FindInstance(CBrisel* object, uint32_t* index) {
    return g_WmpInstances.Find(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object)), *index);
}

}  // namespace

CBrisel::CBrisel()
    : foregroundColor(kDefaultForeground),
      currentPreset(PRESET_LEDS),
      core(nullptr),
      connection(nullptr),
      cookie(0),
      parent(nullptr),
      playState(0),
      playStateCopy(0),
      scope(),
      engineOwner(0),
      dispatch(g_hInstance, IID_IBrisel) {
    text[0] = 0;
}

CBrisel::~CBrisel() {
    // A player that releases the object without Destroy still gives the
    // engine and the picture back.
    Destroy();
}

HRESULT CBrisel::CreateInstance(REFIID iid, void** out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    CBrisel* object = new (std::nothrow) CBrisel();
    if (!object)
        return E_OUTOFMEMORY;
    // The count starts at 0, so this reference holds the object during the query. Releasing it
    // leaves the caller's reference alone, or deletes the object when iid was refused.
    object->InternalAddRef();
    const HRESULT hr = object->QueryInterface(iid, out);
    object->InternalRelease();
    return hr;
}

HRESULT CBrisel::QueryInterface(REFIID iid, void** out) {
    return ComQueryFromTable(this, kInterfaces, iid, out);
}

ULONG CBrisel::AddRef() { return InternalAddRef(); }

ULONG CBrisel::Release() { return InternalRelease(); }

// ---- IDispatch ----

HRESULT CBrisel::GetTypeInfoCount(UINT* count) { return dispatch.GetTypeInfoCount(count); }

HRESULT CBrisel::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
    return dispatch.GetTypeInfo(index, info);
}

HRESULT CBrisel::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    return dispatch.GetIDsOfNames(iid, names, count, ids);
}

HRESULT CBrisel::Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params,
                        VARIANT* result, EXCEPINFO* exception, UINT* argError) {
    // The cast selects the IBrisel base: DispInvoke calls through the vtable that the type library
    // describes, so a plain this pointer turned into void* would not do for a base at another
    // offset.
    return dispatch.Invoke(static_cast<IBrisel*>(this), id, iid, flags, params, result, exception,
                           argError);
}

// ---- IBrisel ----

HRESULT CBrisel::get_foregroundColor(BSTR* value) {
    if (!value)
        return E_POINTER;
    wchar_t buffer[kColorTextLength + 1];
    ColorToHexString(foregroundColor, buffer);
    *value = SysAllocString(buffer);
    return *value ? S_OK : E_OUTOFMEMORY;
}

HRESULT CBrisel::put_foregroundColor(BSTR value) {
    COLORREF colour;
    // SysStringLen also counts embedded zeros, so text hidden behind a zero makes the length wrong
    // and is refused. "#FF0000" gives the COLORREF 0x0000FF.
    if (!value || !HexStringToColor(value, SysStringLen(value), &colour))
        return E_INVALIDARG;
    foregroundColor = colour;
    return S_OK;
}

// ---- IWMPEvents ----

void CBrisel::PlayStateChange(LONG) { RefreshPlayState(); }

void CBrisel::RefreshPlayState() {
    LONG state = 0;
    // The state is read from the core and not from the event's argument, so SetCore and Create can
    // use this too. Without a core, or when the call fails, the last state stays.
    if (core && SUCCEEDED(core->get_playState(&state))) {
        playState = state;
        playStateCopy = state;
    }
}

// ---- IWMPEffects ----

HRESULT CBrisel::GetCapabilities(DWORD* capabilities) {
    if (!capabilities)
        return E_POINTER;
    *capabilities = EFFECT_HASPROPERTYPAGE;
    return S_OK;
}

HRESULT CBrisel::GetTitle(BSTR* title) { return LoadTitle(IDS_EFFECT_TITLE, title); }

HRESULT CBrisel::GetPresetTitle(LONG preset, BSTR* title) {
    if (!title)
        return E_POINTER;
    *title = nullptr;
    if (preset == PRESET_LEDS)
        return LoadTitle(IDS_PRESET_LEDS, title);
    if (preset == PRESET_LIVESCOPE)
        return LoadTitle(IDS_PRESET_LIVESCOPE, title);
    return E_INVALIDARG;
}

HRESULT CBrisel::GetPresetCount(LONG* count) {
    if (!count)
        return E_POINTER;
    *count = PRESET_COUNT;
    return S_OK;
}

HRESULT CBrisel::SetCurrentPreset(LONG preset) {
    // Presets 0 and 1 pass; -1 and 2 are refused and the current preset stays.
    if (preset < 0 || preset >= PRESET_COUNT)
        return E_INVALIDARG;
    currentPreset = preset;
    return S_OK;
}

HRESULT CBrisel::GetCurrentPreset(LONG* preset) {
    if (!preset)
        return E_POINTER;
    *preset = currentPreset;
    return S_OK;
}

HRESULT CBrisel::DisplayPropertyPage(HWND owner) {
    CPropertyDialog dialog(this);
    dialog.DoModal(owner);
    return S_OK;
}

void CBrisel::SetText(const wchar_t* value) {
    // At most 259 characters are kept, followed by a terminator; null empties the text.
    lstrcpynW(text, value ? value : L"", kEffectTextChars);
}

// ---- IWMPEffects2 ----

HRESULT CBrisel::SetCore(IWMPCore* newCore) {
    // The old core and its event connection go first, so the object is never subscribed to two
    // players. A null core only disconnects.
    DisconnectCore();
    if (!newCore)
        return S_OK;
    core = newCore;
    core->AddRef();
    IConnectionPointContainer* container = nullptr;
    if (SUCCEEDED(core->QueryInterface(IID_IConnectionPointContainer,
                                       reinterpret_cast<void**>(&container))) &&
        container) {
        IConnectionPoint* point = nullptr;
        if (SUCCEEDED(container->FindConnectionPoint(IID_IWMPEvents, &point)) && point) {
            DWORD newCookie = 0;
            if (SUCCEEDED(point->Advise(static_cast<IWMPEvents*>(this), &newCookie))) {
                // The reference from FindConnectionPoint passes to the member, and DisconnectCore
                // releases it. If Advise fails it is released at once, and SetCore still succeeds
                // without events.
                connection = point;
                cookie = newCookie;
            } else {
                point->Release();
            }
        }
        container->Release();
    }
    // Events report only later changes, so the state the core is already in has to be fetched.
    RefreshPlayState();
    return S_OK;
}

void CBrisel::DisconnectCore() {
    if (connection) {
        // Unadvise needs both the cookie and the live connection point, so it comes before the
        // release. Clearing the members makes a second call do nothing.
        connection->Unadvise(cookie);
        connection->Release();
        connection = nullptr;
        cookie = 0;
    }
    if (core) {
        core->Release();
        core = nullptr;
    }
}

HRESULT CBrisel::Create(HWND parentWindow) {
    bool wasEmpty;
    {
        LockHold hold(EngineLock);
        // Destroy only clears its slot. The free slots must go before Size is read, or a list of
        // cleared slots would not count as empty and no engine would start.
        g_WmpInstances.Pack();
        g_WmpInstances.CutAtFree();
        wasEmpty = g_WmpInstances.Size() == 0;
        uint32_t index;
        if (!FindInstance(this, &index))
            g_WmpInstances.Add(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this)));
    }
    if (parentWindow)
        parent = parentWindow;
    // wasEmpty was taken before this object was added, so a second Create on the same object does
    // not start the engine again.
    if (wasEmpty) {
        playState = 0;
        playStateCopy = 0;
        engineOwner = 0;
        scope.Create();
        if (CreateMainObject(HOST_WMP, 0) == 0)
            engineOwner = 1;
    }
    RefreshPlayState();
    return S_OK;
}

HRESULT CBrisel::Destroy() {
    {
        LockHold hold(EngineLock);
        uint32_t index;
        if (FindInstance(this, &index))
            g_WmpInstances.ClearAt(index);
    }
    // The engine goes with the object that started it, whether or not other instances are still
    // listed. Clearing engineOwner keeps the destructor's call from destroying it twice.
    if (engineOwner) {
        DestroyMainObject();
        engineOwner = 0;
    }
    scope.Free();
    DisconnectCore();
    return S_OK;
}

HRESULT CBrisel::OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (result)
        *result = 0;
    // A click on the effect is posted to the engine's spectrum window, so the player does not wait
    // for it to be handled. The result is S_FALSE for forwarded messages too.
    if ((message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) && EngineAlive()) {
        HWND spectrum = SpectrumWindow();
        if (spectrum)
            PostMessageW(spectrum, message, wParam, lParam);
    }
    return S_FALSE;
}

HRESULT CBrisel::RenderWindowed(TimedLevel* levels, BOOL required) {
    // Windowed rendering needs the window that Create stored; dc holds that window's device
    // context while Render paints.
    if (!parent)
        return E_UNEXPECTED;
    WindowDcHold dc(parent);
    if (!dc.Get())
        return E_FAIL;
    RECT client;
    GetClientRect(parent, &client);
    g_WmpRenderRequired = required;
    return Render(levels, dc.Get(), &client);
}

// ---- Render ----

bool CBrisel::UsesLiveScope() const {
    // The picture is made only by the instance that found the list empty. Any other instance draws
    // Leds, even with the preset LiveScope.
    if (!scope.Exists())
        return false;
    // A picture without an engine means that CreateMainObject failed; the waveform is then drawn
    // for both presets.
    if (!engineOwner)
        return true;
    if (currentPreset != PRESET_LIVESCOPE)
        return false;
    // The owner draws Leds (the analysis picture) unless the spectrum window
    // is at half height, as it is from the engine's start until it is placed
    // at full size. Without a main object the flag counts as clear, also
    // when there is no picture: the Leds drawing is then black.
    return EngineAlive() && g_Music.half != 0;
}

HRESULT CBrisel::Render(TimedLevel* levels, HDC dc, RECT* rect) {
    if (!dc || !rect)
        return E_POINTER;
    // Counted once there is a target, so a render with an empty rectangle or without a level
    // record counts as well.
    InterlockedIncrement(reinterpret_cast<volatile LONG*>(&g_WmpRenderCount));
    if (levels) {
        // AnalyseMusic is given only sizes, so the record travels in this global. It must be set
        // before the call.
        g_WmpLevels = levels;
        if (g_WmpSourceMarker == SourceOnMarker && levels->state != kLevelsPaused)
            AnalyseMusic(0, 0, kAnalysisHost, kAnalysisSamples, kAnalysisSamples);
        // The record is the player's and lives only for this call.
        g_WmpLevels = nullptr;
    }
    // Tested after the analysis, which thus goes on while there is no area to paint.
    if (rect->right <= rect->left || rect->bottom <= rect->top)
        return S_OK;
    if (UsesLiveScope())
        DrawLiveScope(levels, dc, *rect);
    else
        DrawLeds(dc, *rect);
    return S_OK;
}

void CBrisel::DrawLiveScope(const TimedLevel* levels, HDC dc, const RECT& rect) {
    // When paused or without a record, the picture does not move on and the previous frame is
    // stretched again.
    if (levels && levels->state != kLevelsPaused)
        LiveScopeFrame(scope.Bits(), g_scope, *levels);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, scope.Dc(),
               0, 0, kScopeShownWidth, kScopeShownHeight, SRCCOPY);
}

void CBrisel::DrawLeds(HDC dc, const RECT& rect) {
    // Held to the end of the drawing, since the pictures read here are shared with the engine.
    LockHold hold(EngineLock);
    HDC source = nullptr;
    int sourceW = 0, sourceH = 0;
    // The analysis picture is the default source; the LED picture below replaces it when it can be
    // drawn.
    if (g_Music.memDC && g_Music.bits) {
        source = g_Music.memDC;
        sourceW = kPictureWidth;
        sourceH = kPictureHeight;
    }
    kbBrisel* main = EngineAlive() ? g_Brisel : nullptr;
    if (currentPreset == PRESET_LEDS && main && main->ledDrawer.window && g_WmpSurface.dc) {
        // Zeros stay if GetClientRect fails, which gives the source no size. The size is then
        // limited to kEffectSourceMax, the extent cleared below.
        RECT client = {0, 0, 0, 0};
        GetClientRect(main->ledDrawer.window, &client);
        sourceW = client.right < kEffectSourceMax ? client.right : kEffectSourceMax;
        sourceH = client.bottom < kEffectSourceMax ? client.bottom : kEffectSourceMax;
        source = g_WmpSurface.dc;
        const RECT all = {0, 0, kEffectSourceMax, kEffectSourceMax};
        // The surface is reused for each render, so the whole of it is blackened before the LEDs
        // are drawn.
        FillRect(source, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        // The engine may belong to another host of this process: only the
        // media player's own main object has the player's sprite surface.
        MemoryBitmap* sprites =
            main->hostCode == HOST_WMP ? &static_cast<IBriselWMPDll*>(main)->wmpPicture : nullptr;
        if (sprites && !sprites->dc)
            sprites = nullptr;
        main->ledDrawer.Draw(main->ledDrawer.bits, source, sprites);
    }
    RECT centre;
    if (!EffectCentre(sourceW, sourceH, rect, &centre)) {
        // No source: the whole rectangle is black.
        FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    } else {
        FillEffectBorders(dc, rect, centre);
        // While busy is set only the borders are painted, and the centre keeps what the target
        // already shows.
        if (!g_Music.busy) {
            SetStretchBltMode(dc, COLORONCOLOR);
            StretchBlt(dc, centre.left, centre.top, centre.right - centre.left,
                       centre.bottom - centre.top, source, 0, 0, sourceW, sourceH, SRCCOPY);
        }
    }
}
