// clockthread.cpp - the clock display thread.
#include "clockthread.h"
#include "lptkernel.h"

// Draws the local time on twelve outputs: each pass of Run reads the clock and hands the time to
// one of two face routines. When the hour or five-minute position has moved, a sweep catches up
// first; then the face is written through Output and held by WaitMs. hourPos, minutePos and blink
// carry over between passes, so a sweep starts where the lights last stood. A wake-up during a
// wait abandons the pass, and the next one reads the time afresh. SetKernel must come before
// Start, since Run uses the kernel pointer unchecked.
ClockThread::ClockThread()
    : kernel(nullptr),
      blink(1),
      elapsed(0),
      lastTime(0),
      minutePos(0),
      hourPos(0),
      cycles(0),
      mode(1) {
    for (uint32_t i = 0; i < kClockTimingCount; ++i)
        timings[i] = 0;
    SetDefaultTimings();
    stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

ClockThread::~ClockThread() {
    Stop();
    if (stopEvent)
        CloseHandle(stopEvent);
}

void ClockThread::SetDefaultTimings() {
    // The entry used is minute % 5: at minute 37 that is entry 2, so each blink phase lasts 166
    // ms.
    static const uint32_t defaults[5] = {500, 250, 166, 125, 100};
    for (uint32_t i = 0; i < 5; ++i)
        timings[i] = defaults[i];
}

void ClockThread::ResetFace() {
    blink = 1;
    minutePos = 0;
    hourPos = 0;
    cycles = 0;
    elapsed = 0;
    lastTime = 0;
}

uint32_t ClockThread::Start() {
    if (IsRunning())
        return 1;
    stopRequest = false;
    if (stopEvent)
        ResetEvent(stopEvent);
    LetThread::Start();
    return 0;
}

// Ends the thread through its own stop signal: the kernel's state event is
// left alone, so stopping the clock never cuts the machine's delay short.
void ClockThread::Stop() {
    if (!Handle())
        return;
    // The flag goes up before the event, so a wait woken by the event finds the loop condition
    // already false.
    stopRequest = true;
    if (stopEvent)
        SetEvent(stopEvent);
    Join();
    if (stopEvent)
        ResetEvent(stopEvent);
}

uint32_t ClockThread::Run() {
    ResetFace();
    while (!stopRequest) {
        // Cleared when a pass runs to its end, so it counts interrupted passes in a row.
        cycles = cycles + 1;
        if (cycles > kClockCycleLimit)
            break;
        SYSTEMTIME st;
        kernel->Clock()->LocalTime(&st);
        if (mode == 2)
            ShowClockSeconds(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
        else
            ShowClock(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
    }
    kernel->PortIo()->WaitReady();
    return 0;
}

bool ClockThread::Output(uint32_t v) {
    kernel->value = v;
    kernel->WriteOutput(1);
    return !stopRequest;
}

bool ClockThread::WaitMs(uint32_t t) {
    DWORD r = kernel->Clock()->Wait2(kernel->stateEvent, stopEvent, t);
    return r == WAIT_TIMEOUT && !stopRequest;
}

// Moves the minute light round the dial, carrying the hour light, until both
// stand at the time (at least 13 steps).
void ClockThread::HourSweep(uint32_t h, uint32_t p, uint32_t finalWait, bool* cut) {
    *cut = true;
    uint32_t v = (1u << hourPos) | (1u << minutePos);
    if (!Output(v) || !WaitMs(kClockSweepMs))
        return;
    uint32_t steps = 0;
    // From 0:00 to 3:10 (h 3, p 2) takes 3 * 12 + 2 = 38 steps. A match before step 13 is passed,
    // and the same pair comes round again 144 steps later.
    while (steps < 13 || hourPos != h || minutePos != p) {
        minutePos = (uint16_t)(minutePos + 1);
        if (minutePos >= 12) {
            minutePos = 0;
            hourPos = (uint16_t)((hourPos + 1) % 12);
        }
        ++steps;
        v = (1u << hourPos) | (1u << minutePos);
        if (!Output(v) || !WaitMs(kClockSweepMs))
            return;
    }
    if (!Output(v) || !WaitMs(finalWait))
        return;
    *cut = false;
}

// Runs a light once round the dial from the minute position.
void ClockThread::MinuteSweep(uint32_t h, uint32_t p, bool* cut) {
    *cut = true;
    // Set before the loop, so a sweep that is cut short is not started again on the next pass.
    minutePos = (uint16_t)p;
    for (uint32_t i = 0; i < 12; ++i) {
        if (!Output((1u << ((p + i) % 12)) | (1u << h)) || !WaitMs(kClockSweepMs))
            return;
    }
    blink = 1;
    *cut = false;
}

void ClockThread::ShowClock(uint32_t hour, uint32_t minute, uint32_t second, uint32_t ms) {
    blink ^= 1;
    uint32_t h = hour % 12;
    uint32_t p = minute / 5;
    bool cut = false;
    if (hourPos != h) {
        HourSweep(h, p, 500, &cut);
        if (cut)
            return;
    }
    if (minutePos != p) {
        MinuteSweep(h, p, &cut);
        if (cut)
            return;
    }
    // XOR keeps the blink visible when both lights share a position: at 1:05 the output alternates
    // between 0 and 2.
    uint32_t v = blink ? ((1u << h) ^ (1u << minutePos)) : (1u << h);
    if (!Output(v))
        return;
    if (!WaitMs(timings[minute % 5]))
        return;
    cycles = 0;
}

void ClockThread::ShowClockSeconds(uint32_t hour, uint32_t minute, uint32_t second, uint32_t ms) {
    uint32_t h = hour % 12;
    uint32_t p = minute / 5;
    bool cut = false;
    if (hourPos != h) {
        HourSweep(h, p, 1, &cut);
        if (cut)
            return;
    }
    // Milliseconds within the minute; going from 59990 to 10 takes the wrap branch below and adds
    // 60000 - 59990 + 10 = 20.
    uint32_t now = second * 1000 + ms;
    if (now >= lastTime)
        elapsed += now - lastTime;
    else
        elapsed += 60000 - lastTime + now;
    lastTime = now;
    if (elapsed > timings[minute % 5]) {
        elapsed = 0;
        blink ^= 1;
    }
    if (minutePos != p) {
        MinuteSweep(h, p, &cut);
        if (cut)
            return;
    }
    uint32_t v = 1u << h;
    if (blink)
        v ^= 1u << minutePos;
    if (ms < 100)
        v ^= 1u << ((second / 5) % 12);
    if (v != kernel->value) {
        if (!Output(v))
            return;
    }
    if (!WaitMs(1))
        return;
    cycles = 0;
}
