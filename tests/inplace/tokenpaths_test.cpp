// The tokenizer looks ASCII classes up in a table, keeps its token array
// from one text to the next and copies tokens into strings that have room.
// Each must answer as the set searches and fresh strings would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lettokenizer.h"

namespace {

std::vector<std::wstring> All(LetTokenizer& t, LetStringW& into) {
    std::vector<std::wstring> out;
    for (unsigned i = 0; t.GetToken(into, i); i++)
        out.push_back(std::wstring(into.CStr(), into.Length()));
    return out;
}

typedef std::vector<std::wstring> Tokens;

// One tokenizer and one token string for text after text: fewer, more,
// longer and shorter tokens than before.
TEST(TokenizerPaths, TextAfterTextIntoOneString) {
    struct {
        const wchar_t* text;
        Tokens tokens;
    } rows[] = {
        {L"a_rather_long_word (b) \"quoted text here\" c+d",
         {L"a_rather_long_word", L"(", L"b", L")", L"quoted text here", L"c", L"+", L"d"}},
        {L"x", {L"x"}},
        {L"", {}},
        {L"\"\"", {L""}},
        {L"one two three four five six seven eight nine ten",
         {L"one", L"two", L"three", L"four", L"five", L"six", L"seven", L"eight", L"nine", L"ten"}},
        {L"ab", {L"ab"}},
    };
    LetTokenizer t;
    t.SetCharClasses(kScriptCharClasses);
    LetStringW into;
    for (auto& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.tokens.size() << " tokens");
        t = r.text;
        t.Split();
        EXPECT_EQ(r.tokens.size(), t.TokenCount());
        EXPECT_EQ(r.tokens, All(t, into));
        // Backwards through the same string: long after short.
        for (unsigned i = (unsigned)r.tokens.size(); i-- > 0;) {
            ASSERT_TRUE(t.GetToken(into, i));
            EXPECT_EQ(r.tokens[i], std::wstring(into.CStr(), into.Length()));
        }
        EXPECT_FALSE(t.GetToken(into, (unsigned)r.tokens.size()));
        EXPECT_EQ(0u, into.Length());
    }
}

// Cutting at a comment token works on a table left from a longer text.
TEST(TokenizerPaths, CommentTokensAfterALongerText) {
    LetTokenizer t;
    t.SetCharClasses(kScriptCharClasses);
    t = L"a b c d e f g h";
    t.Split();
    t = L"on ; off";
    t.Split();
    EXPECT_EQ(1u, t.CutCommentTokens());
    LetStringW into;
    EXPECT_EQ(Tokens({L"on"}), All(t, into));
    EXPECT_STREQ(L"on ", t.CStr());
}

// Sets that hold characters beyond ASCII, and ASCII characters in none.
TEST(TokenizerPaths, ClassesBeyondAscii) {
    // digits, sign, blanks (space, no-break space), comment (section sign),
    // pairs (guillemets), separators (multiplication sign, comma).
    static const wchar_t kList[] = L"0123456789\0-\0 \x00A0\0\x00A7\0\x00AB\x00BB\0\x00D7,";
    struct {
        const wchar_t* text;
        Tokens tokens;
    } rows[] = {
        {L"a\x00A0"
         L"b c",
         {L"a", L"b", L"c"}},
        {L"a\x00D7"
         L"b,c",
         {L"a", L"\x00D7", L"b", L",", L"c"}},
        {L"x \x00AB"
         L"in side\x00BB y",
         {L"x", L"in side", L"y"}},
        {L"\x0080\x00FF\x0100", {L"\x0080\x00FF\x0100"}},
        {L"tab\tis\tplain", {L"tab\tis\tplain"}},
        {L"a;b", {L"a;b"}},
    };
    LetTokenizer t;
    t.SetCharClasses(kList);
    LetStringW into;
    for (auto& r : rows) {
        t = r.text;
        t.Split();
        EXPECT_EQ(r.tokens, All(t, into)) << r.tokens.size();
    }
    t = L"keep\x00A7 cut ; here";
    EXPECT_TRUE(t.CutComment());
    EXPECT_STREQ(L"keep", t.CStr());
    t = L"keep ; all";
    EXPECT_FALSE(t.CutComment());
}

// The six-pointer form builds the same table as a list.
TEST(TokenizerPaths, SixPointersAndReset) {
    LetTokenizer t;
    t.SetCharClasses(L"0123456789", L"-", L" ", L"#", L"<>", L"=");
    t = L"a=b <c d> e#f";
    t.Split();
    LetStringW into;
    EXPECT_EQ(Tokens({L"a", L"=", L"b", L"c d", L"e#f"}), All(t, into));
    EXPECT_TRUE(t.CutComment());
    EXPECT_STREQ(L"a=b <c d> e", t.CStr());
    t.Reset();
    t = L"a b=c";
    t.Split();
    EXPECT_EQ(Tokens({L"a b=c"}), All(t, into));
}

}  // namespace
