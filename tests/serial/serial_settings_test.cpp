// The serial plug-in's settings: byte lists, port numbers, clamps and
// defaults read from the registry, and the packets built from them.
#include <gtest/gtest.h>

#include <windows.h>
#include <string>
#include <vector>

#include "comport.h"
#include "letstringw.h"
#include "serialsettings.h"
#include "testregistry.h"

namespace {

const wchar_t kHostKey[] = L"SOFTWARE\\kelbor\\brisel\\SerialSettingsTest";
const wchar_t kSettingsKey[] = L"SOFTWARE\\kelbor\\brisel\\SerialSettingsTest\\GenericSerial";

std::vector<int> Bytes(const uint8_t* p, uint32_t n) { return std::vector<int>(p, p + n); }

std::wstring Text(LetStringW& s) { return std::wstring(s.CStr()); }

std::string Narrow(const wchar_t* w) {
    std::string s;
    for (; *w; w++)
        s += (char)*w;
    return s;
}

TEST(ParseByteList, KeepsNumbersInRangeAndNormalizes) {
    struct Case {
        const wchar_t* text;
        std::vector<int> bytes;
        const wchar_t* normalized;
    } cases[] = {
        {L"1 300 abc 2", {1, 0, 2}, L"1 0 2"},
        {L"  7   8  ", {7, 8}, L"7 8"},
        {L"", {}, L""},
        {L"0 255 256 -1", {0, 255}, L"0 255"},
        {L"5 ; 9 10", {5}, L"5"},           // cut at the comment character
        {L"\t12\t13", {12, 13}, L"12 13"},  // tabs are blanks
        {L"ABC 4", {0, 4}, L"0 4"},
        {L"1,2", {1, 0, 2}, L"1 0 2"},   // a separator is a token of its own
        {L"(3) [4]", {3, 4}, L"3 4"},    // bracketed runs hold their inner text
        {L"007 12x", {7, 12}, L"7 12"},  // read like wtol
    };
    for (const Case& c : cases) {
        uint8_t bytes[64];
        LetStringW normalized;
        uint32_t n = ParseByteList(c.text, bytes, 64, &normalized);
        EXPECT_EQ(Bytes(bytes, n), c.bytes) << "text: " << Narrow(c.text);
        EXPECT_EQ(Text(normalized), std::wstring(c.normalized));
    }
}

TEST(ParseByteList, StoresAtMostTheLimitButNormalizesAll) {
    uint8_t bytes[16];
    LetStringW normalized;
    uint32_t n =
        ParseByteList(L"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18", bytes, 16, &normalized);
    EXPECT_EQ(n, 16u);
    EXPECT_EQ(bytes[15], 16);
    EXPECT_EQ(Text(normalized), L"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18");
    EXPECT_EQ(ParseByteList(nullptr, bytes, 16, &normalized), 0u);
    EXPECT_EQ(ParseByteList(L"1 2", nullptr, 16, nullptr), 0u);
}

TEST(ParsePortNumber, AcceptsOnlyDecimalNumbersFrom1To255) {
    struct Case {
        const wchar_t* text;
        uint32_t port;
    } cases[] = {
        {L"1", 1}, {L"12", 12}, {L" 7 ", 7}, {L"255", 255}, {L"007", 7},
        {L"0", 0}, {L"256", 0}, {L"300", 0}, {L"-3", 0},    {L"abc", 0},
        {L"", 0},  {L"1a", 0},  {L"3 4", 0}, {L"..\\x", 0}, {L"99999999999", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParsePortNumber(c.text), c.port) << Narrow(c.text);
    EXPECT_EQ(ParsePortNumber(nullptr), 0u);
}

TEST(SerialPacket, ByteModeAndBitMode) {
    SerialSettings s;
    SerialSettingsDefaults(s);
    uint8_t out[SERIAL_PACKET_MAX];
    // Defaults, value 5: 12 bytes FF 00 FF 00 ...
    ASSERT_EQ(BuildSerialPacket(s, 5, out), 12u);
    EXPECT_EQ(Bytes(out, 12), (std::vector<int>{255, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    s.bitsMode = 1;
    s.dataBytes = 4;
    ASSERT_EQ(BuildSerialPacket(s, 0x5678, out), 4u);
    EXPECT_EQ(Bytes(out, 4), (std::vector<int>{0x78, 0x56, 0, 0}));
    s.dataBytes = 2;
    ASSERT_EQ(BuildSerialPacket(s, 0x5678, out), 2u);
    EXPECT_EQ(Bytes(out, 2), (std::vector<int>{0x78, 0x56}));
    s.dataBytes = 6;
    ASSERT_EQ(BuildSerialPacket(s, 0x01020304, out), 6u);
    EXPECT_EQ(Bytes(out, 6), (std::vector<int>{4, 3, 2, 1, 0, 0}));

    s.bitsMode = 0;
    s.dataBytes = 32;
    s.headerCount = 2;
    s.header[0] = 0xAA;
    s.header[1] = 0xBB;
    s.footerCount = 1;
    s.footer[0] = 0xCC;
    ASSERT_EQ(BuildSerialPacket(s, 0x80000001, out), 35u);
    EXPECT_EQ(out[0], 0xAA);
    EXPECT_EQ(out[2], 0xFF);
    EXPECT_EQ(out[3], 0x00);
    EXPECT_EQ(out[33], 0xFF);
    EXPECT_EQ(out[34], 0xCC);
}

TEST(SerialSettings, Clamps) {
    EXPECT_EQ(ClampBaudRate(14400), 9600u);
    EXPECT_EQ(ClampBaudRate(0), 9600u);
    for (uint32_t rate : {9600u, 19200u, 38400u, 57600u, 115200u})
        EXPECT_EQ(ClampBaudRate(rate), rate);
    EXPECT_EQ(ClampDataBytes(0), 1u);
    EXPECT_EQ(ClampDataBytes(33), 32u);
    EXPECT_EQ(ClampDataBytes(0xFFFFFFFFu), 32u);
    EXPECT_EQ(ClampMinDelay(500), 200u);
    EXPECT_EQ(ClampMinDelay(0xFFFFFFFFu), 200u);
    EXPECT_EQ(ClampMinDelay(150), 150u);
}

class SerialSettingsRegistry : public ::testing::Test {
protected:
    void SetUp() override { RegDeleteKeyW(HKEY_CURRENT_USER, kSettingsKey); }
    void TearDown() override {
        RegDeleteKeyW(HKEY_CURRENT_USER, kSettingsKey);
        RegDeleteKeyW(HKEY_CURRENT_USER, kHostKey);
    }
    void Sz(const wchar_t* name, const wchar_t* text) {
        ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kSettingsKey, name, text));
    }
    void Dw(const wchar_t* name, DWORD v) {
        ASSERT_TRUE(SetRegDword(HKEY_CURRENT_USER, kSettingsKey, name, v));
    }
};

TEST_F(SerialSettingsRegistry, MissingKeyGivesDefaults) {
    SerialSettings s;
    EXPECT_FALSE(ReadSerialSettings(kHostKey, s));
    EXPECT_EQ(s.portNumber, 1u);
    EXPECT_EQ(s.baudRate, 9600u);
    EXPECT_EQ(s.dataBytes, 12u);
    EXPECT_EQ(s.minDelay, 0u);
    EXPECT_EQ(s.bitsMode, 0u);
    EXPECT_EQ(s.skipDups, 0u);
    EXPECT_EQ(s.headerCount + s.footerCount + s.stopCount, 0u);
    EXPECT_FALSE(ReadSerialSettings(nullptr, s));
    EXPECT_FALSE(ReadSerialSettings(L"", s));
}

TEST_F(SerialSettingsRegistry, ValuesAreReadAndClamped) {
    Sz(L"port", L"12");
    Dw(L"baudrate", 14400);
    Dw(L"databytes", 0);
    Dw(L"mindelay", 500);
    Dw(L"bitsmode", 3);
    Dw(L"skipdups", 1);
    Sz(L"header", L"1 300 abc 2");
    Sz(L"footer", L"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17");
    Sz(L"dataonstop", L"9 9");
    SerialSettings s;
    ASSERT_TRUE(ReadSerialSettings(kHostKey, s));
    EXPECT_EQ(s.portNumber, 12u);
    EXPECT_EQ(s.baudRate, 9600u);
    EXPECT_EQ(s.dataBytes, 1u);
    EXPECT_EQ(s.minDelay, 200u);
    EXPECT_EQ(s.bitsMode, 3u);
    EXPECT_EQ(s.skipDups, 1u);
    EXPECT_EQ(Bytes(s.header, s.headerCount), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(s.footerCount, 16u);
    EXPECT_EQ(Bytes(s.stop, s.stopCount), (std::vector<int>{9, 9}));

    Dw(L"databytes", 99);
    Dw(L"baudrate", 57600);
    Sz(L"port", L"COM3");
    ASSERT_TRUE(ReadSerialSettings(kHostKey, s));
    EXPECT_EQ(s.dataBytes, 32u);
    EXPECT_EQ(s.baudRate, 57600u);
    EXPECT_EQ(s.portNumber, 0u);  // refused: no device name is built from it
    EXPECT_EQ(std::wstring(s.portText), L"COM3");
}

TEST(SerialSettingsPath, AppendsTheSubkey) {
    LetStringW path;
    ASSERT_TRUE(SerialSettingsPath(L"SOFTWARE\\kelbor\\brisel\\App", path));
    EXPECT_EQ(Text(path), L"SOFTWARE\\kelbor\\brisel\\App\\GenericSerial");
    ASSERT_TRUE(SerialSettingsPath(L"Key\\", path));
    EXPECT_EQ(Text(path), L"Key\\GenericSerial");
    EXPECT_FALSE(SerialSettingsPath(nullptr, path));
    EXPECT_FALSE(SerialSettingsPath(L"", path));
}

// A module without the dialog template (this test program): RAW_Setup's
// work answers 0 and shows nothing.
TEST(SetupDialogTemplate, MissingTemplateGivesZero) {
    RawSetupBlock block = {8, nullptr};
    EXPECT_EQ(TheComPort().ShowSetupDialog(nullptr, &block, 8, 1033), 0);
    EXPECT_EQ(TheComPort().ShowSetupDialog(nullptr, nullptr, 0, -1), 0);
}

}  // namespace
