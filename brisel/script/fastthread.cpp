// fastthread.cpp - the soft PWM thread.
#include "fastthread.h"
#include "lptkernel.h"

// Dims the outputs in software: Run repeats PwmBurst over one shared duty table until a stop
// request or the burst limit ends the loop. The table is a static array read without a lock during
// the burst, so a changed word can act within the running burst. SetKernel must come before Start,
// since Run uses the kernel pointer unchecked.
uint32_t* PwmDutyTable() {
    // The low 24 bits give the sub-steps on: 0xF0000005 lights output 5 for 5 of 20, and output 0
    // stays off.
    static uint32_t table[kPwmChannels] = {0xF0000000u, 0xF0000001u, 0xF0000002u, 0xF0000003u,
                                           0xF0000004u, 0xF0000005u, 0xF0000006u, 0xF0000007u,
                                           0xF0000008u, 0xF0000009u, 0xF000000Au, 0xF000000Bu};
    return table;
}

FastThread::FastThread()
    : kernel(nullptr), cycles(0), rounds(kPwmRounds), cycleLimit(kPwmCycleLimit) {}

FastThread::~FastThread() { Stop(); }

uint32_t FastThread::Start() {
    if (IsRunning())
        return 1;
    stopRequest = false;
    LetThread::Start();
    return 0;
}

void FastThread::Stop() {
    if (!Handle())
        return;
    stopRequest = true;
    if (kernel && kernel->stateEvent)
        SetEvent(kernel->stateEvent);
    Join();
}

uint32_t FastThread::Run() {
    cycles = 0;
    while (!stopRequest) {
        cycles = cycles + 1;
        if (cycles > cycleLimit)
            break;
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
        kernel->Clock()->BeginPeriod();
        PwmBurst(PwmDutyTable());
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
        kernel->Clock()->EndPeriod();
    }
    return 0;
}

void FastThread::PwmBurst(const uint32_t* table) {
    KernelPort* port = kernel->PortIo();
    uint32_t base = 0;
    uint32_t stepCounter[kPwmChannels] = {0};
    uint32_t subCounter[kPwmChannels] = {0};
    for (uint32_t round = 0; round < rounds && !stopRequest; ++round) {
        for (uint32_t k = 0; k < kPwmChannels; ++k) {
            stepCounter[k] = stepCounter[k] + 1;
            // A count of 3 is exceeded in the fourth round; the bit then stays in base until the
            // burst ends.
            if (table[k] <= kPwmDutyFlag && stepCounter[k] > table[k]) {
                base |= 1u << k;
                stepCounter[k] = 0;
            }
            subCounter[k] = 0;
        }
        for (uint32_t s = 0; s < kPwmSubSteps; ++s) {
            uint32_t pwm = 0;
            for (uint32_t k = 0; k < kPwmChannels; ++k) {
                if (table[k] > kPwmDutyFlag) {
                    if (subCounter[k] < (table[k] & 0x00FFFFFFu))
                        pwm |= 1u << k;
                    subCounter[k] = subCounter[k] + 1;
                }
            }
            port->Write(base | pwm);
        }
        // Duty outputs are off during the sleep, so their real share of a round is below the
        // table's.
        port->Write(base);
        kernel->Clock()->Sleep(1);
    }
}
