// outputstep.cpp - the output step: the delay before every output, the
// requested run state, and the transform of the value into the port word.
//
// Delays run on the monotonic clock and end on their target time, so they
// neither drift nor stretch when the local clock is set. Each is measured
// from the moment the previous output step wrote its output (the step's
// last act); one above kWallDelayMs waits in kWallSliceMs slices first. A
// wait for a time of day follows the local clock in the same slices, so
// that it still ends at that local time when the clock is set meanwhile.
// Every wait ends early when the state event is signalled.
#include "lptkernel.h"

// One output step in a TickMode: TICK_OUTPUT delay, state handling, output;
// TICK_TRANSFORM only recompute transformed and remapped; TICK_WAIT delay and
// state handling.
void LptKernel::Tick(uint32_t mode) {
    if (mode == TICK_TRANSFORM) {
        value = value & widthMask;
        transformed = Transform(value);
        uint32_t target = remapped;
        remapper.RemapInto(transformed, target);
        remapped = target;
        return;
    }
    if (requestedState == STATE_TERMINATE) {
        stopCount = stopCount + 1;
        return;
    }
    value = value & widthMask;
    if (repNesting != 0) {
        repOutputs = repOutputs + 1;
        if (repOutputs >= 2)
            noDelay = noDelay + 1;
    } else {
        repOutputs = 0;
    }

    bool handleState = true;
    uint32_t rs = requestedState;
    if (rs != STATE_TRACE && rs != STATE_BREAK) {
        SetState(REPORTED_PLAY);
        if (nextDelay == 0 || noDelay != 0) {
            handleState = false;
        } else if (rs != STATE_STEP) {
            handleState = WaitDelay();
        }
    }

    if (handleState) {
        for (;;) {
            rs = requestedState;
            if (rs == STATE_TERMINATE) {
                stopCount = stopCount + 1;
                lastOutputTime = clock->Now();
                lastOutputTick = clock->Ticks();
                nextDelay = defaultDelay;
                noDelay = 0;
                return;
            }
            if (rs == STATE_TRACE) {
                breakFlag = 1;
                SetState(REPORTED_PAUSE);
                ResetEvent(stateEvent);
                break;
            }
            if (rs == STATE_STEP || rs == STATE_BREAK) {
                Report(KERNEL_BREAK, currentLine | kLineArgFlag);
                breakFlag = 1;
                WaitBreak();
                if (requestedState == STATE_STEP)
                    break;
                continue;
            }
            if (shell->DebugMode())
                Report(KERNEL_EXECUTED_LINE, currentLine);
            break;
        }
    }

    uint32_t debugNow = shell->DebugMode() ? 1 : 0;
    if (breakFlag && requestedState == STATE_RUN) {
        breakFlag = 0;
        Report(KERNEL_EXECUTED, 0);
    } else if (lastDebugMode == 1 && debugNow == 0) {
        Report(KERNEL_EXECUTED, 0);
    }
    lastDebugMode = debugNow;

    // The next delay counts from the moment this step writes its output
    // (its last act), so the write's own cost does not add to every interval.
    lastOutputTick = clock->Ticks();
    if (mode == 0)
        WriteOutput(1);
    lastOutputTime = clock->Now();
    nextDelay = defaultDelay;
    noDelay = 0;
}

// The delay before an output (nextDelay not 0). False when a long delay or a
// wait for a time of day found its target passed by a millisecond or more:
// the output then follows at once, without state handling.
bool LptKernel::WaitDelay() {
    if (nextDelay == kWaitWallTarget)
        return WaitTimeOfDay();
    MonoTime target = lastOutputTick + (MonoTime)nextDelay * kTicksPerMs;
    if (nextDelay <= kWallDelayMs) {
        WaitEventUntil(target);
        return true;
    }
    const MonoTime window = (MonoTime)kWallDelayMs * kTicksPerMs;
    for (;;) {
        MonoTime now = clock->Ticks();
        lastOutputTime = clock->Now();
        if (now + window < target) {
            if (WaitEvent(kWallSliceMs) != 0 || stopCount != 0)
                return true;
            continue;
        }
        if (now >= target + kLateTicks)
            return false;
        WaitEventUntil(target);
        return true;
    }
}

// Waits for wallTarget on the local clock: slices while it is far, then the
// last stretch on the monotonic clock. The local clock is read after every
// slice, so a clock set forward past the target ends the wait at once and
// one set back makes it wait for the time of day again.
bool LptKernel::WaitTimeOfDay() {
    const LocalFileTime window = (LocalFileTime)kWallDelayMs * kFileTimePerMs;
    for (;;) {
        LocalFileTime now = clock->Now();
        lastOutputTime = now;
        if (now + window < wallTarget) {
            if (WaitEvent(kWallSliceMs) != 0 || stopCount != 0)
                return true;
            continue;
        }
        if (now >= wallTarget + kLateTicks)
            return false;
        if (WaitEventUntil(clock->Ticks() + (wallTarget - now)) != 0 || stopCount != 0)
            return true;
        // Set back by more than the last stretch while it ran: wait again.
        if (clock->Now() + window < wallTarget)
            continue;
        return true;
    }
}

// transformed and remapped from value; with write, the port word is written
// and the LED preview updated. Also called by the clock thread.
void LptKernel::WriteOutput(uint32_t write) {
    uint32_t t = Transform(value);
    transformed = t;
    uint32_t target = remapped;
    remapper.RemapInto(t, target);
    remapped = target;
    if (write) {
        io->Write(target);
        shell->ShowBits(t);
    }
}

// Rotates v by shift within the width, then repeats the width-bit pattern
// upwards over the 32 bits.
uint32_t LptKernel::Transform(uint32_t v) const {
    uint32_t w = width;
    uint32_t m = widthMask;
    if (w == 0 || w > 32)
        w = 32;
    int32_t s = shift;
    if (s != 0) {
        int32_t k = ((s % (int32_t)w) + (int32_t)w) % (int32_t)w;
        if (k != 0) {
            uint32_t x = v & m;
            v = (x << k) | (x >> (w - (uint32_t)k));
        }
    }
    v &= m;
    if (w == 32)
        return v;
    uint32_t pattern = v;
    for (uint32_t i = 1; i <= 32 / w; ++i)
        v |= pattern << ((i * w) % 32);
    return v;
}

// Waits on the state event for timeout ms. 0: time-out, or woken with the
// state run (event reset); 1 step, 2 trace, 3 break (event reset); 10
// terminate (stopCount + 1, the event stays set).
uint32_t LptKernel::WaitEvent(uint32_t timeout) {
    livelock = 0;
    if (clock->Wait(stateEvent, timeout) != WAIT_OBJECT_0)
        return 0;
    return WokenBy();
}

// The result of a wait that the state event ended, by the requested state.
uint32_t LptKernel::WokenBy() {
    switch (requestedState) {
    case STATE_STEP:
        ResetEvent(stateEvent);
        return 1;
    case STATE_TRACE:
        ResetEvent(stateEvent);
        return 2;
    case STATE_BREAK:
        ResetEvent(stateEvent);
        return 3;
    case STATE_TERMINATE:
        stopCount = stopCount + 1;
        return 10;
    default:
        ResetEvent(stateEvent);
        // A terminate request signalled between the read above and the reset
        // would be lost with it: look again, and keep the event set for it.
        if (requestedState == STATE_TERMINATE) {
            SetEvent(stateEvent);
            stopCount = stopCount + 1;
            return 10;
        }
        return 0;
    }
}

// As WaitEvent, until the monotonic target instead of for a time-out.
uint32_t LptKernel::WaitEventUntil(MonoTime target) {
    livelock = 0;
    if (clock->WaitUntil(stateEvent, target) != WAIT_OBJECT_0)
        return 0;
    return WokenBy();
}

// Stopped for step or break: waits in 100-ms slices until the control side
// asks for run (back to play), step, trace or terminate. The requested state
// is read again after every reset and on every time-out, so a change whose
// wake-up came in between is not lost.
void LptKernel::WaitBreak() {
    livelock = 0;
    SetState(REPORTED_PAUSE);
    const uint32_t entered = requestedState;
    for (;;) {
        bool woken = clock->Wait(stateEvent, 100) == WAIT_OBJECT_0;
        if (woken)
            ResetEvent(stateEvent);
        uint32_t rs = requestedState;
        if (rs == STATE_RUN) {
            SetState(REPORTED_PLAY);
            return;
        }
        if (rs == STATE_TRACE || rs == STATE_TERMINATE)
            return;
        if (rs == STATE_STEP && (woken || entered != STATE_STEP))
            return;
        // break: wait on
    }
}
