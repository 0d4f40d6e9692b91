// Conversions under a double-byte ANSI code page (932): a character may take
// two bytes, so byte and character counts differ. Nothing may be cut off,
// overrun, or left as undefined units inside the text.
#include <gtest/gtest.h>

#include <string>

#include "letstream.h"
#include "letstring.h"
#include "letstringa.h"
#include "letstringw.h"
#include "lettextstream.h"

namespace {

// "aあい" in code page 932 and in UTF-16.
const char kAnsi[] = "a\x82\xA0\x82\xA2";
const wchar_t kWide[] = L"a\x3042\x3044";

TEST(DoubleByte, TheCodePageIs932) { ASSERT_EQ(932u, GetACP()); }

TEST(DoubleByte, AnsiToWideCountsCharacters) {
    LetStringW s(kAnsi);
    EXPECT_EQ(3u, s.Length());
    EXPECT_STREQ(kWide, s.CStr());
    LetStringW f;
    f.FromAnsi(kAnsi, 5);
    EXPECT_EQ(3u, f.Length());
    EXPECT_STREQ(kWide, f.CStr());
    LetStringW viaBytes;
    viaBytes = LetStringA(kAnsi);
    EXPECT_EQ(std::wstring(kWide), std::wstring(viaBytes.CStr(), viaBytes.Length()));
}

TEST(DoubleByte, WideToAnsiTakesTwoBytesPerCharacter) {
    LetStringA a;
    a.Assign(kWide);
    EXPECT_EQ(std::string(kAnsi), std::string(a.CStr(), a.Length()));
    LetString d(kWide);
    EXPECT_STREQ(kAnsi, d.NarrowBuffer());
    EXPECT_EQ(5u, d.Length());
    EXPECT_STREQ(kWide, d.WideBuffer());
    EXPECT_EQ(3u, d.Length());
    LetStringA raw;
    raw.AssignRawWide(kWide, 6);
    raw.WideToAnsi();
    EXPECT_EQ(std::string(kAnsi), std::string(raw.CStr(), raw.Length()));
}

TEST(DoubleByte, ConvertUnicodeAndLines) {
    std::string bytes("\xFF\xFE", 2);
    for (const wchar_t* p = kWide; *p; p++) {
        bytes.push_back((char)(*p & 0xFF));
        bytes.push_back((char)(*p >> 8));
    }
    bytes += std::string("\r\0\n\0x\0", 6);
    LetMemoryStream memory;
    memory.Write(bytes.data(), (unsigned)bytes.size());
    memory.ConvertUnicode();
    memory.Rewind();
    std::string got(memory.CStr(), memory.Length());
    ASSERT_NE(std::string::npos, got.find(kAnsi));
    LetTextStream text;
    text.Attach(&memory);
    while (text.ScanLine()) {
    }
    ASSERT_EQ(2u, text.LineCount());
    LetStringW line;
    text.GetLine(line, 0);
    std::wstring first(line.CStr(), line.Length());
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(std::wstring(kWide), first.substr(first.size() - 3));
    EXPECT_STREQ(L"x", text.GetLine(line, 1).CStr());
}

}  // namespace
