// Simulated I/O space in named shared memory; see simport.h.
#include "simport.h"

#include <windows.h>
#include <stdio.h>
#include <string.h>

namespace {

enum { SIM_PORTS = 0x10000, SIM_NAME_MAX = 200, SIM_LOG_PATH_MAX = 1024 };
const uint32_t SIM_MAGIC = 0x4C534D50;  // "PMSL"

struct SimSpace {
    uint32_t magic;
    volatile LONG started;     // 1 once firstWrite holds a time
    LARGE_INTEGER firstWrite;  // performance counter of the first logged write
    volatile LONG writeCount;
    uint8_t ports[SIM_PORTS];
};

SimSpace* g_space;
HANDLE g_mapping;
HANDLE g_logMutex;
HANDLE g_logFile = INVALID_HANDLE_VALUE;
wchar_t g_logPath[SIM_LOG_PATH_MAX];
LARGE_INTEGER g_frequency;
SimSpace g_fallback;  // used when the shared memory cannot be made

// Builds "<prefix><LUMORA_SIMPORT>" into out.
void MakeName(const wchar_t* prefix, wchar_t* out, size_t room) {
    wchar_t suffix[100] = L"";
    DWORD n = GetEnvironmentVariableW(L"LUMORA_SIMPORT", suffix, 100);
    if (n >= 100)
        suffix[0] = 0;
    _snwprintf(out, room, L"%s%s", prefix, suffix);
    out[room - 1] = 0;
}

// Opens (or makes) the shared space once per process.
SimSpace* Space() {
    if (g_space)
        return g_space;
    wchar_t name[SIM_NAME_MAX];
    MakeName(L"LumoraSimPort", name, SIM_NAME_MAX);
    // Backed by a file in the temporary folder, so that the registers keep
    // their values between programs (simport.exe may set the status first).
    wchar_t path[MAX_PATH + SIM_NAME_MAX];
    DWORD tempLen = GetTempPathW(MAX_PATH, path);
    HANDLE file = INVALID_HANDLE_VALUE;
    if (tempLen > 0 && tempLen < MAX_PATH) {
        wcscat(path, name);
        wcscat(path, L".bin");
        file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READWRITE, 0, sizeof(SimSpace), name);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    SimSpace* space = nullptr;
    if (mapping) {
        space = static_cast<SimSpace*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
        if (!space)
            CloseHandle(mapping);
    }
    if (!space) {
        space = &g_fallback;
        mapping = nullptr;
    }
    // A new mapping is zero-filled; the magic only marks it as ours.
    InterlockedCompareExchange(reinterpret_cast<volatile LONG*>(&space->magic), SIM_MAGIC, 0);
    MakeName(L"LumoraSimPortLog", name, SIM_NAME_MAX);
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
    QueryPerformanceFrequency(&g_frequency);
    if (InterlockedCompareExchangePointer(reinterpret_cast<void* volatile*>(&g_space), space,
                                          nullptr) != nullptr) {
        // Another thread of this process got there first.
        if (mapping) {
            UnmapViewOfFile(space);
            CloseHandle(mapping);
        }
        if (mutex)
            CloseHandle(mutex);
        return g_space;
    }
    g_mapping = mapping;
    g_logMutex = mutex;
    return g_space;
}

// Appends one line to the log named by LUMORA_PORT_LOG (reopened when the
// name changes). Called with the log mutex held.
void LogWrite(SimSpace* space, uint16_t port, uint8_t value, const LARGE_INTEGER& now) {
    wchar_t path[SIM_LOG_PATH_MAX];
    DWORD n = GetEnvironmentVariableW(L"LUMORA_PORT_LOG", path, SIM_LOG_PATH_MAX);
    if (n == 0 || n >= SIM_LOG_PATH_MAX) {
        if (g_logFile != INVALID_HANDLE_VALUE)
            CloseHandle(g_logFile);
        g_logFile = INVALID_HANDLE_VALUE;
        g_logPath[0] = 0;
        return;
    }
    if (g_logFile == INVALID_HANDLE_VALUE || wcscmp(path, g_logPath) != 0) {
        if (g_logFile != INVALID_HANDLE_VALUE)
            CloseHandle(g_logFile);
        g_logFile = CreateFileW(path, FILE_APPEND_DATA,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (g_logFile == INVALID_HANDLE_VALUE) {
            g_logPath[0] = 0;
            return;
        }
        wcscpy(g_logPath, path);
    }
    // Times count from the first write of this log file.
    LARGE_INTEGER size;
    if (GetFileSizeEx(g_logFile, &size) && size.QuadPart == 0)
        space->firstWrite = now;
    unsigned long long micros = 0;
    if (g_frequency.QuadPart > 0 && now.QuadPart > space->firstWrite.QuadPart) {
        unsigned long long ticks = now.QuadPart - space->firstWrite.QuadPart;
        micros = ticks / g_frequency.QuadPart * 1000000ull +
                 ticks % g_frequency.QuadPart * 1000000ull / g_frequency.QuadPart;
    }
    char line[64];
    int len = _snprintf(line, sizeof line, "%llu %x %02x\n", micros, port, value);
    if (len <= 0)
        return;
    DWORD written = 0;
    WriteFile(g_logFile, line, static_cast<DWORD>(len), &written, nullptr);
}

}  // namespace

uint8_t SimPortRead(uint16_t port) { return Space()->ports[port]; }

void SimPortSet(uint16_t port, uint8_t value) { Space()->ports[port] = value; }

uint32_t SimPortWriteCount() { return static_cast<uint32_t>(Space()->writeCount); }

void SimPortWrite(uint16_t port, uint8_t value) {
    SimSpace* space = Space();
    // The time of a write is when the program made it, as on a real port,
    // not when the log's lock came free (a loaded Wine server can hold that
    // back by milliseconds).
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    bool locked = g_logMutex && WaitForSingleObject(g_logMutex, 1000) != WAIT_FAILED;
    if (space->started == 0) {
        space->firstWrite = now;
        InterlockedExchange(&space->started, 1);
    }
    space->ports[port] = value;
    InterlockedIncrement(&space->writeCount);
    LogWrite(space, port, value, now);
    if (locked)
        ReleaseMutex(g_logMutex);
}
