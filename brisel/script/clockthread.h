// clockthread.h - the clock display: the time of day on twelve outputs laid
// out as a dial (output i is position i, position 0 at twelve o'clock). The
// hour lights steadily, the five-minute position of the minutes blinks, and
// the blink rate tells the minutes within the five-minute step.
//
// The thread writes through the kernel's output path (value, WriteOutput),
// so the script's width, shift, repetition and remapping apply. It wakes on
// the kernel's state event like the machine does, and has a stop signal of
// its own so that stopping the clock never cuts the machine's delay short.
#pragma once

#include <windows.h>
#include <stdint.h>
#include "letthread.h"

class LptKernel;

// Blink times kept (only entries 0..4 are read: entry minute modulo 5).
const uint32_t kClockTimingCount = 20;
// Cycles cut short in a row after which the thread gives up.
const uint32_t kClockCycleLimit = 10000;
// Step wait of the sweeps in ms.
const uint32_t kClockSweepMs = 25;

class ClockThread : public LetThread {
public:
    ClockThread();
    ~ClockThread();

    void SetKernel(LptKernel* k) { kernel = k; }
    // Entries 0..4 = 500, 250, 166, 125, 100 ms.
    void SetDefaultTimings();
    void SetTiming(uint32_t i, uint32_t ms) {
        if (i < kClockTimingCount)
            timings[i] = ms;
    }
    uint32_t Timing(uint32_t i) const { return i < kClockTimingCount ? timings[i] : 0; }
    void SetMode(uint32_t m) { mode = m; }
    uint32_t Mode() const { return mode; }

    // 1 when the thread already runs; otherwise starts it and returns 0.
    uint32_t Start();
    // Ends a running thread and waits for it.
    void Stop();
    uint32_t Run() override;

    // One cycle of the plain mode (1) and of the seconds mode (2). Public
    // so that a test can drive the face on a clock of its own.
    void ShowClock(uint32_t hour, uint32_t minute, uint32_t second, uint32_t ms);
    void ShowClockSeconds(uint32_t hour, uint32_t minute, uint32_t second, uint32_t ms);
    // Positions back to 0 and the blink flag on, as at thread start.
    void ResetFace();

    uint16_t MinutePosition() const { return minutePos; }
    uint16_t HourPosition() const { return hourPos; }
    uint8_t BlinkFlag() const { return blink; }

    // The clock's own stop signal (manual reset), set by Stop.
    HANDLE StopEvent() const { return stopEvent; }

private:
    // Outputs v; false when the thread is asked to stop.
    bool Output(uint32_t v);
    // Waits t ms; false when woken (state event or stop).
    bool WaitMs(uint32_t t);
    void HourSweep(uint32_t h, uint32_t p, uint32_t finalWait, bool* cut);
    void MinuteSweep(uint32_t h, uint32_t p, bool* cut);

    uint32_t timings[kClockTimingCount];
    LptKernel* kernel;
    uint8_t blink;
    uint32_t elapsed;
    uint32_t lastTime;
    uint16_t minutePos;
    uint16_t hourPos;
    uint32_t cycles;
    volatile uint32_t mode;
    HANDLE stopEvent;
};
