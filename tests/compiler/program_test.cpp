// Whole programs: prologue, epilogue, names and their resolution, the report,
// the size limit.
#include <gtest/gtest.h>

#include "compiler_fixture.h"

namespace {

// The prologue with the three resolved start targets.
Words Prologue(uint32_t onclose, uint32_t start, uint32_t one) {
    return {O(OP_SKIP), O(OP_GOTO), onclose,    0,   O(OP_SKIP), O(OP_GOTO),
            start,      0,          O(OP_GOTO), one, 0};
}

Words Join(Words a, const Words& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Program, CommentOnlyScriptIsPrologueAndEpilogue) {
    Compilation c("; nothing here");
    EXPECT_EQ(Hex(Join(Prologue(NT, NT, NT), {LN, 0, O(OP_STOP)})), Hex(c.words));
    EXPECT_EQ(0u, c.compiler.Program().Cursor());
    EXPECT_FALSE(c.compiler.Overflowed());
}

TEST(Program, EmptyScript) {
    Compilation c("");
    EXPECT_EQ(Hex(Join(Prologue(NT, NT, NT), {LN, 0, O(OP_STOP)})), Hex(c.words));
    ASSERT_EQ(1u, c.compiler.reports.size());
    EXPECT_EQ(0x40000001u, c.compiler.reports[0].first);
    EXPECT_EQ(0x80000000u, c.compiler.reports[0].second);
}

TEST(Program, EpilogueTakesTheLastLineWithText) {
    struct {
        const char* script;
        uint32_t line;
    } rows[] = {
        {"on\n\n;x\n", 1},
        {"on\n  \n", 2},  // blanks are text until the comment is cut
        {"on\n;\n/\n", 1},
        {"\n\n\non", 4},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.script);
        Compilation c(r.script);
        ASSERT_GE(c.words.size(), 3u);
        EXPECT_EQ(LN, c.words[c.words.size() - 3]);
        EXPECT_EQ(r.line, c.words[c.words.size() - 2]);
        EXPECT_EQ(O(OP_STOP), c.words.back());
    }
}

TEST(Program, ReportsTheLineCount) {
    std::string s;
    for (int i = 0; i < 25; i++)
        s += "on\n";
    Compilation c(s);
    ASSERT_EQ(1u, c.compiler.reports.size());
    EXPECT_EQ(0x40000001u, c.compiler.reports[0].first);
    EXPECT_EQ(0x80000019u, c.compiler.reports[0].second);
}

TEST(Program, StartLabels) {
    struct {
        const char* script;
        Words prologue;
    } rows[] = {
        {"start:\non", Prologue(NT, 11, NT)},
        {"1:\non", Prologue(NT, NT, 11)},
        {"on\nonclose:\noff\nstart:\n1:", Prologue(14, 17, 17)},
        {"label START\non", Prologue(NT, 11, NT)},
        // A subroutine is no label.
        {"sub start\non", Prologue(NT, NT, NT)},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.script);
        Compilation c(r.script);
        ASSERT_GE(c.words.size(), 11u);
        EXPECT_EQ(Hex(r.prologue), Hex(Words(c.words.begin(), c.words.begin() + 11)));
    }
}

TEST(Program, NameResolution) {
    struct {
        const char* script;
        Words body;
    } rows[] = {
        {"label a\ngoto a", {LN, 2, O(OP_GOTO), 11, 0}},
        {"a:\non\ngoto a", {LN, 2, O(OP_ON), LN, 3, O(OP_GOTO), 11, 0}},
        {": a\non\ngoto a", {LN, 2, O(OP_ON), LN, 3, O(OP_GOTO), 11, 0}},
        {"goto a\na :", {LN, 1, O(OP_GOTO), 16, 0}},
        // Only b is defined: the first and the last target stay undefined.
        {"b:\ngoto a b c", {LN, 2, O(OP_GOTO), NT, 2, O(OP_GOTO), 11, 1, O(OP_GOTO), NT, 0}},
        // The first definition wins, names ignore case.
        {"a:\non\nA:\ngoto a", {LN, 2, O(OP_ON), LN, 4, O(OP_GOTO), 11, 0}},
        {"Label Abc\non\njump aBC", {LN, 2, O(OP_ON), LN, 3, O(OP_JUMP), 11, 0}},
        {"label \xC4x\non\ngoto \xE4X",
         {LN, 2, O(OP_ON), LN, 3, O(OP_GOTO), 11, 0}},  // Ax, ax with umlaut
        // Subroutines and labels live apart.
        {"sub f\nret\ncall f", {LN, 2, O(OP_RET), LN, 3, O(OP_CALL), 11, 0, O(OP_JUMPXXX), 0}},
        {"func f\nret\ngosub f", {LN, 2, O(OP_RET), LN, 3, O(OP_GOSUB), 11, 0, O(OP_JUMPXXX), 0}},
        {"psub f\nret\njump f", {LN, 2, O(OP_RET), LN, 3, O(OP_JUMP), NT, 0}},
        {"a:\ncall a", {LN, 2, O(OP_CALL), NT, 0, O(OP_JUMPXXX), 0}},
        // A label on a line with a statement after the colon defines nothing.
        {"a: on\ngoto a", {LN, 2, O(OP_GOTO), NT, 0}},
        // A number as a label name.
        {"7:\njmp 7", {LN, 2, O(OP_JMP), 11, 0}},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.script);
        Compilation c(r.script);
        EXPECT_EQ(Hex(r.body), Hex(c.Body()));
    }
}

TEST(Program, ResolutionTouchesOnlyTargetWords) {
    // Values equal to jump and call opcode words, and the words after them,
    // stay as written.
    Compilation c("a:\nhex 8000002b\nhex 5\nhex 80000032\n$ 0\ngoto a");
    EXPECT_EQ(
        Hex({LN,         2,  O(OP_SET), 0x8000002B, LN, 3,  O(OP_SET), 5,          LN, 4, O(OP_SET),
             0x80000032, LN, 5,         O(OP_SET),  0,  LN, 6,         O(OP_GOTO), 11, 0}),
        Hex(c.Body()));
}

TEST(Program, ManyNamesResolveToTheirOwnDefinitions) {
    // Definitions in order, references in reverse order, some twice defined.
    const int n = 20000;
    std::string s;
    for (int i = 0; i < n; i++)
        s += "l" + std::to_string(i) + ":\non\n";
    s += "l5:\n";  // defined again: the first definition holds
    for (int i = n - 1; i >= 0; i--)
        s += "goto l" + std::to_string(i) + " nowhere\n";
    Compilation c(s);
    const Words& w = c.words;
    // Every "on" takes 3 words after the 11 prologue words: label i is at
    // 11 + 3 i. The gotos follow at 11 + 3 n, 8 words each.
    size_t at = 11 + 3 * n;
    for (int i = n - 1; i >= 0; i--) {
        ASSERT_EQ(LN, w[at]) << i;
        ASSERT_EQ(O(OP_GOTO), w[at + 2]);
        ASSERT_EQ((uint32_t)(11 + 3 * i), w[at + 3]) << "label " << i;
        ASSERT_EQ(1u, w[at + 4]);
        ASSERT_EQ(NT, w[at + 6]);
        at += 8;
    }
}

TEST(Program, CompilingAgainStartsAfresh) {
    Compilation c("a:\nunfolding\ncmd unfolding 1\ngoto a");
    RecordingCompiler& k = c.compiler;
    Words first = c.words;
    k.Compile();
    Words second;
    for (uint32_t i = 0; i < k.Program().Count(); i++)
        second.push_back(k.Program().At(i));
    EXPECT_EQ(Hex(first), Hex(second));
    EXPECT_EQ(2u, k.reports.size());
}

TEST(Program, ClearProgramEmptiesEverything) {
    Compilation c("a:\ngoto a");
    c.compiler.ClearProgram();
    EXPECT_EQ(0u, c.compiler.Program().Count());
}

// Lines of 9 words each ("x1x0 5": do, line, msk with three masks, loop).
std::string NineWordLines(size_t n) {
    std::string s;
    s.reserve(n * 7 + 16);
    for (size_t i = 0; i < n; i++)
        s += "x1x0 5\n";
    return s;
}

TEST(Program, SizeLimit) {
    // 11 prologue + 9 * 932066 + 3 epilogue words make exactly the largest
    // program.
    std::string s = NineWordLines(932066);
    {
        Compilation c(s);
        EXPECT_FALSE(c.compiler.Overflowed());
        ASSERT_EQ(kProgramMaxWords, c.words.size());
        EXPECT_EQ(O(OP_STOP), c.words.back());
        EXPECT_EQ(O(OP_LOOP), c.words[c.words.size() - 4]);
    }
    // One word more is refused as a whole.
    s += "}\n";
    Compilation c(s);
    EXPECT_TRUE(c.compiler.Overflowed());
    EXPECT_EQ(0u, c.words.size());
    ASSERT_EQ(1u, c.compiler.reports.size());
    EXPECT_EQ(0x40000001u, c.compiler.reports[0].first);
    EXPECT_EQ(0x80000000u | 932067u, c.compiler.reports[0].second);
}

TEST(Program, OverflowIsForgottenByTheNextCompilation) {
    Compilation c(NineWordLines(932100));
    EXPECT_TRUE(c.compiler.Overflowed());
    LetMemoryStream small;
    small.Write("on", 2);
    small.Rewind();
    c.compiler.Attach(&small);
    c.compiler.ClearLines();
    while (c.compiler.ScanLine()) {
    }
    c.compiler.Compile();
    EXPECT_FALSE(c.compiler.Overflowed());
    EXPECT_EQ(17u, c.compiler.Program().Count());
}

}  // namespace
