// kernel_storm.exe [OPERATIONS] [SEED]
//
// A storm of random controls against the real kernel: its thread, the real
// clock and a counting port, driven from this (the user-interface) thread
// with short random gaps (none before a third of them), on a set of scripts
// that wait long, loop fast, pause, restart, livelock, fail and leave. After
// every operation it checks:
//
//   - the messages the kernel posted, as a state machine: every run begins
//     with a Start's compile report and its "Executed", holds one end report
//     ("Stopped at line %d" or "Livelock detected in line %d"), ends in the
//     stop state (each state report a change) and with the end command; no
//     report outside a run but a failed Start's;
//   - no call blocked for more than 10 s, no kernel thread was ended by
//     force;
//   - every 250 operations and at the end, the handle and thread counts stay
//     within a small margin of where they began.
//
// Prints the figures and every fault it found; exit code 0 when none.
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <tlhelp32.h>

#include <string>
#include <vector>

#include "lptkernel.h"
#include "postingshell.h"
#include "quietport.h"
#include "testfiles.h"
#include "testwindow.h"

namespace {

const DWORD kLongestCallMs = 10000;
const DWORD kCountEvery = 250;
// Handles and threads the storm may hold above its start at a check: a
// live run's thread and clock thread and what the run start makes.
const long kHandleMargin = 24;
const long kThreadMargin = 3;

// Scripts of the storm; an empty text stands for a missing file.
const char* const kScripts[] = {
    "on\nsleep 1800000\noff\n",         // a 30-minute delay
    "speed 1\nlabel a\nnot\ngoto a\n",  // 10 ms outputs
    "on\npause\noff\non\noff\n",        // the pause statement
    "cmd restart\n",                    // restarts without a wait: livelock
    "on\nsleep 20\ncmd restart\n",      // restarts with a wait
    "on\njump nowhere\n",               // label not found
    "ret\n",                            // return without call
    "label start\ngoto a b\nlabel a\non\nrandom 1000\ncmd restart\nlabel b\noff\ncmd restart\n",
    "delay 3000\non\noff\n",                      // a wall-clock wait
    nullptr,                                      // a missing file
    "",                                           // an empty file
    "leds 8\non\nsleep 5000\noff\n",              // the LED count of a run
    "on\nsleep 30\nexit\n",                       // exit closes the program
    "speed 1\ndo 200\nrol\nloop\n",               // ends on its own
    "cmd enable_clock 1\non\nsleep 2000\noff\n",  // with the clock thread
    "label a\ncount 4\nshift 1\nrep 3\nnot\nsleep 15\ngoto a\n",
    "label a\ngoto a\n",  // a plain livelock
};
const size_t kScriptCount = sizeof kScripts / sizeof kScripts[0];

struct Fault {
    unsigned operation;
    std::string text;
};

// The state machine of the kernel's messages.
class Checker {
public:
    void OnMessage(UINT msg, WPARAM w, LPARAM l) {
        char line[160];
        if (msg == WM_KERNEL_LEDS)
            return;  // the LED count: not part of a run's course
        if (msg == WM_KERNEL_REPORT) {
            const uint32_t code = (uint32_t)w;
            if ((code & 0xC0000000u) == 0x40000000u) {  // a Start's compile report
                if (phase != IDLE)
                    Bad("compile report inside a run");
                phase = LOADED;
                return;
            }
            if (phase == IDLE) {
                if (code == KERNEL_NO_FILE || code == KERNEL_FILE_TOO_SMALL ||
                    code == KERNEL_FILE_TOO_LARGE || code == KERNEL_COMPILER_ERROR)
                    return;  // a failed Start
                snprintf(line, sizeof line, "report %08X %08X outside a run", code, (unsigned)l);
                Bad(line);
                return;
            }
            if (phase == LOADED) {
                if (code == KERNEL_WAIT_DEVICE)
                    return;
                if (code == KERNEL_COMPILER_ERROR) {
                    phase = IDLE;
                    return;
                }
                if (code != KERNEL_EXECUTED)
                    Bad("a run began without Start's \"Executed\"");
                phase = RUNNING;
                endReports = 0;
                ++runs;
                return;
            }
            if (code == KERNEL_STOPPED || code == KERNEL_LIVELOCK) {
                ++endReports;
                if (endReports > 1)
                    Bad("a second end report in one run");
                return;
            }
            if (endReports) {
                snprintf(line, sizeof line, "report %08X after the end report", code);
                Bad(line);
            }
            return;
        }
        if (msg == WM_SCRIPT_STATE) {
            const uint32_t state = (uint32_t)l;
            if (state == lastState)
                Bad("a state report that changes nothing");
            if (phase != RUNNING)
                Bad("a state report outside a run");
            if (state == REPORTED_STOP && !endReports)
                Bad("the stop state before the end report");
            if (state != REPORTED_STOP && endReports)
                Bad("a state other than stop after the end report");
            lastState = state;
            return;
        }
        if (msg == WM_COMMAND && w == CMD_SHOW) {
            if (phase != RUNNING)
                Bad("an end command outside a run");
            if (endReports != 1)
                Bad("a run ended without its one end report");
            if (lastState != REPORTED_STOP)
                Bad("a run ended in a state other than stop");
            phase = IDLE;
            ++ended;
            return;
        }
        if (msg == WM_COMMAND && w == CMD_EXIT_PROGRAM) {
            if (phase != RUNNING || !endReports)
                Bad("exit outside the end of a run");
            return;
        }
        if (msg == WM_KERNEL_FAULT)
            Bad("the machine met a word it cannot execute");
    }

    bool Idle() const { return phase == IDLE; }
    unsigned Runs() const { return runs; }
    unsigned Ended() const { return ended; }

    std::vector<Fault> faults;
    unsigned operation = 0;

private:
    enum Phase { IDLE, LOADED, RUNNING };
    void Bad(const char* text) { faults.push_back({operation, text}); }

    Phase phase = IDLE;
    uint32_t lastState = REPORTED_NONE;
    unsigned endReports = 0;
    unsigned runs = 0;
    unsigned ended = 0;
};

Checker g_checker;

LRESULT CALLBACK StormProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_KERNEL_REPORT || m == WM_SCRIPT_STATE || m == WM_COMMAND || m == WM_KERNEL_FAULT ||
        m == WM_KERNEL_LEDS)
        g_checker.OnMessage(m, w, l);
    return DefWindowProcW(h, m, w, l);
}

class CountingPort : public QuietKernelPort {
public:
    void Write(uint32_t) override { InterlockedIncrement(&writes); }
    volatile LONG writes = 0;
};

void Pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&m);
}

// Open handles of the process, counted by asking after every handle value
// (GetProcessHandleCount answers 0 under Wine).
long HandleCount() {
    long n = 0;
    DWORD flags = 0;
    for (uintptr_t v = 4; v < 0x10000; v += 4)
        n += GetHandleInformation((HANDLE)v, &flags) ? 1 : 0;
    return n;
}

long ThreadCount() {
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snap == INVALID_HANDLE_VALUE)
        return -1;
    long n = 0;
    THREADENTRY32 te;
    te.dwSize = sizeof te;
    for (BOOL ok = Thread32First(snap, &te); ok; ok = Thread32Next(snap, &te))
        n += te.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(snap);
    return n;
}

// The random source of the storm (its own, so the kernel's rand() is not
// disturbed).
uint32_t g_seed = 1;
uint32_t Random(uint32_t n) {
    g_seed = g_seed * 1103515245u + 12345u;
    return ((g_seed >> 8) & 0xFFFFFF) % n;
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned operations = argc > 1 ? (unsigned)strtoul(argv[1], nullptr, 10) : 10000;
    g_seed = argc > 2 ? (uint32_t)strtoul(argv[2], nullptr, 10) : GetTickCount();
    const uint32_t seed = g_seed;

    std::vector<std::wstring> paths;
    for (size_t i = 0; i < kScriptCount; i++) {
        wchar_t tag[16];
        _snwprintf(tag, 16, L"_%u.txt", (unsigned)i);
        std::wstring path = TempPath(L"storm", tag);
        DeleteFileW(path.c_str());
        if (kScripts[i])
            WriteWholeFile(path, kScripts[i], strlen(kScripts[i]));
        paths.push_back(path);
    }

    HWND window = MakeMessageWindow(L"KernelStormSink", StormProc);
    if (!window) {
        printf("no window\n");
        return 2;
    }
    CountingPort port;
    PostingShell shell(window);
    LptKernel* kernel = new LptKernel;
    kernel->SetShell(&shell);
    kernel->SetPortIo(&port);

    // One run first, so that what the first run makes for good is counted.
    const long threadsIdle = ThreadCount();
    kernel->Start(paths[14].c_str());
    PumpFor(300);
    const long threadsRunning = ThreadCount();
    kernel->Stop();
    PumpFor(50);
    const long handles0 = HandleCount(), threads0 = ThreadCount();
    long handlesMax = handles0, threadsMax = threads0;

    static const char* const kNames[] = {
        "Start",   "Continue",     "Play",         "Step",        "TraceLines", "Pause", "Stop",
        "Restart", "Terminate(0)", "Terminate(1)", "RequestStop", "Break",      "load"};
    const unsigned kKinds = sizeof kNames / sizeof kNames[0];
    // Weights of the operations, in the order of kNames.
    static const unsigned kWeights[] = {18, 9, 5, 8, 7, 9, 12, 6, 7, 4, 4, 3, 8};
    unsigned weightSum = 0;
    for (unsigned w : kWeights)
        weightSum += w;
    std::vector<unsigned> counts(kKinds, 0);
    DWORD longest = 0;
    unsigned longestKind = 0;
    const DWORD stormStart = GetTickCount();

    for (unsigned op = 1; op <= operations; ++op) {
        g_checker.operation = op;
        unsigned pick = Random(weightSum), kind = 0;
        while (pick >= kWeights[kind])
            pick -= kWeights[kind++];
        const std::wstring& path = paths[Random((uint32_t)kScriptCount)];
        const DWORD t0 = GetTickCount();
        switch (kind) {
        case 0:
            kernel->Start(path.c_str());
            break;
        case 1:
            kernel->Continue();
            break;
        case 2:
            kernel->Play();
            break;
        case 3:
            kernel->Step();
            break;
        case 4:
            kernel->TraceLines();
            break;
        case 5:
            kernel->Pause();
            break;
        case 6:
            kernel->Stop();
            break;
        case 7:
            kernel->Restart();
            break;
        case 8:
            kernel->Terminate(0);
            break;
        case 9:
            kernel->Terminate(1);
            break;
        case 10:
            kernel->RequestStop();
            break;
        case 11:
            kernel->Break();
            break;
        default:  // Load Script: a new path waits for the next control
            kernel->scriptPath = path.c_str();
            kernel->reloadPending = 1;
            break;
        }
        const DWORD spent = GetTickCount() - t0;
        ++counts[kind];
        if (spent > longest) {
            longest = spent;
            longestKind = kind;
        }
        char text[120];
        if (spent > kLongestCallMs) {
            snprintf(text, sizeof text, "%s blocked %lu ms", kNames[kind], (unsigned long)spent);
            g_checker.faults.push_back({op, text});
        }
        if (kernel->forcedEnd) {
            snprintf(text, sizeof text, "the kernel thread was ended by force (after %s)",
                     kNames[kind]);
            g_checker.faults.push_back({op, text});
            kernel->forcedEnd = 0;
        }
        // A third of the operations follow the last one at once.
        if (Random(3) != 0)
            PumpFor(Random(21));
        else
            Pump();
        if (op % kCountEvery == 0 || op == operations) {
            const long h = HandleCount(), t = ThreadCount();
            if (h > handlesMax)
                handlesMax = h;
            if (t > threadsMax)
                threadsMax = t;
            if (h > handles0 + kHandleMargin || t > threads0 + kThreadMargin) {
                snprintf(text, sizeof text, "handles %ld (from %ld), threads %ld (from %ld)", h,
                         handles0, t, threads0);
                g_checker.faults.push_back({op, text});
            }
        }
        if (g_checker.faults.size() > 50)
            break;
    }
    const DWORD stormMs = GetTickCount() - stormStart;

    kernel->Stop();
    PumpFor(200);
    if (!g_checker.Idle())
        g_checker.faults.push_back({operations, "a run still open after the last Stop"});
    if (g_checker.Runs() != g_checker.Ended())
        g_checker.faults.push_back({operations, "runs begun and ended differ"});
    const long handlesEnd = HandleCount(), threadsEnd = ThreadCount();
    if (handlesEnd > handles0 + 4 || threadsEnd > threads0)
        g_checker.faults.push_back({operations, "handles or threads left after the storm"});

    printf(
        "kernel storm: %u operations (seed %u) in %.1f s, %u runs begun, %u ended, %ld port "
        "words\n",
        operations, (unsigned)seed, stormMs / 1000.0, g_checker.Runs(), g_checker.Ended(),
        (long)port.writes);
    printf("  operations:");
    for (unsigned k = 0; k < kKinds; ++k)
        printf(" %s %u", kNames[k], counts[k]);
    printf("\n  longest call: %s, %lu ms\n", kNames[longestKind], (unsigned long)longest);
    printf(
        "  handles: %ld at the start, %ld at most, %ld at the end; threads: %ld, %ld, %ld "
        "(%ld idle, %ld with a run and its clock before the storm)\n",
        handles0, handlesMax, handlesEnd, threads0, threadsMax, threadsEnd, threadsIdle,
        threadsRunning);
    for (const Fault& f : g_checker.faults)
        printf("  FAULT at operation %u: %s\n", f.operation, f.text.c_str());
    printf("%s\n", g_checker.faults.empty() ? "no faults" : "FAULTS FOUND");

    kernel->SetPortIo(nullptr);
    delete kernel;
    DestroyWindow(window);
    for (const std::wstring& p : paths)
        DeleteFileW(p.c_str());
    return g_checker.faults.empty() ? 0 : 1;
}
