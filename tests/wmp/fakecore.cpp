/*
 * Plays the media player's core for an effect under test: one object answers as core, connection
 * point container and connection point. Advise keeps the effect's event sink, ChangeState calls
 * it, and Unadvise lets it go. There is one sink at a time, and the counters let a test check the
 * calls afterwards.
 */
#include "fakecore.h"

#include <olectl.h>

HRESULT FakeCore::QueryInterface(REFIID iid, void** out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
        IsEqualIID(iid, IID_IWMPCore))
        *out = static_cast<IWMPCore*>(this);
    else if (IsEqualIID(iid, IID_IConnectionPointContainer))
        *out = static_cast<IConnectionPointContainer*>(this);
    else if (IsEqualIID(iid, IID_IConnectionPoint))
        *out = static_cast<IConnectionPoint*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

HRESULT FakeCore::get_playState(LONG* state) {
    if (!state)
        return E_POINTER;
    ++playStateReads;
    *state = playState;
    return S_OK;
}

HRESULT FakeCore::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
    if (!point)
        return E_POINTER;
    *point = nullptr;
    if (!IsEqualIID(iid, IID_IWMPEvents))
        return CONNECT_E_NOCONNECTION;
    *point = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
}

HRESULT FakeCore::GetConnectionInterface(IID* iid) {
    if (!iid)
        return E_POINTER;
    *iid = IID_IWMPEvents;
    return S_OK;
}

HRESULT FakeCore::GetConnectionPointContainer(IConnectionPointContainer** container) {
    if (!container)
        return E_POINTER;
    *container = static_cast<IConnectionPointContainer*>(this);
    AddRef();
    return S_OK;
}

HRESULT FakeCore::Advise(IUnknown* unknown, DWORD* cookie) {
    if (!unknown || !cookie)
        return E_POINTER;
    if (sink)
        return CONNECT_E_ADVISELIMIT;
    IWMPEvents* events = nullptr;
    if (FAILED(unknown->QueryInterface(IID_IWMPEvents, reinterpret_cast<void**>(&events))))
        return CONNECT_E_CANNOTCONNECT;
    // Keeps the reference that QueryInterface added; Unadvise releases it.
    sink = events;
    ++advises;
    // Each connection gets a new cookie, 0x101 and then 0x102, so an old one is refused.
    lastCookie = 0x100 + advises;
    *cookie = lastCookie;
    return S_OK;
}

HRESULT FakeCore::Unadvise(DWORD cookie) {
    // Recorded before the check, so refused calls count too.
    ++unadvises;
    unadvisedCookie = cookie;
    if (!sink || cookie != lastCookie)
        return CONNECT_E_NOCONNECTION;
    sink->Release();
    sink = nullptr;
    return S_OK;
}

void FakeCore::ChangeState(LONG state) {
    // Stored first, so a sink that reads the state during the event gets the new one.
    playState = state;
    if (sink)
        sink->PlayStateChange(state);
}
