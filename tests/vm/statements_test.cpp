// The machine's statements on the virtual clock: the rules of the rarer
// statements, conditional calls and jumps, where a run begins,
// and where a random call returns to.
#include <gtest/gtest.h>

#include <stdlib.h>

#include "vm_fixture.h"

namespace {

TEST(MachineStatements, RarerStatements) {
    RunCases({
        {"ssr and nsr within 4 bits",
         "count 4\n$9\nssr\nnsr\n",
         {St(EXECUTED, 0), Out(0, 0x99999999), Out(100, 0xDDDDDDDD), Out(200, 0xCCCCCCCC),
          Out(200, 0xCCCCCCCC), St(STOPPED, 4 | L_)}},
        {"lsl drops the top bit of the width",
         "count 4\n$8\nlsl\n",
         {St(EXECUTED, 0), Out(0, 0x88888888), Out(100, 0), Out(100, 0), St(STOPPED, 3 | L_)}},
        {"rols rotates within the width and outputs",
         "count 8\n$129\nrols 1\n",
         {St(EXECUTED, 0), Out(0, 0x81818181), Out(100, 0x03030303), Out(100, 0x03030303),
          St(STOPPED, 3 | L_)}},
        {"ins rotates without output, then applies its pattern",
         "count 8\n$1\nins 11\n",
         {St(EXECUTED, 0), Out(0, 0x01010101), Out(100, 0x07070707), Out(100, 0x07070707),
          St(STOPPED, 3 | L_)}},
        {"invert characters flip their bits",
         "count 4\n$5\n!!!!\n",
         {St(EXECUTED, 0), Out(0, 0x55555555), Out(100, 0xAAAAAAAA), Out(100, 0xAAAAAAAA),
          St(STOPPED, 3 | L_)}},
        {"relative shifts add up modulo the width",
         "count 4\n$1\nshift 3\nshift 3\n",
         {St(EXECUTED, 0), Out(0, 0x11111111), Out(100, 0x88888888), Out(200, 0x44444444),
          Out(200, 0x44444444), St(STOPPED, 4 | L_)}},
        {"cmd count sets the width, bare it means 12",
         "cmd count 4\n$1\ncmd count\n$1\n",
         {St(EXECUTED, 0), Out(0, 0x11111111), Out(100, 0x01001001), Out(100, 0x01001001),
          St(STOPPED, 4 | L_)}},
        {"nop with a count waits each time without output",
         "on\nnop 3\noff\n",
         {St(EXECUTED, 0), Out(0, 0xFFFFFFFF), Out(400, 0), Out(400, 0), St(STOPPED, 3 | L_)}},
        {"delay without a number neither waits nor outputs",
         "on\ndelay\noff\n",
         {St(EXECUTED, 0), Out(0, 0xFFFFFFFF), Out(100, 0), Out(100, 0), St(STOPPED, 3 | L_)}},
        {"loopq closes a do block as loop does",
         "do 2\ninc 1\nloopq\n",
         {St(EXECUTED, 0), Out(0, 1), Out(100, 2), Out(100, 2), St(STOPPED, 3 | L_)}},
        {"stop inside a loop outputs once more at once and ends",
         "do 5\ninc 1\nstop\nloop\n",
         {St(EXECUTED, 0), Out(0, 1), Out(0, 1), St(STOPPED, 3 | L_)}},
    });
}

TEST(MachineStatements, WhereTheRunBegins) {
    RunCases({
        {"onclose comes before start",
         "label start\n$1\nstop\nlabel onclose\n$2\n",
         {St(EXECUTED, 0), Out(0, 2), Out(0, 2), St(STOPPED, 5 | L_)}},
        {"label 1 when neither onclose nor start exists",
         "$4\nstop\n1:\n$8\n",
         {St(EXECUTED, 0), Out(0, 8), Out(0, 8), St(STOPPED, 4 | L_)}},
        {"a label defined twice counts at its first place",
         "goto a\nlabel a\n$1\nstop\nlabel a\n$2\n",
         {St(EXECUTED, 0), Out(0, 1), Out(0, 1), St(STOPPED, 4 | L_)}},
        {"goto with only its middle name defined",
         "goto a b c\n$1\nstop\nlabel b\n$2\n",
         {St(EXECUTED, 0), Out(0, 2), Out(0, 2), St(STOPPED, 5 | L_)}},
    });
}

// Conditional calls and jumps against the test flag: the first output tells
// whether the target ran (on) or the statement did nothing (off).
TEST(MachineStatements, ConditionsReadTheTestFlag) {
    struct Row {
        const char* statement;
        bool call;
        uint32_t flag;
        bool taken;
    };
    const Row rows[] = {
        {"callz", true, 0, true},   {"callz", true, 1, false},  {"calleq", true, 0, true},
        {"calleq", true, 1, false}, {"callnz", true, 0, false}, {"callnz", true, 1, true},
        {"callne", true, 0, false}, {"callne", true, 1, true},  {"jz", false, 0, true},
        {"jz", false, 1, false},    {"jeq", false, 0, true},    {"jeq", false, 1, false},
        {"jnz", false, 0, false},   {"jnz", false, 1, true},    {"jne", false, 0, false},
        {"jne", false, 1, true},
    };
    for (const Row& r : rows) {
        VmRun vm;
        vm.port.inputs = r.flag;
        std::string script = std::string("test i 1\n") + r.statement + " f\noff\nstop\n" +
                             (r.call ? "sub f\non\nret\n" : "label f\non\n");
        ASSERT_EQ(0u, vm.Run(script));
        ASSERT_FALSE(vm.Words().empty()) << r.statement << " flag " << r.flag;
        EXPECT_EQ(r.taken ? 0xFFFFFFFFu : 0u, vm.Words()[0]) << r.statement << " flag " << r.flag;
        if (r.call && r.taken) {
            // The call returns to the statement after the group.
            ASSERT_GE(vm.Words().size(), 2u);
            EXPECT_EQ(0u, vm.Words()[1]) << r.statement;
        }
    }
    // A condition that fails for every name goes on after the statement.
    VmRun vm;
    ASSERT_EQ(0u, vm.Run("test i 1\njnz a b\noff\nstop\nlabel a\non\nlabel b\non\n"));
    ASSERT_FALSE(vm.Words().empty());
    EXPECT_EQ(0u, vm.Words()[0]);
}

// A random pick among call groups calls only the chosen one and returns to
// the word after the whole set of groups.
TEST(MachineStatements, RandomCallReturnsAfterTheWholeGroup) {
    const char* script =
        "random 1\ncall a b c\ninc 100\nstop\nsub a\ninc 1\nret\nsub b\ninc 2\nret\nsub c\ninc "
        "4\nret\n";
    for (uint32_t seed : {1u, 2u, 3u, 99u}) {
        VmRun vm;
        ASSERT_EQ(0u, vm.Run(script, 10, seed));
        srand(seed);
        uint32_t picked = 1u << (rand() % 3);
        EXPECT_EQ((std::vector<uint32_t>{picked, picked + 100, picked + 100}), vm.Words())
            << "seed " << seed;
    }
}

// Random positions of a pattern take fresh bits at every output; the other
// positions keep their mode.
TEST(MachineStatements, RandomPositionsChangeOthersKeepTheirMode) {
    VmRun vm;
    ASSERT_EQ(0u, vm.Run("$ -1\nlabel top\n????????????????????\ngoto top\n", 12, 5));
    ASSERT_EQ(12u, vm.Words().size());
    EXPECT_EQ(0xFFFFFFFFu, vm.Words()[0]);
    uint32_t ones = 0xFFFFFFFFu, seen = 0;
    for (size_t i = 1; i < vm.Words().size(); ++i) {
        uint32_t w = vm.Words()[i];
        EXPECT_EQ(0xFFF00000u, w & 0xFFF00000u) << std::hex << w;
        ones &= w;
        seen |= w;
    }
    // Over eleven draws every random position has been 0 and 1 at least once.
    EXPECT_EQ(0xFFF00000u, ones);
    EXPECT_EQ(0xFFFFFFFFu, seen);
}

// A shell that acts as the user pressing Continue when the machine reports
// a break in the given line.
class ContinuingShell : public RecordingShell {
public:
    bool PostMain(UINT msg, WPARAM w, LPARAM l) override {
        RecordingShell::PostMain(msg, w, l);
        if (msg == WM_KERNEL_REPORT && w == KERNEL_BREAK && (uint32_t)l == (continueAt | L_)) {
            kernel->requestedState = STATE_RUN;
            SetEvent(kernel->stateEvent);
        }
        return true;
    }
    LptKernel* kernel = nullptr;
    uint32_t continueAt = 0;
};

// The pause statement lets its own output pass and stops before the next
// one until the user continues.
TEST(MachineStatements, PauseStopsBeforeTheFollowingOutput) {
    LptKernel kernel;
    VirtualClock clock;
    ContinuingShell shell;
    RecordingPort port{&kernel, &clock, &shell};
    shell.kernel = &kernel;
    shell.continueAt = 3;
    kernel.SetClock(&clock);
    kernel.SetShell(&shell);
    kernel.SetPortIo(&port);
    port.maxOutputs = 20;
    TempScript file("pause", "on\npause\noff\non\n", 16);
    ASSERT_EQ(0u, kernel.Start(file.Path()));
    kernel.Wait();
    kernel.Terminate(1);
    std::vector<VmEvent> got;
    for (size_t i = 2; i < shell.events.size(); ++i)
        if (shell.events[i].kind != VmEvent::EV_STATE)
            got.push_back(shell.events[i]);
    std::vector<VmEvent> expected = {
        St(EXECUTED, 0),    Out(0, 0xFFFFFFFF),       St(KERNEL_BREAK, 2 | L_),
        Out(0, 0xFFFFFFFF), St(KERNEL_BREAK, 3 | L_), St(EXECUTED, 0),
        Out(0, 0),          Out(100, 0xFFFFFFFF),     Out(100, 0xFFFFFFFF),
        St(STOPPED, 4 | L_)};
    EXPECT_EQ(expected, got) << "expected:\n" << Describe(expected) << "got:\n" << Describe(got);
    kernel.SetShell(nullptr);
    kernel.SetPortIo(nullptr);
    kernel.SetClock(nullptr);
}

}  // namespace
