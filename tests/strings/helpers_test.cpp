// The common helpers: character sets, number parsers, bounded lengths.
#include <gtest/gtest.h>

#include "cmnfuncs.h"
#include "guarded.h"

namespace {

TEST(Helpers, CharIndex) {
    EXPECT_EQ(1u, CharIndex(L'a', L"abca"));
    EXPECT_EQ(3u, CharIndex(L'c', L"abca"));
    EXPECT_EQ(0u, CharIndex(L'z', L"abc"));
    EXPECT_EQ(0u, CharIndex(0, L"abc"));
    EXPECT_EQ(0u, CharIndex(L'a', nullptr));
    EXPECT_TRUE(IsCharInSet(L'b', L"abc"));
    EXPECT_FALSE(IsCharInSet(0, L"abc"));
    EXPECT_TRUE(IsCharInSetA('b', "abc"));
    EXPECT_FALSE(IsCharInSetA(0, "abc"));
}

TEST(Helpers, ParseHexNumber) {
    struct Case {
        const wchar_t* text;
        unsigned value;
    } cases[] = {
        {L"0x378", 888},
        {L"378h", 888},
        {L"0", 0},
        {L"-1F", 31},
        {L"", 0},
        {L"ff", 255},
        {L"  00aB", 0xAB},
        {L"11111111111", 0x11111111u * 16 + 1},
        {L"FFFFFFFFF", 0xFFFFFFFFu * 16 + 15},
        {L"000000000012", 0},  // the digits start past position 9
        {L"0000000001", 1},
        {L"12 34", 0x12},
        {L"xyz", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, ParseHexNumber(c.text)) << std::string(c.text, c.text + wcslen(c.text));
    EXPECT_EQ(0u, ParseHexNumber(nullptr));
}

TEST(Helpers, ParseDecimalNumber) {
    struct Case {
        const wchar_t* text;
        unsigned value;
    } cases[] = {
        {L"007", 7},
        {L"abc", 0},
        {L"", 0},
        {L"12345678901", (unsigned)(12345678901ull % 4294967296ull)},
        {L"0", 0},
        {L" 42x", 42},
        {L"-5", 5},
        {L"000000000009", 0},
        {L"00000000009", 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, ParseDecimalNumber(c.text))
            << std::string(c.text, c.text + wcslen(c.text));
}

// A text of exactly max units at the end of accessible memory: the count
// is max and reported, and the unit at the bound is never read.
TEST(Helpers, BoundedLengthStopsAtTheBound) {
    GuardedBlock block(8 * sizeof(wchar_t));
    ASSERT_TRUE(block.Data());
    wchar_t* w = block.As<wchar_t>();
    for (int i = 0; i < 8; i++)
        w[i] = L'a';
    unsigned before = AssertReportCount();
    EXPECT_EQ(8u, BoundedLength(w, 8));
    EXPECT_EQ(before + 1, AssertReportCount());
    EXPECT_EQ(9u, BoundedLength1(w, 8));
    w[5] = 0;
    unsigned again = AssertReportCount();
    EXPECT_EQ(5u, BoundedLength(w, 8));
    EXPECT_EQ(again, AssertReportCount());
    GuardedBlock narrow(4);
    char* a = narrow.As<char>();
    memset(a, 'x', 4);
    EXPECT_EQ(4u, BoundedLengthA(a, 4));
    EXPECT_EQ(0u, BoundedLength(nullptr, 4));
}

TEST(Helpers, DebugLogWritesOnlyWhileOpen) {
    LogLine(L"nothing is open");  // no effect, no crash
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    std::wstring path = std::wstring(dir) + L"lumora_strings_helpers_log.txt";
    ASSERT_TRUE(OpenDebugLog(path.c_str()));
    LogNameInt(L"n", -3);
    LogNameHex(L"h", 0x1f);
    LogPair(L"a", L"b");
    LogText(L"t");
    LogComma();
    LogUnsigned(7);
    LogLine(nullptr);
    CloseDebugLog();
    FILE* f = _wfopen(path.c_str(), L"rb");
    ASSERT_TRUE(f);
    char text[256] = {0};
    size_t n = fread(text, 1, sizeof text - 1, f);
    fclose(f);
    DeleteFileW(path.c_str());
    std::string got(text, n);
    EXPECT_NE(std::string::npos, got.find("n = -3"));
    EXPECT_NE(std::string::npos, got.find("h = 0x00001f"));
    EXPECT_NE(std::string::npos, got.find("ab"));
    EXPECT_NE(std::string::npos, got.find("t, 7"));
}

}  // namespace
