// Figures for the tracing path: the cost of one trace (status record, log
// record), of a ring post and read, of the lock's try-lock, and the longest
// post seen while several threads trace at once.
#include "letlock.h"
#include "tmessager.h"
#include "trace.h"
#include "tracelog.h"

#include <stdio.h>

namespace {

double Now() {
    static LARGE_INTEGER frequency = {};
    if (!frequency.QuadPart)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return (double)t.QuadPart / (double)frequency.QuadPart;
}

void Empty() {
    uint8_t buffer[TMSG_DRAIN_BUFFER];
    uint32_t size = sizeof(buffer);
    while (MessageRing().Read(buffer, size, 0))
        size = sizeof(buffer);
}

// Traces n lines with the flags, emptying the ring every 40 lines (not
// timed); returns microseconds per trace.
double TimeTraces(uint32_t flags, int n) {
    double total = 0;
    for (int done = 0; done < n; done += 40) {
        double start = Now();
        for (int i = 0; i < 40; ++i)
            Trace(flags, L"Benchmark line %d of %s", done + i, L"the trace path");
        total += Now() - start;
        Empty();
    }
    return total * 1e6 / n;
}

volatile LONG g_go = 0;
double g_worst[4];

DWORD WINAPI Contend(void* p) {
    int index = (int)(intptr_t)p;
    while (!g_go)
        Sleep(0);
    double worst = 0;
    for (int i = 0; i < 2000; ++i) {
        double start = Now();
        Trace(TF_STATUS, L"thread %d line %d", index, i);
        double took = Now() - start;
        if (took > worst)
            worst = took;
    }
    g_worst[index] = worst;
    return 0;
}

}  // namespace

int main() {
    InstallTraceSink(TraceCallback);
    const int n = 20000;

    printf("status trace (0x10):        %8.2f us\n", TimeTraces(TF_STATUS, n));
    OpenLogFile();
    printf("log trace (0x21):           %8.2f us\n", TimeTraces(TRACE_LOG, n));
    printf("status and log trace (0x31):%8.2f us\n", TimeTraces(TRACE_STATUS, n));

    Tmessager* ring = new Tmessager;
    TraceRecord record;
    uint32_t size = BuildTraceRecord(record, 0, L"0123456789012345678901234567890123456789", 40);
    double start = Now();
    for (int i = 0; i < n; ++i) {
        ring->Post(&record, size);
        uint8_t buffer[TMSG_DRAIN_BUFFER];
        uint32_t got = sizeof(buffer);
        ring->Read(buffer, got, 0);
    }
    printf("ring post + read (84 B):    %8.2f us\n", (Now() - start) * 1e6 / n);
    delete ring;

    CriticalLock lock(true);
    start = Now();
    for (int i = 0; i < n * 10; ++i) {
        if (lock.TryLock())
            lock.Unlock();
    }
    printf("lock try-lock + unlock:     %8.3f us\n", (Now() - start) * 1e6 / (n * 10));

    Empty();
    HANDLE threads[4];
    for (int i = 0; i < 4; ++i)
        threads[i] = CreateThread(nullptr, 0, Contend, (void*)(intptr_t)i, 0, nullptr);
    InterlockedExchange(&g_go, 1);
    // The user-interface side: drain while the writers trace.
    while (WaitForMultipleObjects(4, threads, TRUE, 1) == WAIT_TIMEOUT)
        Empty();
    double worst = 0;
    for (int i = 0; i < 4; ++i) {
        CloseHandle(threads[i]);
        if (g_worst[i] > worst)
            worst = g_worst[i];
    }
    printf("longest trace, 4 writers:   %8.2f ms (bound: two 5 ms waits)\n", worst * 1e3);
    printf("ring high-water mark:       %8u\n", MessageRing().HighWater());
    CloseLogFile();
    return 0;
}
