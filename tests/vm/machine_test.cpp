// The virtual machine on the virtual clock: script text in, port words with
// their times and the status reports out, through the real load, compiler,
// machine and output step.
#include <gtest/gtest.h>

#include <stdlib.h>

#include "vm_fixture.h"

namespace {

// In each of these rows the last word is listed twice at the same time, because a run that ends
// normally writes its final word once more before STOPPED. The number beside L_ is the script line
// where the run ended. Without a sleep the gap between outputs is 100 ms, and the gap is spent
// before the later output: "on, sleep 30, off, on" gives 0, 30 and 130. The clock starts at 12:00,
// so waiting for 13 takes 3,600,000 ms and waiting for 11 takes none.
TEST(Machine, OutputsAndDelays) {
    RunCases({
        {"on and off every 100 ms",
         "on\noff\non\n",
         {St(EXECUTED, 0), Out(0, 0xFFFFFFFF), Out(100, 0), Out(200, 0xFFFFFFFF),
          Out(200, 0xFFFFFFFF), St(STOPPED, 3 | L_)}},
        {"sleep sets the next delay only",
         "on\nsleep 30\noff\non\n",
         {St(EXECUTED, 0), Out(0, 0xFFFFFFFF), Out(30, 0), Out(130, 0xFFFFFFFF),
          Out(130, 0xFFFFFFFF), St(STOPPED, 4 | L_)}},
        {"sleeps sets every delay, long ones on the wall clock",
         "sleeps 1000\non\noff\non\n",
         {St(EXECUTED, 0), Out(0, 0xFFFFFFFF), Out(1000, 0), Out(2000, 0xFFFFFFFF),
          Out(2000, 0xFFFFFFFF), St(STOPPED, 4 | L_)}},
        {"801 ms waits on the wall clock, 800 ms in one time-out",
         "sleeps 801\non\noff\nsleeps 800\non\n",
         {St(EXECUTED, 0), Out(0, 0xFFFFFFFF), Out(801, 0), Out(1601, 0xFFFFFFFF),
          Out(1601, 0xFFFFFFFF), St(STOPPED, 5 | L_)}},
        {"delay waits and the next output follows at once",
         "on\ndelay 50\noff\non\n",
         {St(EXECUTED, 0), Out(0, 0xFFFFFFFF), Out(50, 0), Out(150, 0xFFFFFFFF),
          Out(150, 0xFFFFFFFF), St(STOPPED, 4 | L_)}},
        {"skip lets the next output pass without delay",
         "on\nskip\noff\non\n",
         {St(EXECUTED, 0), Out(0, 0xFFFFFFFF), Out(0, 0), Out(100, 0xFFFFFFFF),
          Out(100, 0xFFFFFFFF), St(STOPPED, 4 | L_)}},
        {"speed scales the delay",
         "speed 5\non\noff\n",
         {St(EXECUTED, 0), Out(0, 0xFFFFFFFF), Out(50, 0), Out(50, 0), St(STOPPED, 3 | L_)}},
        {"cmd ms changes the time unit",
         "cmd ms 20\non\noff\n",
         {St(EXECUTED, 0), Out(0, 0xFFFFFFFF), Out(200, 0), Out(200, 0), St(STOPPED, 3 | L_)}},
        {"wait for a time of day later today",
         "on\nwait 0 0 0 13\noff\n",
         {St(EXECUTED, 0), Out(0, 0xFFFFFFFF), Out(3600000, 0), Out(3600000, 0),
          St(STOPPED, 3 | L_)}},
        {"wait for a time of day already passed outputs at once",
         "on\nwait 0 0 0 11\noff\n",
         {St(EXECUTED, 0), Out(0, 0xFFFFFFFF), Out(0, 0), Out(0, 0), St(STOPPED, 3 | L_)}},
        {"nop waits without output",
         "on\nnop\noff\n",
         {St(EXECUTED, 0), Out(0, 0xFFFFFFFF), Out(200, 0), Out(200, 0), St(STOPPED, 3 | L_)}},
    });
}

// A width below 32 is filled up by repetition: $1 at count 4 goes out as 0x11111111. Digits of a
// bit pattern count from bit 0 at the left, so "and 0011" keeps bits 2 and 3, and x1x0 turns 8
// into 2. Division is unsigned: 10 + 5 - 20 is 0xFFFFFFFB, times 3 is 0xFFFFFFF1, and half of that
// is 0x7FFFFFF8, not a small negative number. Shifts add up without changing the value: 1 then -2
// puts bit 0 at bit 11 (0x800), and "shift =" shows 1 again.
TEST(Machine, BitOperationsWidthAndShift) {
    RunCases({
        {"rol within 4 bits, repeated over 32",
         "count 4\n$1\nrol\nrol\nrol\nrol\n",
         {St(EXECUTED, 0), Out(0, 0x11111111), Out(100, 0x22222222), Out(200, 0x44444444),
          Out(300, 0x88888888), Out(400, 0x11111111), Out(400, 0x11111111), St(STOPPED, 6 | L_)}},
        {"ror at width 32 wraps bit 0 to bit 31",
         "$1\nror\n",
         {St(EXECUTED, 0), Out(0, 1), Out(100, 0x80000000), Out(100, 0x80000000),
          St(STOPPED, 2 | L_)}},
        {"asr keeps the top bit",
         "count 4\n$8\nasr\nasr\n",
         {St(EXECUTED, 0), Out(0, 0x88888888), Out(100, 0xCCCCCCCC), Out(200, 0xEEEEEEEE),
          Out(200, 0xEEEEEEEE), St(STOPPED, 4 | L_)}},
        {"lsr, lsl, ssl and nsl",
         "count 8\n$6\nlsr\nlsl\nssl\nnsl\n",
         {St(EXECUTED, 0), Out(0, 0x06060606), Out(100, 0x03030303), Out(200, 0x06060606),
          Out(300, 0x0E0E0E0E), Out(400, 0x0C0C0C0C), Out(400, 0x0C0C0C0C), St(STOPPED, 6 | L_)}},
        {"arithmetic wraps around",
         "$10\ninc 5\ndec 20\nmul 3\ndiv 2\n",
         {St(EXECUTED, 0), Out(0, 10), Out(100, 15), Out(200, 0xFFFFFFFB), Out(300, 0xFFFFFFF1),
          Out(400, 0x7FFFFFF8), Out(400, 0x7FFFFFF8), St(STOPPED, 5 | L_)}},
        {"and, or, xor, clr, not",
         "$12\nand 0011\nor 1\nxor 11\nclr 1\nnot\n",
         {St(EXECUTED, 0), Out(0, 12), Out(100, 12 & 0xC), Out(200, 13), Out(300, 14), Out(400, 14),
          Out(500, 0xFFFFFFF1), Out(500, 0xFFFFFFF1), St(STOPPED, 6 | L_)}},
        {"pattern word forces bits on and off",
         "$8\nx1x0\n",
         {St(EXECUTED, 0), Out(0, 8), Out(100, 2), Out(100, 2), St(STOPPED, 2 | L_)}},
        {"leds sets the width as count does",
         "leds 8\n$511\ncount 4\n$5\n",
         {St(EXECUTED, 0), Out(0, 0xFFFFFFFF), Out(100, 0x55555555), Out(100, 0x55555555),
          St(STOPPED, 4 | L_)}},
        {"shift rotates at output, repeated at width 12",
         "count 12\nset 1\nshift 1\nshift -2\nshift =\n",
         {St(EXECUTED, 0), Out(0, 0x01001001), Out(100, 0x02002002), Out(200, 0x00800800),
          Out(300, 0x01001001), Out(300, 0x01001001), St(STOPPED, 5 | L_)}},
        {"width 32 is used without shifting by 32",
         "count 32\n$3\nrol\nshift 31\n",
         {St(EXECUTED, 0), Out(0, 3), Out(100, 6), Out(200, 3), Out(200, 3), St(STOPPED, 4 | L_)}},
        {"remap moves logical bits to physical ones",
         "count 4\ncmd remap 4 3 2 1\n$1\n$3\n",
         // Only the 4 mapped bits move; the bits above keep the previous word's state.
         {St(EXECUTED, 0), Out(0, 0x8), Out(100, 0xC), Out(100, 0xC), St(STOPPED, 4 | L_)}},
    });
}

// The value starts at 0, so the outputs of inc 1 count how often it has run. Nested headers
// multiply: try 2 over try 3 gives 1 to 6. Under rep the repeats share one time and only the first
// of them waits, while try and do wait between rounds. In the unrep row the subroutine drops the
// four rounds left, so inc 10 makes 11 after a single call; without unrep three calls give 3 and
// then 13.
TEST(Machine, LoopsAndRepeats) {
    RunCases({
        {"do n runs its body n times",
         "do 3\ninc 1\nloop\n",
         {St(EXECUTED, 0), Out(0, 1), Out(100, 2), Out(200, 3), Out(200, 3), St(STOPPED, 3 | L_)}},
        {"braces open and close a block",
         "do 2\n{\ninc 1\ninc 1\n}\n",
         {St(EXECUTED, 0), Out(0, 1), Out(100, 2), Out(200, 3), Out(300, 4), Out(300, 4),
          St(STOPPED, 5 | L_)}},
        {"try repeats the next statement",
         "try 3\ninc 1\n",
         {St(EXECUTED, 0), Out(0, 1), Out(100, 2), Out(200, 3), Out(200, 3), St(STOPPED, 2 | L_)}},
        {"repeat headers multiply",
         "try 2\ntry 3\ninc 1\n",
         {St(EXECUTED, 0), Out(0, 1), Out(100, 2), Out(200, 3), Out(300, 4), Out(400, 5),
          Out(500, 6), Out(500, 6), St(STOPPED, 3 | L_)}},
        {"a count after a statement repeats it",
         "on\nnot 3\n",
         {St(EXECUTED, 0), Out(0, 0xFFFFFFFF), Out(100, 0), Out(200, 0xFFFFFFFF), Out(300, 0),
          Out(300, 0), St(STOPPED, 2 | L_)}},
        {"rep: only the first output waits",
         "off\nrep 5\non\noff\n",
         {St(EXECUTED, 0), Out(0, 0), Out(100, 0xFFFFFFFF), Out(100, 0xFFFFFFFF),
          Out(100, 0xFFFFFFFF), Out(100, 0xFFFFFFFF), Out(100, 0xFFFFFFFF), Out(200, 0),
          Out(200, 0), St(STOPPED, 4 | L_)}},
        {"repz behaves as rep",
         "repz 3\ninc 1\ninc 1\n",
         {St(EXECUTED, 0), Out(0, 1), Out(0, 2), Out(0, 3), Out(100, 4), Out(100, 4),
          St(STOPPED, 3 | L_)}},
        {"unrep ends the repeat after the repeated statement",
         "try 5\ncall f\ninc 10\nstop\nsub f\ninc 1\nunrep\nret\n",
         {St(EXECUTED, 0), Out(0, 1), Out(100, 11), Out(100, 11), St(STOPPED, 4 | L_)}},
        {"without unrep the call repeats",
         "try 3\ncall f\ninc 10\nstop\nsub f\ninc 1\nret\n",
         {St(EXECUTED, 0), Out(0, 1), Out(100, 2), Out(200, 3), Out(300, 13), Out(300, 13),
          St(STOPPED, 4 | L_)}},
    });
}

// A run stopped by an error does not repeat its last word: "on, jump nowhere" gives one output,
// then the error and STOPPED with the same line. An undefined target ends the run for jump and
// call but not for gosub, and goto tries its next name first. Labels and subroutines are separate,
// so calling a label counts as no function. A livelock is the one row without STOPPED after it.
TEST(Machine, CallsJumpsAndTheirErrors) {
    RunCases({
        {"call and return",
         "call a\non\nstop\nsub a\noff\nret\n",
         {St(EXECUTED, 0), Out(0, 0), Out(100, 0xFFFFFFFF), Out(100, 0xFFFFFFFF),
          St(STOPPED, 3 | L_)}},
        {"call a b c calls each in turn",
         "call a b c\nstop\nsub a\ninc 1\nret\nsub b\ninc 2\nret\nsub c\ninc 4\nreturn\n",
         {St(EXECUTED, 0), Out(0, 1), Out(100, 3), Out(200, 7), Out(200, 7), St(STOPPED, 2 | L_)}},
        {"a call count repeats the call",
         "call a 3\nstop\nsub a\ninc 1\nret\n",
         {St(EXECUTED, 0), Out(0, 1), Out(100, 2), Out(200, 3), Out(200, 3), St(STOPPED, 2 | L_)}},
        {"start label is where the run begins",
         "on\nlabel start\noff\n",
         {St(EXECUTED, 0), Out(0, 0), Out(0, 0), St(STOPPED, 3 | L_)}},
        {"goto falls back to the next name",
         "goto a b\non\nlabel b\noff\n",
         {St(EXECUTED, 0), Out(0, 0), Out(0, 0), St(STOPPED, 4 | L_)}},
        {"jump to an undefined label stops",
         "on\njump nowhere\noff\n",
         {St(EXECUTED, 0), Out(0, 0xFFFFFFFF), St(KERNEL_NO_LABEL, 2 | L_), St(STOPPED, 2 | L_)}},
        {"call of an undefined subroutine stops",
         "on\ncall nothing\noff\n",
         {St(EXECUTED, 0), Out(0, 0xFFFFFFFF), St(KERNEL_NO_FUNCTION, 2 | L_),
          St(STOPPED, 2 | L_)}},
        {"gosub of an undefined subroutine goes on",
         "on\ngosub nothing\noff\n",
         {St(EXECUTED, 0), Out(0, 0xFFFFFFFF), Out(100, 0), Out(100, 0), St(STOPPED, 3 | L_)}},
        {"ret without a call",
         "on\nret\n",
         {St(EXECUTED, 0), Out(0, 0xFFFFFFFF), St(KERNEL_RET_WITHOUT_CALL, 2 | L_),
          St(STOPPED, 2 | L_)}},
        {"a label cannot be called, a subroutine not jumped to",
         "label a\nsub b\ncall a\n",
         {St(EXECUTED, 0), St(KERNEL_NO_FUNCTION, 3 | L_), St(STOPPED, 3 | L_)}},
        {"livelock ends the run without status 6",
         "label a\ngoto a\n",
         {St(EXECUTED, 0), St(KERNEL_LIVELOCK, 2 | L_)}},
        {"conditional jumps read the test flag",
         "test i 1\njz zero\non\nstop\nlabel zero\noff\n",
         {St(EXECUTED, 0), Out(0, 0), Out(0, 0), St(STOPPED, 6 | L_)}},
        {"jnz does nothing on a clear flag",
         "test q 3\njnz one\non\nstop\nlabel one\noff\n",
         {St(EXECUTED, 0), Out(0, 0xFFFFFFFF), Out(0, 0xFFFFFFFF), St(STOPPED, 4 | L_)}},
    });
}

// The test flag cannot be seen from outside, so each row turns it into an output word: on if the
// flag was set, off if it was clear.
TEST(Machine, TestReadsInputsOutputsAndPins) {
    struct Row {
        const char* statement;
        uint32_t inputs, readBack, pins;
        bool set;
    };
    // Inputs and outputs are numbered from 1: "i 2" reads bit 1 (0x2) and "q 12" reads bit 11
    // (0x800). Pins use their own number as the bit, so pin 14 is 1 << 14. Numbers beyond the
    // range read as clear even when bits are set, as i 6 with 0x3F and q 13 with 0x1000 show, and
    // so does the unknown source x.
    const Row rows[] = {
        {"test i 2", 0x2, 0, 0, true},      {"test i 2", 0x1, 0, 0, false},
        {"test i 6", 0x3F, 0, 0, false},    {"test q 12", 0, 0x800, 0, true},
        {"test q 13", 0, 0x1000, 0, false}, {"test pin 14", 0, 0, 1u << 14, true},
        {"test p 2", 0, 0, 0, false},       {"test x 1", 0xFF, 0xFF, 0xFF, false},
    };
    // A new VmRun for each row keeps words, flag and port values of one row out of the next. The
    // port fields must be filled before Run, since the first statement already reads them.
    for (const Row& r : rows) {
        VmRun vm;
        vm.port.inputs = r.inputs;
        vm.port.readBack = r.readBack;
        vm.port.pins = r.pins;
        std::string script = std::string(r.statement) + "\njnz yes\noff\nstop\nlabel yes\non\n";
        ASSERT_EQ(0u, vm.Run(script));
        // Stops the test here if nothing was output, because the next line indexes the first word.
        ASSERT_FALSE(vm.Words().empty()) << r.statement;
        EXPECT_EQ(r.set ? 0xFFFFFFFFu : 0u, vm.Words()[0]) << r.statement;
    }
}

// Execution begins at the start label, and f calls itself without returning, so each call leaves a
// frame behind and each round outputs one word through not.
TEST(Machine, StackOverflowEndsTheRunWithStatus12) {
    VmRun vm;
    ASSERT_EQ(0u, vm.Run("label start\ncall f\nsub f\nnot\ncall f\n", 0));
    std::vector<VmEvent> ev = vm.RunEvents();
    // The status is looked up as the last event but one, so the list must be long enough for
    // size() - 2 to be a valid index.
    ASSERT_GE(ev.size(), 3u);
    EXPECT_EQ(St(KERNEL_STACK_CORRUPTION, 5 | L_), ev[ev.size() - 2]) << Describe(ev);
    EXPECT_EQ(St(STOPPED, 5 | L_), ev.back());
    // 1001 frame words hold 500 call frames: the 501st call is refused.
    EXPECT_EQ(500u, vm.Words().size());
}

// The index of the alternative picked by a random choice among n, drawn as
// the machine draws it.
int Pick(int n) { return rand() % n; }

// "random 5" pays for five random choices; each goto a b c uses up one, and after that goto takes
// its first name. The labels output 1, 2 and 4, so a word names the label that was picked. The
// script loops without end and is cut off after 9 outputs, which covers the five picks and four
// rounds with the budget spent.
TEST(Machine, RandomBudgetPicksAndRunsOut) {
    const char* script =
        "random 5\nlabel top\ngoto a b c\nlabel a\n$1\ngoto top\nlabel b\n$2\ngoto top\n"
        "label c\n$4\ngoto top\n";
    for (uint32_t seed : {1u, 7u, 12345u}) {
        VmRun vm;
        ASSERT_EQ(0u, vm.Run(script, 9, seed));
        // Seeding again after the run starts the same random sequence from its beginning, so Pick
        // draws the very numbers the machine drew. Any further rand() call between here and the
        // loop would shift the expected words.
        srand(seed);
        std::vector<uint32_t> expected;
        // Pick(3) returns 0 to 2, so 1 << Pick(3) is the word of label a, b or c. From the sixth
        // word on the first name is due, which is 1.
        for (int i = 0; i < 9; ++i)
            expected.push_back(i < 5 ? (1u << Pick(3)) : 1u);
        EXPECT_EQ(expected, vm.Words()) << "seed " << seed;
    }
}

// The random budget belongs to one run: neither cmd restart nor a new Start
// inherits it, so a fresh run takes the first name of goto a b.
TEST(Machine, EveryRunStartsWithoutARandomBudget) {
    // The budget is set only after the goto of the same run, so a correct run reaches label a and
    // outputs on. If the budget survived cmd restart, the next goto could pick b and a 0 would
    // appear among the words.
    const char* restarting =
        "label start\ngoto a b\nlabel a\non\nrandom 1000\ncmd restart\nlabel b\noff\ncmd restart\n";
    for (uint32_t seed : {1u, 2u, 7u}) {
        VmRun vm;
        ASSERT_EQ(0u, vm.Run(restarting, 200, seed));
        std::vector<VmEvent> ev = vm.RunEvents();
        // A leaked budget shows only with some chance at each restart, so there must be several
        // restarts before a list of nothing but on words means anything. The comparison below
        // takes its length from the run and would pass on an empty list.
        EXPECT_GE(vm.Words().size(), 5u) << Describe(ev);
        EXPECT_EQ(std::vector<uint32_t>(vm.Words().size(), 0xFFFFFFFFu), vm.Words())
            << "seed " << seed;
        // No wait between the runs: the restarts end as a livelock.
        ASSERT_FALSE(ev.empty());
        EXPECT_EQ((uint32_t)KERNEL_LIVELOCK, ev.back().a) << Describe(ev);
    }
    // The same question for two separate starts on one machine: the first script leaves a budget
    // of 1000 unused, and the second must still go to a. Its stop ends the run normally, so on is
    // expected twice.
    const char* picking = "goto a b\nlabel a\non\nstop\nlabel b\noff\n";
    for (uint32_t seed : {1u, 2u, 7u}) {
        VmRun vm;
        ASSERT_EQ(0u, vm.Run("random 1000\non\n", 200, seed));
        // Drops the outputs of the first script, which are on words too and would otherwise be
        // counted as the second script's.
        vm.port.words.clear();
        ASSERT_EQ(0u, vm.Run(picking, 200, seed));
        EXPECT_EQ((std::vector<uint32_t>{0xFFFFFFFF, 0xFFFFFFFF}), vm.Words()) << "seed " << seed;
    }
}

// With the budget cleared, goto takes a and the run falls through b and c: 1, 2, 4, and the final
// 4 repeated. A pick still in force could begin at b or c and lose the leading words.
TEST(Machine, RandomZeroStopsPicking) {
    VmRun vm;
    ASSERT_EQ(0u, vm.Run("random 5\nrandom 0\ngoto a b c\nlabel a\n$1\nlabel b\n$2\nlabel c\n$4\n",
                         10, 3));
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 4, 4}), vm.Words());
}

TEST(Machine, RandomCallOfAnUndefinedChoiceIsReported) {
    // Find seeds whose first pick of two is the second (undefined) group.
    int tried = 0;
    for (uint32_t seed = 1; seed < 200 && tried < 2; ++seed) {
        // Draws the first number just as the run will. Only an odd one selects the second name of
        // "a missing", which is the undefined one; seeds that pick a would never reach the error.
        srand(seed);
        if (rand() % 2 != 1)
            continue;
        ++tried;
        for (bool gosub : {false, true}) {
            VmRun vm;
            std::string s = std::string("random 1\n") + (gosub ? "gosub" : "call") +
                            " a missing\non\nstop\nsub a\noff\nret\n";
            ASSERT_EQ(0u, vm.Run(s, 10, seed));
            std::vector<VmEvent> ev = vm.RunEvents();
            if (gosub) {
                // Goes on with the next word, as for an undefined first name.
                EXPECT_EQ((std::vector<uint32_t>{0xFFFFFFFF, 0xFFFFFFFF}), vm.Words())
                    << Describe(ev);
            } else {
                EXPECT_EQ((std::vector<VmEvent>{St(EXECUTED, 0), St(KERNEL_NO_FUNCTION, 2 | L_),
                                                St(STOPPED, 2 | L_)}),
                          ev)
                    << Describe(ev);
            }
        }
    }
    // Without this check the test would pass without having run anything if no fitting seed were
    // found.
    EXPECT_EQ(2, tried);
}

// Each restart reports EXECUTED again, and its first output comes with no delay, so the times stay
// at 0. The limit of 3 outputs ends the run, and the last word is not repeated, unlike at the end
// of a script. Periods() has to be back at 0 in spite of the restarts.
TEST(Machine, RestartRunsTheProgramAgain) {
    VmRun vm;
    ASSERT_EQ(0u, vm.Run("on\ncmd restart\n", 3));
    std::vector<VmEvent> ev = vm.RunEvents();
    std::vector<VmEvent> expected = {St(EXECUTED, 0),    Out(0, 0xFFFFFFFF), St(EXECUTED, 0),
                                     Out(0, 0xFFFFFFFF), St(EXECUTED, 0),    Out(0, 0xFFFFFFFF),
                                     St(STOPPED, 1 | L_)};
    EXPECT_EQ(expected, ev) << Describe(ev);
    EXPECT_EQ(0, vm.clock.Periods());
}

// The window must be known, since no request is posted without one. The close request is searched
// for among the posts because others may come before or after it, and the raw stop is expected
// exactly once.
TEST(Machine, ExitAsksTheMainWindowToClose) {
    VmRun vm;
    vm.shell.windowKnown = true;
    ASSERT_EQ(0u, vm.Run("on\nexit\n"));
    ASSERT_FALSE(vm.shell.posts.empty());
    bool closed = false;
    for (const VmEvent& p : vm.shell.posts)
        closed |= p.a == WM_COMMAND && p.b == CMD_EXIT_PROGRAM;
    EXPECT_TRUE(closed);
    EXPECT_EQ(1u, vm.port.rawStops);
}

// The script has three music statements but gives a single WM_MUSIC_VIS post. The preset is kept
// within 0 to 3 by a mask: 2 + 3 = 5, and 5 & 3 = 1. Without a window nothing is posted and vis
// stays 0.
TEST(Machine, WindowOptionsPostOnlyWhenTheWindowIsKnown) {
    for (bool known : {false, true}) {
        VmRun vm;
        vm.shell.windowKnown = known;
        ASSERT_EQ(
            0u,
            vm.Run("cmd hide\ncmd enable_music 3\ncmd music_preset 2\ncmd music_preset + 3\non\n"));
        int hides = 0, music = 0;
        for (const VmEvent& p : vm.shell.posts) {
            hides += p.a == WM_COMMAND && p.b == CMD_HIDE;
            music += p.a == WM_MUSIC_VIS;
        }
        EXPECT_EQ(known ? 1 : 0, hides);
        EXPECT_EQ(known ? 1 : 0, music);
        EXPECT_EQ(known ? 1u : 0u, vm.shell.vis);  // (2 + 3) & 3
    }
}

// The run ends at the statement itself: off is never output, and the final on is not repeated
// either, so a single word is left.
TEST(Machine, SwitchToMusicEndsTheRun) {
    VmRun vm;
    vm.shell.windowKnown = true;
    ASSERT_EQ(0u, vm.Run("on\ncmd switch_to_music\noff\n"));
    EXPECT_EQ(1u, vm.shell.musicTab);
    EXPECT_EQ((std::vector<uint32_t>{0xFFFFFFFF}), vm.Words());
}

TEST(Machine, DebugModeReportsEveryLine) {
    VmRun vm;
    vm.shell.debugMode = 1;
    ASSERT_EQ(0u, vm.Run("on\noff\n"));
    std::vector<VmEvent> expected = {St(EXECUTED, 0),
                                     St(KERNEL_EXECUTED_LINE, 1),
                                     Out(0, 0xFFFFFFFF),
                                     St(KERNEL_EXECUTED_LINE, 2),
                                     St(KERNEL_EXECUTED_LINE, 2),
                                     Out(100, 0),
                                     St(KERNEL_EXECUTED_LINE, 2),
                                     Out(100, 0),
                                     St(STOPPED, 2 | L_)};
    std::vector<VmEvent> ev = vm.RunEvents();
    EXPECT_EQ(expected, ev) << Describe(ev);
}

// The 250 busy answers are used up during the countdown, which gets from 10 to 8 before the port
// is free. EXECUTED is then reported a second time, and only after that does the first word go
// out.
TEST(Machine, BusyDeviceIsAwaitedAtRunStart) {
    class BusyPort : public RecordingPort {
    public:
        using RecordingPort::RecordingPort;
        // Each poll uses up one busy answer: the comma expression counts down and returns 1 until
        // busy reaches 0, and from then on the port reports free.
        uint32_t WaitRaw() override { return busy > 0 ? (--busy, 1u) : 0u; }
        int busy = 250;
    };
    LptKernel kernel;
    VirtualClock clock;
    RecordingShell shell;
    BusyPort port(&kernel, &clock, &shell);
    kernel.SetClock(&clock);
    kernel.SetShell(&shell);
    kernel.SetPortIo(&port);
    TempScript file("busy", "on\n", 3);
    ASSERT_EQ(0u, kernel.Start(file.Path()));
    // The events may be read only once the run is over, so the test waits for it and terminates
    // the machine before looking at the shell.
    kernel.Wait();
    kernel.Terminate(1);
    std::vector<VmEvent> expected = {St(COMPILER_COMPILED, 1 | L_),
                                     St(EXECUTED, 0),
                                     St(KERNEL_WAIT_DEVICE, 10),
                                     St(KERNEL_WAIT_DEVICE, 9),
                                     St(KERNEL_WAIT_DEVICE, 8),
                                     St(EXECUTED, 0),
                                     Out(0, 0xFFFFFFFF),
                                     Out(0, 0xFFFFFFFF),
                                     St(STOPPED, 1 | L_)};
    std::vector<VmEvent> ev;
    for (const VmEvent& e : shell.events)
        if (e.kind != VmEvent::EV_STATE)
            ev.push_back(e);
    EXPECT_EQ(expected, ev) << Describe(ev);
    // kernel is declared first and therefore destroyed last, after port, shell and clock. Taking
    // the pointers back here keeps its destructor from seeing objects that are already gone.
    kernel.SetShell(nullptr);
    kernel.SetPortIo(nullptr);
    kernel.SetClock(nullptr);
}

// One play and one stop state are expected, with no others between them. Other tests filter out
// EV_STATE events, so their order is checked here.
TEST(Machine, StatesAroundARun) {
    VmRun vm;
    ASSERT_EQ(0u, vm.Run("on\n"));
    std::vector<uint32_t> states;
    for (const VmEvent& e : vm.shell.events)
        if (e.kind == VmEvent::EV_STATE)
            states.push_back(e.a);
    EXPECT_EQ((std::vector<uint32_t>{REPORTED_PLAY, REPORTED_STOP}), states);
    EXPECT_EQ(0, vm.clock.Periods());
}

}  // namespace

namespace {

// Runs a hand-made program (words the compiler never writes) on this thread.
std::vector<VmEvent> RunWords(VmRun& vm, const std::vector<uint32_t>& words) {
    // Fills the machine's program directly, without the compiler. RunProgram returns when the run
    // is over, so the events can be read straight away with no waiting; they still include the
    // state events.
    ScriptProgram& p = vm.kernel.Program();
    p.Clear();
    p.SetLimit(kProgramMaxWords);
    for (uint32_t w : words)
        p.Push(w);
    vm.kernel.RunProgram();
    return vm.shell.events;
}

// A word that is no operation at all is reported with point 1, and an operation that cannot be
// executed in this place with point 2. In both cases the run still closes like a normal one: the
// last word 5 is repeated and STOPPED follows.
TEST(Machine, AWordItCannotExecuteIsReportedToTheMainWindow) {
    struct Row {
        uint32_t bad;
        uint32_t point;
    };
    const Row rows[] = {
        {0x12345678, 1}, {OpWord(OP_MASK), 2}, {OpWord(OP_POP), 2}, {OpWord(83), 2}};
    for (const Row& r : rows) {
        VmRun vm;
        // The OP_LINE word sets the current line to 4, which is where the 4 in STOPPED comes from.
        // OP_SET outputs 5 before the bad word is reached, which proves that the words ahead of it
        // were carried out.
        std::vector<VmEvent> ev =
            RunWords(vm, {OpWord(OP_SKIP), OpWord(OP_LINE), 4, OpWord(OP_SET), 5, r.bad});
        std::vector<VmEvent> expected = {St(EXECUTED, 0), Out(0, 5), Out(0, 5),
                                         St(STOPPED, 4 | L_)};
        std::vector<VmEvent> got;
        for (const VmEvent& e : ev)
            if (e.kind != VmEvent::EV_STATE)
                got.push_back(e);
        EXPECT_EQ(expected, got) << std::hex << r.bad << "\n" << Describe(got);
        // The box is the main window's: one WM_KERNEL_FAULT with the point.
        int faults = 0;
        for (const VmEvent& p : vm.shell.posts)
            if (p.a == WM_KERNEL_FAULT) {
                ++faults;
                EXPECT_EQ(r.point, p.b);
            }
        EXPECT_EQ(1, faults);
    }
}

TEST(Machine, TheLongestDelayNeverMeansWaitForTheStoredTarget) {
    // 167295 ms + 1193 h = 0xFFFFFFFF ms: taken as the longest delay, not
    // as "wait for the target", so the next output does not come at once.
    struct Stopper {
        // The delay lasts over 49 days of virtual time, so the run must be ended from outside. The
        // hook is a plain function with a context pointer, hence static, and c must be the VmRun
        // passed to SetIdleHook. Once a minute has passed it asks for termination; the event is
        // set last, so that whoever it wakes finds the request in place.
        static void Idle(void* c, uint32_t) {
            VmRun* vm = static_cast<VmRun*>(c);
            if (vm->clock.ElapsedMs() > 60000) {
                vm->kernel.stopCount = vm->kernel.stopCount + 1;
                vm->kernel.requestedState = STATE_TERMINATE;
                SetEvent(vm->kernel.stateEvent);
            }
        }
    };
    VmRun vm;
    vm.clock.SetIdleHook(Stopper::Idle, &vm);
    ASSERT_EQ(0u, vm.Run("on\nsleep 167295 0 0 1193\noff\n"));
    // Only on may have gone out. Had the delay been taken for the stored target, off would have
    // followed at once, long before the hook ends the run at 60 s.
    EXPECT_EQ((std::vector<uint32_t>{0xFFFFFFFF}), vm.Words());
}

TEST(Machine, ADebuggerViewFollowsTheLines) {
    class DebugShell : public RecordingShell {
    public:
        bool HasDebuggerView() override { return true; }
        bool PostDebugger(UINT msg, WPARAM w, LPARAM l) override {
            debugger.push_back({VmEvent::EV_POST, (uint32_t)w, (uint32_t)l});
            return true;
        }
        std::vector<VmEvent> debugger;
    };
    VmRun vm;
    DebugShell shell;
    vm.kernel.SetShell(&shell);
    // A path that differs from the script about to run makes Start treat it as a new script, which
    // is what brings the DBGCMD_QUIT at the head of the expected list.
    LastScriptPath() = L"C:\\some\\other\\script.txt";
    ASSERT_EQ(0u, vm.Run("on\ndebug\noff\n"));
    std::vector<VmEvent> expected = {{VmEvent::EV_POST, (uint32_t)DBGCMD_QUIT, 1},
                                     {VmEvent::EV_POST, (uint32_t)DBGCMD_LINE, 1},
                                     {VmEvent::EV_POST, (uint32_t)DBGCMD_LINE, 2},
                                     {VmEvent::EV_POST, (uint32_t)DBGCMD_LINE, 3},
                                     {VmEvent::EV_POST, (uint32_t)DBGCMD_LINE, 3}};
    EXPECT_EQ(expected, shell.debugger) << Describe(shell.debugger);
    // The main window is asked to restart the debugger (Start, a new script)
    // and to start it (the debug statement).
    ASSERT_FALSE(shell.posts.empty());
    EXPECT_EQ(vm.kernel.debugMsg37, shell.posts.front().a);
    int start = 0;
    for (const VmEvent& p : shell.posts)
        start += p.a == vm.kernel.debugMsg37 && p.b == 0;
    EXPECT_EQ(2, start);
    // shell is declared after vm and is destroyed before it, so the machine must go back to the
    // shell inside vm before this scope ends.
    vm.kernel.SetShell(&vm.shell);
}

// The start-up's start of the default script, when that file is missing,
// still makes it the last script: a script started next with a view
// attached is a different one, and the debugger is restarted for it.
TEST(Machine, AMissingScriptStartedIsTheLastOneForTheDebugger) {
    class DebugShell : public RecordingShell {
    public:
        // The two tests around a debugger view need different records: here line messages are
        // accepted but dropped, so that quits holds the restarts alone.
        bool HasDebuggerView() override { return true; }
        bool PostDebugger(UINT msg, WPARAM w, LPARAM l) override {
            if (w == DBGCMD_QUIT)
                quits.push_back({VmEvent::EV_POST, (uint32_t)w, (uint32_t)l});
            return true;
        }
        std::vector<VmEvent> quits;
    };
    VmRun vm;
    DebugShell shell;
    vm.kernel.SetShell(&shell);
    // An empty path stands for no script started before, so the failed start below has nothing to
    // quit. The path outlives this test, which is why it is emptied again at the end.
    LastScriptPath() = L"";
    EXPECT_EQ(1u, vm.kernel.Start(L"Z:\\no such folder\\autorun.txt")) << "a missing file";
    EXPECT_TRUE(shell.quits.empty()) << "no script was started before";
    ASSERT_EQ(0u, vm.Run("on\noff\n"));
    EXPECT_EQ((std::vector<VmEvent>{{VmEvent::EV_POST, (uint32_t)DBGCMD_QUIT, 1}}), shell.quits)
        << Describe(shell.quits);
    int restarts = 0;
    for (const VmEvent& p : shell.posts)
        restarts += p.a == vm.kernel.debugMsg37 && p.b == 0;
    // One restart in all: the failed start posts none, and the script run afterwards has another
    // path than the missing file and so causes it.
    EXPECT_EQ(1, restarts);
    vm.kernel.SetShell(&vm.shell);
    LastScriptPath() = L"";
}

TEST(Machine, AHandedOverTextIsRunInsteadOfTheFile) {
    VmRun vm;
    // The debugger's text: UTF-16 without a byte-order mark, two zero bytes.
    const wchar_t text[] = L"$7\n";
    // sizeof counts the closing zero character too, which gives the two zero bytes at the end. The
    // text has to be handed over before Run; the 7 in the outputs shows that the on and off of the
    // file were not used.
    ASSERT_TRUE(vm.kernel.SetMemoryScript(text, sizeof(text)));
    ASSERT_EQ(0u, vm.Run("on\noff\n"));
    EXPECT_EQ((std::vector<uint32_t>{7, 7}), vm.Words());
    vm.kernel.ClearMemoryScript();
}

TEST(Machine, AHandedOverTextIsUtf16WithOrWithoutItsMark) {
    const struct {
        const char* name;
        std::vector<wchar_t> text;  // as the debugger's record carries it
    } cases[] = {
        {"with the mark", {0xFEFF, L'$', L'5', L'\n', 0}},
        {"without the mark", {L'$', L'5', L'\n', 0}},
        {"without the closing zeros", {L'$', L'5', L'\n'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VmRun vm;
        EXPECT_EQ(0u, vm.kernel.scriptKind) << "no script loaded yet";
        // The length is given in bytes, and wchar_t has two bytes on Windows: four characters make
        // 8.
        ASSERT_TRUE(vm.kernel.SetMemoryScript(c.text.data(), (uint32_t)(c.text.size() * 2)));
        // The file beside it is 8-bit; the text decides the kind.
        ASSERT_EQ(0u, vm.Run("on\n"));
        EXPECT_EQ((std::vector<uint32_t>{5, 5}), vm.Words());
        // scriptKind was 0 before the load and is 1 for UTF-16, with or without the mark. The file
        // passed to Run would have given a different kind.
        EXPECT_EQ(1u, vm.kernel.scriptKind);
        vm.kernel.ClearMemoryScript();
    }
}

// 4,800,000 bytes are 1,200,000 lines of 4 bytes. At 1.75 words per byte a line compiles to 7
// words, about 8.4 million in all. The start must fail with 4, output nothing and leave the
// machine not running.
TEST(Machine, AProgramTooLargeIsRefusedAsACompilerError) {
    // 1.75 words per byte: well within the file limit, beyond the program's.
    std::string text;
    text.reserve(4800000);
    while (text.size() < 4800000)
        text += "1 9\n";
    VmRun vm;
    EXPECT_EQ(4u, vm.Run(text));
    ASSERT_FALSE(vm.shell.events.empty());
    EXPECT_EQ(St(KERNEL_COMPILER_ERROR, 0), vm.shell.events.back());
    EXPECT_TRUE(vm.Words().empty());
    EXPECT_EQ(0u, vm.kernel.running);
}

}  // namespace

namespace {

TEST(Machine, SwitchingDebugModeOffReportsExecutedOnce) {
    // The port plays the user who switches debug mode off after the first output.
    class SwitchingPort : public RecordingPort {
    public:
        using RecordingPort::RecordingPort;
        // The base class records the word first, so the output stands in the events before debug
        // mode goes off. Later outputs set the mode to 0 again, which changes nothing. target is
        // still null until the test sets it, hence the check.
        void Write(uint32_t word) override {
            RecordingPort::Write(word);
            if (target)
                target->debugMode = 0;
        }
        RecordingShell* target = nullptr;
    };
    LptKernel kernel;
    VirtualClock clock;
    RecordingShell shell;
    SwitchingPort port(&kernel, &clock, &shell);
    port.target = &shell;
    shell.debugMode = 1;
    kernel.SetClock(&clock);
    kernel.SetShell(&shell);
    kernel.SetPortIo(&port);
    TempScript file("debugoff", "on\noff\non\n", 10);
    ASSERT_EQ(0u, kernel.Start(file.Path()));
    kernel.Wait();
    kernel.Terminate(1);
    std::vector<VmEvent> ev;
    // Begins at the third event to leave out what is reported before the run's own EXECUTED. After
    // the first output the line reports cease, and one EXECUTED takes their place for the rest of
    // the run.
    for (size_t i = 2; i < shell.events.size(); ++i)
        if (shell.events[i].kind != VmEvent::EV_STATE)
            ev.push_back(shell.events[i]);
    std::vector<VmEvent> expected = {
        St(EXECUTED, 0), St(KERNEL_EXECUTED_LINE, 1), Out(0, 0xFFFFFFFF),   St(EXECUTED, 0),
        Out(100, 0),     Out(200, 0xFFFFFFFF),        Out(200, 0xFFFFFFFF), St(STOPPED, 3 | L_)};
    EXPECT_EQ(expected, ev) << Describe(ev);
    // The pointers are cleared while the objects still exist, because kernel, declared before
    // them, is destroyed after them.
    kernel.SetShell(nullptr);
    kernel.SetPortIo(nullptr);
    kernel.SetClock(nullptr);
}

}  // namespace
