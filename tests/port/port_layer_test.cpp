// The port access layer: InitIO's choice and errors with WinRing0 missing,
// incomplete, refusing or working, the Windows version check,
// LoadLibraryNearModule and the remap library. It runs in the default prefix
// (Windows 6.1) and in the one that reports Windows XP (5.1, where inpout32
// is tried first; it is never staged here). The program lives in a folder of
// its own (bin\port_layer) and stages the stand-ins beside itself.
#include <gtest/gtest.h>

#include "iolayer.h"
#include "lptoutput.h"
#include "porttest_util.h"
#include "simport.h"

namespace {

using porttest::OwnFolder;
using porttest::PrefixReportsXp;
using porttest::Stage;
using porttest::Unstage;

const wchar_t* const kUserKey = L"Software\\LumoraTest\\port_layer";

class PortLayer : public ::testing::Test {
protected:
    void SetUp() override {
        SetCurrentDirectoryW(OwnFolder().c_str());
        porttest::SetUserDword(kUserKey, L"plugin", 0);
    }
    void TearDown() override {
        ReleaseIO();
        SetEnvironmentVariableW(L"LUMORA_WINRING0_INIT", nullptr);
        for (const wchar_t* name : {L"WinRing0.dll", L"inpout32.dll", L"brisel_remap.dll"})
            Unstage(name);
        g_IoLayer.version.dwMajorVersion = 0;
    }

    static uint32_t InitExpectingFailure() {
        SetLastError(0xDEAD);
        uint32_t result = InitIO(0, kUserKey);
        EXPECT_EQ(INITIO_FAILED, result);
        return GetLastError();
    }
};

// Must stay first: it sees the layer as the process loaded it.
TEST_F(PortLayer, PluginValueTwoKeepsTheInitialRawMode) {
    EXPECT_EQ(IO_MODE_RAW_DEFAULT, g_IoTable.outputMode);
    porttest::SetUserDword(kUserKey, L"plugin", 2);
    EXPECT_EQ(static_cast<uint32_t>(IOERR_RAW_MISSING), InitExpectingFailure());
    EXPECT_EQ(IO_MODE_RAW_DEFAULT, g_IoTable.outputMode);
    EXPECT_EQ(0u, g_IoLayer.waitFlag);
    LptOutput port;
    EXPECT_EQ(0u, port.WaitRaw());  // never waits on a plug-in
    // A missing value means the port.
    porttest::SetUserDword(kUserKey, L"plugin", -1);
    InitExpectingFailure();
    EXPECT_EQ(0u, g_IoTable.outputMode);
}

TEST_F(PortLayer, ReportsTheWindowsVersionOfThePrefix) {
    EXPECT_EQ(PrefixReportsXp() ? 5u : 6u, GetWindowsMajor());
    EXPECT_EQ(1u, GetWindowsMinor());
    EXPECT_FALSE(IsWow64());
    EXPECT_FALSE(IsNative64());
}

TEST_F(PortLayer, OwnFolderOnlyNeverFallsBackToTheSearchPath) {
    // inpout32.dll lies in bin\, which is made the current folder (a search
    // path entry), but not beside this program.
    ASSERT_TRUE(SetCurrentDirectoryW(porttest::BinFolder().c_str()));
    SetLastError(0);
    EXPECT_EQ(nullptr, LoadLibraryNearModule(L"inpout32.dll", NEAR_MODULE_OWN_FOLDER));
    EXPECT_EQ(static_cast<DWORD>(IOERR_NOT_NEAR_MODULE), GetLastError());
    HMODULE fromSearch = LoadLibraryNearModule(L"inpout32.dll", 3);
    EXPECT_NE(nullptr, fromSearch);
    if (fromSearch)
        FreeLibrary(fromSearch);
    HMODULE plain = LoadLibraryNearModule(L"inpout32.dll", NEAR_MODULE_SEARCH_PATH);
    EXPECT_NE(nullptr, plain);
    if (plain)
        FreeLibrary(plain);

    ASSERT_TRUE(Stage(L"inpout32.dll", L"inpout32.dll"));
    HMODULE own = LoadLibraryNearModule(L"inpout32.dll", NEAR_MODULE_OWN_FOLDER);
    ASSERT_NE(nullptr, own);
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(own, path, MAX_PATH);
    EXPECT_EQ(0, lstrcmpiW(path, (OwnFolder() + L"inpout32.dll").c_str()));
    FreeLibrary(own);
}

// Error 1 where inpout32 is not tried; on XP inpout32 is tried first and is
// missing, which makes it error 2.
TEST_F(PortLayer, WinRing0FailuresGiveErrorOneOrTwoOnXp) {
    const uint32_t expected = PrefixReportsXp() ? IOERR_INPOUT32 : IOERR_WINRING0;
    struct Case {
        const wchar_t* staged;  // staged as WinRing0.dll, or null
        bool initFails;
    } cases[] = {{nullptr, false}, {L"WinRing0_nodmi.dll", false}, {L"WinRing0.dll", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.staged ? "staged" : "missing");
        if (c.staged) {
            ASSERT_TRUE(Stage(c.staged, L"WinRing0.dll"));
        }
        SetEnvironmentVariableW(L"LUMORA_WINRING0_INIT", c.initFails ? L"0" : nullptr);
        EXPECT_EQ(expected, InitExpectingFailure());
        EXPECT_EQ(nullptr, GetModuleHandleW(L"WinRing0.dll"));  // freed again
        EXPECT_EQ(0u, g_IoTable.outputMode);
        TearDown();
        SetUp();
    }
}

TEST_F(PortLayer, WinRing0DrivesTheSimulatedPort) {
    ASSERT_TRUE(Stage(L"WinRing0.dll", L"WinRing0.dll"));
    ASSERT_EQ(INITIO_WINRING0, InitIO(0, kUserKey));
    g_IoTable.Out32(0x3BC, 0x1A7);
    EXPECT_EQ(0xA7, SimPortRead(0x3BC));
    SimPortSet(0x3BD, 0x58);
    EXPECT_EQ(0x58, g_IoTable.Inp32(0x3BD));

    // Opened once: a second call answers at once, before any version check.
    g_IoLayer.version.dwMajorVersion = 11;
    EXPECT_EQ(INITIO_WINRING0, InitIO(0, kUserKey));

    // Released: the emulation is back and the library is gone.
    ReleaseIO();
    EXPECT_EQ(nullptr, GetModuleHandleW(L"WinRing0.dll"));
    g_IoTable.Out32(0x3BC, 0x11);
    EXPECT_EQ(0xA7, SimPortRead(0x3BC));
    EXPECT_EQ(0x11, g_IoTable.Inp32(0x3BC));  // emulated port 0x3BC mod 4
}

TEST_F(PortLayer, WindowsAboveTenIsRefusedWithoutTouchingLibraries) {
    ASSERT_TRUE(Stage(L"WinRing0.dll", L"WinRing0.dll"));
    g_IoLayer.version.dwMajorVersion = 11;
    EXPECT_EQ(static_cast<uint32_t>(IOERR_WINDOWS_VERSION), InitExpectingFailure());
    EXPECT_EQ(nullptr, GetModuleHandleW(L"WinRing0.dll"));
}

TEST_F(PortLayer, RemapOutputPairIsBoundTogether) {
    ASSERT_TRUE(Stage(L"WinRing0.dll", L"WinRing0.dll"));
    struct Case {
        const wchar_t* variant;  // in bin\remap, or null for none
        bool outPair, in;
    } cases[] = {
        {nullptr, false, false},
        {L"remap\\brisel_remap.dll", true, true},
        {L"remap\\brisel_remap_noout.dll", false, true},
        {L"remap\\brisel_remap_nounmap.dll", false, true},
        {L"remap\\brisel_remap_noin.dll", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant ? "variant" : "none");
        Unstage(L"brisel_remap.dll");
        if (c.variant) {
            ASSERT_TRUE(Stage(c.variant, L"brisel_remap.dll"));
        }
        ASSERT_EQ(INITIO_WINRING0, InitIO(0, kUserKey));
        EXPECT_EQ(c.outPair, g_IoLayer.remapOut != nullptr);
        EXPECT_EQ(c.outPair, g_IoLayer.unremapOut != nullptr);
        EXPECT_EQ(c.in, g_IoLayer.remapIn != nullptr);

        LptOutput port;
        port.SetBaseAndWidth(0x3BC, 12);
        port.Write(0x001);
        EXPECT_EQ(c.outPair ? 0x00 : 0x01, SimPortRead(0x3BC));
        EXPECT_EQ(c.outPair ? 0x08 ^ 0x0B : 0x0B, SimPortRead(0x3BE));
        EXPECT_EQ(0x001u, port.Read());  // read-back always gives the word written
        SimPortSet(0x3BD, 0x40 | 0x80);  // input 0 (ACK) only
        EXPECT_EQ(c.in ? 0x10u : 0x01u, port.ReadInputs());
        EXPECT_EQ(c.in, port.GetInput(4));
        ReleaseIO();
        EXPECT_EQ(nullptr, g_IoLayer.remapOut);
        EXPECT_EQ(nullptr, g_IoLayer.remapIn);
    }
}

}  // namespace
