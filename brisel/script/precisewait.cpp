// precisewait.cpp - the steps of a wait that ends on its target.
#include "precisewait.h"

#include <algorithm>

namespace {

// The longest single timed wait (INFINITE must never be asked for).
const int64_t kLongestTimedMs = 0x7FFFFFFF;

}  // namespace

WaitPlanner::WaitPlanner(bool canSpin)
    : canSpin(canSpin), count(0), next(0), allowance(kOvershootStart) {
    for (int i = 0; i < kOvershootSamples; ++i) samples[i] = 0;
}

WaitPlanner::Step WaitPlanner::Next(int64_t remaining) const {
    Step step = {DONE, 0};
    if (remaining <= 0) return step;
    if (canSpin && remaining < kSpinWindow) {
        step.kind = SPIN;
        return step;
    }
    if (!canSpin && remaining <= kEarlyTolerance) return step;
    // Whole milliseconds that end before the target even with the usual
    // overshoot; at least one, so that a wait too short for the allowance
    // still sleeps (and ends a little late) instead of spinning longer.
    int64_t ms = (remaining - allowance) / kTicksPerMs;
    if (ms < 1) ms = 1;
    if (ms > kLongestTimedMs) ms = kLongestTimedMs;
    step.kind = TIMED;
    step.ms = (uint32_t)ms;
    return step;
}

void WaitPlanner::Learn(uint32_t ms, int64_t took) {
    samples[next] = took - (int64_t)ms * kTicksPerMs;
    next = (next + 1) % kOvershootSamples;
    if (count < kOvershootSamples) ++count;
    Recompute();
}

void WaitPlanner::Recompute() {
    int64_t sorted[kOvershootSamples];
    std::copy(samples, samples + count, sorted);
    std::sort(sorted, sorted + count);
    int64_t a = count >= 2 ? sorted[count - 2] : sorted[0];
    allowance = std::min(std::max(a, (int64_t)0), kOvershootMax);
}
