// The compiler lowers ASCII lines itself and keeps name hashes and
// definition addresses in its name index. Names must still compare ignoring
// case, the first definition must win through every growth of the index,
// and lines with other characters must be lowered as the system does.
#include <gtest/gtest.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "letstream.h"
#include "lptcompiler.h"
#include "scriptprogram.h"

namespace {

class QuietCompiler : public LptCompiler {
public:
    void Report(uint32_t, uint32_t) override {}
};

std::vector<uint32_t> Compile(const std::string& text) {
    LetMemoryStream memory;
    memory.Write(text.data(), (unsigned)text.size());
    memory.Rewind();
    QuietCompiler c;
    c.Attach(&memory);
    c.ClearLines();
    while (c.ScanLine()) {
    }
    c.Compile();
    std::vector<uint32_t> words;
    for (uint32_t i = 0; i < c.Program().Count(); i++)
        words.push_back(c.Program().At(i));
    return words;
}

const uint32_t kPrologueWords = 11;

// 1000 labels, each before one "on" (three words), then a goto to each in
// reverse order, to names never defined, and to redefined names: the index
// grows from 64 to 4096 slots on the way.
TEST(CompilerNames, ManyLabelsResolveToTheirFirstDefinition) {
    const unsigned n = 1000;
    std::string s;
    for (unsigned i = 0; i < n; i++)
        s += "Label" + std::to_string(i) + ":\r\non\r\n";
    // Defined again later (upper case): the first definition still counts.
    s += "LABEL7:\r\noff\r\nlabel" + std::to_string(n - 1) + ":\r\n";
    for (unsigned i = n; i-- > 0;)
        s += "goto LABEL" + std::to_string(i) + "\r\n";
    s += "goto missing\r\ngoto label" + std::to_string(n) + "\r\n";
    std::vector<uint32_t> w = Compile(s);
    // The body: n groups of (line) (on), then (line) (off), then the gotos.
    uint32_t at = kPrologueWords + 3 * n + 3;
    ASSERT_GT(w.size(), at + 5 * (n + 2));
    for (unsigned k = 0; k < n; k++) {
        unsigned i = n - 1 - k;
        uint32_t g = at + 5 * k;
        ASSERT_EQ(OpWord(OP_GOTO), w[g + 2]) << k;
        EXPECT_EQ(kPrologueWords + 3 * i, w[g + 3]) << "label " << i;
        EXPECT_EQ(0u, w[g + 4]);
    }
    EXPECT_EQ(kNoTarget, w[at + 5 * n + 3]);
    EXPECT_EQ(kNoTarget, w[at + 5 * (n + 1) + 3]);
}

// Upper-case letters beyond ASCII are lowered with the rest of their line,
// whatever the case of the ASCII part (code page 1252: C9 is E acute, E9 e
// acute).
TEST(CompilerNames, LinesBeyondAsciiCompareIgnoringCase) {
    ASSERT_EQ(1252u, GetACP());
    struct {
        const char* script;
        uint32_t target;  // of the goto on the last line
    } rows[] = {
        {"CAF\xC9:\r\non\r\nGOTO caf\xE9", kPrologueWords},
        {"caf\xE9:\r\non\r\ngoto CAF\xC9", kPrologueWords},
        {"Caf\xC9 :\r\non\r\nGoTo cAF\xE9", kPrologueWords},
        {"cafe:\r\non\r\ngoto CAF\xC9", kNoTarget},
        {"START:\r\non\r\nGOTO Start", kPrologueWords},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.script);
        std::vector<uint32_t> w = Compile(r.script);
        ASSERT_GE(w.size(), kPrologueWords + 3 + 5 + 3);
        uint32_t g = (uint32_t)w.size() - 3 - 5;
        ASSERT_EQ(OpWord(OP_GOTO), w[g + 2]);
        EXPECT_EQ(r.target, w[g + 3]);
    }
}

// Keywords and patterns in any case, on lines with and without characters
// beyond ASCII.
TEST(CompilerNames, KeywordsInAnyCase) {
    struct {
        const char* script;
        std::vector<uint32_t> body;
    } rows[] = {
        {"ON", {OpWord(OP_LINE), 1, OpWord(OP_ON)}},
        {"On ; caf\xC9", {OpWord(OP_LINE), 1, OpWord(OP_ON)}},
        {"INC 3", {OpWord(OP_LINE), 1, OpWord(OP_INC), 3}},
        {"Inc 3 \xC9", {OpWord(OP_LINE), 1, OpWord(OP_INC), 3}},
        {"XO1O", {OpWord(OP_LINE), 1, OpWord(OP_OR), 0xE}},
        {"XO1O \xC9", {OpWord(OP_LINE), 1, OpWord(OP_OR), 0xE}},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.script);
        std::vector<uint32_t> w = Compile(r.script);
        ASSERT_GE(w.size(), kPrologueWords + 3);
        std::vector<uint32_t> body(w.begin() + kPrologueWords, w.end() - 3);
        EXPECT_EQ(r.body, body);
    }
}

}  // namespace
