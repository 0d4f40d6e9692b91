// A stand-in for the media player's core as an effect sees it: the core
// interface with a play state, and its connection point for IWMPEvents
// that records every Advise and Unadvise and fires PlayStateChange.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <ole2.h>

#include "wmpplayer.h"

class FakeCore : public IWMPCore, public IConnectionPointContainer, public IConnectionPoint {
public:
    // IUnknown of the core (the connection point answers for itself).
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references); }
    ULONG STDMETHODCALLTYPE Release() override { return InterlockedDecrement(&references); }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE close() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE get_URL(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_URL(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_openState(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_playState(LONG* state) override;

    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
    HRESULT STDMETHODCALLTYPE
    GetConnectionPointContainer(IConnectionPointContainer** container) override;
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

    // Sets the play state and fires PlayStateChange at the sink (if any).
    void ChangeState(LONG state);

    LONG references = 0;
    LONG playState = WMP_STATE_STOPPED;
    unsigned playStateReads = 0;
    unsigned advises = 0;
    unsigned unadvises = 0;
    DWORD lastCookie = 0;
    DWORD unadvisedCookie = 0;
    IWMPEvents* sink = nullptr;
};
