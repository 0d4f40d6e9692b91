// rawdrive: drives a raw output plug-in through its nine exports in the
// order the engine calls them, one step per command-line argument, and
// prints every result and every trace line the plug-in produces.
//
//   rawdrive.exe [dll=raw_tarnex.dll] [key=SOFTWARE\...] step...
//
// Steps:
//   clear              delete <key>\GenericSerial
//   sz:NAME=TEXT       REG_SZ value in <key>\GenericSerial
//   dw:NAME=N          REG_DWORD value in <key>\GenericSerial
//   init | init87 | initnull | unload   RAW_Init with the 88-byte block (87: a short block,
//                      null: no block, unload: the unload flag set)
//   nokey              the next init passes no key path
//   noevent            the next init passes no host wake event
//   start              RAW_Start(0, 0, 0)
//   ready              RAW_WaitValue32 until it answers 0 (at most 50 times)
//   wait               RAW_WaitValue32 once
//   set:V              RAW_SetValue32(V)        (V decimal or 0x hex)
//   send:V             ready, then set:V
//   pace:N             send:1 .. send:N, then prints the elapsed milliseconds and
//                      "times" with each hand-over as V:MS:wWAIT/TRIES:sRESULT
//   stop:M             RAW_Stop(M, 0, 0)
//   join               RAW_Stop(256) until non-zero (at most 1500 times)
//   info:N             RAW_Info(N, 0, 0)
//   setup:LANG         RAW_Setup(no parent, 8-byte block, 8, LANG): the dialog, modal
//   wake               signal the host wake event
//   sleep:MS           Sleep(MS)
//   sync               print "SYNC" and wait for a line on standard input
//
// Output: one line per step ("init 0", "set 5 0", "join 1 3", ...) and
// "TRACE <flags> <text>" for every trace line. Exit code 0 unless a step was
// not understood (2) or the library could not be loaded (3).
#include <windows.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "driveio.h"
#include "rawplugin.h"

typedef uint32_t(WINAPI* InitFn)(uint32_t, const RawHostInfo*, int, uint32_t);
typedef uint32_t(WINAPI* Call3Fn)(uint32_t, uint32_t, uint32_t);
typedef uint32_t(WINAPI* SetupFn)(HWND, const RawSetupBlock*, int, int);
typedef uint32_t(WINAPI* SetValueFn)(uint32_t);
typedef uint32_t(WINAPI* Call0Fn)();

// The host's setup callback: prints what the dialog asks of it.
static uint32_t WINAPI SetupCallback(uint32_t command, uint32_t a, uint32_t b, uint32_t c) {
    Print("callback %u", command);
    return 0;
}

static uint32_t Number(const char* text) { return (uint32_t)strtoul(text, nullptr, 0); }

// A setting in <hostKey>\GenericSerial.
static bool SetSetting(const wchar_t* hostKey, const char* assignment, bool dword) {
    wchar_t path[600];
    _snwprintf(path, 599, L"%ls\\GenericSerial", hostKey);
    path[599] = 0;
    return SetValue(path, assignment, dword);
}

int main(int argc, char** argv) {
    InitDriveOutput();
    const char* dllName = "raw_tarnex.dll";
    wchar_t hostKey[512] = L"SOFTWARE\\kelbor\\brisel\\SerialDrive";
    int first = 1;
    for (; first < argc; first++) {
        if (!strncmp(argv[first], "dll=", 4))
            dllName = argv[first] + 4;
        else if (!strncmp(argv[first], "key=", 4))
            MultiByteToWideChar(CP_UTF8, 0, argv[first] + 4, -1, hostKey, 511);
        else
            break;
    }

    HMODULE dll = LoadLibraryA(dllName);
    if (!dll) {
        Print("load failed %lu", GetLastError());
        return 3;
    }
    InitFn rawInit = (InitFn)(void*)GetProcAddress(dll, "RAW_Init");
    Call3Fn rawInfo = (Call3Fn)(void*)GetProcAddress(dll, "RAW_Info");
    Call3Fn rawStart = (Call3Fn)(void*)GetProcAddress(dll, "RAW_Start");
    Call3Fn rawStop = (Call3Fn)(void*)GetProcAddress(dll, "RAW_Stop");
    SetValueFn rawSetValue = (SetValueFn)(void*)GetProcAddress(dll, "RAW_SetValue32");
    Call0Fn rawWait = (Call0Fn)(void*)GetProcAddress(dll, "RAW_WaitValue32");
    SetupFn rawSetup = (SetupFn)(void*)GetProcAddress(dll, "RAW_Setup");
    if (!rawInit || !rawInfo || !rawStart || !rawStop || !rawSetValue || !rawWait || !rawSetup) {
        Print("exports missing");
        return 3;
    }

    // The kernel's state event stands for the host wake event.
    HANDLE wakeEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    static RawHostInfo block;
    bool passKey = true, passEvent = true;

    for (int i = first; i < argc; i++) {
        const char* step = argv[i];
        if (!strcmp(step, "clear")) {
            wchar_t path[600];
            _snwprintf(path, 599, L"%ls\\GenericSerial", hostKey);
            path[599] = 0;
            RegDeleteKeyW(HKEY_CURRENT_USER, path);
            Print("clear");
        } else if (!strncmp(step, "sz:", 3) || !strncmp(step, "dw:", 3)) {
            bool ok = SetSetting(hostKey, step + 3, step[0] == 'd');
            Print("%s %s", ok ? "setting" : "setting-failed", step + 3);
        } else if (!strcmp(step, "nokey")) {
            passKey = false;
        } else if (!strcmp(step, "noevent")) {
            passEvent = false;
        } else if (!strncmp(step, "init", 4) || !strcmp(step, "unload")) {
            memset(&block, 0, sizeof(block));
            if (passKey) {
                block.keyPath = hostKey;
                block.keyLength = (uint32_t)lstrlenW(hostKey);
            }
            block.wakeEvent = passEvent ? wakeEvent : nullptr;
            block.traceCallback = PrintTraceLine;
            block.unloadFlag = !strcmp(step, "unload") ? 1 : 0;
            int size = !strcmp(step, "init87") ? 87 : 88;
            const RawHostInfo* p = !strcmp(step, "initnull") ? nullptr : &block;
            Print("%s %u", step, rawInit(0, p, size, (uint32_t)-1));
        } else if (!strcmp(step, "start")) {
            Print("start %u", rawStart(0, 0, 0));
        } else if (!strcmp(step, "ready") || !strncmp(step, "send:", 5)) {
            uint32_t r = 0;
            int tries = 0;
            do {
                r = rawWait();
                tries++;
            } while (r != 0 && tries < 50);
            if (step[0] == 'r')
                Print("ready %u %d", r, tries);
            else
                Print("set %s %u", step + 5, rawSetValue(Number(step + 5)));
        } else if (!strcmp(step, "wait")) {
            DWORD t0 = timeGetTime();
            uint32_t r = rawWait();
            Print("wait %u %lu", r, (unsigned long)(timeGetTime() - t0));
        } else if (!strncmp(step, "set:", 4)) {
            Print("set %s %u", step + 4, rawSetValue(Number(step + 4)));
        } else if (!strncmp(step, "pace:", 5)) {
            uint32_t n = Number(step + 5);
            DWORD t0 = timeGetTime();
            uint32_t refused = 0;
            char detail[2000] = "";
            int dn = 0;
            for (uint32_t v = 1; v <= n; v++) {
                int tries = 0;
                uint32_t w;
                while ((w = rawWait()) != 0 && ++tries < 50) {
                }
                DWORD ts = timeGetTime() - t0;
                uint32_t sr = rawSetValue(v);
                if (sr != 0)
                    refused++;
                char one[80];
                int k = _snprintf(one, sizeof(one) - 1, " %u:%lu:w%u/%d:s%u", v, (unsigned long)ts,
                                  w, tries, sr);
                if (k > 0 && dn + k < (int)sizeof(detail)) {  // the first ones that fit
                    memcpy(detail + dn, one, k);
                    dn += k;
                    detail[dn] = 0;
                }
            }
            Print("times%s", detail);
            while (rawWait() != 0) {
            }
            Print("pace %u %lu %u", n, (unsigned long)(timeGetTime() - t0), refused);
        } else if (!strncmp(step, "stop:", 5)) {
            uint32_t mode = Number(step + 5);
            Print("stop %u %u", mode, rawStop(mode, 0, 0));
        } else if (!strcmp(step, "join")) {
            uint32_t r = 0;
            int polls = 0;
            do {
                r = rawStop(256, 0, 0);
                polls++;
                if (!r)
                    Sleep(20);
            } while (!r && polls < 1500);  // 30 s and more: a close on a busy machine
            Print("join %u %d", r, polls);
        } else if (!strncmp(step, "info:", 5)) {
            Print("info %s %u", step + 5, rawInfo(Number(step + 5), 0, 0));
        } else if (!strncmp(step, "setup:", 6)) {
            RawSetupBlock setupBlock = {RAW_SETUP_BLOCK_SIZE, SetupCallback};
            uint32_t r = rawSetup(nullptr, &setupBlock, RAW_SETUP_BLOCK_SIZE,
                                  (int)strtol(step + 6, nullptr, 0));
            Print("setup %u", r);
        } else if (!strcmp(step, "wake")) {
            SetEvent(wakeEvent);
            Print("wake");
        } else if (!strncmp(step, "sleep:", 6)) {
            Sleep(Number(step + 6));
        } else if (!strcmp(step, "sync")) {
            Print("SYNC");
            char line[64];
            if (!fgets(line, sizeof(line), stdin))
                Print("sync eof");
        } else {
            Print("unknown step %s", step);
            return 2;
        }
    }
    Print("done");
    return 0;
}
