// The in-process COM server of vis_brisel.dll: one class, the effects
// object CBrisel, made by the class factory that DllGetClassObject hands
// out. The module counts live objects and factory locks (g_ComModule);
// DllCanUnloadNow keeps the library while any exist or an engine runs.
#pragma once

#include <windows.h>
#include <ole2.h>

// Called by the library entry on process attach and detach. After the
// detach the factory is no longer handed out.
void ComModuleInit(HINSTANCE instance);
void ComModuleTerm();

// The class factory of CBrisel (a static object; its references do not
// count, its LockServer locks the module).
IClassFactory* BriselClassFactory();

extern "C" {
HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out);
HRESULT WINAPI DllCanUnloadNow();
HRESULT WINAPI DllRegisterServer();
HRESULT WINAPI DllUnregisterServer();
}
