// The port object against the simulated port, reached through the WinRing0
// stand-in: register writes for widths 8 and 12, read-back, status inputs,
// connector pins and the base address in the registry.
#include <gtest/gtest.h>

#include "lptoutput.h"
#include "porttest_util.h"
#include "simport.h"

namespace {

const wchar_t* const kUserKey = L"Software\\LumoraTest\\port_object";
const wchar_t* const kLptKey = L"Software\\LumoraTest\\port_object_lpt";
const uint16_t kBase = 0x278;

// Null data deletes the value but leaves the key in place, which is how a test gets a key without
// an address. The assertion ends only this helper, not the test that called it.
void SetLptAddr(const void* data, DWORD size, DWORD type) {
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, kLptKey, 0, nullptr, 0, KEY_WRITE,
                                             nullptr, &key, nullptr));
    if (data)
        RegSetValueExW(key, L"addr", 0, type, static_cast<const BYTE*>(data), size);
    else
        RegDeleteValueW(key, L"addr");
    RegCloseKey(key);
}

void SetLptAddr(DWORD value) { SetLptAddr(&value, sizeof value, REG_DWORD); }

class PortObject : public ::testing::Test {
protected:
    // The port library is opened once for the whole suite, while each test gets its own LptOutput.
    // The simulated registers outlive a test, so SetUp clears the three it relies on.
    static void SetUpTestSuite() { porttest::OpenPortOfThePrefix(kUserKey); }
    static void TearDownTestSuite() { ReleaseIO(); }

    // The registry value has to be written first: the base passed here is 0, and SetWidth reloads
    // the base from the key, so kBase can only come from there.
    void SetUp() override {
        SetLptAddr(kBase);
        ASSERT_TRUE(port.SetBaseAndKey(0, kLptKey));
        ASSERT_TRUE(port.SetWidth(12));
        ASSERT_EQ(kBase, port.GetBase());
        SimPortSet(kBase, 0x00);
        SimPortSet(kBase + 1, 0x00);
        SimPortSet(kBase + 2, 0x00);
    }

    LptOutput port;
};

// For width 12 and value 0x5A5 the data byte is 0xA5 and the control byte is 0x5 ^ 0x0B = 0x0E.
// Bits above 11 reach no register: 0xF0100 leaves 0x1 ^ 0x0B = 0x0A. Width 9 is already enough to
// write the control register. GetLastValue still returns the value unmasked.
TEST_F(PortObject, WritesDataAndControlRegistersByWidth) {
    struct Case {
        uint32_t width, value;
        uint8_t data, control;  // control 0xEE: the register is not written
    } cases[] = {
        {8, 0xFFF, 0xFF, 0xEE},  {8, 0x1A5, 0xA5, 0xEE},  {12, 0xFFF, 0xFF, 0x04},
        {12, 0x000, 0x00, 0x0B}, {12, 0x5A5, 0xA5, 0x0E}, {12, 0xF0100, 0x00, 0x0A},
        {9, 0x100, 0x00, 0x0A},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "width " << c.width << " value 0x" << std::hex << c.value);
        // The control bytes written in these cases have a zero upper half, so a surviving 0xEE
        // proves that the register was left alone.
        SimPortSet(kBase + 2, 0xEE);
        ASSERT_TRUE(port.SetWidth(c.width));
        port.Write(c.value);
        EXPECT_EQ(c.data, SimPortRead(kBase));
        EXPECT_EQ(c.control, SimPortRead(kBase + 2));
        EXPECT_EQ(c.value, port.GetLastValue());
    }
}

TEST_F(PortObject, ReadsBackWhatWasWritten) {
    port.Write(0x5A5);
    EXPECT_EQ(0x5A5u, port.Read());
    EXPECT_TRUE(port.GetOutputBit(0));
    EXPECT_FALSE(port.GetOutputBit(1));
    EXPECT_TRUE(port.GetOutputBit(32));  // taken modulo 32
    // Control bits 4..7 come back as bits 12..15.
    SimPortSet(kBase + 2, 0x3B);
    // 0x3B ^ 0x0B is 0x30; shifted up by 8 it becomes 0x3000, and the data byte 0xA5 is added
    // below it.
    EXPECT_EQ(0x30A5u, port.Read());
    // Width 8 reads the data register only.
    ASSERT_TRUE(port.SetWidth(8));
    EXPECT_EQ(0xA5u, port.Read());
}

TEST_F(PortObject, BaseZeroTouchesNoPort) {
    port.SetBase(0);
    // Comparing the count of writes catches a write to any simulated port, not just to the
    // registers near the old base.
    uint32_t writes = SimPortWriteCount();
    port.Write(0xFFF);
    EXPECT_EQ(writes, SimPortWriteCount());
    EXPECT_EQ(0u, port.Read());
    EXPECT_EQ(0u, port.ReadStatus());
    EXPECT_EQ(0, port.ReadRegister(1));
}

// Status bit 6 is input 0, bit 7 inverted is input 1, and bits 5, 4 and 3 are inputs 2, 3 and 4.
// Status 0x40 therefore gives 0x01 for bit 6 plus 0x02 for the clear bit 7, or 0x03. The low three
// bits are ignored, as 0x07 shows.
TEST_F(PortObject, DecodesStatusInputs) {
    struct Case {
        uint8_t status;
        uint32_t inputs;
    } cases[] = {
        {0x00, 0x02},  // only BUSY (inverted) reads 1
        {0x80, 0x00}, {0x40, 0x03}, {0x20, 0x06}, {0x10, 0x0A},
        {0x08, 0x12}, {0xF8, 0x1D}, {0x78, 0x1F}, {0x07, 0x02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "status 0x" << std::hex << int(c.status));
        SimPortSet(kBase + 1, c.status);
        EXPECT_EQ(c.status, port.ReadStatus());
        EXPECT_EQ(c.inputs, port.ReadInputs());
        for (uint32_t i = 0; i < 5; ++i)
            EXPECT_EQ(((c.inputs >> i) & 1) != 0, port.GetInput(i)) << i;
        EXPECT_FALSE(port.GetInput(5));
        EXPECT_EQ(c.status, port.ReadRegister(1));
    }
}

TEST_F(PortObject, MapsConnectorPins) {
    port.Write(0x200);  // output 9 only: pin 14
    EXPECT_TRUE(port.GetPin(14));
    EXPECT_FALSE(port.GetPin(1));
    port.Write(0x100);  // output 8: pin 1
    EXPECT_TRUE(port.GetPin(1));
    port.Write(0xC00);  // outputs 10, 11: pins 16, 17
    EXPECT_TRUE(port.GetPin(16));
    EXPECT_TRUE(port.GetPin(17));
    // Data bit n belongs to pin n + 2. With a single bit written, exactly one of pins 2 to 9 may
    // read high, so swapped or doubled pins show up.
    for (uint32_t bit = 0; bit < 8; ++bit) {
        port.Write(1u << bit);
        for (uint32_t pin = 2; pin <= 9; ++pin)
            EXPECT_EQ(pin == bit + 2, port.GetPin(pin)) << pin;
    }
    // The result is 0x70: bits 4 to 6 are set and the clear bit 7 reads 1 after its inversion, so
    // pins 10 to 13 are high and only pin 15 is low.
    SimPortSet(kBase + 1, 0x78 ^ 0x08);  // every input set but ERROR (pin 15)
    for (uint32_t pin : {10u, 11u, 12u, 13u})
        EXPECT_TRUE(port.GetPin(pin)) << pin;
    EXPECT_FALSE(port.GetPin(15));
    // All outputs and inputs are high now, so a false for pins 18 to 25 means that they follow no
    // signal. 0 and 26 lie outside the 25-pin connector.
    port.Write(0xFFF);
    SimPortSet(kBase + 1, 0x78);
    for (uint32_t pin = 18; pin <= 25; ++pin)
        EXPECT_FALSE(port.GetPin(pin)) << pin;
    EXPECT_FALSE(port.GetPin(0));
    EXPECT_FALSE(port.GetPin(26));
}

TEST_F(PortObject, WidthOutsideOneToTwelveIsRefused) {
    EXPECT_FALSE(port.SetWidth(0));
    EXPECT_FALSE(port.SetWidth(13));
    EXPECT_EQ(12u, port.GetWidth());
    // Every accepted width reloads the base from the registry.
    SetLptAddr(0x3BC);
    EXPECT_TRUE(port.SetWidth(1));
    EXPECT_EQ(0x3BCu, port.GetBase());
    SetLptAddr(0);
    // Width 12 is in range, but SetWidth also returns false when the base it reloads is 0.
    EXPECT_FALSE(port.SetWidth(12));
    EXPECT_EQ(0u, port.GetBase());
}

TEST_F(PortObject, LoadsBaseFromRegistry) {
    // Only the low 16 bits become the base, so 0x12378 loads as 0x2378. Without a value the base
    // is 888, which is 0x378.
    SetLptAddr(0x12378);
    port.LoadBase();
    EXPECT_EQ(0x2378u, port.GetBase());
    SetLptAddr(nullptr, 0, REG_DWORD);
    port.LoadBase();
    EXPECT_EQ(888u, port.GetBase());
    unsigned long long wide = 0x278;
    // The value would be 0x278 if its low half were taken; the default shows that a value of the
    // wrong size is ignored as a whole.
    SetLptAddr(&wide, sizeof wide, REG_QWORD);  // longer than four bytes
    port.LoadBase();
    EXPECT_EQ(888u, port.GetBase());
    EXPECT_EQ(0u, port.StoreBase(0x10278));
    port.LoadBase();
    EXPECT_EQ(0x278u, port.GetBase());
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, kLptKey, 0, KEY_READ, &key));
    DWORD value = 0, size = sizeof value;
    RegQueryValueExW(key, L"addr", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    EXPECT_EQ(0x10278u, value);  // all 32 bits are stored
}

TEST_F(PortObject, AbsolutePortsAndMaskOperations) {
    // OutPort and InPort take the full port address, not an offset from the base, and only the low
    // byte 0xC3 of 0x1C3 is written.
    port.OutPort(kBase + 4, 0x1C3);
    EXPECT_EQ(0xC3, SimPortRead(kBase + 4));
    EXPECT_EQ(0xC3, port.InPort(kBase + 4));
    port.Write(0x00F);
    // The mask calls build on the value before them: 0x00F | 0x300 = 0x30F, clearing 0x00C leaves
    // 0x303, and toggling bit 11 adds 0x800 to give 0xB03.
    port.OrMask(0x300);
    EXPECT_EQ(0x30Fu, port.Read());
    port.AndNotMask(0x00C);
    EXPECT_EQ(0x303u, port.Read());
    port.ToggleBit(11);
    EXPECT_EQ(0xB03u, port.Read());
    EXPECT_TRUE(port.PresenceTest(kBase + 4));
    EXPECT_EQ(0xC3, SimPortRead(kBase + 4));  // restored
}

// At width 12 each Write makes two log lines, data register first and control register second, so
// two writes give four. The log follows the environment variable as it stands at the time of a
// write.
TEST_F(PortObject, EveryWriteIsLogged) {
    std::wstring log = porttest::OwnFolder() + L"port_object_log.txt";
    DeleteFileW(log.c_str());
    SetEnvironmentVariableW(L"LUMORA_PORT_LOG", log.c_str());
    port.Write(0);
    port.Write(0xFFF);
    SetEnvironmentVariableW(L"LUMORA_PORT_LOG", nullptr);
    port.Write(0x1);  // not logged any more
    std::vector<std::string> lines = porttest::ReadLines(log);
    ASSERT_EQ(4u, lines.size());
    // The first record carries time 0 and can be compared whole. Later times vary, so the other
    // lines are compared without them.
    EXPECT_EQ("0 278 00", lines[0]);
    std::vector<std::string> rest = porttest::WithoutTimes(lines);
    EXPECT_EQ("27a 0b", rest[1]);
    EXPECT_EQ("278 ff", rest[2]);
    EXPECT_EQ("27a 04", rest[3]);
    unsigned long long t1 = 0, t3 = 0;
    sscanf(lines[1].c_str(), "%llu", &t1);
    sscanf(lines[3].c_str(), "%llu", &t3);
    // Equal times are allowed because two writes can fall within the same clock step.
    EXPECT_LE(t1, t3);
    DeleteFileW(log.c_str());
}

}  // namespace

#include "portexports.h"

namespace {

// While an engine port is set, it is returned whatever the argument, and the state stays untried
// because no port had to be opened.
TEST(ExportPort, UsesTheEnginePortWithoutOpeningAnything) {
    LptOutput engine;
    engine.SetBaseAndWidth(0x3BC, 12);
    SetEnginePort(&engine);
    EXPECT_EQ(&engine, &GetExportPort(false));
    EXPECT_EQ(&engine, &GetExportPort(true));
    EXPECT_EQ(0x3BC, CheckExportPort(3));
    EXPECT_EQ(static_cast<uint32_t>(EXPORT_PORT_UNTRIED), ExportPortState());
    EXPECT_EQ(0, CheckExportPort(0));
    // The engine port is a local variable, so its pointer must be withdrawn before the test
    // returns. From here on the process's own port is used.
    SetEnginePort(nullptr);
    EXPECT_EQ(&ProcessPort(), &GetExportPort(false));
}

}  // namespace
