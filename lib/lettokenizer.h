// lettokenizer.h: LetTokenizer, the character-class tokenizer.
//
// The tokenizer is a LetStringW holding one line of text, plus six class
// sets taken from one class list, a token table and a word cursor. Split
// cuts the whole text into (start, length) tokens which GetToken hands out;
// the cursor-based reader takes words, numbers and the rest of the line.
//
// A class list is six NUL-terminated UTF-16 strings in a row: digits, sign,
// blanks, comment, pairs, separators. An empty digits, blanks, comment or
// pairs string is written with one extra NUL. The sets are not copied: the
// list must live as long as the tokenizer.
//
// Pairs: a character at 1-based position k of the pairs string opens a run
// that ends at the next occurrence of the character at position k + 1.
//
// The classes of the ASCII characters are looked up in a table made when the
// sets are set; other characters are searched for in the sets themselves.
#pragma once

#include "letpairs.h"
#include "letstringw.h"

// The constructor's default list.
extern const wchar_t kDefaultCharClasses[];
// The list of the script compiler and the serial plug-in's byte lists.
extern const wchar_t kScriptCharClasses[];
// The list of the command line.
extern const wchar_t kCommandLineCharClasses[];

class LetTokenizer : public LetStringW {
public:
    // All 32 bits set: GetToken hands out the token after the current one.
    static const unsigned kNextToken = 0xFFFFFFFFu;
    // Longest class list scanned for its six strings, in units.
    static const unsigned kMaxClassList = 1024;

    LetTokenizer();
    ~LetTokenizer();
    LetTokenizer(const LetTokenizer&) = delete;
    LetTokenizer& operator=(const LetTokenizer&) = delete;

    using LetStringW::operator=;

    // Takes the six sets from one class list.
    void SetCharClasses(const wchar_t* list);
    // Sets the fields directly; the sign pointer is ignored.
    void SetCharClasses(const wchar_t* digits, const wchar_t* sign, const wchar_t* blanks,
                        const wchar_t* comment, const wchar_t* pairs, const wchar_t* separators);
    void Reset();       // cursor 0, length 0, all set pointers null
    unsigned Rewind();  // cursor 0; returns the text length

    // --- whole-text operations ---
    bool CutComment();
    unsigned Split();
    bool GetToken(LetStringW& out, unsigned i);
    unsigned CutCommentTokens();
    unsigned TokenCount() const { return tokens.Count(); }
    unsigned Current() const { return current; }
    unsigned Last() const { return last; }

    // --- cursor-based reading ---
    bool SkipWhile(const wchar_t* set);
    bool SkipBlanks();
    bool SkipUntil(const wchar_t* set);
    bool SkipUntilEither(const wchar_t* set1, const wchar_t* set2);
    unsigned ReadUnsigned();
    int ReadSigned();
    bool ReadWord(LetStringW& out);
    bool ReadRest(LetStringW& out);
    void ReadChar(LetStringW& out);
    bool SplitAtComment(LetStringW* out);
    unsigned Cursor() const { return cursor; }

private:
    // Class bits of the table, one per set.
    enum : unsigned char {
        kClassBlank = 1,
        kClassSeparator = 2,
        kClassComment = 4,
    };
    // Characters below this are looked up in the class table.
    static const unsigned kTableSize = 128;
    // Table mark of a pairs position too large for the table: search.
    static const unsigned short kFarPair = 0xFFFF;

    bool IsDigit(wchar_t c, unsigned* value) const;
    bool IsSign(wchar_t c) const;
    void AddToken(unsigned start, unsigned count);
    // Forgets every token; the table's places are kept for the next text.
    void ClearTokens();
    // Fills the class table from the current sets.
    void BuildClassTable();
    // Class bits of c (kClass...), from the table or the sets.
    unsigned char ClassOf(wchar_t c) const;
    // CharIndex(c, pairs), from the table or the pairs string.
    unsigned PairIndex(wchar_t c) const;

    unsigned cursor;      // position of the cursor-based reader
    unsigned textLength;  // text length as last cached by a reader
    const wchar_t* blanks;
    const wchar_t* separators;
    const wchar_t* comment;
    const wchar_t* pairs;
    const wchar_t* digits;  // start of the class list
    wchar_t sign;           // the sign character (0 when none)
    LetEPairs tokens;
    unsigned current;
    unsigned last;
    unsigned char classTable[kTableSize];  // class bits per ASCII character
    unsigned short pairTable[kTableSize];  // CharIndex in pairs, or kFarPair
};
