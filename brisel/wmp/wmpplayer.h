// The player's side of the effect: the core and events interfaces of the
// media player and its effects interfaces, in the slot order and with the
// identifiers the player uses. Only what the effect calls or implements is
// declared with its real signature; the core's later slots are never
// called and are not declared.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <ole2.h>

#include "playerdata.h"

// Play states the core reports (get_playState, PlayStateChange).
enum WmpPlayState : LONG {
    WMP_STATE_UNDEFINED = 0,
    WMP_STATE_STOPPED = 1,
    WMP_STATE_PAUSED = 2,
    WMP_STATE_PLAYING = 3
};

// Capability bits of GetCapabilities.
const DWORD EFFECT_CANGOFULLSCREEN = 0x00000001;
const DWORD EFFECT_HASPROPERTYPAGE = 0x00000002;

// {D84CCA99-CCE2-11D2-9ECC-0000F8085981}
const IID IID_IWMPCore = {
    0xd84cca99, 0xcce2, 0x11d2, {0x9e, 0xcc, 0x00, 0x00, 0xf8, 0x08, 0x59, 0x81}};
// {19A6627B-DA9E-47C1-BB23-00B5E668236A}
const IID IID_IWMPEvents = {
    0x19a6627b, 0xda9e, 0x47c1, {0xbb, 0x23, 0x00, 0xb5, 0xe6, 0x68, 0x23, 0x6a}};
// {D3984C13-C3CB-48E2-8BE5-5168340B4F35}
const IID IID_IWMPEffects = {
    0xd3984c13, 0xc3cb, 0x48e2, {0x8b, 0xe5, 0x51, 0x68, 0x34, 0x0b, 0x4f, 0x35}};
// {695386EC-AA3C-4618-A5E1-DD9A8B987632}
const IID IID_IWMPEffects2 = {
    0x695386ec, 0xaa3c, 0x4618, {0xa5, 0xe1, 0xdd, 0x9a, 0x8b, 0x98, 0x76, 0x32}};

struct IWMPMedia;

// The player's core (dual). Slots 7 to 11; the effect calls only
// get_playState.
struct IWMPCore : public IDispatch {
    virtual HRESULT STDMETHODCALLTYPE close() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_URL(BSTR* url) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_URL(BSTR url) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_openState(LONG* state) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_playState(LONG* state) = 0;
};

// The player's event sink, reached through the core's connection point.
struct IWMPEvents : public IUnknown {
    virtual void STDMETHODCALLTYPE OpenStateChange(LONG state) = 0;
    virtual void STDMETHODCALLTYPE PlayStateChange(LONG state) = 0;
    virtual void STDMETHODCALLTYPE AudioLanguageChange(LONG lang) = 0;
    virtual void STDMETHODCALLTYPE StatusChange() = 0;
    virtual void STDMETHODCALLTYPE ScriptCommand(BSTR type, BSTR param) = 0;
    virtual void STDMETHODCALLTYPE NewStream() = 0;
    virtual void STDMETHODCALLTYPE Disconnect(LONG result) = 0;
    virtual void STDMETHODCALLTYPE Buffering(VARIANT_BOOL start) = 0;
    virtual void STDMETHODCALLTYPE Error() = 0;
    virtual void STDMETHODCALLTYPE Warning(LONG warning, LONG param, BSTR description) = 0;
    virtual void STDMETHODCALLTYPE EndOfStream(LONG result) = 0;
    virtual void STDMETHODCALLTYPE PositionChange(double oldPosition, double newPosition) = 0;
    virtual void STDMETHODCALLTYPE MarkerHit(LONG marker) = 0;
    virtual void STDMETHODCALLTYPE DurationUnitChange(LONG duration) = 0;
    virtual void STDMETHODCALLTYPE CdromMediaChange(LONG number) = 0;
    virtual void STDMETHODCALLTYPE PlaylistChange(IDispatch* playlist, LONG change) = 0;
    virtual void STDMETHODCALLTYPE CurrentPlaylistChange(LONG change) = 0;
    virtual void STDMETHODCALLTYPE CurrentPlaylistItemAvailable(BSTR item) = 0;
    virtual void STDMETHODCALLTYPE MediaChange(IDispatch* item) = 0;
    virtual void STDMETHODCALLTYPE CurrentMediaItemAvailable(BSTR name) = 0;
    virtual void STDMETHODCALLTYPE CurrentItemChange(IDispatch* media) = 0;
    virtual void STDMETHODCALLTYPE MediaCollectionChange() = 0;
    virtual void STDMETHODCALLTYPE MediaCollectionAttributeStringAdded(BSTR name, BSTR value) = 0;
    virtual void STDMETHODCALLTYPE MediaCollectionAttributeStringRemoved(BSTR name, BSTR value) = 0;
    virtual void STDMETHODCALLTYPE MediaCollectionAttributeStringChanged(BSTR name, BSTR oldValue,
                                                                         BSTR newValue) = 0;
    virtual void STDMETHODCALLTYPE PlaylistCollectionChange() = 0;
    virtual void STDMETHODCALLTYPE PlaylistCollectionPlaylistAdded(BSTR name) = 0;
    virtual void STDMETHODCALLTYPE PlaylistCollectionPlaylistRemoved(BSTR name) = 0;
    virtual void STDMETHODCALLTYPE PlaylistCollectionPlaylistSetAsDeleted(BSTR name,
                                                                          VARIANT_BOOL deleted) = 0;
    virtual void STDMETHODCALLTYPE ModeChange(BSTR modeName, VARIANT_BOOL value) = 0;
    virtual void STDMETHODCALLTYPE MediaError(IDispatch* media) = 0;
    virtual void STDMETHODCALLTYPE OpenPlaylistSwitch(IDispatch* item) = 0;
    virtual void STDMETHODCALLTYPE DomainChange(BSTR domain) = 0;
    virtual void STDMETHODCALLTYPE SwitchedToPlayerApplication() = 0;
    virtual void STDMETHODCALLTYPE SwitchedToControl() = 0;
    virtual void STDMETHODCALLTYPE PlayerDockedStateChange() = 0;
    virtual void STDMETHODCALLTYPE PlayerReconnect() = 0;
    virtual void STDMETHODCALLTYPE Click(short button, short shiftState, LONG x, LONG y) = 0;
    virtual void STDMETHODCALLTYPE DoubleClick(short button, short shiftState, LONG x, LONG y) = 0;
    virtual void STDMETHODCALLTYPE KeyDown(short keyCode, short shiftState) = 0;
    virtual void STDMETHODCALLTYPE KeyPress(short ascii) = 0;
    virtual void STDMETHODCALLTYPE KeyUp(short keyCode, short shiftState) = 0;
    virtual void STDMETHODCALLTYPE MouseDown(short button, short shiftState, LONG x, LONG y) = 0;
    virtual void STDMETHODCALLTYPE MouseMove(short button, short shiftState, LONG x, LONG y) = 0;
    virtual void STDMETHODCALLTYPE MouseUp(short button, short shiftState, LONG x, LONG y) = 0;
};

// The visualisation ("effect") interfaces: slots 3 to 13, then 14 to 19.
struct IWMPEffects : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Render(TimedLevel* levels, HDC dc, RECT* rect) = 0;
    virtual HRESULT STDMETHODCALLTYPE MediaInfo(LONG channelCount, LONG sampleRate, BSTR title) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* capabilities) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTitle(BSTR* title) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPresetTitle(LONG preset, BSTR* title) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPresetCount(LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCurrentPreset(LONG preset) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPreset(LONG* preset) = 0;
    virtual HRESULT STDMETHODCALLTYPE DisplayPropertyPage(HWND owner) = 0;
    virtual HRESULT STDMETHODCALLTYPE GoFullscreen(BOOL fullScreen) = 0;
    virtual HRESULT STDMETHODCALLTYPE RenderFullScreen(TimedLevel* levels) = 0;
};

struct IWMPEffects2 : public IWMPEffects {
    virtual HRESULT STDMETHODCALLTYPE SetCore(IWMPCore* core) = 0;
    virtual HRESULT STDMETHODCALLTYPE Create(HWND parent) = 0;
    virtual HRESULT STDMETHODCALLTYPE Destroy() = 0;
    virtual HRESULT STDMETHODCALLTYPE NotifyNewMedia(IWMPMedia* media) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                                      LRESULT* result) = 0;
    virtual HRESULT STDMETHODCALLTYPE RenderWindowed(TimedLevel* levels, BOOL required) = 0;
};
