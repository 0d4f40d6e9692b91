// CBrisel: the media player's visualisation ("effect") object. The first
// instance of a process creates the engine (host code 3) in its Create and
// destroys it in its Destroy; every instance paints into the player's
// window in the preset "Leds" (the LED picture or the analysis picture,
// scaled) or "LiveScope" (a scrolling, blurred waveform), and each render
// hands the player's level record to the music analysis.
//
// The player calls the object on the thread that created it (apartment
// model); the instance list and the engine's pictures are reached under
// EngineLock. No method throws.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <stdint.h>

#include "briselids.h"
#include "comroot.h"
#include "dualdispatch.h"
#include "livescope.h"
#include "wmpplayer.h"

// Presets.
enum : LONG { PRESET_LEDS = 0, PRESET_LIVESCOPE = 1, PRESET_COUNT = 2 };
// String ids: the effect's title and the preset titles.
enum : UINT { IDS_EFFECT_TITLE = 401, IDS_PRESET_LEDS = 402, IDS_PRESET_LIVESCOPE = 403 };
// Characters of the text the property dialog edits.
const unsigned kEffectTextChars = 260;
// The colour after construction (red).
const COLORREF kDefaultForeground = 0x0000FF;

class CBrisel : public IBrisel, public IWMPEvents, public IWMPEffects2, public ComObjectRoot {
public:
    CBrisel();
    ~CBrisel() override;

    // Makes an object and answers iid from it (E_OUTOFMEMORY, or the
    // object's QueryInterface result; the object is gone on failure).
    static HRESULT CreateInstance(REFIID iid, void** out);

    // IUnknown (one for all bases).
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch from the type library in this library's module (see
    // DualDispatch): one property, foregroundColor.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argError) override;

    // IBrisel: "#RRGGBB"; a put of anything else is E_INVALIDARG and keeps
    // the colour.
    HRESULT STDMETHODCALLTYPE get_foregroundColor(BSTR* value) override;
    HRESULT STDMETHODCALLTYPE put_foregroundColor(BSTR value) override;

    // IWMPEvents: PlayStateChange reads the core's play state; the others
    // do nothing.
    void STDMETHODCALLTYPE OpenStateChange(LONG) override {}
    void STDMETHODCALLTYPE PlayStateChange(LONG state) override;
    void STDMETHODCALLTYPE AudioLanguageChange(LONG) override {}
    void STDMETHODCALLTYPE StatusChange() override {}
    void STDMETHODCALLTYPE ScriptCommand(BSTR, BSTR) override {}
    void STDMETHODCALLTYPE NewStream() override {}
    void STDMETHODCALLTYPE Disconnect(LONG) override {}
    void STDMETHODCALLTYPE Buffering(VARIANT_BOOL) override {}
    void STDMETHODCALLTYPE Error() override {}
    void STDMETHODCALLTYPE Warning(LONG, LONG, BSTR) override {}
    void STDMETHODCALLTYPE EndOfStream(LONG) override {}
    void STDMETHODCALLTYPE PositionChange(double, double) override {}
    void STDMETHODCALLTYPE MarkerHit(LONG) override {}
    void STDMETHODCALLTYPE DurationUnitChange(LONG) override {}
    void STDMETHODCALLTYPE CdromMediaChange(LONG) override {}
    void STDMETHODCALLTYPE PlaylistChange(IDispatch*, LONG) override {}
    void STDMETHODCALLTYPE CurrentPlaylistChange(LONG) override {}
    void STDMETHODCALLTYPE CurrentPlaylistItemAvailable(BSTR) override {}
    void STDMETHODCALLTYPE MediaChange(IDispatch*) override {}
    void STDMETHODCALLTYPE CurrentMediaItemAvailable(BSTR) override {}
    void STDMETHODCALLTYPE CurrentItemChange(IDispatch*) override {}
    void STDMETHODCALLTYPE MediaCollectionChange() override {}
    void STDMETHODCALLTYPE MediaCollectionAttributeStringAdded(BSTR, BSTR) override {}
    void STDMETHODCALLTYPE MediaCollectionAttributeStringRemoved(BSTR, BSTR) override {}
    void STDMETHODCALLTYPE MediaCollectionAttributeStringChanged(BSTR, BSTR, BSTR) override {}
    void STDMETHODCALLTYPE PlaylistCollectionChange() override {}
    void STDMETHODCALLTYPE PlaylistCollectionPlaylistAdded(BSTR) override {}
    void STDMETHODCALLTYPE PlaylistCollectionPlaylistRemoved(BSTR) override {}
    void STDMETHODCALLTYPE PlaylistCollectionPlaylistSetAsDeleted(BSTR, VARIANT_BOOL) override {}
    void STDMETHODCALLTYPE ModeChange(BSTR, VARIANT_BOOL) override {}
    void STDMETHODCALLTYPE MediaError(IDispatch*) override {}
    void STDMETHODCALLTYPE OpenPlaylistSwitch(IDispatch*) override {}
    void STDMETHODCALLTYPE DomainChange(BSTR) override {}
    void STDMETHODCALLTYPE SwitchedToPlayerApplication() override {}
    void STDMETHODCALLTYPE SwitchedToControl() override {}
    void STDMETHODCALLTYPE PlayerDockedStateChange() override {}
    void STDMETHODCALLTYPE PlayerReconnect() override {}
    void STDMETHODCALLTYPE Click(short, short, LONG, LONG) override {}
    void STDMETHODCALLTYPE DoubleClick(short, short, LONG, LONG) override {}
    void STDMETHODCALLTYPE KeyDown(short, short) override {}
    void STDMETHODCALLTYPE KeyPress(short) override {}
    void STDMETHODCALLTYPE KeyUp(short, short) override {}
    void STDMETHODCALLTYPE MouseDown(short, short, LONG, LONG) override {}
    void STDMETHODCALLTYPE MouseMove(short, short, LONG, LONG) override {}
    void STDMETHODCALLTYPE MouseUp(short, short, LONG, LONG) override {}

    // IWMPEffects.
    HRESULT STDMETHODCALLTYPE Render(TimedLevel* levels, HDC dc, RECT* rect) override;
    HRESULT STDMETHODCALLTYPE MediaInfo(LONG, LONG, BSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* capabilities) override;
    HRESULT STDMETHODCALLTYPE GetTitle(BSTR* title) override;
    HRESULT STDMETHODCALLTYPE GetPresetTitle(LONG preset, BSTR* title) override;
    HRESULT STDMETHODCALLTYPE GetPresetCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE SetCurrentPreset(LONG preset) override;
    HRESULT STDMETHODCALLTYPE GetCurrentPreset(LONG* preset) override;
    HRESULT STDMETHODCALLTYPE DisplayPropertyPage(HWND owner) override;
    HRESULT STDMETHODCALLTYPE GoFullscreen(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RenderFullScreen(TimedLevel*) override { return E_NOTIMPL; }

    // IWMPEffects2.
    HRESULT STDMETHODCALLTYPE SetCore(IWMPCore* core) override;
    HRESULT STDMETHODCALLTYPE Create(HWND parent) override;
    HRESULT STDMETHODCALLTYPE Destroy() override;
    HRESULT STDMETHODCALLTYPE NotifyNewMedia(IWMPMedia*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                              LRESULT* result) override;
    HRESULT STDMETHODCALLTYPE RenderWindowed(TimedLevel* levels, BOOL required) override;

    // The text the property dialog edits.
    const wchar_t* Text() const { return text; }
    void SetText(const wchar_t* value);

private:
    void RefreshPlayState();
    void DisconnectCore();
    bool UsesLiveScope() const;
    void DrawLiveScope(const TimedLevel* levels, HDC dc, const RECT& rect);
    void DrawLeds(HDC dc, const RECT& rect);

    COLORREF foregroundColor;
    LONG currentPreset;
    wchar_t text[kEffectTextChars];
    IWMPCore* core;
    IConnectionPoint* connection;
    DWORD cookie;
    HWND parent;
    LONG playState;
    LONG playStateCopy;
    LiveScopePicture scope;
    uint32_t engineOwner;
    DualDispatch dispatch;
};

// Renders counted in this process, and the second argument of the latest
// RenderWindowed.
extern volatile uint32_t g_WmpRenderCount;
extern volatile BOOL g_WmpRenderRequired;
