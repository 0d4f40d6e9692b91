// lptcompiler.h - LptCompiler, the light script compiler.
//
// Turns the lines held in the LetTextStream base into a ScriptProgram (see
// scriptprogram.h). One statement per line, case-insensitive, no
// expressions: every statement becomes a fixed group of words. What the
// compiler cannot read it skips; the only report is the final line count.
//
// Names: a label n is stored as "_n_", a subroutine as "._n_". Each jump or
// call target word first holds the index of its name in referencedNames; once
// all lines are compiled, exactly those words (their positions are kept in
// targetWords) are resolved to the address of the first definition of the
// name, or kNoTarget. Lookup goes through a keyed hash index (nameindex.h),
// so resolution is linear in the number of names whatever the names are.
// What only compiling needs (names, tables, token buffers) is released once
// the program is made; the program stays until ClearProgram.
//
// A script whose program would exceed kProgramMaxWords words is refused as a
// whole, and so is one that memory runs out for (while compiling, or while
// its lines were scanned into the line store): the program is left empty
// and Overflowed() answers true; the owner must not run it.
#pragma once

#include <stdint.h>

#include "letpairs.h"
#include "letstack.h"
#include "letstringw.h"
#include "lettextstream.h"
#include "scriptprogram.h"
#include "stringlist.h"

class LetTokenizer;

class LptCompiler : public LetTextStream {
public:
    LptCompiler();
    virtual ~LptCompiler();
    LptCompiler(const LptCompiler&) = delete;
    LptCompiler& operator=(const LptCompiler&) = delete;

    // A status report (CompilerStatus code, argument). The kernel posts it
    // to its main window.
    virtual void Report(uint32_t code, uint32_t argument) = 0;

    // Compiles every line of the line store into program, resolves the names
    // and rewinds the program to word 0. Reports COMPILER_COMPILED with the
    // number of lines | 0x80000000. Always returns 0: unreadable statements
    // write less or nothing. Check Overflowed() before running the program.
    uint32_t Compile();

    // True when the last Compile refused the script because its program
    // would exceed kProgramMaxWords words, or memory ran out (the program is
    // then empty).
    bool Overflowed() const { return overflowed; }

    // Empties the program (releasing its words), both pair tables and both
    // name lists.
    void ClearProgram();

    ScriptProgram& Program() { return program; }
    const ScriptProgram& Program() const { return program; }

    // Number of the line being compiled (1-based); after Compile, the last
    // line that held something besides a comment (0 for none).
    uint32_t Line() const { return line; }

protected:
    LetStack program;            // the ScriptProgram being written
    uint32_t line;               // 1-based number of the line being compiled
    LetPairs definitions;        // (name index, address) per definition
    StringList definedNames;     // decorated name of each definition
    LetPairs sparePairs;         // cleared with the others, never filled
    StringList referencedNames;  // decorated name per jump or call use
    uint32_t randomPrefixCount;  // random prefixes met on the current line
    uint32_t unfolding;          // non-zero: patterns repeat their last bit

private:
    // One token of the current line; an empty string past the end.
    const LetStringW& Token(uint32_t i) const;
    bool HasToken(uint32_t i) const { return i < tokenCount; }

    // Word writers; each refuses (and marks the overflow) rather than let
    // the program pass kProgramMaxWords words.
    bool Emit(uint32_t w);
    bool Emit2(uint32_t a, uint32_t b);
    bool Emit3(uint32_t a, uint32_t b, uint32_t c);
    bool EmitLine();                             // (line L)
    bool EmitOp(uint32_t op, uint32_t operand);  // (op operand)
    uint32_t Here() const;                       // index of the next word

    // Names: prefix ("_" or "._") + name + "_".
    void Define(const wchar_t* prefix, const LetStringW& name);
    // Writes a target word holding a new referenced-name index.
    bool EmitTarget(const wchar_t* prefix, const LetStringW& name);
    // Makes the decorated name in scratch; its length.
    uint32_t MakeName(const wchar_t* prefix, const LetStringW& name);
    // Appends the decorated name in scratch to a list; its index.
    uint32_t AddName(StringList& list, uint32_t n);
    void ResolveNames();

    // Statement compilers; pos is the position of the keyword token.
    bool CompileRandom(uint32_t op, uint32_t pos, bool& lineDone);
    bool CompileStatement(uint32_t op, uint32_t pos);
    bool CompileSimple(uint32_t op, uint32_t pos);
    bool CompileArithmetic(uint32_t op, uint32_t pos);
    bool CompileBitOp(uint32_t op, uint32_t pos);
    bool CompileName(uint32_t op, uint32_t pos);
    bool CompileJump(uint32_t op, uint32_t pos);
    bool CompileCall(uint32_t op, uint32_t pos);
    bool CompileFlow(uint32_t op, uint32_t pos);
    bool CompileTiming(uint32_t op, uint32_t pos);
    bool CompileOption(uint32_t pos);
    bool CompileLeds(uint32_t op, uint32_t pos);
    bool CompileShift(uint32_t pos);
    bool CompileTest(uint32_t pos);
    // A line that starts with no keyword, or the operand of msk, mask, ins
    // (operandOnly: from token first, only a value or a pattern).
    void CompileGeneric(uint32_t first, bool operandOnly, bool insert);
    // The operand of a bit operation at token pos, then its count.
    void CompileBitOperand(uint32_t op, uint32_t pos);
    bool CompileValue(uint32_t pos);  // "$" [sign] value
    void CompilePattern(const LetStringW& word, uint32_t countPos, bool insert);
    void CompileBrace(const LetStringW& word);

    // Opcode of a keyword through keywordIndex, or all bits set.
    uint32_t FindKeyword(const LetStringW& token) const;

    // Releases the names, their tables and the token buffers.
    void ReleaseCompileMemory();
    // Lower-cases the current line: ASCII directly, anything else through
    // the system's lower-casing.
    void LowerLine();

    LetTokenizer* tokenizer;   // owned; the tokenizer of the current line
    StringList keywords;       // kScriptKeywords, in opcode order
    StringList options;        // option words of cmd
    LetStorage optionNumbers;  // option number per entry of options
    uint32_t tokenCount;       // tokens of the current line
    LetStringW* tokens;        // owned array of tokenCapacity strings
    uint32_t tokenCapacity;
    LetStringW noToken;      // empty; Token() past the end
    LetStorage targetWords;  // position of every jump or call target word
    uint32_t lastDoWord;     // position of the last (do n) opcode word
    bool haveLastDo;
    bool overflowed;
    // The keyword and option tables were built whole; without them every
    // script is refused.
    bool tablesWhole;
    // A tokenizer with the script's character classes; false when memory
    // ran out (the compiler then refuses its script).
    bool MakeTokenizer();
    wchar_t* scratch;                           // owned; the decorated name being made
    uint32_t scratchSize;                       // units of scratch
    static const uint32_t kKeptScratch = 256;   // scratch units kept after a compile
    static const uint32_t kKeywordSlots = 256;  // a power of two above 2 x 83
    uint8_t keywordIndex[kKeywordSlots];        // keyword index + 1, 0 free
};
