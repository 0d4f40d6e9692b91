// The compiler's promise: a script that memory runs out for is refused whole
// (Overflowed, an empty program), never half compiled, and nothing throws.
// Every allocation of a compilation is failed in turn, once and for good.
#include <gtest/gtest.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "failingalloc.h"
#include "letstream.h"
#include "lptcompiler.h"

namespace {

using failingalloc::FAIL_FROM_N;
using failingalloc::FAIL_ONCE;

// Labels, subroutines, loops, patterns, options and forward references: most
// of the compiler's tables grow while it reads this.
const char kScript[] =
    "start:\n"
    "speed 3\n"
    "call .flash\n"
    "do 4\n"
    "  xor (1 3 32)\n"
    "  sleeps 5\n"
    "loop\n"
    "rnd 11 2\n"
    "goto start\n"
    ".flash:\n"
    "on\n"
    "inv 1 1\n"
    "ret\n"
    "onclose:\n"
    "off\n";

class QuietCompiler : public LptCompiler {
public:
    void Report(uint32_t, uint32_t) override {}
};

// A compiler with the script's lines in its line store (read with the
// allocator disarmed).
struct Loaded {
    LetMemoryStream memory;
    QuietCompiler compiler;

    Loaded() {
        memory.Write(kScript, sizeof kScript - 1);
        memory.Rewind();
        compiler.Attach(&memory);
        compiler.ClearLines();
        while (compiler.ScanLine()) {
        }
    }

    std::vector<uint32_t> Words() const {
        std::vector<uint32_t> words;
        const ScriptProgram& p = compiler.Program();
        for (uint32_t i = 0; i < p.Count(); i++)
            words.push_back(p.At(i));
        return words;
    }
};

std::vector<uint32_t> g_reference;
size_t g_compileAllocations = 0;

class CompilerOutOfMemory : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Loaded plain;
        {
            failingalloc::Scope counting;
            plain.compiler.Compile();
            g_compileAllocations = failingalloc::Allocations();
        }
        ASSERT_FALSE(plain.compiler.Overflowed());
        g_reference = plain.Words();
    }

    // Compiles with allocation n failing; the result is the reference
    // program, or a refusal with an empty program.
    static void CompileFailing(size_t n, failingalloc::Mode mode) {
        SCOPED_TRACE("allocation " + std::to_string(n) +
                     (mode == FAIL_ONCE ? " fails once" : " and later ones fail"));
        Loaded run;
        size_t failures = 0;
        {
            failingalloc::Scope failing(n, mode);
            run.compiler.Compile();
            failures = failingalloc::Failures();
        }
        ASSERT_EQ(1u, failures);
        if (run.compiler.Overflowed()) {
            EXPECT_EQ(0u, run.compiler.Program().Count());
        } else {
            // The failure was retried past: the program is whole.
            EXPECT_EQ(g_reference, run.Words());
        }
        // The compiler is whole again for the next script.
        run.compiler.Compile();
        EXPECT_FALSE(run.compiler.Overflowed());
        EXPECT_EQ(g_reference, run.Words());
    }
};

TEST_F(CompilerOutOfMemory, TheScriptNeedsAllocations) {
    EXPECT_GT(g_compileAllocations, 10u);
    EXPECT_GT(g_reference.size(), 30u);
}

TEST_F(CompilerOutOfMemory, EveryAllocationFailingOnceRefusesOrCompilesWhole) {
    for (size_t n = 0; n < g_compileAllocations; n++)
        CompileFailing(n, FAIL_ONCE);
}

TEST_F(CompilerOutOfMemory, MemoryGoneForGoodRefusesTheScript) {
    // From the first allocation, one in the middle and the last one on.
    for (size_t n : {size_t(0), g_compileAllocations / 2, g_compileAllocations - 1}) {
        SCOPED_TRACE(n);
        Loaded run;
        {
            failingalloc::Scope failing(n, FAIL_FROM_N);
            run.compiler.Compile();
        }
        EXPECT_TRUE(run.compiler.Overflowed());
        EXPECT_EQ(0u, run.compiler.Program().Count());
    }
}

const size_t kNoFailure = size_t(-1);

// Scans text into c's line store, allocation failFrom and every later one
// failing while it scans (none with kNoFailure; *scanAllocations, when given,
// counts the scan's allocations), then compiles with memory back; the
// program words.
std::vector<uint32_t> ScanAndCompile(QuietCompiler& c, LetMemoryStream& memory,
                                     const std::string& text, size_t failFrom,
                                     size_t* scanAllocations = nullptr) {
    memory.Write(text.data(), static_cast<unsigned>(text.size()));
    memory.Rewind();
    c.Attach(&memory);
    c.ClearLines();
    if (failFrom == kNoFailure)
        failingalloc::Count();
    else
        failingalloc::Arm(failFrom, FAIL_FROM_N);
    while (c.ScanLine()) {
    }
    if (scanAllocations)
        *scanAllocations = failingalloc::Allocations();
    failingalloc::Disarm();
    c.Compile();
    std::vector<uint32_t> words;
    for (uint32_t i = 0; i < c.Program().Count(); i++)
        words.push_back(c.Program().At(i));
    return words;
}

// Compiles "on" with c; the program words.
std::vector<uint32_t> CompileOn(QuietCompiler& c) {
    LetMemoryStream memory;
    return ScanAndCompile(c, memory, "on\n", kNoFailure);
}

TEST(CompilerOutOfMemoryAtConstruction, ACompilerBuiltShortOfMemoryRefusesEveryScript) {
    QuietCompiler plain;
    const std::vector<uint32_t> reference = CompileOn(plain);
    ASSERT_FALSE(plain.Overflowed());
    size_t needed;
    {
        failingalloc::Scope counting;
        delete new (std::nothrow) QuietCompiler;
        needed = failingalloc::Allocations();
    }
    QuietCompiler* compiler;
    {
        failingalloc::Scope failing(0, FAIL_FROM_N);
        compiler = new (std::nothrow) QuietCompiler;
    }
    ASSERT_EQ(nullptr, compiler);  // nothing could be had: no object, no exception
    for (size_t n = 1; n < needed; n++) {
        SCOPED_TRACE(n);
        QuietCompiler* c;
        {
            failingalloc::Scope failing(n, FAIL_ONCE);
            c = new (std::nothrow) QuietCompiler;
        }
        ASSERT_NE(nullptr, c);
        std::vector<uint32_t> words = CompileOn(*c);
        if (c->Overflowed())
            EXPECT_TRUE(words.empty());
        else
            EXPECT_EQ(reference, words);
        delete c;
    }
}

TEST(CompilerOutOfMemoryWhileScanning, AScriptThatLostALineIsRefused) {
    std::string text;
    for (int i = 0; i < 300; i++)
        text += i % 2 ? "off\n" : "on\n";
    std::vector<uint32_t> reference;
    size_t scanAllocations = 0;
    {
        QuietCompiler c;
        LetMemoryStream memory;
        reference = ScanAndCompile(c, memory, text, kNoFailure, &scanAllocations);
        ASSERT_FALSE(c.Overflowed());
        ASSERT_EQ(300u, c.LineCount());
    }
    ASSERT_GT(scanAllocations, 0u);  // the line table grows on the way
    for (size_t n = 0; n < scanAllocations; n++) {
        SCOPED_TRACE(n);
        QuietCompiler c;
        LetMemoryStream memory;
        std::vector<uint32_t> words = ScanAndCompile(c, memory, text, n);
        EXPECT_TRUE(c.LinesLost());  // every growth after n fails: the last lines are lost
        EXPECT_TRUE(c.Overflowed());
        EXPECT_TRUE(words.empty());
        // Scanned again with memory back, the same script compiles whole.
        LetMemoryStream again;
        EXPECT_EQ(reference, ScanAndCompile(c, again, text, kNoFailure));
        EXPECT_FALSE(c.Overflowed());
    }
}

}  // namespace
