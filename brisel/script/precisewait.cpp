// precisewait.cpp - the steps of a wait that ends on its target.
#include "precisewait.h"

#include <algorithm>

namespace {

// The longest single timed wait (INFINITE must never be asked for).
const int64_t kLongestTimedMs = 0x7FFFFFFF;

}  // namespace

WaitPlanner::WaitPlanner(bool canSpin) : canSpin(canSpin) {
    for (Class& c : classes) {
        for (int64_t& s : c.samples)
            s = 0;
        c.count = 0;
        c.next = 0;
        c.allowance = kOvershootStart;
    }
}

int WaitPlanner::ClassOf(uint32_t ms) {
    int k = 0;
    while (ms > 1 && k < kOvershootClasses - 1) {
        ms >>= 1;
        ++k;
    }
    return k;
}

WaitPlanner::Step WaitPlanner::Next(int64_t remaining) const {
    Step step = {DONE, 0};
    if (remaining <= 0)
        return step;
    if (canSpin && remaining < kSpinWindow) {
        step.kind = SPIN;
        return step;
    }
    if (!canSpin && remaining <= kEarlyTolerance)
        return step;
    // Whole milliseconds that end before the target even with the usual
    // overshoot; at least one, so that a wait too short for the allowance
    // still sleeps (and ends a little late) instead of spinning longer.
    int64_t whole = std::min(remaining / kTicksPerMs, kLongestTimedMs);
    int64_t ms = (remaining - Allowance((uint32_t)whole)) / kTicksPerMs;
    if (ms < 1)
        ms = 1;
    if (ms > kLongestTimedMs)
        ms = kLongestTimedMs;
    step.kind = TIMED;
    step.ms = (uint32_t)ms;
    return step;
}

void WaitPlanner::Learn(uint32_t ms, int64_t took) {
    Class& c = classes[ClassOf(ms)];
    c.samples[c.next] = took - (int64_t)ms * kTicksPerMs;
    c.next = (c.next + 1) % kOvershootSamples;
    if (c.count < kOvershootSamples)
        ++c.count;
    Recompute(c);
}

void WaitPlanner::Recompute(Class& c) {
    int64_t a = *std::max_element(c.samples, c.samples + c.count) + kOvershootMargin;
    c.allowance = std::min(std::max(a, (int64_t)0), kOvershootMax);
}
