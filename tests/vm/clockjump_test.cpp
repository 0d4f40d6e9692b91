// Delays and waits for a time of day while the local clock is set: a user
// or a time sync setting it, the daylight-saving change. Each script starts
// with skip so that its first output comes at the clock's start, and the
// output times are on the monotonic clock (what a stopwatch beside the
// lights would show). The virtual clock starts at 12:00:00.000.
#include <gtest/gtest.h>

#include <utility>

#include "vm_fixture.h"

namespace {

const int64_t kHour = 3600000;
const uint32_t ON = 0xFFFFFFFF;

// One row: a script, the local clock's jumps (at ms since the start, by
// ms), and the outputs the run must give.
struct JumpCase {
    const char* name;
    const char* script;
    std::vector<std::pair<uint64_t, int64_t>> jumps;
    std::vector<VmEvent> outputs;
};

std::vector<VmEvent> OutputsOf(const std::vector<VmEvent>& events) {
    std::vector<VmEvent> out;
    for (const VmEvent& e : events)
        if (e.kind == VmEvent::EV_OUT)
            out.push_back(e);
    return out;
}

void RunJumpCases(const std::vector<JumpCase>& cases) {
    for (const JumpCase& c : cases) {
        VmRun vm;
        for (const auto& j : c.jumps)
            vm.clock.JumpLocalAt(j.first, j.second);
        ASSERT_EQ(0u, vm.Run(c.script)) << c.name;
        std::vector<VmEvent> got = OutputsOf(vm.RunEvents());
        EXPECT_EQ(c.outputs, got) << c.name << "\nexpected:\n"
                                  << Describe(c.outputs) << "got:\n"
                                  << Describe(got);
    }
}

TEST(ClockJump, DelaysLastTheirLengthWhateverTheLocalClockDoes) {
    RunJumpCases({
        {"a 1-s delay across the autumn change (set back an hour in a 700-ms slice)",
         "skip\nsleeps 1000\non\noff\n",
         {{300, -kHour}},
         {Out(0, ON), Out(1000, 0), Out(1000, 0)}},
        {"a 1-s delay with the clock set forward an hour in a slice",
         "skip\nsleeps 1000\non\noff\n",
         {{300, kHour}},
         {Out(0, ON), Out(1000, 0), Out(1000, 0)}},
        {"a jump in the last stretch of a long delay",
         "skip\nsleeps 1000\non\noff\n",
         {{850, -kHour}},
         {Out(0, ON), Out(1000, 0), Out(1000, 0)}},
        {"2.5-s delays with jumps back and forth in several slices",
         "skip\nsleeps 2500\non\noff\non\n",
         {{300, -kHour}, {1500, 2 * kHour}, {3100, -5000}},
         {Out(0, ON), Out(2500, 0), Out(5000, ON), Out(5000, ON)}},
        {"the longest single time-out (800 ms) across a jump",
         "skip\nsleeps 800\non\noff\n",
         {{400, -kHour}},
         {Out(0, ON), Out(800, 0), Out(800, 0)}},
        {"a short delay across a jump",
         "skip\non\nsleep 30\noff\n",
         {{10, -kHour}},
         {Out(0, ON), Out(30, 0), Out(30, 0)}},
    });
}

// "wait 0 0 0 13" waits for 13:00:00.000 local time, an hour after the start.
TEST(ClockJump, AWaitForATimeOfDayEndsAtThatLocalTime) {
    RunJumpCases({
        {"no jump: an hour",
         "skip\non\nwait 0 0 0 13\noff\n",
         {},
         {Out(0, ON), Out(kHour, 0), Out(kHour, 0)}},
        {"set forward half an hour in a slice: half an hour",
         "skip\non\nwait 0 0 0 13\noff\n",
         {{600350, kHour / 2}},
         {Out(0, ON), Out(kHour / 2, 0), Out(kHour / 2, 0)}},
        {"set back an hour in a slice: two hours",
         "skip\non\nwait 0 0 0 13\noff\n",
         {{600350, -kHour}},
         {Out(0, ON), Out(2 * kHour, 0), Out(2 * kHour, 0)}},
        // The slice in which the jump falls ends at 1,001,000 ms (1430 x 700).
        {"set forward past the target in a slice: at once after that slice",
         "skip\non\nwait 0 0 0 13\noff\n",
         {{1000350, kHour}},
         {Out(0, ON), Out(1001000, 0), Out(1001000, 0)}},
        // The last stretch runs from 3,599,400 ms (5142 x 700) to the target.
        {"set back an hour in the last stretch: waits for the time of day again",
         "skip\non\nwait 0 0 0 13\noff\n",
         {{3599700, -kHour}},
         {Out(0, ON), Out(2 * kHour, 0), Out(2 * kHour, 0)}},
    });
}

}  // namespace
