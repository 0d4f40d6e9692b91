// timing_bench.exe [--quick] [--idle-only] [--busy-only] [--one-processor]:
// how exactly the kernel thread keeps time.
//
// Runs scripts on the real kernel thread and clock, writing to the port
// object over the simulated port, and measures from the port's own write
// log (LUMORA_PORT_LOG, microseconds): the interval error of "sleeps d" for
// several d (median, p99 and max of |interval - d|, and the earliest
// interval as interval - d), the drift after N outputs and the kernel
// thread's CPU time (GetThreadTimes) as a share of one core; the spacing of
// a rep burst, and the control latencies (Stop in a long sleep until
// Terminate returns, Pause until the state message, Continue until the next
// output). Everything once idle and once with every core kept busy, each
// with the machine's load average where it can be read. Prints figures;
// asserts nothing.
#include <windows.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lptkernel.h"
#include "portlog.h"
#include "postingshell.h"
#include "testfiles.h"

namespace {

bool g_quick = false;

// The load average of the machine beneath (Linux under Wine: /proc through
// drive Z:), or "unknown".
std::string LoadAverage() {
    HANDLE f = CreateFileW(L"Z:\\proc\\loadavg", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return "unknown";
    char text[128] = {};
    DWORD n = 0;
    ReadFile(f, text, sizeof text - 1, &n, nullptr);
    CloseHandle(f);
    double one = 0, five = 0, fifteen = 0;
    if (sscanf(text, "%lf %lf %lf", &one, &five, &fifteen) != 3)
        return "unknown";
    char out[64];
    snprintf(out, sizeof out, "%.2f %.2f %.2f", one, five, fifteen);
    return out;
}

// CPU time of a thread (kernel + user) in ms; -1 when it cannot be read.
double ThreadCpuMs(HANDLE thread) {
    FILETIME created, ended, kernel, user;
    if (!thread || !GetThreadTimes(thread, &created, &ended, &kernel, &user))
        return -1;
    uint64_t k = ((uint64_t)kernel.dwHighDateTime << 32) | kernel.dwLowDateTime;
    uint64_t u = ((uint64_t)user.dwHighDateTime << 32) | user.dwLowDateTime;
    return (double)(k + u) / 10000.0;
}

double Now() {
    static LARGE_INTEGER freq = {};
    if (!freq.QuadPart)
        QueryPerformanceFrequency(&freq);
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return (double)c.QuadPart * 1000.0 / (double)freq.QuadPart;
}

// The kernel's port, counting writes and keeping their times.
class CountingPort : public KernelPort {
public:
    explicit CountingPort(LptOutput* p) : inner(p) {}
    void Write(uint32_t word) override {
        double start = Now();
        inner.Write(word);
        lastMs = Now();
        if (keep) {
            calls.push_back(start);
            durations.push_back(lastMs - start);
        }
        count = count + 1;
    }
    uint32_t WaitRaw() override { return inner.WaitRaw(); }
    uint32_t WaitReady() override { return inner.WaitReady(); }
    bool GetInput(uint32_t i) override { return inner.GetInput(i); }
    bool GetOutputBit(uint32_t i) override { return inner.GetOutputBit(i); }
    bool GetPin(uint32_t pin) override { return inner.GetPin(pin); }
    void SetBase(uint32_t b) override { inner.SetBase(b); }
    bool SetWidth(uint32_t w) override { return inner.SetWidth(w); }
    void RawStop(uint32_t m) override { inner.RawStop(m); }
    volatile LONG count = 0;
    volatile double lastMs = 0;
    // While keep is set: when each write was called and how long it took
    // (ms). Only the kernel thread appends; the main thread reads after a run.
    std::vector<double> calls;
    std::vector<double> durations;
    volatile bool keep = false;

private:
    LptOutputPort inner;
};

struct Bench {
    LptKernel kernel;
    CountingPort port{&kernel.port};
    PostingShell shell;
    HWND window = nullptr;
    wchar_t dir[MAX_PATH];
    wchar_t script[MAX_PATH];
    wchar_t log[MAX_PATH];
    int logs = 0;

    Bench() {
        GetTempPathW(MAX_PATH, dir);
        swprintf(script, MAX_PATH, L"%lstiming_bench_%lu.txt", dir,
                 (unsigned long)GetCurrentProcessId());
        window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                 nullptr);
        shell.mainWindow = window;
        kernel.SetShell(&shell);
        kernel.SetPortIo(&port);
        kernel.port.SetWidth(12);
    }
    ~Bench() {
        kernel.Stop();
        kernel.SetPortIo(nullptr);
        kernel.SetShell(nullptr);
        SetEnvironmentVariableW(L"LUMORA_PORT_LOG", nullptr);
        DeleteFileW(script);
        DestroyWindow(window);
    }

    void Write(const std::string& text) { WriteWholeFile(script, text.data(), text.size()); }
    void NewLog() {
        swprintf(log, MAX_PATH, L"%lstiming_bench_%lu_%d.log", dir,
                 (unsigned long)GetCurrentProcessId(), logs++);
        DeleteFileW(log);
        SetEnvironmentVariableW(L"LUMORA_PORT_LOG", log);
    }
    // Microsecond times of the data-register writes in the current log.
    std::vector<double> LogTimes() {
        std::vector<double> t;
        unsigned base = kernel.port.GetBase();
        for (const PortLogWrite& w : ReadPortLog(std::wstring(log)))
            if (w.port == base)
                t.push_back((double)w.us);
        return t;
    }
    void Pump() {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&m);
    }
    // Runs until n outputs were written, then stops the kernel. Returns the
    // kernel thread's CPU share of one core (percent) from the first output
    // to the last, or -1 when its times cannot be read.
    double RunOutputs(LONG n) {
        port.count = 0;
        kernel.Start(script);
        while (port.count < 1)
            Sleep(1);
        double cpu0 = ThreadCpuMs(kernel.Handle());
        double wall0 = port.lastMs;
        while (port.count < n) {
            Pump();
            Sleep(1);
        }
        double cpu1 = ThreadCpuMs(kernel.Handle());
        double wall1 = port.lastMs;
        kernel.Stop();
        Pump();
        if (cpu0 < 0 || cpu1 < 0 || wall1 <= wall0)
            return -1;
        return 100.0 * (cpu1 - cpu0) / (wall1 - wall0);
    }
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    size_t i = (size_t)(p * (double)(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// The figures of n intervals of d ms from times in ms (the first n + 1).
struct Figures {
    double median = 0, p99 = 0, max = 0, earliest = 0, drift = 0;
};

Figures IntervalFigures(const std::vector<double>& t, unsigned d, unsigned n) {
    Figures f;
    std::vector<double> err;
    f.earliest = 1e9;
    for (size_t i = 1; i < t.size() && i <= n; ++i) {
        double e = t[i] - t[i - 1] - d;
        err.push_back(fabs(e));
        f.earliest = std::min(f.earliest, e);
    }
    if (err.empty())
        f.earliest = 0;
    f.median = Percentile(err, 0.5);
    f.p99 = Percentile(err, 0.99);
    f.max = Percentile(err, 1.0);
    f.drift = t.size() > n ? t[n] - t[0] - (double)n * d : 0;
    return f;
}

void PrintRow(unsigned d, unsigned n, const Figures& f, const char* last) {
    printf("  %6u %4u %8.3f %8.3f %8.3f %+9.3f %+9.3f %7s\n", d, n, f.median, f.p99, f.max,
           f.earliest, f.drift, last);
}

void Intervals(Bench& b) {
    const unsigned delays[] = {1, 5, 10, 50, 100, 500, 800, 801, 1000, 2500};
    const size_t count = sizeof delays / sizeof delays[0];
    printf(
        "  sleeps d, from the port's log: |interval - d| in ms (median p99 max), earliest\n"
        "  interval - d in ms, drift after N outputs in ms, kernel thread CPU in %% of one core\n");
    printf("  %6s %4s %8s %8s %8s %9s %9s %7s\n", "d", "N", "median", "p99", "max", "earliest",
           "drift", "cpu");
    std::vector<Figures> atCall;
    std::vector<unsigned> ns;
    std::vector<double> durations;
    for (unsigned d : delays) {
        unsigned n = std::max(8u, std::min(100u, 3000u / d));
        if (g_quick)
            n = std::max(4u, n / 4);
        char text[128];
        snprintf(text, sizeof text, "count 12\nsleeps %u\nlabel a\nnot\ngoto a\n", d);
        b.Write(text);
        b.NewLog();
        b.port.calls.clear();
        b.port.keep = true;
        double cpu = b.RunOutputs((LONG)n + 1);
        b.port.keep = false;
        std::vector<double> t = b.LogTimes();
        for (double& x : t)
            x /= 1000.0;
        char cpuText[16] = "?";
        if (cpu >= 0)
            snprintf(cpuText, sizeof cpuText, "%.1f%%", cpu);
        PrintRow(d, n, IntervalFigures(t, d, n), cpuText);
        fflush(stdout);
        atCall.push_back(IntervalFigures(b.port.calls, d, n));
        ns.push_back(n);
        durations.insert(durations.end(), b.port.durations.begin(), b.port.durations.end());
        b.port.durations.clear();
    }
    printf("  the same runs at the port call (when the kernel handed each word to the port):\n");
    for (size_t i = 0; i < count; ++i)
        PrintRow(delays[i], ns[i], atCall[i], "");
    printf(
        "  one output word to the simulated port (its log included): %.3f ms median, %.3f ms p99, "
        "%.3f ms max\n",
        Percentile(durations, 0.5), Percentile(durations, 0.99), Percentile(durations, 1.0));
}

void RepBurst(Bench& b) {
    b.Write("count 12\nsleeps 100\nlabel a\nrep 10\nnot\ngoto a\n");
    b.NewLog();
    b.RunOutputs(g_quick ? 21 : 51);
    std::vector<double> t = b.LogTimes();
    std::vector<double> inside, between;
    for (size_t i = 1; i < t.size(); ++i) {
        double gap = (t[i] - t[i - 1]) / 1000.0;
        (i % 10 == 0 ? between : inside).push_back(gap);
    }
    printf(
        "  rep 10 burst: spacing inside a burst %.3f ms median, %.3f ms max; between bursts %.3f "
        "ms median\n",
        Percentile(inside, 0.5), Percentile(inside, 1.0), Percentile(between, 0.5));
}

void Latencies(Bench& b) {
    int rounds = g_quick ? 3 : 7;
    std::vector<double> stop, pause, cont;
    b.Write("count 12\nlabel a\non\nsleep 10000\noff\ngoto a\n");
    for (int i = 0; i < rounds; ++i) {
        b.port.count = 0;
        b.kernel.Start(b.script);
        while (b.port.count < 1)
            Sleep(1);
        Sleep(50);
        double t0 = Now();
        b.kernel.Stop();
        stop.push_back(Now() - t0);
        b.Pump();
    }
    b.Write("count 12\nsleeps 200\nlabel a\nnot\ngoto a\n");
    for (int i = 0; i < rounds; ++i) {
        b.port.count = 0;
        b.kernel.Start(b.script);
        while (b.port.count < 2)
            Sleep(1);
        b.Pump();
        double t0 = Now();
        b.kernel.Pause();
        bool seen = false;
        while (!seen) {
            MSG m;
            if (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
                if (m.message == WM_SCRIPT_STATE && m.lParam == REPORTED_PAUSE)
                    seen = true;
            } else {
                Sleep(0);
            }
        }
        pause.push_back(Now() - t0);
        LONG before = b.port.count;
        t0 = Now();
        b.kernel.Continue();
        while (b.port.count == before)
            Sleep(0);
        cont.push_back(b.port.lastMs - t0);
        b.kernel.Stop();
        b.Pump();
    }
    printf("  Stop in a 10 s sleep until Terminate returns: %.3f ms median, %.3f ms max\n",
           Percentile(stop, 0.5), Percentile(stop, 1.0));
    printf("  Pause until the state message:                %.3f ms median, %.3f ms max\n",
           Percentile(pause, 0.5), Percentile(pause, 1.0));
    printf("  Continue until the next output:               %.3f ms median, %.3f ms max\n",
           Percentile(cont, 0.5), Percentile(cont, 1.0));
}

volatile LONG g_spin = 0;

DWORD WINAPI Spin(void*) {
    volatile unsigned x = 0;
    while (g_spin)
        x = x * 1664525u + 1013904223u;
    return 0;
}

void All(Bench& b, const char* title) {
    printf("%s (load average %s)\n", title, LoadAverage().c_str());
    fflush(stdout);
    Intervals(b);
    RepBurst(b);
    Latencies(b);
    printf("  load average at the end: %s\n", LoadAverage().c_str());
    fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    bool idle = true, busy = true;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--quick") == 0)
            g_quick = true;
        if (strcmp(argv[i], "--idle-only") == 0)
            busy = false;
        if (strcmp(argv[i], "--busy-only") == 0)
            idle = false;
        // Hold the process to one processor (before the clock is made), to
        // see the waits of a one-processor PC: no spinning.
        if (strcmp(argv[i], "--one-processor") == 0) {
            DWORD_PTR process = 0, system = 0;
            if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
                SetProcessAffinityMask(GetCurrentProcess(), process & (~process + 1));
        }
    }
    InitIO(0, nullptr);
    {
        Bench b;
        if (b.kernel.port.GetBase() == 0) {
            printf("no port: the port object has no base address\n");
            return 1;
        }
        printf("precise waits %s\n", SystemClock::Instance()->CanSpin()
                                         ? "finish by spinning (several processors)"
                                         : "finish with timed waits only (one processor)");
        if (idle)
            All(b, "Idle:");
        if (busy) {
            SYSTEM_INFO si;
            GetSystemInfo(&si);
            g_spin = 1;
            std::vector<HANDLE> threads;
            for (DWORD i = 0; i < si.dwNumberOfProcessors; ++i)
                threads.push_back(CreateThread(nullptr, 0, Spin, nullptr, 0, nullptr));
            char title[64];
            snprintf(title, sizeof title,
                     "All %lu cores busy:", (unsigned long)si.dwNumberOfProcessors);
            All(b, title);
            g_spin = 0;
            for (HANDLE h : threads) {
                WaitForSingleObject(h, INFINITE);
                CloseHandle(h);
            }
        }
    }
    ReleaseIO();
    return 0;
}
