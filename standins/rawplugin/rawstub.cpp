// Raw output plug-in stand-in, under the real plug-in's file name
// raw_tarnex.dll (so it lives in bin/rawstub/, away from the real one).
// Test and demonstration part.
//
// Every call is appended to the file named by RAWSTUB_LOG, one line each:
//   <microseconds> <function> <arguments...>
// RAW_Init also checks the block it receives and logs what it found:
//   size=ok|bad key=ok|bad event=ok|bad trace=ok|none unload=0|1
// (the trace check calls the host's trace callback once, with flags 0x21 and
// the text "raw stub: trace from RAW_Init").
//
// Behaviour is set through the environment, read at every call:
//   RAWSTUB_INIT=n     RAW_Init's result (default 0, accepted)
//   RAWSTUB_START=n    RAW_Start's result (default 1, started)
//   RAWSTUB_WAIT=n     RAW_WaitValue32's result (default 0, ready)
//   RAWSTUB_LINGER=ms  the plug-in's thread, started by RAW_Start, keeps
//                      running this long after RAW_Stop(0) (default 0);
//                      RAW_Stop(256) answers 0 while it runs
#include <windows.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <wchar.h>

#include "rawplugin.h"

namespace {

HANDLE g_thread;
HANDLE g_stopEvent;
volatile LONG g_lingerMs;
#ifndef RAWSTUB_PARTIAL
uint32_t g_lastValue;
#endif
CRITICAL_SECTION g_lock;

// A number from the environment, or fallback.
uint32_t EnvNumber(const wchar_t* name, uint32_t fallback) {
    wchar_t text[32];
    DWORD n = GetEnvironmentVariableW(name, text, 32);
    if (n == 0 || n >= 32)
        return fallback;
    return static_cast<uint32_t>(wcstoul(text, nullptr, 0));
}

// Appends one formatted line to RAWSTUB_LOG.
void Record(const char* format, ...) {
    char path[MAX_PATH];
    DWORD n = GetEnvironmentVariableA("RAWSTUB_LOG", path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return;
    char line[512];
    LARGE_INTEGER now, freq;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&freq);
    int len = _snprintf(line, sizeof line, "%llu ",
                        static_cast<unsigned long long>(now.QuadPart / (freq.QuadPart / 1000000)));
    va_list args;
    va_start(args, format);
    int more = _vsnprintf(line + len, sizeof line - len - 2, format, args);
    va_end(args);
    if (more < 0)
        more = static_cast<int>(sizeof line) - len - 2;
    len += more;
    line[len++] = '\n';
    EnterCriticalSection(&g_lock);
    HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written;
        WriteFile(file, line, static_cast<DWORD>(len), &written, nullptr);
        CloseHandle(file);
    }
    LeaveCriticalSection(&g_lock);
}

// Calls the host's cdecl trace sink with a va_list.
void CallTrace(RawTraceSinkFn sink, uint32_t flags, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    sink(flags, format, args);
    va_end(args);
}

DWORD WINAPI PluginThread(void*) {
    WaitForSingleObject(g_stopEvent, INFINITE);
    Sleep(static_cast<DWORD>(g_lingerMs));
    return 0;
}

bool ThreadRunning() { return g_thread && WaitForSingleObject(g_thread, 0) == WAIT_TIMEOUT; }

}  // namespace

extern "C" {

uint32_t WINAPI RAW_Init(uint32_t reserved, RawHostInfo* block, uint32_t size, uint32_t language) {
    const char* sizeCheck = size == RAW_HOST_INFO_SIZE ? "ok" : "bad";
    const char* keyCheck = "bad";
    const char* eventCheck = "bad";
    const char* traceCheck = "none";
    unsigned unload = 0;
    if (block && size == RAW_HOST_INFO_SIZE) {
        if (block->keyPath && static_cast<uint32_t>(lstrlenW(block->keyPath)) == block->keyLength)
            keyCheck = "ok";
        DWORD w = block->wakeEvent ? WaitForSingleObject(block->wakeEvent, 0) : WAIT_FAILED;
        if (w == WAIT_OBJECT_0 || w == WAIT_TIMEOUT)
            eventCheck = "ok";
        unload = block->unloadFlag;
        if (block->traceCallback && !unload) {
            CallTrace(block->traceCallback, 0x21, L"raw stub: trace from RAW_Init");
            traceCheck = "ok";
        }
    }
    char key[256] = "";
    if (block && block->keyPath)
        WideCharToMultiByte(CP_ACP, 0, block->keyPath, -1, key, sizeof key, nullptr, nullptr);
    uint32_t result = EnvNumber(L"RAWSTUB_INIT", 0);
    Record("RAW_Init %u %p %u %d key=\"%s\" size=%s key=%s event=%s trace=%s unload=%u -> %u",
           reserved, static_cast<void*>(block), size, static_cast<int>(language), key, sizeCheck,
           keyCheck, eventCheck, traceCheck, unload, result);
    return result;
}

uint32_t WINAPI RAW_Info(uint32_t what, uint32_t b, uint32_t c) {
    Record("RAW_Info %u %u %u", what, b, c);
    return what <= 1 ? 1 : 0;
}

uint32_t WINAPI RAW_Start(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t result = EnvNumber(L"RAWSTUB_START", 1);
    if (result && !ThreadRunning()) {
        if (g_thread)
            CloseHandle(g_thread);
        ResetEvent(g_stopEvent);
        g_thread = CreateThread(nullptr, 0, PluginThread, nullptr, 0, nullptr);
    }
    Record("RAW_Start %u %u %u -> %u", a, b, c, result);
    return result;
}

uint32_t WINAPI RAW_Stop(uint32_t mode, uint32_t b, uint32_t c) {
    uint32_t result = 0;
    if (mode == RAW_STOP_POLL_ENDED) {
        result = ThreadRunning() ? 0 : 1;
    } else if (mode == RAW_STOP_CLOSE || mode == 2 || mode == 3) {
        InterlockedExchange(&g_lingerMs, static_cast<LONG>(EnvNumber(L"RAWSTUB_LINGER", 0)));
        SetEvent(g_stopEvent);
    }
    Record("RAW_Stop %u %u %u -> %u", mode, b, c, result);
    return result;
}

uint32_t WINAPI RAW_Setup(HWND parent, RawSetupBlock* block, uint32_t size, uint32_t language) {
    uint32_t blockSize = block ? block->size : 0;
    Record("RAW_Setup %p %p %u %d blocksize=%u", static_cast<void*>(parent),
           static_cast<void*>(block), size, static_cast<int>(language), blockSize);
    return 1;
}

#ifndef RAWSTUB_PARTIAL
uint32_t WINAPI RAW_SetValue32(uint32_t value) {
    g_lastValue = value;
    Record("RAW_SetValue32 %x", value);
    return 0;
}

uint32_t WINAPI RAW_GetValue32() {
    Record("RAW_GetValue32");
    return g_lastValue;
}

uint32_t WINAPI RAW_GetInValue32() {
    Record("RAW_GetInValue32");
    return 0;
}

uint32_t WINAPI RAW_WaitValue32() {
    uint32_t result = EnvNumber(L"RAWSTUB_WAIT", 0);
    Record("RAW_WaitValue32 -> %u", result);
    return result;
}
#endif

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void*) {
    if (reason == DLL_PROCESS_ATTACH) {
        InitializeCriticalSection(&g_lock);
        g_stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        Record("load");
    } else if (reason == DLL_PROCESS_DETACH) {
        Record("unload thread=%s", ThreadRunning() ? "running" : "ended");
    }
    return TRUE;
}

}  // extern "C"
