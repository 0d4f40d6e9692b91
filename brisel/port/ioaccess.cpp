// The port access layer: IoTable, its emulation, the choice of the output
// path (InitIO), the remap library and the Windows version checks.
#include "iolayer.h"
#include "lptoutput.h"

#include <shlwapi.h>

#include "portlibs.h"
#include "rawhost.h"
#include "registrykey.h"
#include "trace.h"

namespace {

enum {
    MODULE_PATH_CHARS = 2000,  // room for the engine module's file name
    MODULE_NAME_MIN = 4,
    FOLDER_MIN = 3,
    WINDOWS_MAJOR_MAX = 10,
    WINDOWS_MAJOR_INPOUT32 = 6,  // inpout32 is tried below this
    ARCH_AMD64 = 9
};

short WINAPI EmulatedRead(unsigned short port) { return g_IoLayer.emulatedPorts[port % 4]; }

uint32_t WINAPI EmulatedWrite(unsigned short port, unsigned short value) {
    g_IoLayer.emulatedPorts[port % 4] = static_cast<uint8_t>(value & 0xFF);
    return 0;
}

// The module whose folder LoadLibraryNearModule uses.
HMODULE EngineModule() {
    if (g_IoLayer.engineModule)
        return g_IoLayer.engineModule;
    HMODULE self = nullptr;
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&EngineModule), &self);
    return self;
}

// Loads or refreshes the remap library's functions (on every InitIO). The
// output pair is bound only together: a word remapped on the way out but not
// unmapped on the way back would make every read-back wrong.
void BindRemapLibrary() {
    if (!g_IoLayer.remap)
        g_IoLayer.remap = LoadLibraryNearModule(L"brisel_remap.dll", NEAR_MODULE_OWN_FOLDER);
    if (!g_IoLayer.remap) {
        SetLastError(0);
        return;
    }
    RemapFn out = LookUpProc<RemapFn>(g_IoLayer.remap, "briselRemapOut32");
    RemapFn unmap = LookUpProc<RemapFn>(g_IoLayer.remap, "briselUnremapOut32");
    RemapFn in = LookUpProc<RemapFn>(g_IoLayer.remap, "briselRemapIn32");
    if (!out || !unmap)
        out = unmap = nullptr;
    g_IoLayer.remapOut = out;
    g_IoLayer.unremapOut = unmap;
    g_IoLayer.remapIn = in;
}

}  // namespace

IoTable g_IoTable = {
    EmulatedRead,
    EmulatedWrite,
    RawFallbackInit,
    RawFallbackInfo,
    RawFallbackStart,
    RawFallbackStop,
    RawFallbackSetup,
    RawFallbackSetValue32,
    RawFallbackGetValue32,
    RawFallbackGetInValue32,
    RawFallbackWaitValue32,
    {6, 7, 5, 4, 3},
    {0x88, 0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x40, 0x41, 0x42, 0x43,
     0x89, 0x44, 0x8A, 0x8B, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07},
    IO_MODE_RAW_DEFAULT,
};

IoLayerState g_IoLayer;

void RestoreEmulation() {
    g_IoTable.Inp32 = EmulatedRead;
    g_IoTable.Out32 = EmulatedWrite;
}

HMODULE LoadLibraryNearModule(const wchar_t* name, uint32_t flags) {
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (flags == NEAR_MODULE_SEARCH_PATH)
        return LoadLibraryW(name);
    bool searchAfter = (flags & NEAR_MODULE_THEN_SEARCH) != 0;

    wchar_t path[MODULE_PATH_CHARS + 1];
    DWORD length = GetModuleFileNameW(EngineModule(), path, MODULE_PATH_CHARS);
    bool usable = length >= MODULE_NAME_MIN && length < MODULE_PATH_CHARS;
    if (usable) {
        path[length] = 0;
        usable = PathRemoveFileSpecW(path) != FALSE;
    }
    size_t folder = usable ? wcslen(path) : 0;
    if (!usable || folder < FOLDER_MIN || folder >= MODULE_PATH_CHARS) {
        // The own folder is unknown: only a caller that allows the search
        // path gets it; "own folder only" must not load a planted copy.
        if (searchAfter)
            return LoadLibraryW(name);
        SetLastError(IOERR_NOT_NEAR_MODULE);
        return nullptr;
    }
    size_t nameLength = wcslen(name);
    bool slash = path[folder - 1] == L'\\';
    if (folder + (slash ? 0 : 1) + nameLength >= MODULE_PATH_CHARS) {
        if (searchAfter)
            return LoadLibraryW(name);
        SetLastError(IOERR_NOT_NEAR_MODULE);
        return nullptr;
    }
    if (!slash)
        path[folder++] = L'\\';
    wcscpy(path + folder, name);
    HMODULE module = LoadLibraryW(path);
    if (module)
        return module;
    if (searchAfter)
        return LoadLibraryW(name);
    SetLastError(IOERR_NOT_NEAR_MODULE);
    return nullptr;
}

void SetEngineModule(HMODULE module) { g_IoLayer.engineModule = module; }

uint32_t GetWindowsMajor() {
    if (g_IoLayer.version.dwMajorVersion == 0) {
        OSVERSIONINFOW info = {};
        info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        if (GetVersionExW(&info))
            g_IoLayer.version = info;
#pragma GCC diagnostic pop
    }
    return g_IoLayer.version.dwMajorVersion;
}

uint32_t GetWindowsMinor() { return g_IoLayer.version.dwMinorVersion; }

uint32_t GetWindowsBuild() { return g_IoLayer.version.dwBuildNumber; }

bool IsWow64() {
    typedef BOOL(WINAPI * IsWow64ProcessFn)(HANDLE, PBOOL);
    HMODULE kernel = GetModuleHandleW(L"kernel32");
    IsWow64ProcessFn isWow64 =
        kernel ? LookUpProc<IsWow64ProcessFn>(kernel, "IsWow64Process") : nullptr;
    BOOL wow64 = FALSE;
    if (!isWow64 || !isWow64(GetCurrentProcess(), &wow64))
        return false;
    return wow64 != FALSE;
}

bool IsNative64() {
    typedef void(WINAPI * GetNativeSystemInfoFn)(LPSYSTEM_INFO);
    HMODULE kernel = GetModuleHandleW(L"kernel32");
    GetNativeSystemInfoFn getInfo =
        kernel ? LookUpProc<GetNativeSystemInfoFn>(kernel, "GetNativeSystemInfo") : nullptr;
    if (!getInfo)
        return false;
    SYSTEM_INFO info = {};
    getInfo(&info);
    return info.wProcessorArchitecture == ARCH_AMD64;
}

void SetHostEvent(HANDLE stateEvent) { g_IoLayer.hostEvent = stateEvent; }

HANDLE GetHostEvent() { return g_IoLayer.hostEvent; }

void SetRawLanguageCell(const volatile int32_t* cell) { g_IoLayer.uiLanguage = cell; }

void SetRawErrorCallback(RawErrorCallbackFn callback) { g_IoLayer.errorCallback = callback; }

uint32_t InitIO(uint32_t reserved, const wchar_t* keyPath) {
    // The output mode from kOutputModeValue: 0 the port, 1 the raw plug-in with
    // waiting; any other value keeps the mode as it is.
    RegistryKey key;
    key.Setup(HKEY_CURRENT_USER, keyPath, nullptr, KEY_READ);
    uint32_t plugin = key.Open() ? key.GetDword(kOutputModeValue, 0) : 0;
    key.Close();
    if (plugin == 0 || plugin == 1) {
        g_IoTable.outputMode = plugin;
        g_IoLayer.waitFlag = plugin;
    }
    Trace(TRACE_LOG_ERROR, L"Init I/O mode=%d", g_IoTable.outputMode);

    // The optional remap library.
    BindRemapLibrary();

    // The raw output plug-in in raw mode; in port mode a loaded plug-in is
    // stopped and the fallbacks return to the table.
    if (g_IoTable.outputMode != IO_MODE_PORT)
        return OpenRawOutput(keyPath);
    if (g_IoLayer.rawPlugin)
        g_IoTable.RAW_Stop(RAW_STOP_CLOSE, 0, 0);
    ResetRawTable();

    // A port library opened before stays in use.
    if (IsWinRing0Open())
        return INITIO_WINRING0;
    if (IsInpout32Open())
        return INITIO_INPOUT32;

    // A Windows version above the known ones is refused; inpout32 on old
    // 32-bit Windows.
    uint32_t major = GetWindowsMajor();
    if (major > WINDOWS_MAJOR_MAX) {
        Trace(TRACE_STATUS_ERROR, L"Bad widows version=%d", major);
        SetLastError(IOERR_WINDOWS_VERSION);
        return INITIO_FAILED;
    }
    uint32_t pending = IOERR_WINRING0;
    if (major < WINDOWS_MAJOR_INPOUT32 && !IsWow64() && !IsNative64()) {
        PortLibResult result = OpenInpout32(NEAR_MODULE_OWN_FOLDER | NEAR_MODULE_THEN_SEARCH);
        if (result == PORTLIB_OPEN)
            return INITIO_INPOUT32;
        Trace(TRACE_STATUS_ERROR,
              result == PORTLIB_INCOMPLETE ? L"Bad inpout32.dll" : L"Can't load inpout32.dll");
        pending = IOERR_INPOUT32;
    }

    // WinRing0 everywhere else, and where inpout32 failed.
    if (OpenWinRing0())
        return INITIO_WINRING0;
    SetLastError(pending);
    return INITIO_FAILED;
}

uint32_t ReleaseIO() {
    ClosePortLibraries();
    g_IoLayer.remapOut = nullptr;
    g_IoLayer.unremapOut = nullptr;
    g_IoLayer.remapIn = nullptr;
    if (g_IoLayer.remap) {
        HMODULE module = g_IoLayer.remap;
        g_IoLayer.remap = nullptr;
        FreeLibrary(module);
    }
    return 0;
}
