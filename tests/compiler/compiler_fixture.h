// compiler_fixture.h - compiles script text through the real line store and
// compiler and hands back the program words and the reports.
#pragma once

#include <gtest/gtest.h>
#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include "letstack.h"
#include "letstream.h"
#include "lptcompiler.h"
#include "scriptprogram.h"

typedef std::vector<uint32_t> Words;

// A compiler that keeps its reports.
class RecordingCompiler : public LptCompiler {
public:
    void Report(uint32_t code, uint32_t argument) override { reports.push_back({code, argument}); }
    std::vector<std::pair<uint32_t, uint32_t>> reports;
};

// One compilation: the memory stream must live as long as the compiler reads
// lines from it.
struct Compilation {
    LetMemoryStream memory;
    RecordingCompiler compiler;
    Words words;

    explicit Compilation(const std::string& text) {
        if (!text.empty())
            memory.Write(text.data(), (unsigned)text.size());
        memory.Rewind();
        compiler.Attach(&memory);
        compiler.ClearLines();
        while (compiler.ScanLine()) {
        }
        compiler.Compile();
        const ScriptProgram& p = compiler.Program();
        words.reserve(p.Count());
        for (uint32_t i = 0; i < p.Count(); i++)
            words.push_back(p.At(i));
    }

    // The words between the 11-word prologue and the 3-word epilogue.
    Words Body() const {
        if (words.size() < 14)
            return Words();
        return Words(words.begin() + 11, words.end() - 3);
    }
};

// Shorthands for expected words.
inline uint32_t O(uint32_t op) { return OpWord(op); }
const uint32_t LN = 0x80000047u;
const uint32_t NT = kNoTarget;
const uint32_t OB = kOptionBase;

// Readable dump of a word list for failure messages.
inline std::string Hex(const Words& w) {
    std::string s;
    char buf[16];
    for (uint32_t x : w) {
        snprintf(buf, sizeof buf, "%08X ", x);
        s += buf;
    }
    return s;
}

// One row of a statement table: script text and the words it compiles to.
struct Row {
    const char* script;
    Words body;  // the words between prologue and epilogue
};

// Compiles every row and compares its body with the expected words.
inline void CheckRows(const std::vector<Row>& rows) {
    for (const Row& r : rows) {
        SCOPED_TRACE(r.script);
        Compilation c(r.script);
        EXPECT_EQ(Hex(r.body), Hex(c.Body()));
    }
}
