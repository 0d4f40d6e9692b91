/*
 * Serves the exports through which COM loads, registers and unloads the library. DllGetClassObject
 * hands out the one static factory, whose CreateInstance makes a new CBrisel for each call.
 * ComModuleInit must have run first: until then, and after ComModuleTerm, class requests are
 * refused.
 */
#include "comserver.h"

#include "briselids.h"
#include "cbrisel.h"
#include "globals.h"
#include "mainobject.h"
#include "registrar.h"

namespace {

volatile LONG g_moduleReady = 0;
HINSTANCE g_moduleInstance = nullptr;

class ClassFactory : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out)
            return E_POINTER;
        // No AddRef is needed: the factory is static and its counts are constants. A client that
        // keeps it must call LockServer to hold the library in memory.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *out = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        // Aggregation is refused because CBrisel answers IUnknown itself and has no outer object
        // to pass the calls to.
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return CBrisel::CreateInstance(iid, out);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock)
            g_ComModule.Lock();
        else
            g_ComModule.Unlock();
        return S_OK;
    }
};

ClassFactory g_factory;

}  // namespace

void ComModuleInit(HINSTANCE instance) {
    g_moduleInstance = instance;
    InterlockedExchange(&g_moduleReady, 1);
}

void ComModuleTerm() { InterlockedExchange(&g_moduleReady, 0); }

IClassFactory* BriselClassFactory() { return &g_factory; }

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!g_moduleReady || !IsEqualCLSID(clsid, CLSID_Brisel))
        return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(iid, out);
}

extern "C" HRESULT WINAPI DllCanUnloadNow() {
    // The engine's user-interface thread runs code of this library.
    if (g_ComModule.LockCount() != 0 || g_BriselAlive == kBriselAliveMarker)
        return S_FALSE;
    return S_OK;
}

extern "C" HRESULT WINAPI DllRegisterServer() {
    wchar_t path[kModulePathChars];
    // This error is returned when ModulePath yields no path. The player is notified below in
    // either case, also after a failed registration.
    HRESULT hr = HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
    // Until ComModuleInit has stored a handle, g_hInstance stands in for it.
    if (ModulePath(g_moduleInstance ? g_moduleInstance : g_hInstance, path, kModulePathChars))
        hr = RegisterEffect(path);
    NotifyPlayerPluginChange();
    return hr;
}

extern "C" HRESULT WINAPI DllUnregisterServer() {
    const HRESULT hr = UnregisterEffect();
    NotifyPlayerPluginChange();
    return hr;
}
