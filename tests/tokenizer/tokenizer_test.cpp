// The tokenizer: Split and GetToken with the script compiler's, the command
// line's and the default class lists; the cursor-based reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guarded.h"
#include "lettokenizer.h"

namespace {

std::vector<std::wstring> Tokens(const wchar_t* classes, const wchar_t* text) {
    LetTokenizer t;
    t.SetCharClasses(classes);
    t = text;
    t.Split();
    std::vector<std::wstring> out;
    LetStringW token;
    for (unsigned i = 0; t.GetToken(token, i); i++)
        out.push_back(std::wstring(token.CStr(), token.Length()));
    return out;
}

struct SplitCase {
    const wchar_t* classes;
    const wchar_t* text;
    std::vector<std::wstring> tokens;
};

std::string Narrow(const wchar_t* w) { return std::string(w, w + wcslen(w)); }

TEST(Tokenizer, SplitTable) {
    const wchar_t* S = kScriptCharClasses;
    const wchar_t* C = kCommandLineCharClasses;
    const wchar_t* D = kDefaultCharClasses;
    const SplitCase cases[] = {
        {S, L"abc + def", {L"abc", L"+", L"def"}},
        {S, L"abc+def", {L"abc", L"+", L"def"}},
        {S, L"a(b)[c]", {L"a", L"(", L"b", L")", L"c"}},
        {S, L"x \"a b+c\" y", {L"x", L"a b+c", L"y"}},
        {S, L"\"\"", {L""}},  // empty quotes: a token of length 0
        {S, L"\"ab\"cd", {L"ab", L"cd"}},
        {S, L"ab\"cd\"", {L"ab", L"cd"}},  // the first quote only ends the word
        {S, L"x \"rest of line", {L"x", L"rest of line"}},
        {S, L"ab \"", {L"ab"}},  // a lone trailing quote gives no token
        {S, L"\"", {}},
        {S, L"", {}},
        {S, L"   \t ", {}},
        {S, L"out 1010b; set", {L"out", L"1010b", L";", L"set"}},
        {S,
         L"a|b:c=d$e/f~g&h'i",
         {L"a", L"|", L"b", L":", L"c", L"=", L"d", L"$", L"e", L"/", L"f", L"~", L"g", L"&", L"h",
          L"'", L"i"}},
        {C, L"/play  \"C:\\my scripts\\a.txt\"\t-x", {L"/play", L"C:\\my scripts\\a.txt", L"-x"}},
        {C, L"a,b+c", {L"a,b+c"}},
        {C, L"\"\" x", {L"", L"x"}},
        {D, L"a,b <c d> e", {L"a", L",", L"b", L"c d", L"e"}},
        {D, L"[x y](z)", {L"x y", L"z"}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(c.tokens, Tokens(c.classes, c.text)) << Narrow(c.text);
}

TEST(Tokenizer, GetTokenNextAndIndexed) {
    LetTokenizer t;
    t.SetCharClasses(kScriptCharClasses);
    t = L"a b c";
    t.Split();
    ASSERT_EQ(3u, t.TokenCount());
    LetStringW token;
    EXPECT_TRUE(t.GetToken(token, LetTokenizer::kNextToken));  // token 1, not 0
    EXPECT_STREQ(L"b", token.CStr());
    EXPECT_EQ(1u, t.Last());
    EXPECT_TRUE(t.GetToken(token, 0));
    EXPECT_STREQ(L"a", token.CStr());
    EXPECT_TRUE(t.GetToken(token, 0xFFFFFFFFu));
    EXPECT_STREQ(L"b", token.CStr());
    EXPECT_TRUE(t.GetToken(token, 0xFFFFFFFFu));
    EXPECT_STREQ(L"c", token.CStr());
    EXPECT_FALSE(t.GetToken(token, 0xFFFFFFFFu));
    EXPECT_EQ(0u, token.Length());
    EXPECT_EQ(3u, t.Current());
    EXPECT_FALSE(t.GetToken(token, 0xFFFFFFFFu));
    EXPECT_FALSE(t.GetToken(token, 3));
    EXPECT_TRUE(t.GetToken(token, 2));
    EXPECT_STREQ(L"c", token.CStr());
}

TEST(Tokenizer, EmptyTextGivesNoToken) {
    LetTokenizer t;
    t.Split();
    LetStringW token(L"stale");
    EXPECT_FALSE(t.GetToken(token, 0));
    EXPECT_EQ(0u, token.Length());
    EXPECT_FALSE(t.GetToken(token, 0xFFFFFFFFu));
}

// A table older than the text never reads outside the text.
TEST(Tokenizer, TableOlderThanTheText) {
    LetTokenizer t;
    t = L"longword other";
    t.Split();
    t = L"ab";
    LetStringW token;
    EXPECT_TRUE(t.GetToken(token, 1));
    EXPECT_EQ(0u, token.Length());
    EXPECT_TRUE(t.GetToken(token, 0));
    EXPECT_STREQ(L"ab", token.CStr());
}

TEST(Tokenizer, Comments) {
    LetTokenizer t;
    t.SetCharClasses(kScriptCharClasses);
    t = L"out \"a;b\" 5";
    EXPECT_TRUE(t.CutComment());  // inside quotes too
    EXPECT_STREQ(L"out \"a", t.CStr());
    EXPECT_FALSE(t.CutComment());

    t = L"x y 'note here";
    t.Split();
    EXPECT_EQ(1u, t.CutCommentTokens());
    EXPECT_STREQ(L"x y ", t.CStr());
    EXPECT_EQ(2u, t.TokenCount());
    EXPECT_EQ(0u, t.CutCommentTokens());

    LetTokenizer c;
    c.SetCharClasses(kCommandLineCharClasses);
    c = L" name = value ; the comment ";
    LetStringW after;
    EXPECT_TRUE(c.SplitAtComment(&after));
    EXPECT_STREQ(L"the comment", after.CStr());
    EXPECT_STREQ(L"name = value", c.CStr());
    c = L"no comment";
    EXPECT_FALSE(c.SplitAtComment(&after));
    c = L"";
    EXPECT_FALSE(c.SplitAtComment(nullptr));
}

TEST(Tokenizer, ReadNumbers) {
    LetTokenizer t;
    t.SetCharClasses(kScriptCharClasses);
    t = L"  123";
    EXPECT_EQ(123u, t.ReadUnsigned());
    t = L" -45 x";
    t.Rewind();
    EXPECT_EQ(-45, t.ReadSigned());
    EXPECT_EQ(0u, t.ReadUnsigned());  // "x" is no digit
    t = L"7 -8";
    t.Rewind();
    EXPECT_EQ(7, t.ReadSigned());
    EXPECT_EQ(-8, t.ReadSigned());
    // The command line's list has no digits and no sign.
    LetTokenizer c;
    c.SetCharClasses(kCommandLineCharClasses);
    c = L"-12";
    EXPECT_EQ(0, c.ReadSigned());
    EXPECT_EQ(0u, c.Cursor());
}

// A short class list at the very end of accessible memory: reading the sign
// must not look past the list.
TEST(Tokenizer, ReadSignedStaysInsideItsClassList) {
    // Digits "0" only, no sign: eleven units, the last one at the page end.
    const wchar_t list[] = L"0\0\0 \0;\0\"\"\0";
    static_assert(sizeof list == 11 * sizeof(wchar_t), "eleven units");
    GuardedBlock block(sizeof list);
    ASSERT_TRUE(block.Data());
    memcpy(block.Data(), list, sizeof list);
    LetTokenizer t;
    t.SetCharClasses(block.As<wchar_t>());
    t = L"-00 x";
    EXPECT_EQ(0, t.ReadSigned());
    EXPECT_EQ(0u, t.Cursor());  // no sign: nothing is read
    t = L" 00 x";
    t.Rewind();
    EXPECT_EQ(0, t.ReadSigned());
    EXPECT_EQ(3u, t.Cursor());
    LetTokenizer b;
    b.SetCharClasses(L"01\0-\0 \0;\0\"\"\0");
    b = L" -101x";
    EXPECT_EQ(-101, b.ReadSigned());  // a digit's value is its place in the set
}

TEST(Tokenizer, ReadWord) {
    LetTokenizer t;
    t.SetCharClasses(kCommandLineCharClasses);
    t = L"  play \"my file.txt\" \"\" \"open end";
    LetStringW w;
    EXPECT_TRUE(t.ReadWord(w));
    EXPECT_STREQ(L"play", w.CStr());
    EXPECT_TRUE(t.ReadWord(w));
    EXPECT_STREQ(L"my file.txt", w.CStr());
    EXPECT_TRUE(t.ReadWord(w));
    EXPECT_EQ(0u, w.Length());
    EXPECT_TRUE(t.ReadWord(w));  // an unterminated quote stops at the end
    EXPECT_STREQ(L"open end", w.CStr());
    EXPECT_EQ(t.Length(), t.Cursor());
    EXPECT_FALSE(t.ReadWord(w));
    t = L" \t  ";
    t.Rewind();
    EXPECT_FALSE(t.ReadWord(w));
    // A closer of an asymmetric pair reads as a plain word.
    LetTokenizer d;
    d = L">abc def";
    EXPECT_TRUE(d.ReadWord(w));
    EXPECT_STREQ(L">abc", w.CStr());
}

TEST(Tokenizer, ReadRestAndReadChar) {
    LetTokenizer t;
    t = L"ab cd";
    LetStringW out;
    t.ReadChar(out);
    EXPECT_STREQ(L"a", out.CStr());
    EXPECT_EQ(1u, t.Cursor());
    EXPECT_TRUE(t.ReadRest(out));
    EXPECT_STREQ(L"b cd", out.CStr());
    t.ReadChar(out);
    EXPECT_EQ(0u, out.Length());
    EXPECT_EQ(5u, t.Cursor());
    EXPECT_EQ(5u, t.Rewind());
    EXPECT_EQ(0u, t.Cursor());
}

TEST(Tokenizer, SkipOperations) {
    LetTokenizer t;
    t = L"aaab;c";
    EXPECT_TRUE(t.SkipWhile(L"a"));
    EXPECT_EQ(3u, t.Cursor());
    EXPECT_TRUE(t.SkipUntil(L";"));
    EXPECT_EQ(4u, t.Cursor());
    EXPECT_FALSE(t.SkipUntil(L"z"));
    t.Rewind();
    EXPECT_TRUE(t.SkipUntilEither(L"c", L"b"));
    EXPECT_EQ(3u, t.Cursor());
    t.Reset();
    t = L"x y";
    EXPECT_TRUE(t.SkipBlanks());  // no blanks after Reset
    EXPECT_EQ(0u, t.Cursor());
}

}  // namespace
