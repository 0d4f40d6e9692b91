// lptcompiler.cpp - the light script compiler: lines in, program words out.
#include "lptcompiler.h"

#include <windows.h>
#include <new>

#include "cmnfuncs.h"
#include "lettokenizer.h"
#include "nameindex.h"
#include "portaccess.h"

namespace {

const uint32_t kNotFound = 0xFFFFFFFFu;

// Bit pattern character sets (the first character of a pattern is bit 0).
const wchar_t kPatternZero[] = L"0.";
const wchar_t kPatternInvert[] = L"!";
const wchar_t kPatternRandom[] = L"?";
// First characters that make a word a pattern word.
const wchar_t kPatternStart[] =
    L"1oO\x043E\x041E"
    L"0."
    L"xX*"
    L"!"
    L"?"
    L"123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ0";

// Option words of cmd with their option numbers.
struct OptionWord {
    const wchar_t* word;
    uint32_t number;
};
const OptionWord kOptionWords[] = {
    {L"set_lpt_port_addr_in_decimal_at_owners_risk", OPT_PORT_ADDRESS},
    {L"remap", OPT_REMAP},
    {L"count", OPT_COUNT},
    {L"priority", OPT_PRIORITY},
    {L"restart", OPT_RESTART},
    {L"show", OPT_SHOW},
    {L"hide", OPT_HIDE},
    {L"bkgnd", OPT_BKGND},
    {L"ms", OPT_MS},
    {L"switch_to_music", OPT_SWITCH_TO_MUSIC},
    {L"enable_music", OPT_ENABLE_MUSIC},
    {L"music_enable", OPT_ENABLE_MUSIC},
    {L"music_preset", OPT_MUSIC_PRESET},
    {L"preset_music", OPT_MUSIC_PRESET},
    {L"enable_clock", OPT_ENABLE_CLOCK},
    {L"clock_enable", OPT_ENABLE_CLOCK},
    {L"clock_timings", OPT_CLOCK_TIMINGS},
    {L"timings_clock", OPT_CLOCK_TIMINGS},
    {L"unfolding", OPT_UNFOLDING},
};

// Time units of the numbers after sleep, sleeps, delay, wait.
const uint32_t kTimeUnits[4] = {1, 1000, 60000, 3600000};
// Largest pin of a pin list and largest LED count.
const uint32_t kMaxPin = 32;
// Arithmetic operands must stay below this.
const uint32_t kArithmeticLimit = 500;
// Number of pattern characters read.
const uint32_t kPatternBits = 32;

// Pattern bit modes.
enum BitMode { BIT_PASS, BIT_ONE, BIT_ZERO, BIT_INVERT, BIT_RANDOM };

inline bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// True for a character of the one set: digit one, Latin o and O, Cyrillic
// o and O.
inline bool IsPatternOne(wchar_t c) {
    return c == L'1' || c == L'o' || c == L'O' || c == 0x043E || c == 0x041E;
}

// True when the token starts with a decimal digit.
bool StartsWithDigit(const LetStringW& t) { return t.Length() > 0 && IsDigit(t.CharAt(0)); }

// True for a non-empty token made only of decimal digits.
bool AllDigits(const LetStringW& t) {
    unsigned n = t.Length();
    if (n == 0)
        return false;
    const wchar_t* p = t.CStr();
    for (unsigned i = 0; i < n; i++) {
        if (!IsDigit(p[i]))
            return false;
    }
    return true;
}

// The number in the token's leading digits (0 without any), saturating at
// 0xFFFFFFFF so that an overlong number never wraps into a small one.
uint32_t LeadingNumber(const LetStringW& t) {
    uint64_t v = 0;
    unsigned n = t.Length();
    if (n == 0)
        return 0;
    const wchar_t* p = t.CStr();
    for (unsigned i = 0; i < n && IsDigit(p[i]); i++) {
        v = v * 10 + (p[i] - L'0');
        if (v > 0xFFFFFFFFull)
            return 0xFFFFFFFFu;
    }
    return (uint32_t)v;
}

// True when the token is exactly the literal text.
template <unsigned N>
bool Is(const LetStringW& t, const wchar_t (&text)[N]) {
    const unsigned n = N - 1;
    if (t.Length() != n)
        return false;
    if (n == 0)
        return true;
    const wchar_t* p = t.CStr();
    for (unsigned i = 0; i < n; i++) {
        if (p[i] != text[i])
            return false;
    }
    return true;
}

// FNV-1a over n UTF-16 units.
uint32_t HashUnits(const wchar_t* p, uint32_t n) {
    uint32_t h = 2166136261u;
    for (uint32_t i = 0; i < n; i++) {
        h ^= p[i];
        h *= 16777619u;
    }
    return h;
}

uint32_t HashName(const LetStringW& s) { return HashUnits(s.CStr(), s.Length()); }

// True when the string holds exactly the terminated text.
bool SameText(const LetStringW& a, const wchar_t* text) {
    uint32_t n = a.Length();
    const wchar_t* u = n ? a.CStr() : L"";
    for (uint32_t i = 0; i < n; i++) {
        if (text[i] == 0 || text[i] != u[i])
            return false;
    }
    return text[n] == 0;
}

}  // namespace

// Empty line store, program and tables.
LptCompiler::LptCompiler()
    : line(0),
      randomPrefixCount(0),
      unfolding(0),
      tokenizer(new (std::nothrow) LetTokenizer()),
      tokenCount(0),
      tokens(nullptr),
      tokenCapacity(0),
      lastDoWord(0),
      haveLastDo(false),
      overflowed(false),
      tablesWhole(false),
      scratch(nullptr),
      scratchSize(0),
      keywordIndex() {
    const uint32_t failuresBefore = LetAllocationFailures();
    for (uint32_t i = 0; i < kOpcodeCount; i++) {
        keywords.Add(kScriptKeywords[i]);
        LetStringW k(kScriptKeywords[i]);
        uint32_t slot = HashName(k) & (kKeywordSlots - 1);
        while (keywordIndex[slot] != 0)
            slot = (slot + 1) & (kKeywordSlots - 1);
        keywordIndex[slot] = (uint8_t)(i + 1);
    }
    for (const OptionWord& o : kOptionWords) {
        options.Add(o.word);
        optionNumbers.Append(o.number);
    }
    if (tokenizer)
        tokenizer->SetCharClasses(kScriptCharClasses);
    // A keyword or option table that memory ran out for would misread
    // scripts: without its tokenizer the compiler refuses every script.
    tablesWhole = LetAllocationFailures() == failuresBefore && keywords.Count() == kOpcodeCount;
    if (!tablesWhole) {
        delete tokenizer;
        tokenizer = nullptr;
    }
}

bool LptCompiler::MakeTokenizer() {
    delete tokenizer;
    tokenizer = tablesWhole ? new (std::nothrow) LetTokenizer() : nullptr;
    if (tokenizer)
        tokenizer->SetCharClasses(kScriptCharClasses);
    return tokenizer != nullptr;
}

LptCompiler::~LptCompiler() {
    ClearProgram();
    delete tokenizer;
    delete[] tokens;
    delete[] scratch;
}

// Empties the program, the pair tables and the name lists.
void LptCompiler::ClearProgram() {
    program.Clear();
    program.Seek(0);
    definitions.Clear(true);
    sparePairs.Clear(true);
    definedNames.Free();
    referencedNames.Free();
    targetWords.Clear();
    haveLastDo = false;
}

// ---------------------------------------------------------------------------
// Word writers
// ---------------------------------------------------------------------------

uint32_t LptCompiler::Here() const { return program.Count(); }

// Appends one word unless the program is full (then marks the overflow).
bool LptCompiler::Emit(uint32_t w) {
    if (overflowed)
        return false;
    if (program.Count() >= kProgramMaxWords || !program.Push(w)) {
        overflowed = true;
        return false;
    }
    return true;
}

bool LptCompiler::Emit2(uint32_t a, uint32_t b) { return Emit(a) && Emit(b); }

bool LptCompiler::Emit3(uint32_t a, uint32_t b, uint32_t c) {
    return Emit(a) && Emit(b) && Emit(c);
}

bool LptCompiler::EmitLine() { return Emit2(OpWord(OP_LINE), line); }

bool LptCompiler::EmitOp(uint32_t op, uint32_t operand) { return Emit2(OpWord(op), operand); }

// ---------------------------------------------------------------------------
// Names
// ---------------------------------------------------------------------------

// The decorated name prefix + name + "_" in scratch, terminated; its length,
// or kNotFound when memory runs out.
uint32_t LptCompiler::MakeName(const wchar_t* prefix, const LetStringW& name) {
    uint32_t p = (uint32_t)wcslen(prefix);
    uint32_t n = p + name.Length() + 1;
    if (n + 1 > scratchSize) {
        uint32_t room = n + 1 < 256 ? 256 : (n + 1) * 2;
        wchar_t* grown = new (std::nothrow) wchar_t[room];
        if (!grown)
            return kNotFound;
        delete[] scratch;
        scratch = grown;
        scratchSize = room;
    }
    for (uint32_t i = 0; i < p; i++)
        scratch[i] = prefix[i];
    const wchar_t* text = name.Length() ? name.CStr() : L"";
    for (uint32_t i = 0; i < name.Length(); i++)
        scratch[p + i] = text[i];
    scratch[n - 1] = L'_';
    scratch[n] = 0;
    return n;
}

// Appends the n units in scratch to a name list; its index or kLetNotFound.
uint32_t LptCompiler::AddName(StringList& list, uint32_t n) {
    uint32_t i = list.Add(scratch, n);
    if (i != kLetNotFound && list.At(i)->Length() != n)
        return kLetNotFound;  // out of memory: the name would be cut
    return i;
}

// Defines prefix name "_" at the next word to be written. A name defined
// again keeps its first definition.
void LptCompiler::Define(const wchar_t* prefix, const LetStringW& name) {
    uint32_t n = MakeName(prefix, name);
    uint32_t nameIndex = n == kNotFound ? kLetNotFound : AddName(definedNames, n);
    if (nameIndex == kLetNotFound || definitions.Count() != nameIndex) {
        overflowed = true;  // out of memory
        return;
    }
    definitions.Add(nameIndex, Here());
    if (definitions.Count() != nameIndex + 1)
        overflowed = true;  // out of memory
}

// Writes a target word: the index of a new referenced-name entry for
// prefix name "_". Its position is kept for the resolution.
bool LptCompiler::EmitTarget(const wchar_t* prefix, const LetStringW& name) {
    if (overflowed)
        return false;
    uint32_t at = Here();
    uint32_t n = MakeName(prefix, name);
    uint32_t nameIndex = n == kNotFound ? kLetNotFound : AddName(referencedNames, n);
    if (nameIndex == kLetNotFound) {
        overflowed = true;  // out of memory
        return false;
    }
    if (!Emit(nameIndex))
        return false;
    if (targetWords.Append(at) == LetStorage::kNoIndex) {
        overflowed = true;
        return false;
    }
    return true;
}

// Every target word becomes the address of its name's first definition, or
// kNoTarget. No other word is touched. Out of memory refuses the script.
void LptCompiler::ResolveNames() {
    NameIndex index;
    const uint32_t defined = definitions.Count();
    bool ok = index.Reserve(defined);
    for (uint32_t i = 0; ok && i < defined; i++) {
        const LetStringW* name = definedNames.At(i);
        const LetPair* def = definitions.GetAt(i);
        if (name && def)
            index.Add(name->Length() ? name->CStr() : L"", name->Length(), def->second);
    }
    if (!ok || !index.Build()) {
        overflowed = true;
        return;
    }
    for (uint32_t i = 0; i < targetWords.Count(); i++) {
        uint32_t& word = program.Ref(targetWords.At(i));
        const LetStringW* name = referencedNames.At(word);
        uint32_t address = name ? index.Find(name->Length() ? name->CStr() : L"", name->Length())
                                : NameIndex::kNotFound;
        word = address == NameIndex::kNotFound ? kNoTarget : address;
    }
}

// What only compiling needs goes once the program is made: the names and
// their tables, and the token buffers, which one long line can make large.
void LptCompiler::ReleaseCompileMemory() {
    definitions.Clear(true);
    sparePairs.Clear(true);
    definedNames.Free();
    referencedNames.Free();
    targetWords.Clear();
    delete[] tokens;
    tokens = nullptr;
    tokenCapacity = 0;
    tokenCount = 0;
    if (scratchSize > kKeptScratch) {
        delete[] scratch;
        scratch = nullptr;
        scratchSize = 0;
    }
    // The tokenizer keeps the longest line's buffers: it goes, and the next
    // compilation makes a fresh one.
    delete tokenizer;
    tokenizer = nullptr;
}

// ---------------------------------------------------------------------------
// Lines
// ---------------------------------------------------------------------------

// Opcode of the keyword (exact, on the lower-cased token), or kNotFound.
uint32_t LptCompiler::FindKeyword(const LetStringW& token) const {
    if (token.Length() == 0)
        return kNotFound;
    for (uint32_t slot = HashName(token) & (kKeywordSlots - 1);;
         slot = (slot + 1) & (kKeywordSlots - 1)) {
        uint32_t entry = keywordIndex[slot];
        if (entry == 0)
            return kNotFound;
        // The table holds kScriptKeywords unchanged: compare with the text.
        const wchar_t* k = kScriptKeywords[entry - 1];
        if (SameText(token, k))
            return entry - 1;
    }
}

// CharLowerBuffW changes no ASCII unit but A to Z, so an ASCII line is
// lowered here; a line with any other unit goes to the system as a whole.
void LptCompiler::LowerLine() {
    uint32_t n = tokenizer->Length();
    if (n == 0)
        return;
    wchar_t* t = tokenizer->Buffer();
    if (!t)
        return;
    for (uint32_t i = 0; i < n; i++) {
        wchar_t c = t[i];
        if (c >= 0x80) {
            CharLowerBuffW(t, n);
            return;
        }
        if (c >= L'A' && c <= L'Z')
            t[i] = (wchar_t)(c + (L'a' - L'A'));
    }
}

const LetStringW& LptCompiler::Token(uint32_t i) const {
    return i < tokenCount ? tokens[i] : noToken;
}

// Compiles every line of the line store (see the header).
uint32_t LptCompiler::Compile() {
    ClearProgram();
    overflowed = false;
    const uint32_t failuresBefore = LetAllocationFailures();
    // A line store that lost a line to a lack of memory holds another script.
    overflowed = LinesLost();
    line = 0;
    randomPrefixCount = 0;
    unfolding = 0;
    program.SetLimit(kProgramMaxWords);

    // Prologue: start at onclose, else start, else 1, else the first line.
    Emit(OpWord(OP_SKIP));
    Emit(OpWord(OP_GOTO));
    EmitTarget(L"_", LetStringW(L"onclose"));
    Emit(0);
    Emit(OpWord(OP_SKIP));
    Emit(OpWord(OP_GOTO));
    EmitTarget(L"_", LetStringW(L"start"));
    Emit(0);
    Emit(OpWord(OP_GOTO));
    EmitTarget(L"_", LetStringW(L"1"));
    Emit(0);

    uint32_t lineCount = LineCount();
    if (!tokenizer && !MakeTokenizer())
        overflowed = true;  // out of memory, or tables broken at construction
    for (uint32_t i = 0; i < lineCount && !overflowed; i++) {
        GetLine(*tokenizer, i);
        tokenizer->CutComment();
        if (tokenizer->Length() == 0)
            continue;
        tokenizer->CollapseSpaces();
        LowerLine();
        tokenizer->Split();
        line = i + 1;

        uint32_t n = tokenizer->TokenCount();
        if (n == 0)
            continue;
        if (n > tokenCapacity) {
            uint32_t room = n < 16 ? 16 : n * 2;
            LetStringW* grown = new (std::nothrow) LetStringW[room];
            if (!grown) {
                overflowed = true;  // out of memory: the line would be lost
                break;
            }
            delete[] tokens;
            tokens = grown;
            tokenCapacity = room;
        }
        tokenCount = n;
        for (uint32_t t = 0; t < n; t++) {
            if (!tokenizer->GetToken(tokens[t], t))
                tokens[t].SetLength(0);
        }

        randomPrefixCount = 0;
        for (uint32_t pos = 0; pos < tokenCount;) {
            uint32_t op = FindKeyword(Token(pos));
            if (op == kNotFound) {
                CompileGeneric(0, false, false);
                break;
            }
            bool lineDone = false;
            if (CompileRandom(op, pos, lineDone)) {
                if (lineDone)
                    break;
                pos++;
                continue;
            }
            if (!CompileStatement(op, pos))
                CompileGeneric(0, false, false);
            break;
        }
        tokenCount = 0;
    }

    // Epilogue.
    EmitLine();
    Emit(OpWord(OP_STOP));

    if (!overflowed)
        ResolveNames();
    // Memory that ran out on the way for a string, a token or a table the
    // compiler cannot check itself leaves a program that may differ from the
    // script: refused like one that is too large.
    if (LetAllocationFailures() != failuresBefore)
        overflowed = true;
    if (overflowed) {
        // Refused as a whole: nothing of it may run.
        ClearProgram();
    }
    if (overflowed)
        ClearProgram();  // resolving ran out of memory
    ReleaseCompileMemory();
    program.Seek(0);
    Report(COMPILER_COMPILED, lineCount | 0x80000000u);
    return 0;
}

// random: a prefix (true, lineDone false), a random statement (true,
// lineDone true), or not this keyword (false).
bool LptCompiler::CompileRandom(uint32_t op, uint32_t pos, bool& lineDone) {
    lineDone = false;
    if (op != OP_RANDOM)
        return false;
    if (!HasToken(pos + 1)) {
        EmitLine();
        EmitOp(OP_RANDOM, 1);
        lineDone = true;
        return true;
    }
    const LetStringW& t = Token(pos + 1);
    if (AllDigits(t)) {
        uint32_t n = LeadingNumber(t);
        if (n > kRandomMaxCount)
            n = kRandomMaxCount;
        uint32_t m = 0;
        if (AllDigits(Token(pos + 2))) {
            m = LeadingNumber(Token(pos + 2));
            if (m > kRandomMaxCount)
                m = kRandomMaxCount;
        }
        EmitLine();
        EmitOp(OP_RANDOM, n);
        if (m != 0)
            EmitOp(OP_RANDOM, m);
        lineDone = true;
        return true;
    }
    randomPrefixCount++;
    return true;
}

// Dispatches a keyword by opcode range; false sends the line on to
// CompileGeneric.
bool LptCompiler::CompileStatement(uint32_t op, uint32_t pos) {
    if (op <= OP_NOP_EX)
        return CompileSimple(op, pos);
    if (op <= OP_ROLS)
        return CompileArithmetic(op, pos);
    if (op <= OP_INS)
        return CompileBitOp(op, pos);
    if (op <= OP_GOSUB || op == OP_PUSH || op == OP_POP)
        return CompileName(op, pos);
    if (op <= OP_PAUSE)
        return CompileFlow(op, pos);
    if (op >= OP_LINE && op <= OP_COUNT)
        return CompileTiming(op, pos);
    if (op == OP_SHIFT)
        return CompileShift(pos);
    if (op == OP_TEST)
        return CompileTest(pos);
    return false;
}

// nop, the shifts and rotations, on, off, not, .nop_ex [n]; do, doq n;
// while, for, try, rep, repz n.
bool LptCompiler::CompileSimple(uint32_t op, uint32_t pos) {
    uint32_t n = LeadingNumber(Token(pos + 1));
    switch (op) {
    case OP_DO:
    case OP_DOQ:
        EmitLine();
        if (EmitOp(op, n) && op == OP_DO) {
            lastDoWord = Here() - 2;
            haveLastDo = true;
        }
        return true;
    case OP_WHILE:
    case OP_FOR:
    case OP_TRY:
    case OP_REP:
    case OP_REPZ:
        EmitOp(op, n == 0 ? 1 : n);
        return true;
    default:
        if (n >= 2)
            EmitOp(OP_TRY, n);
        EmitLine();
        Emit(OpWord(op));
        return true;
    }
}

// inc, dec, mul, div, rols, speed [n]: n absent is 1 (speed 10); n from 1
// to 499 is written; other values write only the line word.
bool LptCompiler::CompileArithmetic(uint32_t op, uint32_t pos) {
    EmitLine();
    if (!HasToken(pos + 1)) {
        EmitOp(op, op == OP_SPEED ? 10 : 1);
        return true;
    }
    uint32_t n = LeadingNumber(Token(pos + 1));
    if (n >= 1 && n < kArithmeticLimit)
        EmitOp(op, n);
    return true;
}

// and, or, xor, eor, inv, set, clr, rnd with their operand; msk, mask, ins
// with the operand of a generic line at the next token.
bool LptCompiler::CompileBitOp(uint32_t op, uint32_t pos) {
    if (op == OP_MSK || op == OP_MASK || op == OP_INS) {
        CompileGeneric(pos + 1, true, op == OP_INS);
        return true;
    }
    CompileBitOperand(op, pos + 1);
    return true;
}

// The operand at token at (a pin list in parentheses, or a one-pattern, or
// nothing) and the count after it.
void LptCompiler::CompileBitOperand(uint32_t op, uint32_t at) {
    uint32_t mask = 0;
    uint32_t countPos = at + 1;
    if (!HasToken(at)) {
        switch (op) {
        case OP_AND:
        case OP_SET:
        case OP_CLR:
            op = OP_OFF;
            break;
        case OP_OR:
            op = OP_ON;
            break;
        default:
            mask = 0xFFFFFFFFu;
            break;
        }
    } else if (Is(Token(at), L"(")) {
        // Pins 1..32 up to ")"; a bad entry ends the list, and the count
        // still follows the ")".
        uint32_t i = at + 1;
        uint32_t pins = 0;
        bool ended = false;
        for (; HasToken(i) && !Is(Token(i), L")"); i++) {
            if (ended)
                continue;
            const LetStringW& t = Token(i);
            uint32_t p = StartsWithDigit(t) ? LeadingNumber(t) : 0;
            if (p == 0 || p > kMaxPin) {
                ended = true;
                continue;
            }
            mask |= 1u << (p - 1);
            pins++;
        }
        if (HasToken(i))
            i++;
        if (pins == 0)
            return;
        countPos = i;
    } else {
        // Character i of the token without its "_" sets bit i modulo 32.
        const LetStringW& word = Token(at);
        const wchar_t* w = word.CStr();
        uint32_t i = 0;
        for (unsigned r = 0; r < word.Length(); r++) {
            wchar_t ch = w[r];
            if (ch == L'_')
                continue;
            if (IsPatternOne(ch))
                mask |= 1u << (i % kPatternBits);
            i++;
        }
    }
    uint32_t c = LeadingNumber(Token(countPos));
    if (c >= 2)
        EmitOp(OP_DO, c);
    EmitLine();
    Emit(OpWord(op));
    if (op != OP_ON && op != OP_OFF)
        Emit(mask);
    if (c >= 2)
        Emit(OpWord(OP_LOOP));
}

// label, sub, psub, func define names; the jumps and calls; push and pop
// write nothing.
bool LptCompiler::CompileName(uint32_t op, uint32_t pos) {
    if (IsJumpOp(op))
        return CompileJump(op, pos);
    if (IsCallOp(op))
        return CompileCall(op, pos);
    if (op >= OP_LABEL && op <= OP_FUNC) {
        const LetStringW& name = Token(pos + 1);
        if (name.Length() == 0)
            return true;
        Define(op == OP_LABEL ? L"_" : L"._", name);
    }
    return true;
}

// op a1 .. an: (line L) [(random 1)] then one (op target left) per name.
bool LptCompiler::CompileJump(uint32_t op, uint32_t pos) {
    uint32_t first = pos + 1;
    if (!HasToken(first))
        return true;
    for (uint32_t i = first; i < tokenCount; i++) {
        if (Token(i).Length() == 0)
            return true;
    }
    uint32_t n = tokenCount - first;
    EmitLine();
    if (randomPrefixCount)
        EmitOp(OP_RANDOM, 1);
    for (uint32_t i = 0; i < n; i++) {
        Emit(OpWord(op));
        EmitTarget(L"_", Token(first + i));
        Emit(n - 1 - i);
    }
    return true;
}

// op a1 .. an [c]: [(do c)] [(random 1)] then (line L) (op target left) per
// name, then (.jumpxxx 0) [(loop)].
bool LptCompiler::CompileCall(uint32_t op, uint32_t pos) {
    uint32_t first = pos + 1;
    uint32_t end = first;
    while (end < tokenCount && !AllDigits(Token(end)))
        end++;
    uint32_t n = end - first;
    if (n == 0)
        return true;
    for (uint32_t i = first; i < end; i++) {
        if (Token(i).Length() == 0)
            return true;
    }
    uint32_t c = end < tokenCount ? LeadingNumber(Token(end)) : 0;
    if (c >= 2)
        EmitOp(OP_DO, c);
    if (randomPrefixCount)
        EmitOp(OP_RANDOM, 1);
    for (uint32_t i = 0; i < n; i++) {
        EmitLine();
        Emit(OpWord(op));
        EmitTarget(L"._", Token(first + i));
        Emit(n - 1 - i);
    }
    EmitOp(OP_JUMPXXX, 0);
    if (c >= 2)
        Emit(OpWord(OP_LOOP));
    return true;
}

// loop, ret, return, stop, exit, unrep, skip, loopq, debug, step, pause.
bool LptCompiler::CompileFlow(uint32_t op, uint32_t pos) {
    (void)pos;
    EmitLine();
    Emit(OpWord(op));
    return true;
}

// line (nothing), cmd, sleep, sleeps, delay, wait, leds, count.
bool LptCompiler::CompileTiming(uint32_t op, uint32_t pos) {
    if (op == OP_LINE)
        return true;
    if (op == OP_CMD)
        return CompileOption(pos);
    if (op == OP_LEDS || op == OP_COUNT)
        return CompileLeds(op, pos);

    // Up to four numbers: ms, s, min, h; other tokens are skipped.
    uint32_t t = 0;
    uint32_t numbers = 0;
    for (uint32_t i = pos + 1; i < tokenCount && numbers < 4; i++) {
        if (!StartsWithDigit(Token(i)))
            continue;
        t += LeadingNumber(Token(i)) * kTimeUnits[numbers];
        numbers++;
    }
    if (op == OP_DELAY) {
        EmitLine();
        if (numbers)
            EmitOp(OP_DELAY, t);
    } else if (numbers) {
        EmitOp(op, t);
    }
    return true;
}

// leds n [m], count n [m]: (line L) (op marker n m), numbers above 32 read
// as 32; nothing when n is 0 or missing.
bool LptCompiler::CompileLeds(uint32_t op, uint32_t pos) {
    uint32_t n = LeadingNumber(Token(pos + 1));
    if (n == 0)
        return true;
    uint32_t m = HasToken(pos + 2) ? LeadingNumber(Token(pos + 2)) : n;
    if (n > kMaxPin)
        n = kMaxPin;
    if (m > kMaxPin)
        m = kMaxPin;
    EmitLine();
    Emit(OpWord(op));
    Emit3(kLedsMarker, n, m);
    return true;
}

// shift [=] [+|-] [n] [c].
bool LptCompiler::CompileShift(uint32_t pos) {
    uint32_t i = pos + 1;
    uint32_t mode = 1;
    if (Is(Token(i), L"=")) {
        mode = 0;
        i++;
    }
    if (!HasToken(i)) {
        EmitLine();
        Emit(OpWord(OP_SHIFT));
        Emit2(0, 0);
        return true;
    }
    uint32_t amount;
    uint32_t countPos;
    const LetStringW& t = Token(i);
    if (StartsWithDigit(t)) {
        amount = LeadingNumber(t);
        countPos = i + 1;
    } else if (Is(t, L"+") || Is(t, L"-")) {
        bool minus = Is(t, L"-");
        uint32_t n = 1;
        countPos = i + 1;
        if (StartsWithDigit(Token(i + 1))) {
            n = LeadingNumber(Token(i + 1));
            countPos = i + 2;
        }
        amount = minus ? 0u - n : n;
    } else {
        return true;
    }
    uint32_t c = LeadingNumber(Token(countPos));
    if (c != 0)
        EmitOp(OP_TRY, c);
    EmitLine();
    Emit(OpWord(OP_SHIFT));
    Emit2(mode, amount);
    return true;
}

// test i|q|pin|p [n].
bool LptCompiler::CompileTest(uint32_t pos) {
    const LetStringW& kindWord = Token(pos + 1);
    uint32_t kind;
    if (Is(kindWord, L"i"))
        kind = 1;
    else if (Is(kindWord, L"q"))
        kind = 2;
    else if (Is(kindWord, L"pin") || Is(kindWord, L"p"))
        kind = 3;
    else
        return true;
    uint32_t n = StartsWithDigit(Token(pos + 2)) ? LeadingNumber(Token(pos + 2)) : 0;
    EmitLine();
    Emit(OpWord(OP_TEST));
    Emit2(kind, n);
    return true;
}

// cmd option ...: (line L) always, then the option's words.
bool LptCompiler::CompileOption(uint32_t pos) {
    EmitLine();
    uint32_t found = options.Find(Token(pos + 1));
    if (!HasToken(pos + 1) || found == kNotFound)
        return true;
    uint32_t k = optionNumbers.At(found);
    uint32_t i = pos + 2;  // the token after the option word
    const LetStringW& next = Token(i);
    bool haveNext = HasToken(i);
    bool number = StartsWithDigit(next);
    uint32_t n = number ? LeadingNumber(next) : 0;
    uint32_t cmd = OpWord(OP_CMD);
    uint32_t word = kOptionBase + k;

    switch (k) {
    case OPT_PORT_ADDRESS:
        if (!haveNext)
            Emit3(cmd, word, 0);
        else if (number && n != 0)
            Emit3(cmd, word, n);
        break;
    case OPT_REMAP: {
        // Bits p - 1 of every number; more than 32 write nothing.
        uint32_t bits[kMaxPin];
        uint32_t count = 0;
        for (uint32_t j = i; j < tokenCount; j++) {
            if (!StartsWithDigit(Token(j)))
                continue;
            if (count >= kMaxPin)
                return true;
            bits[count++] = LeadingNumber(Token(j)) - 1;
        }
        Emit3(cmd, word, count);
        for (uint32_t j = 0; j < count; j++)
            Emit(bits[j]);
        break;
    }
    case OPT_COUNT:
        if (!haveNext)
            Emit3(cmd, word, LPT_MAX_WIDTH);
        else if (number && n >= 1 && n <= kMaxPin)
            Emit3(cmd, word, n);
        break;
    case OPT_PRIORITY:
        if (!haveNext)
            Emit3(cmd, word, 6);
        else if (n >= 1 && n <= 7)
            Emit3(cmd, word, n - 1);
        break;
    case OPT_RESTART:
    case OPT_SHOW:
    case OPT_HIDE:
    case OPT_BKGND:
    case OPT_SWITCH_TO_MUSIC:
        Emit2(cmd, word);
        break;
    case OPT_MS:
        if (!haveNext)
            Emit3(cmd, word, 50);
        else if (number && n >= 10 && n <= 500)
            Emit3(cmd, word, n);
        break;
    case OPT_ENABLE_MUSIC:
    case OPT_ENABLE_CLOCK:
        Emit3(cmd, word, n);
        break;
    case OPT_MUSIC_PRESET: {
        uint32_t mode = 0;
        bool minus = false;
        uint32_t at = i;
        if (Is(next, L"+") || Is(next, L"-")) {
            mode = 1;
            minus = Is(next, L"-");
            at = i + 1;
            if (!HasToken(at)) {
                Emit2(cmd, word);
                Emit2(1, minus ? 0xFFFFFFFFu : 1);
                break;
            }
        }
        const LetStringW& v = Token(at);
        uint32_t value = StartsWithDigit(v) ? LeadingNumber(v) : 0;
        Emit2(cmd, word);
        if (value != 0)
            Emit2(mode, minus ? 0u - value : value);
        else
            Emit2(0, 0);
        break;
    }
    case OPT_CLOCK_TIMINGS: {
        if (!haveNext) {
            Emit2(cmd, word);
            Emit3(kTimingsDefault, 500, 250);
            Emit3(166, 125, 100);
            break;
        }
        uint32_t times[kMaxClockTimings];
        uint32_t count = 0;
        for (uint32_t j = i; j < tokenCount && StartsWithDigit(Token(j)); j++) {
            if (count >= kMaxClockTimings)
                break;
            uint32_t t = LeadingNumber(Token(j));
            times[count++] = t < 10 ? 10 : (t > 999 ? 999 : t);
        }
        Emit3(cmd, word, kTimingsMarker + count);
        for (uint32_t j = 0; j < count; j++)
            Emit(times[j]);
        break;
    }
    case OPT_UNFOLDING:
        // Handled here; nothing is written (without a number: unfolding 0).
        unfolding = n;
        break;
    default:
        break;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Generic lines
// ---------------------------------------------------------------------------

// A line that starts with no keyword: label, operator, value, pattern or
// brace. With operandOnly the operand of msk, mask or ins starts at token
// first and only the value and pattern steps apply.
void LptCompiler::CompileGeneric(uint32_t first, bool operandOnly, bool insert) {
    if (!operandOnly && tokenCount == 2) {
        if (Token(0).FirstChar() == L':') {
            Define(L"_", Token(1));
            return;
        }
        if (Token(1).FirstChar() == L':') {
            Define(L"_", Token(0));
            return;
        }
    }
    const LetStringW& t = Token(first);
    if (t.Length() == 0)
        return;
    if (t.Length() == 1 && !operandOnly) {
        uint32_t op = kNotFound;
        switch (t.CharAt(0)) {
        case L'&':
            op = OP_AND;
            break;
        case L'+':
        case L'|':
            op = OP_OR;
            break;
        case L'-':
            op = OP_CLR;
            break;
        case L'?':
            op = OP_RND;
            break;
        case L'~':
            op = OP_XOR;
            break;
        default:
            break;
        }
        if (op != kNotFound) {
            CompileBitOperand(op, first + 1);
            return;
        }
    }
    if (Is(t, L"$")) {
        CompileValue(first);
        return;
    }
    if (Is(t, L"hex")) {
        uint32_t v = HasToken(first + 1) ? ParseHexNumber(Token(first + 1).CStr()) : 0;
        EmitLine();
        EmitOp(OP_SET, v);
        return;
    }
    if (CharIndex(t.CharAt(0), kPatternStart)) {
        CompilePattern(t, first + 1, insert);
        return;
    }
    if (!operandOnly)
        CompileBrace(t);
}

// "$" [+|-] value: (line L) (set value); nothing without a readable value.
bool LptCompiler::CompileValue(uint32_t pos) {
    uint32_t i = pos + 1;
    bool minus = false;
    if (Is(Token(i), L"+")) {
        i++;
    } else if (Is(Token(i), L"-")) {
        minus = true;
        i++;
    }
    const LetStringW& v = Token(i);
    if (v.Length() == 0)
        return false;
    uint32_t value;
    if (v.LastChar() == L'h' || (v.Length() >= 2 && v.CharAt(0) == L'0' && v.CharAt(1) == L'x'))
        value = ParseHexNumber(v.CStr());
    else if (IsDigit(v.CharAt(0)))
        value = ParseDecimalNumber(v.CStr());
    else
        return false;
    EmitLine();
    EmitOp(OP_SET, minus ? 0u - value : value);
    return true;
}

// The pattern statement of word with its count at token countPos.
void LptCompiler::CompilePattern(const LetStringW& word, uint32_t countPos, bool insert) {
    uint8_t modes[kPatternBits];
    for (uint32_t i = 0; i < kPatternBits; i++)
        modes[i] = BIT_PASS;
    // The first 32 characters of the word without its "_".
    const wchar_t* w = word.CStr();
    uint32_t k = 0;
    for (unsigned r = 0; r < word.Length() && k < kPatternBits; r++) {
        wchar_t ch = w[r];
        if (ch == L'_')
            continue;
        if (IsPatternOne(ch))
            modes[k] = BIT_ONE;
        else if (CharIndex(ch, kPatternZero))
            modes[k] = BIT_ZERO;
        else if (CharIndex(ch, kPatternInvert))
            modes[k] = BIT_INVERT;
        else if (CharIndex(ch, kPatternRandom))
            modes[k] = BIT_RANDOM;
        k++;
    }
    if (unfolding != 0 && k >= 1) {
        for (uint32_t i = k; i < kPatternBits; i++)
            modes[i] = modes[k - 1];
    }
    // a: kept or forced on (one, pass, random); b: on when the bit is off
    // (one, invert); r: random.
    uint32_t a = 0, b = 0, r = 0;
    bool ones = false, zeros = false, inverts = false, randoms = false;
    for (uint32_t i = 0; i < kPatternBits; i++) {
        uint32_t bit = 1u << i;
        switch (modes[i]) {
        case BIT_ONE:
            a |= bit;
            b |= bit;
            ones = true;
            break;
        case BIT_ZERO:
            zeros = true;
            break;
        case BIT_INVERT:
            b |= bit;
            inverts = true;
            break;
        case BIT_RANDOM:
            a |= bit;
            r |= bit;
            randoms = true;
            break;
        default:
            a |= bit;
            break;
        }
    }
    uint32_t c = LeadingNumber(Token(countPos));
    if (c >= 2)
        EmitOp(OP_DO, c);
    EmitLine();
    if (insert)
        EmitOp(OP_ROLS, k + kRolsNoOutput);
    if (!ones && !zeros && !inverts && !randoms) {
        Emit(OpWord(OP_NOP));
    } else if (!inverts && !randoms && !ones) {
        EmitOp(OP_AND, a);
    } else if (!inverts && !randoms && !zeros) {
        EmitOp(OP_OR, b);
    } else {
        Emit(OpWord(OP_MSK));
        Emit3(a, b, r);
    }
    if (c >= 2)
        Emit(OpWord(OP_LOOP));
}

// "{" opens a block: a (do n) written just before becomes (doq n) with the
// current line; otherwise (doq 1) (line L). "}" closes it with (loop).
void LptCompiler::CompileBrace(const LetStringW& word) {
    wchar_t c = word.FirstChar();
    if (c == L'{') {
        if (haveLastDo && lastDoWord + 2 == Here()) {
            program.Ref(lastDoWord) = OpWord(OP_DOQ);
            program.Ref(lastDoWord - 1) = line;
            haveLastDo = false;
        } else {
            EmitOp(OP_DOQ, 1);
            EmitLine();
        }
    } else if (c == L'}') {
        Emit(OpWord(OP_LOOP));
    }
}
