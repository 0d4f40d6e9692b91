// vm_bench.exe: instructions per second of the virtual machine on a clock
// whose waits pass at once, for arithmetic, masks with random bits, loops
// and call/return. Every output step runs in full (transform, remap, port
// write to a port that keeps nothing). Each script is measured twice: on a
// clock that never looks at the state event (the machine alone), and on the
// virtual clock, whose every wait first checks the event (under Wine a call
// to the server), as the kernel's waits on the real clock do. Prints
// figures; asserts nothing.
#include <windows.h>
#include <stdio.h>

#include <string>

#include "lptkernel.h"
#include "quietport.h"
#include "testfiles.h"
#include "virtualclock.h"

namespace {

// A virtual clock that never looks at the state event: nothing stops these
// runs from outside, they end by themselves. Both waits the machine makes
// (for a time-out and until a target) pass without the check.
class FastClock : public VirtualClock {
public:
    DWORD Wait(HANDLE, uint32_t ms) override {
        Advance(ms);
        return WAIT_TIMEOUT;
    }
    DWORD WaitUntil(HANDLE, MonoTime target) override {
        const MonoTime now = Ticks();
        AdvanceTicks(target > now ? target - now : 0);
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

struct Figure {
    double instructions;
    double seconds;
    double outputs;
    double Rate() const { return seconds > 0 ? instructions / seconds / 1e6 : 0; }
};

// One run of the script to its end on the given clock.
Figure Run(const std::wstring& path, KernelClock& clock) {
    LptKernel kernel;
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
    Figure f;
    f.seconds = (double)(t1.QuadPart - t0.QuadPart) / (double)freq.QuadPart;
    f.instructions = (double)kernel.instructionCount;
    f.outputs = (double)port.count;
    kernel.SetClock(nullptr);
    kernel.SetPortIo(nullptr);
    return f;
}

void Measure(const char* name, const std::string& script) {
    const std::wstring path = TempPath(L"vm_bench", L".txt");
    WriteWholeFile(path, script.data(), script.size());
    FastClock fast;
    const Figure machine = Run(path, fast);
    VirtualClock checking;
    const Figure checked = Run(path, checking);
    printf(
        "%-28s %10.0f instructions %8.1f ms %8.2f M instructions/s %9.0f outputs | "
        "with the event check %8.1f ms %8.2f M instructions/s\n",
        name, machine.instructions, machine.seconds * 1000.0, machine.Rate(), machine.outputs,
        checked.seconds * 1000.0, checked.Rate());
    DeleteFileW(path.c_str());
}

}  // namespace

int main() {
    printf(
        "Virtual machine speed on the virtual clock (each figure includes load and compile);\n"
        "left: the machine alone, right: every wait checks the state event as on the real "
        "clock\n");
    Measure("arithmetic", "do 250000\ninc 3\nmul 5\ndec 1\ndiv 2\nloop\n");
    Measure("masks with random bits",
            "do 250000\n1x0?x?!x0?1x\nrnd 111100001111\n??..11!!xx?x\nloop\n");
    Measure("loops", "do 1000\ndo 250\ntry 2\nnot\nloop\nloop\n");
    Measure("call/return", "do 250000\ncall f\nloop\nstop\nsub f\nnot\nret\n");
    Measure("jumps (goto, no output)", "do 250000\ngoto a\nlabel a\nnot\ngoto b\nlabel b\nloop\n");
    return 0;
}
