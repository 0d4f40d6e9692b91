// The Winamp header, the module table and the engine module's callbacks.
#include "winampvis.h"

#include <string.h>

#include "backgroundbass.h"
#include "globals.h"
#include "kbbass.h"
#include "letlock.h"
#include "lifecycle.h"
#include "lumoraversion.h"
#include "mainobject.h"

namespace {

char g_HeaderText[] = "Lumora-v" LUMORA_VERSION_TEXT " - Plugin for Winamp";
char g_EngineName[] = "Lumora";
char g_Line12Name[] = "Background Bass 12 Leds Line";
char g_Line8Name[] = "Background Bass 8 Leds Line";
char g_Ring12Name[] = "Background Bass 12 Leds Ring";

constexpr WinampVisModule MakeModule(char* description, int(__cdecl* init)(WinampVisModule*),
                                     int(__cdecl* render)(WinampVisModule*),
                                     void(__cdecl* quit)(WinampVisModule*)) {
    WinampVisModule m = {};
    m.description = description;
    m.delayMs = kWinampRenderDelayMs;
    m.spectrumNch = 2;
    m.waveformNch = 2;
    m.Config = ShowWinampAbout;
    m.Init = init;
    m.Render = render;
    m.Quit = quit;
    return m;
}

// The records live in the library's writable data: the player writes its
// window, instance and sound data into them.
WinampVisModule g_Modules[kWinampModuleCount] = {
    MakeModule(g_EngineName, WinampModuleInit, WinampModuleRender, WinampModuleQuit),
    MakeModule(g_Line12Name, BackgroundBassInit, BackgroundBassLine12, BackgroundBassQuit),
    MakeModule(g_Line8Name, BackgroundBassInit, BackgroundBassLine8, BackgroundBassQuit),
    MakeModule(g_Ring12Name, BackgroundBassInit, BackgroundBassRing12, BackgroundBassQuit),
};

WinampVisHeader g_Header = {kWinampVisVersion, g_HeaderText, GetWinampModule};

// The analysis reads the sound of the latest render from this copy, so that
// nothing in the process points into a record the player owns once Render
// has returned. Written and published under EngineLock on the render thread.
WinampVisModule g_WinampFrame = {};

// 1 while no About box is open.
volatile LONG g_AboutFree = 1;

const wchar_t kWinampAboutCaption[] = L"About Lumora";
const wchar_t kWinampAboutText[] =
    L"    Lumora plugin for Winamp v" LUMORA_VERSION_TEXT " (Build " LUMORA_BUILD_TEXT
    ")    \n"
    L"\n"
    L"    Copyright (c) kelbor    \n"
    L"    Lights, LEDs and relays on the parallel port or a serial device,    \n"
    L"    driven by scripts, by the music and by hand.    \n"
    L"\n"
    L"    \"Lumora\" runs the whole engine with its window;    \n"
    L"    the \"Background Bass\" modules light a bar of LEDs    \n"
    L"    from the bass, with no window and no script.    ";

}  // namespace

extern "C" WinampVisHeader* __cdecl winampVisGetHeader() { return &g_Header; }

WinampVisModule* __cdecl GetWinampModule(int index) {
    if (index < 0 || index >= kWinampModuleCount)
        return nullptr;
    return &g_Modules[index];
}

int __cdecl WinampModuleInit(WinampVisModule* module) {
    if (!module)
        return WINAMP_INIT_FAILED;
    if (module->hDllInstance)
        g_hInstance = module->hDllInstance;
    const uint32_t parent = static_cast<uint32_t>(reinterpret_cast<UINT_PTR>(module->hwndParent));
    return CreateMainObject(HOST_WINAMP, parent) == 0 ? WINAMP_INIT_OK : WINAMP_INIT_FAILED;
}

int __cdecl WinampModuleRender(WinampVisModule* module) {
    if (g_WinampSourceMarker != SourceOnMarker)
        return WINAMP_RENDER_DRAWN;
    {
        LockHold hold(EngineLock);
        if (!g_Brisel || !module)
            return WINAMP_RENDER_NOT_DRAWN;
        memcpy(g_WinampFrame.spectrumData, module->spectrumData, sizeof g_WinampFrame.spectrumData);
        memcpy(g_WinampFrame.waveformData, module->waveformData, sizeof g_WinampFrame.waveformData);
        g_WinampModule = &g_WinampFrame;
    }
    AnalyseMusic(0, 0, HOST_WINAMP, 1024, 1024);
    return WINAMP_RENDER_DRAWN;
}

void __cdecl WinampModuleQuit(WinampVisModule* module) { DestroyMainObject(); }

void __cdecl ShowWinampAbout(WinampVisModule* module) {
    if (InterlockedCompareExchange(&g_AboutFree, 0, 1) != 1)
        return;
    HWND owner = module ? module->hwndParent : nullptr;
    MessageBoxW(owner, kWinampAboutText, kWinampAboutCaption, MB_OK | MB_ICONINFORMATION);
    InterlockedExchange(&g_AboutFree, 1);
}
