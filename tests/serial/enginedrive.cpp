// enginedrive: the engine's own raw output host (the port access layer and
// port object) driving raw_tarnex.dll, one step per argument, as the engine
// does at start-up, output, script end, settings apply and shutdown.
//
//   enginedrive.exe [key=SOFTWARE\...] step...
//
// Steps: clear, sz:NAME=TEXT, dw:NAME=N (settings in <key>\GenericSerial),
// plugin:N ("plugin" in <key>), open (InitIO), write:V (WaitReady, then
// Write), stop:M (RAW_Stop through the host), join (RAW_Stop(256) until it
// answers non-zero), unload (the unload flag, then the plug-in is freed).
// Output: one line per step and "TRACE <text>" for each plug-in trace line.
#include <windows.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "lptoutput.h"

static CRITICAL_SECTION g_out;

static void Print(const char* format, ...)
{
    char line[2600];
    va_list args;
    va_start(args, format);
    _vsnprintf(line, sizeof(line) - 1, format, args);
    va_end(args);
    line[sizeof(line) - 1] = 0;
    EnterCriticalSection(&g_out);
    fputs(line, stdout);
    fputs("\n", stdout);
    fflush(stdout);
    LeaveCriticalSection(&g_out);
}

static void __cdecl PrintingSink(uint32_t flags, const wchar_t* format, va_list args)
{
    wchar_t text[2048];
    int n = _vsnwprintf(text, 2047, format, args);
    text[n < 0 ? 2047 : n] = 0;
    for (wchar_t* p = text; *p; p++)
        if (*p == L'\r' || *p == L'\n')
            *p = L' ';
    char utf8[6200];
    if (WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof(utf8), nullptr, nullptr) <= 0)
        strcpy(utf8, "?");
    Print("TRACE %#x %s", (unsigned)flags, utf8);
}

static bool SetValue(const wchar_t* path, const char* spec, bool dword)
{
    const char* eq = strchr(spec, '=');
    if (!eq)
        return false;
    wchar_t name[64], value[600];
    int nameLen = MultiByteToWideChar(CP_UTF8, 0, spec, (int)(eq - spec), name, 63);
    name[nameLen > 0 ? nameLen : 0] = 0;
    if (MultiByteToWideChar(CP_UTF8, 0, eq + 1, -1, value, 599) <= 0)
        value[0] = 0;
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    LONG r;
    if (dword) {
        DWORD v = (DWORD)strtoul(eq + 1, nullptr, 0);
        r = RegSetValueExW(key, name, 0, REG_DWORD, (const BYTE*)&v, 4);
    } else {
        r = RegSetValueExW(key, name, 0, REG_SZ, (const BYTE*)value, (DWORD)(2 * (wcslen(value) + 1)));
    }
    RegCloseKey(key);
    return r == ERROR_SUCCESS;
}

int main(int argc, char** argv)
{
    InitializeCriticalSection(&g_out);
    wchar_t hostKey[512] = L"SOFTWARE\\kelbor\\brisel\\SerialEngineDrive";
    int first = 1;
    if (first < argc && !strncmp(argv[first], "key=", 4))
        MultiByteToWideChar(CP_UTF8, 0, argv[first++] + 4, -1, hostKey, 511);
    wchar_t settingsKey[600];
    _snwprintf(settingsKey, 599, L"%ls\\GenericSerial", hostKey);
    settingsKey[599] = 0;

    // The plug-in lies beside this program; its lines come here.
    SetEngineModule(GetModuleHandleW(nullptr));
    HANDLE stateEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetHostEvent(stateEvent);
    g_RawHostInfo.traceCallback = PrintingSink;
    LptOutput output;

    for (int i = first; i < argc; i++) {
        const char* step = argv[i];
        if (!strcmp(step, "clear")) {
            RegDeleteKeyW(HKEY_CURRENT_USER, settingsKey);
            Print("clear");
        } else if (!strncmp(step, "sz:", 3) || !strncmp(step, "dw:", 3)) {
            Print("%s %s", SetValue(settingsKey, step + 3, step[0] == 'd') ? "setting" : "setting-failed", step + 3);
        } else if (!strncmp(step, "plugin:", 7)) {
            char spec[32];
            _snprintf(spec, 31, "plugin=%s", step + 7);
            spec[31] = 0;
            Print("%s", SetValue(hostKey, spec, true) ? "plugin" : "plugin-failed");
        } else if (!strcmp(step, "open")) {
            SetLastError(0);
            uint32_t r = InitIO(0, hostKey);
            Print("open %u %lu", r, GetLastError());
        } else if (!strncmp(step, "write:", 6)) {
            uint32_t v = (uint32_t)strtoul(step + 6, nullptr, 0);
            int tries = 0;
            while (output.WaitReady() != 0 && ++tries < 50) {
            }
            output.Write(v);
            Print("write %s", step + 6);
        } else if (!strncmp(step, "stop:", 5)) {
            uint32_t mode = (uint32_t)strtoul(step + 5, nullptr, 0);
            Print("stop %u %u", mode, CallRawStop(mode));
        } else if (!strcmp(step, "join")) {
            uint32_t r = 0;
            int polls = 0;
            do {
                r = CallRawStop(256);
                if (!r)
                    Sleep(20);
            } while (!r && ++polls < 100);
            Print("join %u", r);
        } else if (!strcmp(step, "unload")) {
            g_RawHostInfo.unloadFlag = 1;
            Print("unload %u", UnloadRawPlugin());
        } else {
            Print("unknown step %s", step);
            return 2;
        }
    }
    Print("done");
    return 0;
}
