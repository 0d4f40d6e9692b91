// The byte string: buffers, widths, conversions and ConvertUnicode.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "letstringa.h"

namespace {

std::string Bytes(const LetStringA& s) { return std::string(s.CStr(), s.Length()); }

TEST(ByteString, NewStringHasTwoZeroBytes) {
    LetStringA s;
    EXPECT_EQ(0u, s.Length());
    EXPECT_EQ(4u, s.Capacity());
    EXPECT_EQ(0u, s.GetWidth());
    EXPECT_EQ(1u, s.GetConvert());
    const char* p = s.CStr();
    EXPECT_EQ(0, p[0]);
    EXPECT_EQ(0, p[1]);
}

TEST(ByteString, RoomIsNPlusTwoBytes) {
    LetStringA s("abcdef");
    EXPECT_EQ(8u, s.Capacity());
    EXPECT_FALSE(s.Realloc(6, true));
    EXPECT_EQ(6u, s.Length());
    s.SetLength(100);
    EXPECT_EQ(6u, s.Length());  // capacity - 2
    s.SetLength(2);
    EXPECT_EQ("ab", Bytes(s));
    s.Empty();
    EXPECT_EQ(4u, s.Capacity());
}

TEST(ByteString, AppendingBytes) {
    LetStringA s("abc");
    s.AppendBytes("xyz", 0);
    EXPECT_EQ("abc", Bytes(s));
    s.AppendBytes("x\0y", 3);
    EXPECT_EQ(std::string("abcx\0y", 6), Bytes(s));
    LetStringA t("12");
    t.Append(t);
    EXPECT_EQ("1212", Bytes(t));
    t.AppendBytes(t.CStr() + 1, 2);
    EXPECT_EQ("121221", Bytes(t));
    LetStringA other("abcd");
    other.SetLength(2);
    LetStringA joined("_");
    joined += other;
    EXPECT_EQ("_ab", Bytes(joined));
}

TEST(ByteString, WidthIsALabel) {
    LetStringA w(L"AB");
    EXPECT_EQ(1u, w.GetWidth());
    EXPECT_EQ(4u, w.Length());
    EXPECT_EQ(std::string("A\0B\0", 4), Bytes(w));
    LetStringA copy;
    copy = w;
    EXPECT_EQ(1u, copy.GetWidth());
    LetStringA a("x");
    a.Append(w);  // appending ignores the width
    EXPECT_EQ(0u, a.GetWidth());
    EXPECT_EQ(5u, a.Length());
    // The wide text ends correctly after CStr's two terminator bytes.
    EXPECT_STREQ(L"AB", w.WStr());
}

TEST(ByteString, AssignWideConvertsToAnsi) {
    LetStringA s;
    s.Assign(L"caf\x00E9");
    EXPECT_EQ(0u, s.GetWidth());
    EXPECT_EQ("caf\xE9", Bytes(s));
    std::wstring big(65536, L'x');
    s.AssignWide(L"abc");
    s.Assign(big.c_str());
    EXPECT_EQ(0u, s.Length());
    EXPECT_EQ(0u, s.GetWidth());
    s.Assign(static_cast<const wchar_t*>(nullptr));
    EXPECT_EQ(0u, s.Length());
    std::wstring most(65535, L'y');
    s.Assign(most.c_str());
    EXPECT_EQ(65535u, s.Length());
}

TEST(ByteString, WideToAnsi) {
    LetStringA s;
    s.AssignRawWide(L"hi\x00E9", 6);
    EXPECT_TRUE(s.WideToAnsi());
    EXPECT_EQ(0u, s.GetWidth());
    EXPECT_EQ("hi\xE9", Bytes(s));
    LetStringA e;
    EXPECT_TRUE(e.WideToAnsi());
    EXPECT_EQ(0u, e.Length());
}

TEST(ByteString, FromIntInBothWidths) {
    struct Case {
        int value;
        const char* text;
    } cases[] = {{0, "0"}, {7, "7"}, {-1, "-1"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const Case& c : cases) {
        LetStringA narrow;
        narrow.FromInt(c.value);
        EXPECT_EQ(c.text, Bytes(narrow));
        EXPECT_EQ(c.value, narrow.ToInt());
        LetStringA wide;
        wide.SetWidth(1);
        wide.FromInt(c.value);
        std::string want(c.text);
        ASSERT_EQ(2 * want.size(), wide.Length()) << c.text;  // bytes, not units
        std::wstring units(want.begin(), want.end());
        EXPECT_STREQ(units.c_str(), wide.WStr());
        EXPECT_EQ(c.value, wide.ToInt());
    }
}

TEST(ByteString, UpdateLengthCountsBytesInBothWidths) {
    LetStringA s(20u);
    strcpy(s.Buffer(), "abc");
    EXPECT_EQ(3u, s.UpdateLength());
    s.SetWidth(1);
    wcscpy(reinterpret_cast<wchar_t*>(s.Buffer()), L"wxyz");
    EXPECT_EQ(8u, s.UpdateLength());
}

TEST(ByteString, ConvertUnicode) {
    // The mark itself becomes whatever the code page makes of U+FEFF.
    char mark[8] = {0};
    int markBytes = WideCharToMultiByte(CP_ACP, 0, L"\xFEFF", 1, mark, sizeof mark, " ", nullptr);
    ASSERT_GT(markBytes, 0);
    std::string markText(mark, markBytes);
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {std::string("\xFF\xFE"
                     "A\0B\0",
                     6),
         markText + "AB"},
        {std::string("\xFE\xFF"
                     "\0A\0B",
                     6),
         markText + "AB"},
        {std::string("\xFF\xFE"
                     "A\0B\0C",
                     7),
         markText + "AB"},  // the odd byte is dropped
        {std::string("\xFF\xFE", 2), markText},
        {std::string("plain"), std::string("plain")},
        {std::string("\xFF"), std::string("\xFF")},
        {std::string(), std::string()},
    };
    for (const Case& c : cases) {
        LetStringA s(c.in.data(), (unsigned)c.in.size());
        s.ConvertUnicode();
        EXPECT_EQ(c.out, Bytes(s));
        EXPECT_EQ(0u, s.GetWidth());
        EXPECT_EQ(c.out.size() + 2 < 4 ? 4u : c.out.size() + 2, s.Capacity());
    }
    // A character the code page lacks becomes the default character.
    LetStringA s(std::string("\xFF\xFE\x16\x04", 4).data(), 4);
    s.ConvertUnicode();
    EXPECT_EQ(markText + " ", Bytes(s));
}

TEST(ByteString, SubstringsKeepTheWidth) {
    LetStringA s("abcdef");
    EXPECT_EQ("bcd", Bytes(s.Mid(1, 3)));
    EXPECT_EQ("", Bytes(s.Mid(6, 3)));
    EXPECT_EQ("ef", Bytes(s.Right(2)));
    EXPECT_EQ("abcdef", Bytes(s.Right(20)));
    LetStringA w(L"abc");
    EXPECT_EQ(1u, w.Mid(2, 2).GetWidth());
    EXPECT_EQ(std::string("b\0", 2), Bytes(w.Mid(2, 2)));
    LetStringA d("abcdef");
    EXPECT_EQ(3u, d.DeleteRight(3));
    EXPECT_EQ(0u, d.DeleteRight(30));
}

TEST(ByteString, BlanksAndControls) {
    LetStringA s("  a   b  ");
    s.CollapseSpaces();
    EXPECT_EQ("a b", Bytes(s));
    LetStringA c(
        "a\tb\x01"
        "c\x10");
    c.BlankControls();
    EXPECT_EQ("a b c\x10", Bytes(c));
    LetStringA w(L"  x y ");
    w.Trim();
    EXPECT_STREQ(L"x y", w.WStr());
    EXPECT_EQ(6u, w.Length());
    w.RemoveSpaces();
    EXPECT_STREQ(L"xy", w.WStr());
}

TEST(ByteString, CompareScales) {
    LetStringA abc("abc"), ABC("ABC"), abd("abd"), ab("ab");
    EXPECT_EQ(2, abc.CompareNoCase(ABC));
    EXPECT_EQ(0, abc.CompareI(ABC));
    EXPECT_EQ(0, abc.CompareI(L"ABC"));
    EXPECT_EQ(-1, abc.CompareI("abd"));
    EXPECT_EQ(1, abc.Compare(ab));  // the longer is greater
    EXPECT_EQ(-1, abc.Compare(abd));
    EXPECT_EQ(0, abc.Compare(LetStringA("abc")));
    // Bytes compare as signed values: 0xE9 is below 'a'.
    EXPECT_EQ(-1, LetStringA("\xE9").Compare(LetStringA("a")));
}

TEST(ByteString, Paths) {
    LetStringA p("C:\\dir\\name.txt");
    LetStringA title;
    EXPECT_TRUE(p.FileTitle(title, false));
    EXPECT_EQ("name", Bytes(title));
    EXPECT_TRUE(p.StripFileName());
    EXPECT_EQ("C:\\dir\\", Bytes(p));
    LetStringA r("C:\\dir\\name.txt");
    EXPECT_TRUE(r.RemoveExtension());
    EXPECT_EQ("name.", Bytes(r));
    LetStringA w(L"C:\\d\\f.txt");
    EXPECT_TRUE(w.KeepFileName());
    EXPECT_STREQ(L"f.txt", w.WStr());
}

TEST(ByteString, MissingStringGivesTheFixedText) {
    EXPECT_STREQ("Error! If you see this string then programm is buggy! :)",
                 CStrOf(static_cast<const LetStringA*>(nullptr)));
}

}  // namespace
