// parvex's keys and its port object on the simulated port.
#include <gtest/gtest.h>

#include <windows.h>

#include "parvexkeys.h"
#include "parvexport.h"
#include "simport.h"

namespace {

TEST(ParvexKeys, ChangeTheValueAsTheTableSays) {
    struct Case {
        int key;
        uint32_t before, after;
        bool changed;
    } cases[] = {
        {'1', 0x000, 0x001, true},         {'9', 0x100, 0x000, true},
        {'0', 0x000, 0x200, true},         {VK_OEM_MINUS, 0x000, 0x400, true},
        {VK_OEM_PLUS, 0x000, 0x800, true}, {VK_RETURN, 0x555, 0xAAA, true},
        {VK_SPACE, 0x000, 0xFFF, true},    {VK_SPACE, 0x001, 0x000, true},
        {VK_END, 0x123, 0xFFF, true},      {VK_END, 0xFFF, 0xFFF, false},
        {VK_HOME, 0x123, 0x000, true},     {VK_HOME, 0x000, 0x000, false},
        {VK_LEFT, 0x001, 0x800, true},     {VK_RIGHT, 0x800, 0x001, true},
        {VK_LEFT, 0x000, 0x000, false},    {VK_UP, 0xFFF, 0x000, true},
        {VK_DOWN, 0x000, 0xFFF, true},     {VK_UP, 0x00F, 0x010, true},
        {VK_F1, 0x000, 0x555, true},       {VK_F1, 0x555, 0x555, false},
        {VK_F12, 0x000, 0x75D, true},      {'A', 0x123, 0x123, false},
        {VK_ESCAPE, 0x123, 0x123, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " from 0x" << std::hex << c.before);
        uint32_t value = c.before;
        EXPECT_EQ(c.changed, ApplyKey(c.key, &value));
        EXPECT_EQ(c.after, value);
    }
}

TEST(ParvexKeys, FunctionKeysGiveThePresets) {
    const uint32_t presets[12] = {0x555, 0x333, 0x8E3, 0x3CF, 0x249, 0x111,
                                  0x041, 0xE0F, 0x8A2, 0x7FC, 0x7FD, 0x75D};
    for (int i = 0; i < 12; ++i) {
        uint32_t value = 0xFFF;
        ApplyKey(VK_F1 + i, &value);
        EXPECT_EQ(presets[i], value) << "F" << i + 1;
    }
}

class ParvexPortTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(OpenParvexPort()); }
    static void TearDownTestSuite() { ReleaseParvexPort(); }
};

TEST_F(ParvexPortTest, MasksControlLinesBeyondTheWidth) {
    struct Case {
        uint32_t width, value;
        uint8_t data, control;  // control 0xEE: not written
    } cases[] = {
        {12, 0xFFF, 0xFF, 0x04}, {12, 0x000, 0x00, 0x0B}, {10, 0x000, 0x00, 0x03},
        {9, 0x000, 0x00, 0x01},  {9, 0x100, 0x00, 0x00},  {8, 0xFFF, 0xFF, 0xEE},
    };
    ParvexPort port;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "width " << c.width << " value 0x" << std::hex << c.value);
        SimPortSet(0x3BE, 0xEE);
        port.SetBaseAndWidth(0x3BC, c.width);
        port.Write(c.value);
        EXPECT_EQ(c.data, SimPortRead(0x3BC));
        EXPECT_EQ(c.control, SimPortRead(0x3BE));
        EXPECT_EQ(c.value, port.GetLastValue());
    }
    port.SetBaseAndWidth(0x3BC, 12);
    port.Write(0x5A5);
    EXPECT_EQ(0x5A5u, port.Read());
    SimPortSet(0x3BD, 0x00);
    EXPECT_EQ(0x02u, port.ReadInputs());
}

TEST_F(ParvexPortTest, BaseZeroWritesNoPortButKeepsTheValue) {
    ParvexPort port;
    port.SetBaseAndWidth(0, 12);
    uint32_t writes = SimPortWriteCount();
    port.Write(0xABC);
    EXPECT_EQ(writes, SimPortWriteCount());
    EXPECT_EQ(0xABCu, port.GetLastValue());
}

}  // namespace
