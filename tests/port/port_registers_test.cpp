// The port layer's start state (the four-byte emulation, raw mode with no
// wait, the fallback functions) and the port object's less used register
// operations on the simulated port. The start state is taken when the
// program loads, before any test runs, so the tests run in any order
// (--gtest_shuffle).
#include <gtest/gtest.h>

#include "iolayer.h"
#include "lptoutput.h"
#include "porttest_util.h"
#include "simport.h"
#include "trace.h"

#include <string.h>

#include <string>
#include <vector>

namespace {

const wchar_t* const kUserKey = L"Software\\LumoraTest\\port_registers";
const uint16_t kBase = 0x3BC;

struct TraceLine {
    uint32_t flags;
    std::wstring format;
    int number;  // the first argument, taken as an int
};
std::vector<TraceLine> g_traces;

void CaptureTrace(uint32_t flags, const wchar_t* format, va_list args) {
    if (!format)
        return;
    int number = va_arg(args, int);
    g_traces.push_back({flags, format, number});
}

bool Traced(uint32_t flags, const wchar_t* format, int number) {
    for (const TraceLine& t : g_traces)
        if (t.flags == flags && t.format == format && t.number == number)
            return true;
    return false;
}

// The layer as the process loaded it, before any InitIO (the table is
// initialised statically, so it is whole before this copy is made).
const IoTable g_startTable = g_IoTable;
const uint32_t g_startWaitFlag = g_IoLayer.waitFlag;

TEST(PortStartState, EmulationAndFallbacksBeforeAnyOpen) {
    EXPECT_EQ(static_cast<uint32_t>(IO_MODE_RAW_DEFAULT), g_startTable.outputMode);
    EXPECT_EQ(0u, g_startWaitFlag);
    // Whatever ran before: the emulation (ReleaseIO), the fallbacks and the
    // start mode make the table the start table again.
    ReleaseIO();
    ResetRawTable();
    g_IoTable.outputMode = g_startTable.outputMode;
    g_IoLayer.waitFlag = g_startWaitFlag;
    ASSERT_EQ(0, memcmp(&g_startTable, &g_IoTable, sizeof g_IoTable));

    // The emulation keeps four bytes, chosen by port mod 4, low byte only.
    struct Write {
        unsigned short port, value;
    } writes[] = {{0x378, 0x1A5}, {0x379, 0x0FF}, {0xFFFE, 0x7E}, {0x0003, 0x8001}};
    for (const Write& w : writes)
        g_IoTable.Out32(w.port, w.value);
    struct Read {
        unsigned short port;
        short value;
    } reads[] = {{0x0000, 0xA5}, {0x037C, 0xA5}, {0x0001, 0xFF}, {0x0006, 0x7E}, {0xFFFF, 0x01}};
    for (const Read& r : reads)
        EXPECT_EQ(r.value, g_IoTable.Inp32(r.port)) << std::hex << r.port;

    // Output mode 3 with the wait flag 0: whole words reach the stored word
    // through the fallback, the wait never waits, inputs come from the stored
    // (empty) raw input word, so only BUSY reads 1.
    LptOutput port;
    port.SetBaseAndWidth(kBase, 8);
    port.Write(0x89ABCDEF);
    EXPECT_EQ(0x89ABCDEFu, port.Read());
    EXPECT_EQ(0x89ABCDEFu, g_IoTable.RAW_GetValue32());
    EXPECT_EQ(0u, port.WaitReady());
    EXPECT_EQ(0u, port.WaitRaw());
    EXPECT_EQ(0x02u, port.ReadInputs());
    EXPECT_EQ(0, port.InPort(0x0000));  // raw mode: the stored raw input word
    EXPECT_TRUE(port.GetInput(1));
    EXPECT_FALSE(port.GetInput(0));
    EXPECT_EQ(1u, CallRawStop(RAW_STOP_POLL_ENDED));
    EXPECT_EQ(1u, CallRawSetup(nullptr, nullptr, RAW_SETUP_BLOCK_SIZE, static_cast<uint32_t>(-1)));
}

class PortRegisters : public ::testing::Test {
protected:
    static void SetUpTestSuite() { porttest::OpenPortOfThePrefix(kUserKey); }
    static void TearDownTestSuite() { ReleaseIO(); }

    void SetUp() override {
        port.SetBaseAndWidth(kBase, 12);
        for (uint16_t offset : {0, 1, 2, 3, 4, 0x402})
            SimPortSet(kBase + offset, 0x00);
    }

    LptOutput port;
};

TEST_F(PortRegisters, ExtendedControlModes) {
    struct Case {
        uint8_t before;
        int sleepMs;
        uint32_t writes;  // 0x94 alone, or 0x34 first when bit 6 or 7 was set
    } cases[] = {{0x00, 0, 1}, {0x3F, -1, 1}, {0x40, 0, 2}, {0x80, -1, 2}, {0xC0, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ECR 0x" << std::hex << int(c.before));
        SimPortSet(kBase + 0x402, c.before);
        uint32_t count = SimPortWriteCount();
        port.SetEcpEppMode(c.sleepMs);
        EXPECT_EQ(c.writes, SimPortWriteCount() - count);
        EXPECT_EQ(0x94, SimPortRead(kBase + 0x402));
    }
    port.SetEcpStandardMode();
    EXPECT_EQ(0x14, SimPortRead(kBase + 0x402));
    port.SetEcpPs2Mode();
    EXPECT_EQ(0x34, SimPortRead(kBase + 0x402));
}

TEST_F(PortRegisters, DataDirectionWritesOnlyWhenTheBitChanges) {
    struct Case {
        uint8_t control;
        bool input;
        uint8_t after;
        uint32_t writes;
    } cases[] = {{0x04, true, 0x24, 1},
                 {0x24, true, 0x24, 0},
                 {0x2B, false, 0x0B, 1},
                 {0x0B, false, 0x0B, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "control 0x" << std::hex << int(c.control));
        SimPortSet(kBase + 2, c.control);
        uint32_t count = SimPortWriteCount();
        port.SetDataInput(c.input);
        EXPECT_EQ(c.writes, SimPortWriteCount() - count);
        EXPECT_EQ(c.after, SimPortRead(kBase + 2));
    }
}

TEST_F(PortRegisters, WordWritesAndRegisterOffset) {
    // The last value follows a word write only at the register offset.
    port.Write(0x001);
    port.WriteWord(4, 0x1234);
    EXPECT_EQ(0x34, SimPortRead(kBase + 4));
    EXPECT_EQ(0x001u, port.GetLastValue());
    port.WriteDataWord(0x0155);
    EXPECT_EQ(0x55, SimPortRead(kBase));
    EXPECT_EQ(0x0155u, port.GetLastValue());

    // Moving the register offset moves data and control, and reads back.
    SimPortSet(kBase + 3, 0x66);
    SimPortSet(kBase + 5, 0x0B);
    EXPECT_EQ(0x066u, port.SetRegisterOffset(3));
    port.Write(0x0F1);
    EXPECT_EQ(0xF1, SimPortRead(kBase + 3));
    EXPECT_EQ(0x0B, SimPortRead(kBase + 5));
    EXPECT_EQ(0x0F1u, port.Read());
    port.SetRegisterOffset(0);

    // BUSY flipped in port mode.
    SimPortSet(kBase + 1, 0x78);
    EXPECT_EQ(0xF8u, port.ReadStatusBusyFlipped());
    EXPECT_EQ(0x78u, port.ReadStatus());

    // Base 0: no register is read, no word is written.
    port.SetBase(0);
    uint32_t count = SimPortWriteCount();
    port.WriteWord(0, 0xFF);
    EXPECT_EQ(count, SimPortWriteCount());
    EXPECT_EQ(0, port.ReadRegister(1));
    EXPECT_EQ(0u, port.ReadStatus());
    EXPECT_EQ(0u, port.Read());
}

// The open's trace lines, and the version check that comes only after a
// port library opened before has been taken.
TEST_F(PortRegisters, TracesTheModeAndRefusesWindowsAboveTen) {
    g_traces.clear();
    InstallTraceSink(CaptureTrace);
    EXPECT_EQ(porttest::PortLibraryOfThePrefix(), InitIO(0, kUserKey));
    EXPECT_TRUE(Traced(0x23, L"Init I/O mode=%d", 0));

    uint32_t major = GetWindowsMajor();
    g_IoLayer.version.dwMajorVersion = 11;
    EXPECT_EQ(porttest::PortLibraryOfThePrefix(),
              InitIO(0, kUserKey));  // still open: no version check
    ReleaseIO();
    SetLastError(0);
    EXPECT_EQ(INITIO_FAILED, InitIO(0, kUserKey));
    EXPECT_EQ(static_cast<DWORD>(IOERR_WINDOWS_VERSION), GetLastError());
    EXPECT_TRUE(Traced(0x33, L"Bad widows version=%d", 11));
    g_IoLayer.version.dwMajorVersion = major;
    InstallTraceSink(nullptr);
    EXPECT_EQ(porttest::PortLibraryOfThePrefix(), InitIO(0, kUserKey));
}

}  // namespace
