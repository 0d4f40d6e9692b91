// The wide string: buffers and bounds, assignment and appending, access,
// substrings, blanks and paths.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "cmnfuncs.h"
#include "guarded.h"
#include "letstringw.h"

namespace {

// The text is built from Length() and not up to the first zero, so a comparison also checks the
// stored length and any zero unit inside.
std::wstring Text(const LetStringW& s) { return std::wstring(s.CStr(), s.Length()); }

// Capacity counts bytes: (characters + 1) * 2, with a minimum of 4. A constructor count of 10
// gives 22 bytes of room while the length stays 0.
TEST(WideString, NewStringIsEmptyWithFourBytes) {
    LetStringW s;
    EXPECT_EQ(0u, s.Length());
    EXPECT_EQ(4u, s.Capacity());
    EXPECT_STREQ(L"", s.CStr());
    EXPECT_EQ(1u, s.State());
    LetStringW room(10u);
    EXPECT_EQ(22u, room.Capacity());
    EXPECT_EQ(0u, room.Length());
}

// Realloc takes a count of characters and answers false when the byte size it needs is the present
// one: 6 characters need (6 + 1) * 2 = 14 bytes, which "abcdef" already has.
TEST(WideString, ReallocToTheSameSizeKeepsTheLength) {
    LetStringW s(L"a");
    ASSERT_EQ(4u, s.Capacity());
    EXPECT_FALSE(s.Realloc(0, true));  // 0 characters also need 4 bytes
    EXPECT_EQ(1u, s.Length());
    EXPECT_STREQ(L"a", s.CStr());
    LetStringW t(L"abcdef");
    ASSERT_EQ(14u, t.Capacity());
    EXPECT_FALSE(t.Realloc(6, false));
    EXPECT_EQ(6u, t.Length());
    EXPECT_TRUE(t.Realloc(3, true));
    EXPECT_EQ(L"abc", Text(t));
    EXPECT_EQ(8u, t.Capacity());
}

TEST(WideString, ExactSizeBuffersAndShrink) {
    LetStringW s(L"hello");
    EXPECT_EQ(12u, s.Capacity());
    // The reserve makes (100 + 1) * 2 = 202 bytes and the shrink goes back to (5 + 1) * 2 = 12. A
    // second shrink has nothing to give back and returns false.
    s.ReserveKeep(100);
    EXPECT_EQ(202u, s.Capacity());
    EXPECT_EQ(L"hello", Text(s));
    EXPECT_TRUE(s.ShrinkToFit());
    EXPECT_EQ(12u, s.Capacity());
    EXPECT_FALSE(s.ShrinkToFit());
    s.Empty();
    EXPECT_EQ(4u, s.Capacity());
    EXPECT_EQ(0u, s.Length());
}

// Sources are measured with a bound of 65536 units (bytes for ANSI text).
TEST(WideString, SourceBounds) {
    // With 65535 units the terminator is still inside the bound. From 65536 on it is not, and the
    // string comes out empty, not cut to the bound.
    struct Case {
        unsigned units;
        unsigned expected;
    } cases[] = {{0, 0}, {1, 1}, {65535, 65535}, {65536, 0}, {70000, 0}};
    for (const Case& c : cases) {
        std::wstring w(c.units, L'x');
        LetStringW s(w.c_str());
        EXPECT_EQ(c.expected, s.Length()) << "wide " << c.units;
        std::string a(c.units, 'y');
        LetStringW t(a.c_str());
        EXPECT_EQ(c.expected, t.Length()) << "ansi " << c.units;
        if (c.expected) {
            EXPECT_EQ(L'x', s.LastChar());
            EXPECT_EQ(L'y', t.LastChar());
        }
    }
    LetStringW n1(static_cast<const wchar_t*>(nullptr));
    LetStringW n2(static_cast<const char*>(nullptr));
    EXPECT_EQ(0u, n1.Length());
    EXPECT_EQ(0u, n2.Length());
    LetStringW a(L"abc");
    a = static_cast<const wchar_t*>(nullptr);
    EXPECT_EQ(0u, a.Length());
}

// A source of 65536 units with no terminator, ending at an inaccessible
// page: measuring it must not read past its last unit.
TEST(WideString, OverlongSourceIsNotReadPastTheBound) {
    // The size is in bytes and a wchar_t has two here, so w[65535] is the last unit before the
    // closed page.
    GuardedBlock wide(65536 * 2);
    ASSERT_TRUE(wide.Data());
    wchar_t* w = wide.As<wchar_t>();
    for (unsigned i = 0; i < 65536; i++)
        w[i] = L'q';
    LetStringW s(w);
    EXPECT_EQ(0u, s.Length());
    GuardedBlock narrow(65536);
    char* a = narrow.As<char>();
    memset(a, 'q', 65536);
    LetStringW t(a);
    EXPECT_EQ(0u, t.Length());
}

TEST(WideString, SelfAssignAndSelfAppend) {
    LetStringW s(L"abc");
    LetStringW& alias = s;
    s = alias;
    EXPECT_EQ(L"abc", Text(s));
    s.Set(&s);
    EXPECT_EQ(L"abc", Text(s));
    // Source and target are one object, so the count to copy has to be the length from before the
    // append: 3 + 3 = 6, then 6 + 6 = 12.
    s.Append(s);
    EXPECT_EQ(L"abcabc", Text(s));
    s += s;
    EXPECT_EQ(L"abcabcabcabc", Text(s));
    // Text taken from the string's own buffer.
    s.Assign(s.CStr() + 9);
    // Place 9 of the 12 characters starts the last "abc". The source lies in the buffer being
    // replaced, so it has to survive until it is copied.
    EXPECT_EQ(L"abc", Text(s));
    s.Append(s.CStr() + 1);
    EXPECT_EQ(L"abcbc", Text(s));
}

TEST(WideString, EmbeddedNulsAreCopiedExactly) {
    const wchar_t units[] = {L'a', 0, L'b'};
    LetStringW s;
    s.FromUtf16(units, 3);
    ASSERT_EQ(3u, s.Length());
    LetStringW copy;
    copy.Assign(L"0123456789");  // leaves old text in a reused buffer
    // A copy that stopped at the zero would leave the old '2' at place 2, where 'b' belongs.
    copy = s;
    ASSERT_EQ(3u, copy.Length());
    EXPECT_EQ(std::wstring(units, 3), Text(copy));
    LetStringW joined(L"x");
    joined.Append(s);
    joined.Append(s);
    ASSERT_EQ(7u, joined.Length());
    // The 7 is 1 + 3 + 3 and must be passed, as the literal would otherwise end at its first zero.
    EXPECT_EQ(std::wstring(L"xa\0ba\0b", 7), Text(joined));
    EXPECT_EQ(L'b', joined.LastChar());
}

TEST(WideString, AppendCopiesExactlyTheOtherLength) {
    LetStringW s(L"ab");
    LetStringW other(L"cdef");
    other.SetLength(2);  // "cd" with "ef" still in the buffer
    s.Append(other);
    EXPECT_EQ(L"abcd", Text(s));
    EXPECT_EQ(4u, s.Length());
    EXPECT_EQ(L"abcdX", Text(s.Concat(LetStringW(L"X"))));
    s += "12";
    EXPECT_EQ(L"abcd12", Text(s));
}

TEST(WideString, FromIntOfTheExtremes) {
    struct Case {
        int value;
        const wchar_t* text;
    } cases[] = {{0, L"0"}, {-1, L"-1"}, {INT_MAX, L"2147483647"}, {INT_MIN, L"-2147483648"}};
    for (const Case& c : cases) {
        LetStringW s;
        s.FromInt(c.value);
        EXPECT_EQ(c.text, Text(s));
        EXPECT_EQ(32u, s.Capacity());  // room for 15 characters
        EXPECT_EQ(c.value, s.ToInt());
    }
    LetStringW e;
    EXPECT_EQ(0, e.ToInt());
    EXPECT_EQ(-42, LetStringW(L"  -42x").ToInt());
}

TEST(WideString, CharAtAtAndBeyondTheLength) {
    LetStringW s(L"abcdef");
    // The limit for CharAt is the length and not the room: place 4 must read 0 although it lies
    // inside the 14 bytes that were filled with "abcdef".
    s.SetLength(3);
    EXPECT_EQ(L'c', s.CharAt(2));
    EXPECT_EQ(0, s.CharAt(3));  // the terminator place reads 0
    EXPECT_EQ(0, s.CharAt(4));  // beyond: the shared zero
    EXPECT_EQ(0, s.CharAt(1000));
    // CharAt returns a reference. Place 3 is in the string's own buffer, while place 4 refers to a
    // zero kept elsewhere.
    EXPECT_NE(&s.CharAt(4), &s.CharAt(3));
    EXPECT_STREQ(L"abc", s.CStr());
    LetStringW e;
    EXPECT_EQ(0, e.CharAt(0));
    EXPECT_EQ(0, e.FirstChar());
    EXPECT_EQ(0, e.LastChar());
}

TEST(WideString, SetLengthClampsToTheRoom) {
    LetStringW s(L"abc");
    s.SetLength(100);
    EXPECT_EQ(3u, s.Length());  // 8 bytes: room for 3
    s.SetLength(1);
    EXPECT_EQ(1u, s.Length());
    // The room is still 8 / 2 - 1 = 3 characters after the cut to 1. The largest unsigned value
    // has to be clamped too, though adding 1 for the terminator would wrap it to 0.
    s.SetLength(0xFFFFFFFFu);
    EXPECT_EQ(3u, s.Length());
}

TEST(WideString, UpdateLengthFindsTheTerminator) {
    // Writing through Buffer() does not touch the stored length, so UpdateLength() has to follow
    // before Length() or Text() is used.
    LetStringW s(20u);
    wcscpy(s.Buffer(), L"written");
    EXPECT_EQ(7u, s.UpdateLength());
    EXPECT_EQ(L"written", Text(s));
}

TEST(WideString, SetFirstCharAndDropLast) {
    LetStringW s;
    wchar_t c = L'Z';
    s.SetFirstChar(&c);
    EXPECT_EQ(L"Z", Text(s));
    s.DropLast();
    EXPECT_EQ(0u, s.Length());
    // Dropping from an empty string must leave 0; counting the unsigned length down would wrap it.
    s.DropLast();
    EXPECT_EQ(0u, s.Length());
}

TEST(WideString, Substrings) {
    LetStringW s(L"abcdef");
    // A start at or past the end gives an empty string, and a count past the end is cut: Mid(4,
    // 100) gives the two characters from place 4.
    struct Case {
        LetStringW got;
        const wchar_t* want;
    } cases[] = {
        {s.Mid(1, 3), L"bcd"}, {s.Mid(4, 100), L"ef"},   {s.Mid(6, 1), L""},
        {s.Mid(50, 1), L""},   {s.Left(2), L"ab"},       {s.Left(99), L"abcdef"},
        {s.Right(2), L"ef"},   {s.Right(99), L"abcdef"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.want, Text(c.got));
        EXPECT_EQ((c.got.Length() + 1) * 2 < 4 ? 4 : (c.got.Length() + 1) * 2, c.got.Capacity());
    }
    LetStringW k(L"abcdef");
    EXPECT_EQ(2u, k.KeepMid(2, 2));
    EXPECT_EQ(L"cd", Text(k));
    k = L"abcdef";
    k.KeepLeft(3);
    EXPECT_EQ(L"abc", Text(k));
    k = L"abcdef";
    k.KeepRight(3);
    EXPECT_EQ(L"def", Text(k));
    k = L"abcdef";
    EXPECT_EQ(4u, k.Delete(1, 2));
    EXPECT_EQ(L"adef", Text(k));
    // Place 4 is the end of "adef", so nothing is removed. The 0 means no change here, not an
    // empty string.
    EXPECT_EQ(0u, k.Delete(4, 1));
    EXPECT_EQ(2u, k.Delete(2, 100));
    EXPECT_EQ(L"ad", Text(k));
    k = L"abcdef";
    EXPECT_EQ(4u, k.DeleteLeft(2));
    EXPECT_EQ(L"cdef", Text(k));
    EXPECT_EQ(1u, k.DeleteRight(3));
    EXPECT_EQ(0u, k.DeleteRight(9));
    EXPECT_EQ(3u, LetStringW(L"abcx").CommonPrefix(LetStringW(L"abcy")));
    EXPECT_EQ(0u, LetStringW(L"").CommonPrefix(LetStringW(L"abc")));
}

TEST(WideString, Blanks) {
    // For TrimRight and CollapseSpaces a tab is no blank: the trim stops at it, and two tabs in a
    // row stay. CollapseSpaces also drops the spaces at both ends. BlankNonAlnum puts a space in
    // place of '-' and '_'.
    struct Case {
        const wchar_t* text;
        void (LetStringW::*op)();
        const wchar_t* want;
    } cases[] = {
        {L"  a b  ", &LetStringW::TrimLeft, L"a b  "},
        {L"  a b  ", &LetStringW::TrimRight, L"  a b"},
        {L"a\t \t", &LetStringW::TrimRight, L"a\t \t"},
        {L"a\t  ", &LetStringW::TrimRight, L"a\t"},
        {L"  a b  ", &LetStringW::Trim, L"a b"},
        {L"   ", &LetStringW::Trim, L""},
        {L" a  b ", &LetStringW::RemoveSpaces, L"ab"},
        {L"  a   b  ", &LetStringW::CollapseSpaces, L"a b"},
        {L"a  b\t\tc", &LetStringW::CollapseSpaces, L"a b\t\tc"},
        {L"a-b_c", &LetStringW::BlankNonAlnum, L"a b c"},
    };
    for (const Case& c : cases) {
        LetStringW s(c.text);
        (s.*c.op)();
        EXPECT_EQ(c.want, Text(s))
            << "from '" << std::string(c.text, c.text + wcslen(c.text)) << "'";
    }
    LetStringW r(L"banana");
    r.RemoveChar(L'a');
    EXPECT_EQ(L"bnn", Text(r));
}

TEST(WideString, Paths) {
    // Result and text have to be checked separately. StripFileName returns false yet empties a
    // path without a separator, while KeepFileName returns false and leaves the text.
    // RemoveExtension also drops the folder, keeps the dot, and returns true if something stood
    // behind it. KeepExtension goes by the last dot.
    struct Case {
        const wchar_t* path;
        bool (LetStringW::*op)();
        bool result;
        const wchar_t* want;
    } cases[] = {
        {L"C:\\dir\\sub\\file.txt", &LetStringW::StripFileName, true, L"C:\\dir\\sub\\"},
        {L"C:/dir/file.txt", &LetStringW::StripToSeparator, true, L"C:/dir/"},
        {L"file.txt", &LetStringW::StripFileName, false, L""},
        {L"C:\\dir\\file.txt", &LetStringW::KeepFileName, true, L"file.txt"},
        {L"C:\\dir\\", &LetStringW::KeepFileName, false, L"C:\\dir\\"},
        {L"file.txt", &LetStringW::KeepFileName, false, L"file.txt"},
        {L"a\\b.tar.gz", &LetStringW::KeepExtension, true, L"gz"},
        {L"noext", &LetStringW::KeepExtension, false, L"noext"},
        {L"C:\\dir\\name.txt", &LetStringW::RemoveExtension, true, L"name."},
        {L"C:\\dir\\name.", &LetStringW::RemoveExtension, false, L"name."},
        {L"C:\\dir\\name", &LetStringW::RemoveExtension, false, L"name"},
    };
    for (const Case& c : cases) {
        LetStringW s(c.path);
        EXPECT_EQ(c.result, (s.*c.op)()) << std::string(c.path, c.path + wcslen(c.path));
        EXPECT_EQ(c.want, Text(s)) << std::string(c.path, c.path + wcslen(c.path));
    }
}

TEST(WideString, FileTitle) {
    // The result says whether an extension was cut off: "song.mp3" is delivered with false when
    // the extension is kept. After the cut, blanks and dots at the end go too, so "my song .. "
    // becomes "my song". A path without a folder gives an empty title.
    struct Case {
        const wchar_t* path;
        bool keepExtension;
        bool result;
        const wchar_t* want;
    } cases[] = {
        {L"C:\\dir\\song.mp3", false, true, L"song"},
        {L"C:\\dir\\song.mp3", true, false, L"song.mp3"},
        {L"C:\\dir\\my song .. .txt", false, true, L"my song"},
        {L"C:\\dir\\.ab", false, false, L".ab"},  // a dot before position 2 does not count
        {L"C:\\dir\\x.y", false, false, L"x.y"},
        {L"C:\\dir\\", false, false, L""},
        {L"nofolder.txt", false, false, L""},
        // A short ASCII name that a statistical test could take for UTF-16.
        {L"C:\\dir\\ab.cd", false, true, L"ab"},
        {L"C:\\dir\\\x0416\x0443\x043A.txt", false, true, L"\x0416\x0443\x043A"},
    };
    for (const Case& c : cases) {
        LetStringW s(c.path);
        LetStringW out(L"old");
        EXPECT_EQ(c.result, s.FileTitle(out, c.keepExtension))
            << std::string(c.path, c.path + wcslen(c.path));
        EXPECT_EQ(c.want, Text(out)) << std::string(c.path, c.path + wcslen(c.path));
    }
}

TEST(WideString, MissingStringGivesTheFixedText) {
    const wchar_t* fixed = L"Error! If you see this string then programm is buggy! :)";
    unsigned before = AssertReportCount();
    EXPECT_STREQ(fixed, CStrOf(static_cast<const LetStringW*>(nullptr)));
    EXPECT_GT(AssertReportCount(), before);
    LetStringW s(L"ok");
    EXPECT_STREQ(L"ok", CStrOf(&s));
}

TEST(WideString, SwapExchangeTakeOver) {
    LetStringW a(L"first"), b(L"second");
    a.Swap(b);
    EXPECT_EQ(L"second", Text(a));
    EXPECT_EQ(L"first", Text(b));
    EXPECT_FALSE(a.Exchange(nullptr));
    EXPECT_TRUE(a.Exchange(&b));
    EXPECT_EQ(L"first", Text(a));
    // The new string is handed over and not deleted here. Null, below, leaves the text alone.
    a.TakeOver(new LetStringW(L"heap"));
    EXPECT_EQ(L"heap", Text(a));
    a.TakeOver(nullptr);
    EXPECT_EQ(L"heap", Text(a));
}

// On code page 1252 one byte is one character both ways.
TEST(WideString, AnsiConversionOnTheWesternCodePage) {
    // The expected characters below belong to this code page, so the test stops at once on
    // another.
    ASSERT_EQ(1252u, GetACP()) << "the tests pin LANG to en_US";
    LetStringW s("caf\xE9");
    EXPECT_EQ(L"caf\x00E9", Text(s));
    LetStringW f;
    f.FromAnsi("a\xE9z", 3);
    EXPECT_EQ(L"a\x00E9z", Text(f));
    // For n = 3 that is 2 * 3 + 4 = 10 characters, and with the terminator 11 * 2 = 22 bytes.
    EXPECT_EQ(22u, f.Capacity());  // room for 2n + 4 characters
    LetStringW b;
    // Byte 80 becomes 20AC, so widening the bytes is not enough; the code page has to be
    // consulted.
    b.SetAnsi("\x80");
    EXPECT_EQ(L"\x20AC", Text(b));  // the euro sign
    LetStringW bytes;
    bytes.FromBytes("plain ascii text", 16);
    EXPECT_EQ(L"plain ascii text", Text(bytes));
    LetStringW app(L"x");
    app.AppendBytes("yz", 2);
    EXPECT_EQ(L"xyz", Text(app));
}

}  // namespace
