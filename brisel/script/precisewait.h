// precisewait.h - how a wait ends on its target time rather than merely
// after it.
//
// The platform's timed waits only count whole milliseconds and end late by
// an overshoot of their own (a fraction of a millisecond up to a timer tick,
// more on a loaded machine). WaitPlanner decides each step of one wait from
// the time still remaining: a timed wait on the state event while a whole
// millisecond or more remains beyond the overshoot learned so far, then a
// short spin on the monotonic clock for the rest. Spinning is bounded to the
// last kSpinWindow and happens only when the process may run on more than
// one processor; on one processor the last part is another timed wait, so
// the user interface keeps its processor (the output may then come late, or
// up to kEarlyTolerance early).
//
// The planner is pure (no clock, no waits) and belongs to one waiting
// thread at a time; SystemClock::WaitUntil runs it.
#pragma once

#include <stdint.h>

// Monotonic time and spans in 100-ns units, like file times.
const int64_t kTicksPerMs = 10000;
// Spinning happens only while less than this remains.
const int64_t kSpinWindow = kTicksPerMs;
// Without spinning, a wait this close to its target ends at once.
const int64_t kEarlyTolerance = kTicksPerMs / 20;
// Overshoot assumed before the first timed wait has been measured, and the
// largest one ever allowed for (a platform that overshoots more simply ends
// some waits late).
const int64_t kOvershootStart = kTicksPerMs / 2;
const int64_t kOvershootMax = 2 * kTicksPerMs;
// Added to the largest overshoot seen, for the one not seen yet.
const int64_t kOvershootMargin = kTicksPerMs / 20;
// Timed waits remembered for learning the overshoot, for each class of
// wait length (1 ms, 2-3 ms, 4-7 ms, ... 1024 ms and longer): a timer's
// overshoot grows with the length of the wait on some platforms.
const int kOvershootSamples = 16;
const int kOvershootClasses = 11;

class WaitPlanner {
public:
    enum Kind {
        DONE,   // the target is reached (or, without spinning, close enough)
        TIMED,  // wait on the event for ms milliseconds, then ask again
        SPIN    // spin on the monotonic clock until the target
    };
    struct Step {
        Kind kind;
        uint32_t ms;  // TIMED only
    };

    // canSpin: the process may run on more than one processor.
    explicit WaitPlanner(bool canSpin);

    // The next step with remaining ticks to the target (0 or less: passed).
    Step Next(int64_t remaining) const;
    // A timed wait of ms that ran out took `took` ticks; its overshoot
    // (took - ms) joins the samples of its class.
    void Learn(uint32_t ms, int64_t took);
    // The overshoot allowed for in a timed wait of ms: the largest of its
    // class's samples plus kOvershootMargin, clamped to 0..kOvershootMax;
    // kOvershootStart before the class has any.
    int64_t Allowance(uint32_t ms) const { return classes[ClassOf(ms)].allowance; }
    bool CanSpin() const { return canSpin; }

private:
    struct Class {
        int64_t samples[kOvershootSamples];
        int count;
        int next;
        int64_t allowance;
    };
    static int ClassOf(uint32_t ms);
    static void Recompute(Class& c);

    bool canSpin;
    Class classes[kOvershootClasses];
};
