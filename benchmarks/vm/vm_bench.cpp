// vm_bench.exe: instructions per second of the virtual machine on a clock
// whose waits pass at once, for arithmetic, masks with random bits, loops
// and call/return. Every output step runs in full (transform, remap, port
// write to a port that keeps nothing). Prints figures; asserts nothing.
#include <windows.h>
#include <stdio.h>

#include <string>

#include "lptkernel.h"
#include "quietport.h"
#include "testfiles.h"
#include "virtualclock.h"

namespace {

// A virtual clock that never looks at the state event: nothing stops these
// runs from outside, they end by themselves.
class FastClock : public VirtualClock {
public:
    DWORD Wait(HANDLE, uint32_t ms) override {
        Advance(ms);
        return WAIT_TIMEOUT;
    }
};

class NullPort : public QuietKernelPort {
public:
    void Write(uint32_t word) override {
        last = word;
        ++count;
    }
    volatile uint32_t last = 0;
    uint64_t count = 0;
};

void Measure(const char* name, const std::string& script) {
    const std::wstring path = TempPath(L"vm_bench", L".txt");
    WriteWholeFile(path, script.data(), script.size());

    LptKernel kernel;
    FastClock clock;
    NullPort port;
    kernel.SetClock(&clock);
    kernel.SetPortIo(&port);
    LARGE_INTEGER freq, t0, t1;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&t0);
    kernel.Start(path.c_str());
    kernel.Wait();
    QueryPerformanceCounter(&t1);
    kernel.Terminate(1);
    double s = (double)(t1.QuadPart - t0.QuadPart) / (double)freq.QuadPart;
    double n = (double)kernel.instructionCount;
    printf("%-28s %10.0f instructions %8.1f ms %8.2f M instructions/s %9.0f outputs\n", name, n,
           s * 1000.0, n / s / 1e6, (double)port.count);
    kernel.SetClock(nullptr);
    kernel.SetPortIo(nullptr);
    DeleteFileW(path.c_str());
}

}  // namespace

int main() {
    printf("Virtual machine speed on the virtual clock (each figure includes load and compile)\n");
    Measure("arithmetic", "do 250000\ninc 3\nmul 5\ndec 1\ndiv 2\nloop\n");
    Measure("masks with random bits",
            "do 250000\n1x0?x?!x0?1x\nrnd 111100001111\n??..11!!xx?x\nloop\n");
    Measure("loops", "do 1000\ndo 250\ntry 2\nnot\nloop\nloop\n");
    Measure("call/return", "do 250000\ncall f\nloop\nstop\nsub f\nnot\nret\n");
    Measure("jumps (goto, no output)", "do 250000\ngoto a\nlabel a\nnot\ngoto b\nlabel b\nloop\n");
    return 0;
}
