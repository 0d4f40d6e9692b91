// The raw output plug-in host: loading and binding raw_tarnex.dll, the host
// block, the fallbacks and the calls the rest of the engine makes.
#include "rawhost.h"

#include <string.h>

#include "iolayer.h"
#include "portlibs.h"
#include "tmessager.h"
#include "trace.h"
#include "tracelog.h"

namespace {

enum {
    RAW_KEY_CHARS = 1024,  // room for the host key path handed to the plug-in
    RAW_PIPE_BYTES = 8192,
    RAW_END_POLLS = 100,  // polls of RAW_Stop(256) before giving up
    RAW_END_POLL_MS = 10
};

// The host key path, copied so that the block never points at a caller's
// buffer that is gone.
wchar_t g_rawKeyPath[RAW_KEY_CHARS];
bool g_rawStarted;

uint32_t WINAPI NoErrorCallback(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) { return 0; }

uint32_t RawLanguage() {
    return g_IoLayer.uiLanguage ? static_cast<uint32_t>(*g_IoLayer.uiLanguage)
                                : static_cast<uint32_t>(-1);
}

RawHostInfo* HostBlock() { return g_IoLayer.hostBlock ? g_IoLayer.hostBlock : &g_RawHostInfo; }

template <typename Fn>
Fn Bind(HMODULE module, const char* name, Fn fallback) {
    Fn found = LookUpProc<Fn>(module, name);
    return found ? found : fallback;
}

// Binds the nine functions (missing ones get their fallback) and remembers
// the RAW_Init address found.
void BindRawPlugin(HMODULE module) {
    RawInitFn init = LookUpProc<RawInitFn>(module, "RAW_Init");
    g_IoTable.RAW_Init = init ? init : RawFallbackInit;
    g_IoTable.RAW_Info = Bind<RawCall3Fn>(module, "RAW_Info", RawFallbackInfo);
    g_IoTable.RAW_Start = Bind<RawCall3Fn>(module, "RAW_Start", RawFallbackStart);
    g_IoTable.RAW_Stop = Bind<RawCall3Fn>(module, "RAW_Stop", RawFallbackStop);
    g_IoTable.RAW_Setup = Bind<RawSetupFn>(module, "RAW_Setup", RawFallbackSetup);
    g_IoTable.RAW_SetValue32 = Bind<RawSetValueFn>(module, "RAW_SetValue32", RawFallbackSetValue32);
    g_IoTable.RAW_GetValue32 = Bind<RawCall0Fn>(module, "RAW_GetValue32", RawFallbackGetValue32);
    g_IoTable.RAW_GetInValue32 =
        Bind<RawCall0Fn>(module, "RAW_GetInValue32", RawFallbackGetInValue32);
    g_IoTable.RAW_WaitValue32 = Bind<RawCall0Fn>(module, "RAW_WaitValue32", RawFallbackWaitValue32);
    g_IoLayer.boundRawInit = init;
}

// Fills the block for a new binding (ring, callbacks, key path, wake event,
// pipe).
void FillHostBlock(RawHostInfo* block, const wchar_t* keyPath) {
    block->messageRing = &MessageRing();
    if (!block->traceCallback)
        block->traceCallback = TraceCallback;
    block->errorCallback = g_IoLayer.errorCallback ? g_IoLayer.errorCallback : NoErrorCallback;
    if (keyPath) {
        lstrcpynW(g_rawKeyPath, keyPath, RAW_KEY_CHARS);
        block->keyPath = g_rawKeyPath;
        block->keyLength = static_cast<uint32_t>(lstrlenW(g_rawKeyPath));
    } else {
        block->keyPath = nullptr;
        block->keyLength = 0;
    }
    block->wakeEvent = g_IoLayer.hostEvent;
    if (!block->pipeRead || !block->pipeWrite) {
        HANDLE readEnd = nullptr, writeEnd = nullptr;
        if (CreatePipe(&readEnd, &writeEnd, nullptr, RAW_PIPE_BYTES)) {
            block->pipeRead = readEnd;
            block->pipeWrite = writeEnd;
        }
    }
}

// Waits a bounded time, through the plug-in's own RAW_Stop(256), for its
// thread to end, asking it to close first when askClose is set. True when it
// has ended (or the plug-in has no RAW_Stop).
bool WaitRawPluginIdle(HMODULE module, bool askClose) {
    RawCall3Fn stop = LookUpProc<RawCall3Fn>(module, "RAW_Stop");
    if (!stop)
        return true;
    if (askClose)
        stop(RAW_STOP_CLOSE, 0, 0);
    for (int poll = 0; poll < RAW_END_POLLS; ++poll) {
        if (stop(RAW_STOP_POLL_ENDED, 0, 0) != 0)
            return true;
        Sleep(RAW_END_POLL_MS);
    }
    return false;
}

}  // namespace

RawHostInfo g_RawHostInfo;

uint32_t WINAPI RawFallbackInit(uint32_t, RawHostInfo*, uint32_t, uint32_t) { return 0; }
uint32_t WINAPI RawFallbackInfo(uint32_t, uint32_t, uint32_t) { return 1; }
uint32_t WINAPI RawFallbackStart(uint32_t, uint32_t, uint32_t) { return 1; }
uint32_t WINAPI RawFallbackStop(uint32_t, uint32_t, uint32_t) { return 1; }
uint32_t WINAPI RawFallbackSetup(HWND, RawSetupBlock*, uint32_t, uint32_t) { return 1; }

uint32_t WINAPI RawFallbackSetValue32(uint32_t value) {
    g_IoLayer.rawOutWord = value;
    return 0;
}

uint32_t WINAPI RawFallbackGetValue32() { return g_IoLayer.rawOutWord; }
uint32_t WINAPI RawFallbackGetInValue32() { return g_IoLayer.rawInWord; }
uint32_t WINAPI RawFallbackWaitValue32() { return 0; }

uint32_t WINAPI RawIdentity1(uint32_t word) { return word; }
uint32_t WINAPI RawIdentity2(uint32_t word) { return word; }
uint32_t WINAPI RawIdentity3(uint32_t word) { return word; }

void ResetRawTable() {
    g_IoTable.RAW_Init = RawFallbackInit;
    g_IoTable.RAW_Info = RawFallbackInfo;
    g_IoTable.RAW_Start = RawFallbackStart;
    g_IoTable.RAW_Stop = RawFallbackStop;
    g_IoTable.RAW_Setup = RawFallbackSetup;
    g_IoTable.RAW_SetValue32 = RawFallbackSetValue32;
    g_IoTable.RAW_GetValue32 = RawFallbackGetValue32;
    g_IoTable.RAW_GetInValue32 = RawFallbackGetInValue32;
    g_IoTable.RAW_WaitValue32 = RawFallbackWaitValue32;
}

bool IsRawPluginStarted() { return g_rawStarted; }

uint32_t OpenRawOutput(const wchar_t* keyPath) {
    // Load the plug-in unless it is loaded already.
    if (!g_IoLayer.rawPlugin) {
        HMODULE module = LoadLibraryNearModule(L"raw_tarnex.dll",
                                               NEAR_MODULE_OWN_FOLDER | NEAR_MODULE_THEN_SEARCH);
        if (!module) {
            Trace(TRACE_STATUS_ERROR, L"Can't Load raw plugin, missing dll");
            SetLastError(IOERR_RAW_MISSING);
            return INITIO_FAILED;
        }
        g_IoLayer.rawPlugin = module;
        g_rawStarted = false;
    } else {
        SetLastError(0);
    }

    // Bind its functions and hand it the host block (RAW_Init) when the table
    // no longer holds the RAW_Init bound last.
    if (!g_IoLayer.boundRawInit || g_IoLayer.boundRawInit != g_IoTable.RAW_Init) {
        BindRawPlugin(g_IoLayer.rawPlugin);
        RawHostInfo* block = HostBlock();
        FillHostBlock(block, keyPath);
        if (g_IoTable.RAW_Init(0, block, RAW_HOST_INFO_SIZE, RawLanguage()) != 0) {
            Trace(TRACE_STATUS_ERROR, L"Init raw error");
            ResetRawTable();
            // A plug-in started before (this is a re-binding) may still run
            // its thread: it is freed only once that thread has ended.
            HMODULE module = g_IoLayer.rawPlugin;
            if (!g_rawStarted || WaitRawPluginIdle(module, true)) {
                g_IoLayer.rawPlugin = nullptr;
                g_IoLayer.boundRawInit = nullptr;
                g_rawStarted = false;
                FreeLibrary(module);
            }
            SetLastError(IOERR_RAW_INIT);
            return INITIO_FAILED;
        }
    }

    // Start it on every call.
    if (g_IoTable.RAW_Start(0, 0, 0) == 0) {
        Trace(TRACE_STATUS_ERROR, L"Start raw error");
        SetLastError(IOERR_RAW_START);
        return INITIO_FAILED;
    }
    g_rawStarted = true;
    return INITIO_RAW;
}

uint32_t CallRawSetup(HWND parent, RawSetupBlock* block, uint32_t size, uint32_t language) {
    if (!g_IoTable.RAW_Setup)
        return 0;
    return g_IoTable.RAW_Setup(parent, block, size, language);
}

uint32_t CallRawStop(uint32_t mode) { return g_IoTable.RAW_Stop(mode, 0, 0); }

uint32_t CallRawStart() { return g_IoTable.RAW_Start(0, 0, 0); }

uint32_t UnloadRawPlugin() {
    HMODULE module = g_IoLayer.rawPlugin;
    if (!module)
        return 0;
    g_IoTable.RAW_Init(0, HostBlock(), RAW_HOST_INFO_SIZE, RawLanguage());
    ResetRawTable();
    // Normally the shutdown has already seen the thread end; a plug-in left
    // unbound by a failed re-binding is asked here, and stays loaded while
    // its thread still runs.
    if (g_rawStarted && !WaitRawPluginIdle(module, false))
        return 0;
    g_IoLayer.rawPlugin = nullptr;
    g_IoLayer.boundRawInit = nullptr;
    g_rawStarted = false;
    FreeLibrary(module);
    return 0;
}
