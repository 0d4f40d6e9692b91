// A player that ends while a Background Bass module runs: it loads
// vis_brisel.dll from its plug-in folder (staged by winamp_tests), starts
// module 1 and renders once; then with "unload" it stops the module and
// frees the library as Winamp does, and with "exit" it just returns, so
// that the library only sees the end of the process.
#include <windows.h>
#include <string.h>

#include "testfiles.h"
#include "winampvis.h"

int wmain(int argc, wchar_t** argv) {
    const bool unload = argc > 1 && lstrcmpW(argv[1], L"unload") == 0;
    HMODULE library = LoadLibraryW((ExeFolder() + L"Plugins\\vis_brisel.dll").c_str());
    if (!library)
        return 2;
    typedef WinampVisHeader*(__cdecl * GetHeader)();
    GetHeader get = reinterpret_cast<GetHeader>(
        reinterpret_cast<void*>(GetProcAddress(library, "winampVisGetHeader")));
    WinampVisModule* m = get ? get()->getModule(1) : nullptr;
    if (!m)
        return 3;
    m->hDllInstance = library;
    if (m->Init(m) != 0)
        return 4;
    memset(m->spectrumData, 255, sizeof m->spectrumData);
    if (m->Render(m) != 0)
        return 5;
    if (unload) {
        m->Quit(m);
        FreeLibrary(library);
    }
    return 0;
}
