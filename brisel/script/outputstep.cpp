// outputstep.cpp - the output step: the delay before every output, the
// requested run state, and the transform of the value into the port word.
//
// Delays are measured from the end of the previous output step. Delays above
// kWallDelayMs run on the local wall clock in kWallSliceMs slices so that
// long delays and wait statements do not drift; shorter ones are single
// time-outs. Every wait ends early when the state event is signalled.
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
        if (repOutputs >= 2) noDelay = noDelay + 1;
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
            bool waitDone = false;
            if (nextDelay > kWallDelayMs && nextDelay < kWaitWallTarget) {
                wallTarget = lastOutputTime + (uint64_t)nextDelay * kFileTimePerMs;
                nextDelay = kWaitWallTarget;
            }
            if (nextDelay == kWaitWallTarget) {
                for (;;) {
                    LocalFileTime now = clock->Now();
                    lastOutputTime = now;
                    if (now + (uint64_t)kWallDelayMs * kFileTimePerMs < wallTarget) {
                        if (WaitEvent(kWallSliceMs) != 0) {
                            waitDone = true;
                            break;
                        }
                        continue;
                    }
                    if (now >= wallTarget + 9999) {
                        handleState = false;
                        waitDone = true;
                    } else {
                        nextDelay = (uint32_t)((wallTarget - now) / kFileTimePerMs);
                    }
                    break;
                }
            }
            if (!waitDone && nextDelay != 0) WaitEvent(nextDelay);
        }
    }

    if (handleState) {
        for (;;) {
            rs = requestedState;
            if (rs == STATE_TERMINATE) {
                stopCount = stopCount + 1;
                lastOutputTime = clock->Now();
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
                if (requestedState == STATE_STEP) break;
                continue;
            }
            if (shell->DebugMode()) Report(KERNEL_EXECUTED_LINE, currentLine);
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

    if (mode == 0) WriteOutput(1);
    lastOutputTime = clock->Now();
    nextDelay = defaultDelay;
    noDelay = 0;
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
    if (w == 0 || w > 32) w = 32;
    int32_t s = shift;
    if (s != 0) {
        int32_t k = ((s % (int32_t)w) + (int32_t)w) % (int32_t)w;
        if (k != 0) {
            uint32_t x = v & m;
            v = (x << k) | (x >> (w - (uint32_t)k));
        }
    }
    v &= m;
    if (w == 32) return v;
    uint32_t pattern = v;
    for (uint32_t i = 1; i <= 32 / w; ++i) v |= pattern << ((i * w) % 32);
    return v;
}

// Waits on the state event for timeout ms. 0: time-out, or woken with the
// state run (event reset); 1 step, 2 trace, 3 break (event reset); 10
// terminate (stopCount + 1, the event stays set).
uint32_t LptKernel::WaitEvent(uint32_t timeout) {
    livelock = 0;
    if (clock->Wait(stateEvent, timeout) != WAIT_OBJECT_0) return 0;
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
        if (woken) ResetEvent(stateEvent);
        uint32_t rs = requestedState;
        if (rs == STATE_RUN) {
            SetState(REPORTED_PLAY);
            return;
        }
        if (rs == STATE_TRACE || rs == STATE_TERMINATE) return;
        if (rs == STATE_STEP && (woken || entered != STATE_STEP)) return;
        // break: wait on
    }
}
