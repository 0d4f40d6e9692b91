// scriptrun.exe [--seed N] [--max-outputs N] [--max-ms N] [--real-time] FILE
//
// Runs a script and prints, in the order they happen, one line per output
// word, "<ms> <8 hex digits>" (ms since the first output; the word as written
// to the port, after the output step's transform), and one line per status
// report, "status XXXXXXXX XXXXXXXX".
//
// Without --real-time the script runs on a virtual clock: every wait passes
// at once, so a script of minutes takes milliseconds; a pause or step
// statement is continued at once. With --real-time it runs on the kernel
// thread and the real clock and writes to the port (the simulated port under
// Wine), and the times have three decimals. The run ends at the end of the
// script or at a limit (then it is stopped as by the Stop button); --max-ms
// counts from the start of the run, not from the first output.
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

#include "lptkernel.h"
#include "virtualclock.h"

namespace {

struct Options {
    uint32_t seed = 1;
    bool haveSeed = false;
    uint64_t maxOutputs = 0;  // 0: no limit
    uint64_t maxMs = 0;       // 0: no limit
    bool realTime = false;
    const wchar_t* file = nullptr;
};

// Prints the reports; knows no windows, so window-only options do nothing.
class PrintShell : public KernelShell {
public:
    bool PostMain(UINT msg, WPARAM w, LPARAM l) override {
        if (msg == WM_KERNEL_REPORT) {
            printf("status %08X %08X\n", (unsigned)w, (unsigned)l);
            fflush(stdout);
        }
        return true;
    }
    bool PostDebugger(UINT, WPARAM, LPARAM) override { return false; }
    bool HasMainWindow() override { return false; }
    bool HasDebuggerView() override { return false; }
    uint32_t DebugMode() override { return 0; }
    uint32_t VisMode() override { return vis; }
    void SetVisMode(uint32_t m) override { vis = m; }
    void SetMusicTabByScript() override {}
    void SetRunLedCount(uint32_t) override {}
    void RestoreLedCount() override {}
    void ShowBits(uint32_t) override {}

private:
    uint32_t vis = 0;
};

// Prints every output word with its time, and stops the kernel at a limit.
class PrintPort : public KernelPort {
public:
    PrintPort(LptKernel* kernel, KernelPort* inner, VirtualClock* vclock, const Options& opt)
        : kernel(kernel), inner(inner), vclock(vclock), opt(opt) {
        QueryPerformanceFrequency(&frequency);
    }
    void Write(uint32_t word) override {
        if (stopped)
            return;
        if (inner)
            inner->Write(word);
        if (vclock) {
            uint64_t now = vclock->ElapsedMs();
            if (!haveFirst) {
                first = now;
                haveFirst = true;
            }
            uint64_t ms = now - first;
            if (opt.maxMs && now > opt.maxMs) {
                StopKernel();
                return;
            }
            printf("%llu %08X\n", (unsigned long long)ms, (unsigned)word);
        } else {
            LARGE_INTEGER c;
            QueryPerformanceCounter(&c);
            if (!haveFirst) {
                firstCount = c;
                haveFirst = true;
            }
            double ms =
                (double)(c.QuadPart - firstCount.QuadPart) * 1000.0 / (double)frequency.QuadPart;
            printf("%.3f %08X\n", ms, (unsigned)word);
        }
        fflush(stdout);
        ++outputs;
        if (opt.maxOutputs && outputs >= opt.maxOutputs)
            StopKernel();
    }
    uint32_t WaitRaw() override { return inner ? inner->WaitRaw() : 0; }
    uint32_t WaitReady() override { return inner ? inner->WaitReady() : 0; }
    bool GetInput(uint32_t i) override { return inner ? inner->GetInput(i) : false; }
    bool GetOutputBit(uint32_t i) override { return inner ? inner->GetOutputBit(i) : false; }
    bool GetPin(uint32_t pin) override { return inner ? inner->GetPin(pin) : false; }
    void SetBase(uint32_t base) override {
        if (inner)
            inner->SetBase(base);
    }
    bool SetWidth(uint32_t width) override { return inner ? inner->SetWidth(width) : true; }
    void RawStop(uint32_t mode) override {
        if (inner)
            inner->RawStop(mode);
    }

    // Asks the kernel to end the run, as the Stop button does (without
    // waiting: this may run on the kernel thread).
    void StopKernel() {
        stopped = true;
        kernel->stopCount = kernel->stopCount + 1;
        kernel->requestedState = STATE_TERMINATE;
        SetEvent(kernel->stateEvent);
    }

private:
    LptKernel* kernel;
    KernelPort* inner;
    VirtualClock* vclock;
    Options opt;
    bool haveFirst = false;
    bool stopped = false;
    uint64_t first = 0;
    uint64_t outputs = 0;
    LARGE_INTEGER frequency;
    LARGE_INTEGER firstCount;
};

struct IdleContext {
    LptKernel* kernel;
    PrintPort* port;
    VirtualClock* vclock;
    uint64_t maxMs;
};

// The virtual user: continues a machine stopped by pause or step, and stops
// it once the time limit has passed since the run started (the virtual clock
// starts with the run).
void OnIdle(void* context, uint32_t) {
    IdleContext* c = static_cast<IdleContext*>(context);
    uint32_t rs = c->kernel->requestedState;
    if (rs == STATE_STEP || rs == STATE_BREAK || rs == STATE_TRACE) {
        c->kernel->requestedState = STATE_RUN;
        SetEvent(c->kernel->stateEvent);
    }
    if (c->maxMs && c->vclock->ElapsedMs() > c->maxMs) {
        c->port->StopKernel();
    }
}

bool ParseNumber(const wchar_t* text, uint64_t* out) {
    if (!text || !*text)
        return false;
    wchar_t* end = nullptr;
    unsigned long long v = wcstoull(text, &end, 10);
    if (!end || *end)
        return false;
    *out = v;
    return true;
}

int Usage() {
    fprintf(stderr,
            "usage: scriptrun [--seed N] [--max-outputs N] [--max-ms N] [--real-time] FILE\n");
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        const wchar_t* a = argv[i];
        uint64_t n = 0;
        if (wcscmp(a, L"--real-time") == 0) {
            opt.realTime = true;
        } else if (wcscmp(a, L"--seed") == 0 || wcscmp(a, L"--max-outputs") == 0 ||
                   wcscmp(a, L"--max-ms") == 0) {
            if (i + 1 >= argc || !ParseNumber(argv[i + 1], &n))
                return Usage();
            if (a[2] == L's') {
                opt.seed = (uint32_t)n;
                opt.haveSeed = true;
            } else if (a[6] == L'o') {
                opt.maxOutputs = n;
            } else {
                opt.maxMs = n;
            }
            ++i;
        } else if (a[0] == L'-' && a[1] == L'-') {
            return Usage();
        } else if (!opt.file) {
            opt.file = a;
        } else {
            return Usage();
        }
    }
    if (!opt.file)
        return Usage();

    static LptKernel kernel;
    PrintShell shell;
    VirtualClock vclock;
    vclock.SetSeed(opt.seed);
    LptOutputPort realPort(&kernel.port);
    if (opt.realTime) {
        InitIO(0, nullptr);
        kernel.port.SetWidth(12);
    }
    PrintPort port(&kernel, opt.realTime ? &realPort : nullptr, opt.realTime ? nullptr : &vclock,
                   opt);
    IdleContext idle = {&kernel, &port, &vclock, opt.maxMs};
    if (!opt.realTime) {
        vclock.SetIdleHook(OnIdle, &idle);
        kernel.SetClock(&vclock);
    }
    kernel.SetShell(&shell);
    kernel.SetPortIo(&port);

    const DWORD t0 = GetTickCount();
    uint32_t started = kernel.Start(opt.file);
    if (started != 0)
        return 1;

    if (opt.realTime && opt.maxMs) {
        // Stop the run once the limit has passed since it started.
        while (WaitForSingleObject(kernel.Handle(), 10) == WAIT_TIMEOUT) {
            if (GetTickCount() - t0 > opt.maxMs) {
                kernel.Stop();
                break;
            }
        }
    }
    kernel.Wait();
    kernel.Terminate(1);
    if (opt.realTime)
        ReleaseIO();
    return 0;
}
