// Conversions under the Cyrillic ANSI code page 1251.
#include <gtest/gtest.h>

#include <string>

#include "letstring.h"
#include "letstringa.h"
#include "letstringw.h"
#include "stringlist.h"

namespace {

// "Привет" in code page 1251 and in UTF-16.
const char kAnsi[] = "\xCF\xF0\xE8\xE2\xE5\xF2";
const wchar_t kWide[] = L"\x041F\x0440\x0438\x0432\x0435\x0442";

TEST(Cyrillic, TheCodePageIs1251) { ASSERT_EQ(1251u, GetACP()); }

TEST(Cyrillic, AnsiToWide) {
    LetStringW s(kAnsi);
    EXPECT_EQ(6u, s.Length());
    EXPECT_STREQ(kWide, s.CStr());
    LetStringW f;
    f.FromAnsi(kAnsi, 6);
    EXPECT_STREQ(kWide, f.CStr());
    LetStringA a(kAnsi);
    LetStringW viaBytes;
    viaBytes = a;
    EXPECT_STREQ(kWide, viaBytes.CStr());
}

TEST(Cyrillic, WideToAnsi) {
    LetStringA a;
    a.Assign(kWide);
    EXPECT_EQ(std::string(kAnsi), std::string(a.CStr(), a.Length()));
    LetString d(kWide);
    EXPECT_STREQ(kAnsi, d.NarrowBuffer());
    EXPECT_EQ(6u, d.Length());
}

TEST(Cyrillic, ConvertUnicodeOfAMarkedFile) {
    std::string bytes("\xFF\xFE", 2);
    for (const wchar_t* p = kWide; *p; p++) {
        bytes.push_back((char)(*p & 0xFF));
        bytes.push_back((char)(*p >> 8));
    }
    LetStringA s(bytes.data(), (unsigned)bytes.size());
    s.ConvertUnicode();
    std::string got(s.CStr(), s.Length());
    ASSERT_GE(got.size(), 6u);
    EXPECT_EQ(std::string(kAnsi), got.substr(got.size() - 6));
}

TEST(Cyrillic, CaseBlindComparison) {
    LetStringW lower(L"\x043F\x0440\x0438\x0432\x0435\x0442");
    LetStringW upper(L"\x041F\x0420\x0418\x0412\x0415\x0422");
    EXPECT_EQ(0, lower.CompareI(upper));
    EXPECT_EQ(2, lower.CompareNoCase(upper));
    EXPECT_NE(0, lower.Compare(upper));
    StringList list;
    list.Add(lower);
    EXPECT_EQ(0u, list.FindNoCase(upper));
    EXPECT_EQ(0xFFFFFFFFu, list.Find(upper));
    LetStringA a(kAnsi);
    EXPECT_EQ(0, a.CompareI("\xEF\xF0\xE8\xE2\xE5\xF2"));
}

}  // namespace
