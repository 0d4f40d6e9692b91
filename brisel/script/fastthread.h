// fastthread.h - software pulse-width modulation of the twelve port outputs.
//
// In bursts of 2000 rounds, each round split into twenty sub-steps, output k
// is switched on during the share of the sub-steps that its word of the duty
// table gives, written straight to the kernel's port (no transform, no
// remapping). Nothing in the engine starts it; it is here for scripts and
// tools that want dimmed outputs.
#pragma once

#include <windows.h>
#include <stdint.h>
#include "letthread.h"

class LptKernel;

// Outputs driven and sub-steps per round.
const uint32_t kPwmChannels = 12;
const uint32_t kPwmSubSteps = 20;
// Rounds per burst and bursts per thread run.
const uint32_t kPwmRounds = 2000;
const uint32_t kPwmCycleLimit = 10000;
// A table word above this is a duty (low 24 bits: sub-steps on); at or
// below it a count (the channel's bit joins the base pattern once its step
// counter exceeds it).
const uint32_t kPwmDutyFlag = 0x10000000u;

// The process-wide duty table: 0xF0000000 + k for output k at start.
uint32_t* PwmDutyTable();

class FastThread : public LetThread {
public:
    FastThread();
    ~FastThread();
    void SetKernel(LptKernel* k) { kernel = k; }
    // 1 when the thread already runs; otherwise starts it and returns 0.
    uint32_t Start();
    void Stop();
    uint32_t Run() override;
    // One burst over the table (kPwmRounds rounds).
    void PwmBurst(const uint32_t* table);
    // Rounds per burst (tests shorten it).
    void SetRounds(uint32_t n) { rounds = n; }
    // Bursts before the thread ends by itself.
    void SetCycleLimit(uint32_t n) { cycleLimit = n; }

private:
    LptKernel* kernel;
    uint32_t cycles;
    uint32_t rounds;
    uint32_t cycleLimit;
};
