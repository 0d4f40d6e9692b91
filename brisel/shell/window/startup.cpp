// The user-interface start-up, the message loop and its end.
#include "startup.h"

#include <commctrl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

#include "banner.h"
#include "commandline.h"
#include "debuglink.h"
#include "globals.h"
#include "ids_mainmenu.h"
#include "ids_tabs.h"
#include "kbwavein.h"
#include "kernelstatus.h"
#include "lptoutput.h"
#include "mainobject.h"
#include "mainwindow.h"
#include "page_manual.h"
#include "page_pins.h"
#include "playcontrol.h"
#include "shutdown.h"
#include "tabs.h"
#include "tmessager.h"
#include "trace.h"
#include "tracelog.h"
#include "tray.h"

HANDLE g_InstanceSemaphore = nullptr;
wchar_t g_ClassName[kTitleChars];
uint8_t g_ShowAtStart = 1;
uint32_t g_BackgroundTab = 0;

namespace {

// The stand-alone program's single-instance semaphore, published in
// g_InstanceSemaphore while it is held. Release (or the end of the scope)
// gives it back and closes it.
class InstanceHold {
public:
    InstanceHold() = default;
    ~InstanceHold() { Release(); }
    // UI_EXIT_DONE once held; UI_EXIT_NO_SEMAPHORE when it cannot be made,
    // UI_EXIT_BUSY when another program keeps it for kInstanceWaitMs.
    uint32_t Take() {
        HANDLE semaphore = CreateSemaphoreW(nullptr, 1, 1, INSTANCE_SEMAPHORE_NAME);
        if (!semaphore)
            return UI_EXIT_NO_SEMAPHORE;
        if (WaitForSingleObject(semaphore, kInstanceWaitMs) == WAIT_TIMEOUT) {
            CloseHandle(semaphore);
            return UI_EXIT_BUSY;
        }
        g_InstanceSemaphore = semaphore;
        return UI_EXIT_DONE;
    }
    void Release() {
        HANDLE semaphore = g_InstanceSemaphore;
        if (!semaphore)
            return;
        ReleaseSemaphore(semaphore, 1, nullptr);
        CloseHandle(semaphore);
        g_InstanceSemaphore = nullptr;
    }
    InstanceHold(const InstanceHold&) = delete;
    InstanceHold& operator=(const InstanceHold&) = delete;
};

// The raw plug-in block learns where the main window will be (the LED
// preview's parent field), and forgets it before the main object goes.
void PublishWindowCell(kbBrisel* main) {
    HWND* cell = main ? &main->ledDrawer.parent : nullptr;
    g_RawHostInfo.windowCell = cell;
    g_RawHostInfo.windowCellContent =
        cell ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(*cell)) : 0;
    // From now on the trace sink tells the main window of queued lines.
    SetTraceUiCell(reinterpret_cast<void* const volatile*>(&g_RawHostInfo.windowCell));
}

void ClearWindowCell() {
    g_RawHostInfo.windowCell = nullptr;
    g_RawHostInfo.windowCellContent = 0;
}

// Appends a formatted piece to the title, cut to the buffer.
void AppendTo(wchar_t* out, uint32_t chars, const wchar_t* format, ...) {
    const size_t used = wcslen(out);
    if (used + 1 >= chars)
        return;
    va_list args;
    va_start(args, format);
    const int n = _vsnwprintf(out + used, chars - used - 1, format, args);
    va_end(args);
    if (n < 0)
        out[chars - 1] = 0;
    else
        out[used + n] = 0;
}

// The Play tab's function keys, before any window sees them.
void PlayKey(kbBrisel* main, WPARAM key) {
    static const struct {
        WPARAM key;
        PlayAction action;
    } kKeys[] = {{VK_F3, PLAY_STOP},    {VK_F4, PLAY_PAUSE}, {VK_F5, PLAY_CONTINUE},
                 {VK_F6, PLAY_RESTART}, {VK_F8, PLAY_STEP},  {VK_F11, PLAY_TRACE}};
    for (const auto& k : kKeys)
        if (k.key == key)
            PlayControl(main, k.action, PLAY_BY_KEY);
    if (key == VK_F12) {
        Trace(TRACE_LOG_ERROR, L"Run Debugger");
        LptKernel& kernel = main->kernel;
        if (kernel.mainWindow && kernel.debugMsg37)
            PostMessageW(kernel.mainWindow, kernel.debugMsg37, 0, 0);
    }
}

bool DialogTakes(HWND page, MSG& msg) { return page && IsDialogMessageW(page, &msg); }

// True when the message was consumed before dispatching.
bool RouteMessage(kbBrisel* main, MSG& msg) {
    const uint32_t field = main->field;
    if (field == TAB_PLAY) {
        if (msg.message == WM_KEYDOWN)
            PlayKey(main, msg.wParam);
        if (DialogTakes(main->playPage, msg))
            return true;
    }
    if (field == TAB_PINS && DialogTakes(main->pinsPage, msg))
        return true;
    if (field == TAB_SETTINGS && DialogTakes(main->settingsPage, msg))
        return true;
    if (main->manualActive &&
        (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP ||
         (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F10)) &&
        ManualKey(main, msg.wParam, msg.message) != 0)
        return true;
    return DialogTakes(main->musicPage, msg);
}

// Enters the saved tab: the selection is set before the focus, which the
// tab control may ignore until a tab has had the focus.
void FocusSavedTab(kbBrisel* main) {
    HWND tabs = main->kernel.tabsDialog;
    HWND control = tabs ? GetDlgItem(tabs, IDC_TABS_TAB) : nullptr;
    if (!control)
        return;
    SendMessageW(control, TCM_SETCURSEL, main->field, 0);
    SendMessageW(control, TCM_SETCURFOCUS, main->field, 0);
}

uint32_t MessageLoop(kbBrisel* main, HACCEL accelerators) {
    MSG msg = {};
    for (;;) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0)
            return static_cast<uint32_t>(msg.wParam);
        if (got == -1)
            return 0;
        if (RouteMessage(main, msg))
            continue;
        if (!accelerators || !TranslateAcceleratorW(msg.hwnd, accelerators, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

void EndUserInterface(kbBrisel* main) {
    DebuggerQuit(main);
    // A quit can end the loop before the stepwise shutdown has come to
    // bass.dll: the player posts one while it waits for this thread, and a
    // busy machine delays the shutdown's timer that long. No load of the
    // library may outlive the engine (refused while a recording runs).
    UnloadBass();
    DrainMessageRing();
    for (int i = 0; i < 3; ++i)
        Sleep(0);
    UnregisterClassW(g_ClassName, g_hInstance);
    UnregisterClassW(TRAY_CLASS, g_hInstance);
    // Registered by the Pins page each time it is made; a player may unload
    // the library, and no class may point at its code then.
    UnregisterClassW(PINS_VIEW_CLASS, g_hInstance);
    if (g_SmallIcon) {
        DestroyIcon(g_SmallIcon);
        g_SmallIcon = nullptr;
    }
    ClearWindowCell();
    DrainMessageRing();
}

}  // namespace

bool ReadLibraryVersion(HMODULE module, BriselVersion* version) {
    if (!version)
        return false;
    memset(version, 0, sizeof(*version));
    wchar_t path[1024];
    const DWORD length = GetModuleFileNameW(module, path, 1024);
    if (length == 0 || length >= 1024)
        return false;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &handle);
    if (size == 0)
        return false;
    void* data = calloc(1, size + 16);
    if (!data)
        return false;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedBytes = 0;
    const bool read = GetFileVersionInfoW(path, 0, size, data) &&
                      VerQueryValueW(data, L"\\", reinterpret_cast<void**>(&fixed), &fixedBytes) &&
                      fixed && fixedBytes >= sizeof(VS_FIXEDFILEINFO);
    if (read) {
        version->productMajor = HIWORD(fixed->dwProductVersionMS);
        version->productMinor = LOWORD(fixed->dwProductVersionMS);
        version->productRelease = HIWORD(fixed->dwProductVersionLS);
        version->productBuild = LOWORD(fixed->dwProductVersionLS);
        version->fileVersionMS = fixed->dwFileVersionMS;
        version->fileVersionLS = fixed->dwFileVersionLS;
        version->fileFlags = fixed->dwFileFlags;
    }
    free(data);
    return read;
}

void FormatTitle(bool hasMain, uint32_t hostCode, const BriselVersion& v, bool debugMode,
                 wchar_t* out, uint32_t chars) {
    if (!out || chars == 0)
        return;
    out[0] = 0;
    AppendTo(out, chars, L"Lumora");
    if (hasMain) {
        if (hostCode != HOST_PROGRAM)
            AppendTo(out, chars, L" plugin for");
        if (hostCode == HOST_WINAMP)
            AppendTo(out, chars, L" Winamp");
        else if (hostCode == HOST_AIMP || hostCode == HOST_AIMP_SECOND)
            AppendTo(out, chars, L" AIMP");
        else if (hostCode == HOST_WMP)
            AppendTo(out, chars, L" WMP");
    }
    if (v.productMinor || v.productRelease || v.productBuild)
        AppendTo(out, chars, L" v%d.%d.%d", static_cast<int>(v.productMinor),
                 static_cast<int>(v.productRelease), static_cast<int>(v.productBuild));
    if (v.fileFlags & VS_FF_DEBUG)
        AppendTo(out, chars, L" %s", L"Debug");
    AppendTo(out, chars, L" (Build %d)", static_cast<int>(LOWORD(v.fileVersionLS)));
    if (debugMode)
        AppendTo(out, chars, L" [Debug mode]");
}

uint32_t CloseEarlierPrograms() {
    uint32_t sent = 0;
    DWORD delay = kCloseEarlierFirstMs;
    for (uint32_t round = 0; round < kCloseEarlierRounds; ++round) {
        HWND earlier = FindWindowW(MAIN_CLASS_PROGRAM, nullptr);
        if (!earlier)
            break;
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(earlier, WM_COMMAND, IDM_EXIT, 0, SMTO_ABORTIFHUNG, 2000, &answer);
        ++sent;
        Sleep(delay);
        if (delay < kCloseEarlierMaxMs)
            delay += kCloseEarlierStepMs;
    }
    return sent;
}

uint32_t RunUserInterface(kbBrisel* main, HMODULE module, HMODULE, const wchar_t* commandLine,
                          int showCode) {
    if (!main)
        return UI_EXIT_DONE;
    // A second engine in the same process shuts down from the first step.
    ResetShutdown();
    // Every class of the engine's dialogs, tab control and up-down included.
    InitPageControls();
    g_hInstance = module;

    const bool standAlone = main->hostCode == HOST_PROGRAM;
    InstanceHold instance;
    if (standAlone) {
        const uint32_t taken = instance.Take();
        if (taken != UI_EXIT_DONE)
            return taken;
        CloseEarlierPrograms();
    }
    PublishWindowCell(main);

    if (ParseCommandLine(main, commandLine ? commandLine : L"")) {
        ClearWindowCell();
        return UI_EXIT_DONE;
    }
    ReadLibraryVersion(module, &g_Version);
    FormatTitle(true, main->hostCode, g_Version, main->debugMode != 0, g_Title, kTitleChars);
    lstrcpynW(g_ClassName, standAlone ? MAIN_CLASS_PROGRAM : MAIN_CLASS_PLUGIN, kTitleChars);
    RegisterWindowClasses(module);
    if (!CreateMainWindow(main, module, showCode)) {
        ClearWindowCell();
        return UI_EXIT_DONE;
    }
    LayoutMainWindow(main);
    HACCEL accelerators = LoadAcceleratorsW(module, MAKEINTRESOURCEW(IDA_MAIN));
    instance.Release();
    main->runningMarker = kBriselAliveMarker;

    if (!g_ShowAtStart) {
        if (g_BackgroundTab == 1)
            main->field = TAB_PLAY;
        else if (g_BackgroundTab == 2)
            main->field = TAB_MUSIC;
    }
    FocusSavedTab(main);
    HWND window = main->kernel.mainWindow;
    if (g_ShowAtStart && window) {
        ShowWindow(window, showCode);
        UpdateWindow(window);
        SetLastError(0);
    }
    OpenOutputAndReport(main, module);
    main->kernel.port.SetWidth(LPT_MAX_WIDTH);
    main->startPending = 1;
    SelectTab(main, main->field);

    const uint32_t code = MessageLoop(main, accelerators);
    if (accelerators)
        DestroyAcceleratorTable(accelerators);
    EndUserInterface(main);
    return code;
}
