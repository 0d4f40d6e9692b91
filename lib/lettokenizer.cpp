// lettokenizer.cpp: LetTokenizer (see lettokenizer.h).
#include "lettokenizer.h"

#include <string.h>

#include "cmnfuncs.h"

// digits, sign, blanks, comment, pairs, separators
const wchar_t kDefaultCharClasses[] = L"0123456789\0-\0 \t\0;\0\"\"<>[](){}$$%%!!\0,.";
const wchar_t kScriptCharClasses[] = L"0123456789\0-\0 \t()[]\0;'/\0\"\"\0+-;',()~&|:+-=$/";
const wchar_t kCommandLineCharClasses[] = L"\0\0\0 \t\0;\0\"\"\0";

namespace {

// Index of the first NUL at or after `from`, bounded by max; max when none.
unsigned NextNul(const wchar_t* list, unsigned from, unsigned max) {
    for (unsigned i = from; i < max; i++) {
        if (list[i] == 0)
            return i;
    }
    return max;
}

}  // namespace

LetTokenizer::LetTokenizer() : current(0), last(0), classTable(), pairTable() {
    Reset();
    SetCharClasses(kDefaultCharClasses);
}

LetTokenizer::~LetTokenizer() {
    tokens.Free();
    Reset();
}

void LetTokenizer::Reset() {
    cursor = 0;
    textLength = 0;
    blanks = separators = comment = pairs = digits = nullptr;
    sign = 0;
    BuildClassTable();
}

// Each ASCII character gets the bits of the sets that hold it and its
// 1-based position in the pairs string, exactly as the set searches would
// answer (the character 0 is in no set).
void LetTokenizer::BuildClassTable() {
    for (unsigned c = 0; c < kTableSize; c++) {
        wchar_t w = (wchar_t)c;
        unsigned char bits = 0;
        if (IsCharInSet(w, blanks))
            bits |= kClassBlank;
        if (IsCharInSet(w, separators))
            bits |= kClassSeparator;
        if (IsCharInSet(w, comment))
            bits |= kClassComment;
        classTable[c] = bits;
        unsigned k = CharIndex(w, pairs);
        pairTable[c] = (unsigned short)(k < kFarPair ? k : kFarPair);
    }
}

unsigned char LetTokenizer::ClassOf(wchar_t c) const {
    if ((unsigned)c < kTableSize)
        return classTable[c];
    unsigned char bits = 0;
    if (IsCharInSet(c, blanks))
        bits |= kClassBlank;
    if (IsCharInSet(c, separators))
        bits |= kClassSeparator;
    if (IsCharInSet(c, comment))
        bits |= kClassComment;
    return bits;
}

unsigned LetTokenizer::PairIndex(wchar_t c) const {
    if ((unsigned)c < kTableSize && pairTable[c] != kFarPair)
        return pairTable[c];
    return CharIndex(c, pairs);
}

// Finds the six strings of the list by their NULs. The sign character is
// the first unit of the sign string (none when it is empty), so nothing
// outside the list is ever read.
void LetTokenizer::SetCharClasses(const wchar_t* list) {
    if (!list) {
        Reset();
        return;
    }
    const unsigned max = kMaxClassList;
    unsigned signStart = NextNul(list, 1, max) + 1;
    unsigned blankStart = NextNul(list, signStart, max) + 1;
    unsigned commentStart = NextNul(list, blankStart + 1, max) + 1;
    unsigned pairStart = NextNul(list, commentStart + 1, max) + 1;
    unsigned sepStart = NextNul(list, pairStart + 1, max) + 1;
    if (sepStart > max) {
        Reset();
        return;
    }
    digits = list;
    sign = list[signStart];
    blanks = list + blankStart;
    comment = list + commentStart;
    pairs = list + pairStart;
    separators = list + sepStart;
    BuildClassTable();
}

void LetTokenizer::SetCharClasses(const wchar_t* digitSet, const wchar_t* signSet,
                                  const wchar_t* blankSet, const wchar_t* commentSet,
                                  const wchar_t* pairSet, const wchar_t* separatorSet) {
    digits = digitSet;
    sign = signSet ? signSet[0] : 0;
    blanks = blankSet;
    comment = commentSet;
    pairs = pairSet;
    separators = separatorSet;
    BuildClassTable();
}

unsigned LetTokenizer::Rewind() {
    cursor = 0;
    textLength = Length();
    return textLength;
}

bool LetTokenizer::IsDigit(wchar_t c, unsigned* value) const {
    unsigned k = CharIndex(c, digits);
    if (!k)
        return false;
    *value = k - 1;
    return true;
}

bool LetTokenizer::IsSign(wchar_t c) const { return sign != 0 && c == sign; }

// A place left free in the array is written directly; the table's own Add
// grows it when it is full.
void LetTokenizer::AddToken(unsigned start, unsigned count) {
    if (tokens.data && tokens.count < tokens.capacity) {
        LetEPair& t = tokens.data[tokens.count++];
        t.first = start;
        t.second = count;
        t.used = 1;
        return;
    }
    tokens.Add(start, count);
}

// The places in use become free (all zero) and the count 0; the array stays
// for the next text, so splitting line after line allocates nothing.
void LetTokenizer::ClearTokens() {
    if (tokens.data && tokens.count)
        memset((void*)tokens.data, 0, (size_t)tokens.count * sizeof(LetEPair));
    tokens.count = 0;
}
// --- whole-text operations ---

bool LetTokenizer::CutComment() {
    const wchar_t* t = CStr();
    unsigned n = Length();
    for (unsigned i = 0; i < n; i++) {
        if (ClassOf(t[i]) & kClassComment) {
            SetLength(i);
            return true;
        }
    }
    return false;
}

// Separators are tokens of their own, blanks only separate, and a bracketed
// run is one token holding its inner text. A run that opens at the very end
// of the text (a lone trailing quote) adds no token.
unsigned LetTokenizer::Split() {
    current = 0;
    ClearTokens();
    const wchar_t* t = CStr();
    unsigned n = Length();
    unsigned start = 0, count = 0;
    bool inWord = false;
    for (unsigned i = 0; i < n; i++) {
        wchar_t c = t[i];
        unsigned char bits = ClassOf(c);
        if (bits & kClassSeparator) {
            if (inWord)
                AddToken(start, count);
            inWord = false;
            AddToken(i, 1);
            start = i + 1;
            count = 0;
            continue;
        }
        if (bits & kClassBlank) {
            if (inWord)
                AddToken(start, count);
            inWord = false;
            count = 0;
            start = i + 1;
            continue;
        }
        unsigned k = PairIndex(c);
        if (k) {
            if (inWord) {
                AddToken(start, count);  // the bracket only ends the word
            } else {
                wchar_t closer = pairs[k];
                i++;
                start = i;
                count = 0;
                while (i < n && t[i] != closer) {
                    i++;
                    count++;
                }
                if (i < n || count > 0)
                    AddToken(start, count);
            }
            start = i + 1;
            count = 0;
            inWord = false;
            continue;
        }
        inWord = true;
        count++;
    }
    if (inWord)
        AddToken(start, count);
    return 0;
}

bool LetTokenizer::GetToken(LetStringW& out, unsigned i) {
    out.SetLength(0);
    unsigned n = tokens.Count();
    if (i == kNextToken) {
        if (current + 1 < n) {
            current++;
        } else {
            if (current + 1 == n)
                current = n;
            return false;
        }
    } else {
        if (i >= n)
            return false;
        current = i;
    }
    last = current;
    // The table may be older than the text: stay within the text.
    const LetEPair& p = tokens.data[current];
    unsigned len = Length();
    unsigned s = p.first < len ? p.first : len;
    unsigned c = p.second < len - s ? p.second : len - s;
    // A string with room already keeps its buffer: no allocation per token.
    if (c < out.Capacity() / 2 && out.Capacity() >= 4) {
        const wchar_t* from = CStr() + s;
        wchar_t* to = out.Buffer();
        if (to) {
            memmove(to, from, (size_t)c * sizeof(wchar_t));
            out.SetLength(c);
            return true;
        }
    }
    out.FromUtf16(CStr() + s, c);
    return true;
}

unsigned LetTokenizer::CutCommentTokens() {
    const wchar_t* t = CStr();
    unsigned len = Length();
    unsigned n = tokens.Count();
    for (unsigned i = 0; i < n; i++) {
        const LetEPair& p = tokens.data[i];
        if (!p.used || p.first >= len || !IsCharInSet(t[p.first], comment))
            continue;
        SetLength(p.first);
        for (unsigned j = i; j < n; j++)
            tokens.ClearAt(j);
        tokens.Compact();
        return 1;
    }
    return 0;
}

// --- cursor-based reading ---

bool LetTokenizer::SkipWhile(const wchar_t* set) {
    textLength = Length();
    const wchar_t* t = CStr();
    while (cursor < textLength && IsCharInSet(t[cursor], set))
        cursor++;
    return cursor < textLength;
}

bool LetTokenizer::SkipBlanks() { return SkipWhile(blanks); }

bool LetTokenizer::SkipUntil(const wchar_t* set) {
    textLength = Length();
    const wchar_t* t = CStr();
    while (cursor < textLength && !IsCharInSet(t[cursor], set))
        cursor++;
    return cursor < textLength;
}

bool LetTokenizer::SkipUntilEither(const wchar_t* set1, const wchar_t* set2) {
    textLength = Length();
    const wchar_t* t = CStr();
    while (cursor < textLength && !IsCharInSet(t[cursor], set1) && !IsCharInSet(t[cursor], set2))
        cursor++;
    return cursor < textLength;
}

unsigned LetTokenizer::ReadUnsigned() {
    SkipBlanks();
    const wchar_t* t = CStr();
    unsigned value = 0, d = 0;
    while (cursor < textLength && IsDigit(t[cursor], &d)) {
        value = value * 10u + d;
        cursor++;
    }
    return value;
}

int LetTokenizer::ReadSigned() {
    SkipBlanks();
    const wchar_t* t = CStr();
    bool negative = false;
    if (cursor < textLength && IsSign(t[cursor])) {
        negative = true;
        cursor++;
    }
    unsigned value = 0, d = 0;
    while (cursor < textLength && IsDigit(t[cursor], &d)) {
        value = value * 10u + d;
        cursor++;
    }
    return negative ? (int)(0u - value) : (int)value;
}

// A word runs to the next blank; a word that starts with an opening
// bracket character runs to its closer (or to the end of the text) and
// leaves the cursor behind the closer. A closing bracket character reads
// as a plain word.
bool LetTokenizer::ReadWord(LetStringW& out) {
    out.SetLength(0);
    if (!SkipBlanks())
        return false;
    const wchar_t* t = CStr();
    unsigned start = cursor;
    unsigned end;
    unsigned k = CharIndex(t[cursor], pairs);
    if (k && (k & 1)) {
        wchar_t closer[2] = {pairs[k], 0};
        cursor++;
        start = cursor;
        SkipUntil(closer);
        end = cursor;
        if (cursor < textLength)
            cursor++;
    } else {
        SkipUntil(blanks);
        end = cursor;
    }
    if (end > start)
        out.FromUtf16(t + start, end - start);
    return true;
}

bool LetTokenizer::ReadRest(LetStringW& out) {
    textLength = Length();
    if (cursor > textLength)
        cursor = textLength;
    out.FromUtf16(CStr() + cursor, textLength - cursor);
    cursor = textLength;
    return true;
}

void LetTokenizer::ReadChar(LetStringW& out) {
    textLength = Length();
    if (cursor < textLength) {
        out.FromUtf16(CStr() + cursor, 1);
        cursor++;
    } else {
        out.SetLength(0);
        cursor = textLength;
    }
}

bool LetTokenizer::SplitAtComment(LetStringW* out) {
    unsigned n = Length();
    if (n == 0)
        return false;
    const wchar_t* t = CStr();
    unsigned pos = n;
    for (unsigned i = 0; i < n; i++) {
        if (IsCharInSet(t[i], comment)) {
            pos = i;
            break;
        }
    }
    cursor = 0;
    if (pos == n)
        return false;
    if (out) {
        out->FromUtf16(t + pos + 1, n - pos - 1);
        out->Trim();
    }
    SetLength(pos);
    Trim();
    return true;
}
