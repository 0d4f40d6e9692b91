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

#include "driveio.h"
#include "lptoutput.h"

int main(int argc, char** argv) {
    InitDriveOutput();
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
    g_RawHostInfo.traceCallback = PrintTraceLine;
    LptOutput output;

    for (int i = first; i < argc; i++) {
        const char* step = argv[i];
        if (!strcmp(step, "clear")) {
            RegDeleteKeyW(HKEY_CURRENT_USER, settingsKey);
            Print("clear");
        } else if (!strncmp(step, "sz:", 3) || !strncmp(step, "dw:", 3)) {
            Print("%s %s",
                  SetValue(settingsKey, step + 3, step[0] == 'd') ? "setting" : "setting-failed",
                  step + 3);
        } else if (!strncmp(step, "plugin:", 7)) {
            char assignment[32];
            _snprintf(assignment, 31, "plugin=%s", step + 7);
            assignment[31] = 0;
            Print("%s", SetValue(hostKey, assignment, true) ? "plugin" : "plugin-failed");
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
            } while (!r && ++polls < 1500);  // 30 s and more: a close on a busy machine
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
