// Registry key wrapper against a test key of its own under HKCU, removed
// afterwards.
#include "registrykey.h"

#include "letstringw.h"

#include <gtest/gtest.h>
#include <shlwapi.h>

#include <string>

namespace {

class RegistryKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        _snwprintf(path, 128, L"Software\\LumoraTests\\registry_%lu", GetCurrentProcessId());
        key.Setup(HKEY_CURRENT_USER, path, L"brisel", KEY_ALL_ACCESS);
        ASSERT_TRUE(key.Create());
        EXPECT_EQ((DWORD)REG_CREATED_NEW_KEY, key.Disposition());
    }
    void TearDown() override {
        key.Close();
        SHDeleteKeyW(HKEY_CURRENT_USER, path);
        HKEY probe;
        EXPECT_NE(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &probe));
    }
    wchar_t path[128];
    RegistryKey key;
};

}  // namespace

TEST_F(RegistryKeyTest, DwordOfTheWrongTypeGivesTheDefault) {
    ASSERT_TRUE(key.SetDword(L"d", 0x12345678));
    ASSERT_TRUE(key.SetText(L"s", L"17"));
    ASSERT_TRUE(key.SetByte(L"b", 3));
    EXPECT_EQ(0x12345678u, key.GetDword(L"d", 5));
    EXPECT_EQ((uint32_t)REG_DWORD, key.LastType());
    EXPECT_EQ(4u, key.LastSize());
    EXPECT_EQ(5u, key.GetDword(L"s", 5));
    EXPECT_EQ(5u, key.GetDword(L"b", 5));
    EXPECT_EQ(5u, key.GetDword(L"missing", 5));
    uint32_t v = 9;
    EXPECT_TRUE(key.GetDwordInto(L"missing", v));
    EXPECT_EQ(9u, v);
    EXPECT_TRUE(key.GetDwordInto(L"d", v));
    EXPECT_EQ(0x12345678u, v);
}

TEST_F(RegistryKeyTest, ByteNeedsOneBinaryByte) {
    const uint8_t two[2] = {1, 2};
    ASSERT_TRUE(key.SetValue(L"two", two, 2, REG_BINARY));
    ASSERT_TRUE(key.SetByte(L"one", 0xAB));
    ASSERT_TRUE(key.SetDword(L"dw", 1));
    EXPECT_EQ(0xABu, key.GetByte(L"one", 7));
    EXPECT_EQ(1u, key.LastSize());
    EXPECT_EQ(7u, key.GetByte(L"two", 7));
    EXPECT_EQ(7u, key.GetByte(L"dw", 7));
    EXPECT_EQ(7u, key.GetByte(L"missing", 7));
    uint8_t b = 4;
    EXPECT_TRUE(key.GetByteInto(L"one", b));
    EXPECT_EQ(0xABu, b);
    EXPECT_TRUE(key.SetByteValue(L"one", 0x11));
    EXPECT_EQ(0x11u, key.GetByte(L"one", 7));
}

TEST_F(RegistryKeyTest, GetStringCases) {
    // Stored forms: terminated, unterminated, odd byte count, other type.
    ASSERT_TRUE(key.SetString(L"abc", L"abc", 8));
    ASSERT_TRUE(key.SetValue(L"raw", L"xyz", 6, REG_SZ));
    const uint8_t odd[7] = {'p', 0, 'q', 0, 'r', 0, 's'};
    ASSERT_TRUE(key.SetValue(L"odd", odd, 7, REG_SZ));
    ASSERT_TRUE(key.SetValue(L"empty", L"", 0, REG_SZ));
    ASSERT_TRUE(key.SetDword(L"dw", 0x00420041));

    struct Case {
        const wchar_t* name;
        bool read;
        const wchar_t* text;
    } cases[] = {
        {L"abc", true, L"abc"},          {L"raw", true, L"xyz"}, {L"odd", true, L"pqr"},
        {L"empty", true, L""},           {L"dw", true, L"AB"},  // any readable value is taken as text
        {L"missing", false, L"default"},
    };
    for (const Case& c : cases) {
        LetStringW out(L"previous");
        EXPECT_EQ(c.read, key.GetString(c.name, L"default", out))
            << (const char*)LetStringW(c.name).CStr();
        EXPECT_EQ(std::wstring(c.text), std::wstring(out.CStr()));
        EXPECT_EQ(wcslen(c.text), out.Length());
    }
}

TEST_F(RegistryKeyTest, GetStringWithItsOwnTextAsDefault) {
    LetStringW out(L"own text");
    EXPECT_FALSE(key.GetString(L"missing", out.CStr(), out));
    EXPECT_STREQ(L"own text", out.CStr());
    LetStringW none;
    EXPECT_FALSE(key.GetString(L"missing", nullptr, none));
    EXPECT_EQ(0u, none.Length());
}

TEST_F(RegistryKeyTest, SetTextStoresTheTerminator) {
    ASSERT_TRUE(key.SetText(L"t", L"0123456789"));
    EXPECT_EQ(22u, key.LastSize());
    EXPECT_EQ(22u, key.QuerySize(L"t"));
    EXPECT_EQ(0u, key.QuerySize(L"missing"));
    wchar_t buffer[32];
    EXPECT_TRUE(key.GetText(L"t", nullptr, buffer, sizeof(buffer)));
    EXPECT_STREQ(L"0123456789", buffer);

    std::wstring longText(300, L'x');
    ASSERT_TRUE(key.SetText(L"long", longText.c_str()));
    EXPECT_EQ(2u * 255u, key.QuerySize(L"long"));
}

TEST_F(RegistryKeyTest, GetTextNeverOverrunsAndKeepsTheDefault) {
    ASSERT_TRUE(key.SetText(L"ten", L"0123456789"));
    ASSERT_TRUE(key.SetDword(L"dw", 65));
    ASSERT_TRUE(key.SetValue(L"raw", L"uvw", 6, REG_SZ));

    // A value that does not fit with its terminator: the default comes,
    // cut to the room, and nothing beyond the room is written.
    wchar_t guarded[16];
    for (wchar_t& c : guarded)
        c = L'#';
    EXPECT_TRUE(key.GetText(L"ten", L"abcdefgh", guarded, 6 * sizeof(wchar_t)));
    EXPECT_STREQ(L"abcde", guarded);
    for (int i = 6; i < 16; ++i)
        EXPECT_EQ(L'#', guarded[i]);

    // Unterminated value: terminated at its byte count.
    wchar_t buffer[16];
    EXPECT_TRUE(key.GetText(L"raw", nullptr, buffer, sizeof(buffer)));
    EXPECT_STREQ(L"uvw", buffer);

    // Wrong type: default, REG_SZ recorded.
    EXPECT_TRUE(key.GetText(L"dw", L"def", buffer, sizeof(buffer)));
    EXPECT_STREQ(L"def", buffer);
    EXPECT_EQ((uint32_t)REG_SZ, key.LastType());

    // No default: false and the buffer as it was.
    wcscpy(buffer, L"keep");
    EXPECT_FALSE(key.GetText(L"missing", nullptr, buffer, sizeof(buffer)));
    EXPECT_STREQ(L"keep", buffer);
    EXPECT_FALSE(key.GetText(L"dw", nullptr, buffer, sizeof(buffer)));
    EXPECT_STREQ(L"keep", buffer);
}

TEST_F(RegistryKeyTest, GetTextInPlace) {
    ASSERT_TRUE(key.SetText(L"short", L"ab"));
    ASSERT_TRUE(key.SetText(L"long", L"abcdefghijkl"));
    ASSERT_TRUE(key.SetDword(L"dw", 65));
    wchar_t buffer[32];
    wcscpy(buffer, L"12345");
    EXPECT_TRUE(key.GetTextInPlace(L"short", buffer));
    EXPECT_STREQ(L"ab", buffer);
    // The value needs more room than the current text gives: the buffer
    // keeps its own text.
    wcscpy(buffer, L"12345");
    EXPECT_FALSE(key.GetTextInPlace(L"long", buffer));
    EXPECT_STREQ(L"12345", buffer);
    EXPECT_FALSE(key.GetTextInPlace(L"dw", buffer));
    EXPECT_STREQ(L"12345", buffer);
    EXPECT_FALSE(key.GetTextInPlace(L"missing", buffer));
    EXPECT_STREQ(L"12345", buffer);
}

TEST_F(RegistryKeyTest, OpenCreateClose) {
    ASSERT_TRUE(key.SetDword(L"d", 3));
    EXPECT_TRUE(key.Close());
    EXPECT_FALSE(key.Close());
    // Reading from a closed key fails like a missing value.
    EXPECT_EQ(8u, key.GetDword(L"d", 8));
    LetStringW out;
    EXPECT_FALSE(key.GetString(L"d", L"x", out));
    EXPECT_STREQ(L"x", out.CStr());

    EXPECT_TRUE(key.Open());
    EXPECT_EQ(3u, key.GetDword(L"d", 8));
    EXPECT_FALSE(key.SetDword(L"d", 4));  // opened for reading only
    EXPECT_TRUE(key.Create());
    EXPECT_EQ((DWORD)REG_OPENED_EXISTING_KEY, key.Disposition());
    EXPECT_TRUE(key.SetDword(L"d", 4));

    wchar_t missing[160];
    _snwprintf(missing, 160, L"%s\\nothere", path);
    RegistryKey other;
    other.Setup(HKEY_CURRENT_USER, missing, L"brisel", KEY_ALL_ACCESS);
    EXPECT_FALSE(other.Open());
    EXPECT_FALSE(other.IsOpen());
    EXPECT_FALSE(other.Close());
}

TEST_F(RegistryKeyTest, QueryRecordsTypeAndSize) {
    const uint8_t bytes[5] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(key.SetValue(L"bin", bytes, 5, REG_BINARY));
    uint8_t out[8] = {0};
    EXPECT_TRUE(key.Query(L"bin", out, sizeof(out)));
    EXPECT_EQ((uint32_t)REG_BINARY, key.LastType());
    EXPECT_EQ(5u, key.LastSize());
    EXPECT_EQ(5, out[4]);
    EXPECT_FALSE(key.Query(L"bin", out, 2));
    EXPECT_FALSE(key.Query(L"missing", out, sizeof(out)));
}
