// The inpout32 branch of the port access layer, on a prefix that reports
// Windows 5.1 to this program: the program sets Wine's per-program version
// to "winxp" and runs itself again when it starts on a newer version.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "iolayer.h"
#include "lptoutput.h"
#include "porttest_util.h"
#include "simport.h"
#include "testregistry.h"
#include "trace.h"

namespace {

using porttest::OwnFolder;
using porttest::Stage;
using porttest::Unstage;

const wchar_t* const kUserKey = L"Software\\LumoraTest\\port_layer_xp";

struct TraceLine {
    uint32_t flags;
    std::wstring format;
};
std::vector<TraceLine> g_traces;

// Keeps the unexpanded format string, so the tests match the literal text passed to the trace
// call. A null format is stored as an empty string because a std::wstring cannot be built from
// null.
void CaptureTrace(uint32_t flags, const wchar_t* format, va_list) {
    g_traces.push_back({flags, format ? format : L""});
}

// The flags must match as well as the text: the same format traced with flags other than 0x33 does
// not count.
bool Traced(const wchar_t* format) {
    for (const TraceLine& line : g_traces)
        if (line.format == format && line.flags == 0x33)
            return true;
    return false;
}

class PortLayerXp : public ::testing::Test {
protected:
    // The working directory is set again for every test because one test moves it to the bin
    // folder. Clearing the traces keeps a line from an earlier open from satisfying a later check.
    void SetUp() override {
        SetCurrentDirectoryW(OwnFolder().c_str());
        porttest::SetUserDword(kUserKey, L"plugin", 0);
        g_traces.clear();
        InstallTraceSink(CaptureTrace);
    }
    // ReleaseIO comes before the Unstage calls so that the layer has let go of both libraries when
    // their staged files are taken away.
    void TearDown() override {
        InstallTraceSink(nullptr);
        ReleaseIO();
        Unstage(L"WinRing0.dll");
        Unstage(L"inpout32.dll");
    }
};

TEST_F(PortLayerXp, ReportsWindowsXp) {
    EXPECT_EQ(5u, GetWindowsMajor());
    EXPECT_EQ(1u, GetWindowsMinor());
    EXPECT_FALSE(IsWow64());
    EXPECT_FALSE(IsNative64());
}

TEST_F(PortLayerXp, Inpout32DrivesTheSimulatedPort) {
    ASSERT_TRUE(Stage(L"inpout32.dll", L"inpout32.dll"));
    ASSERT_TRUE(Stage(L"WinRing0.dll", L"WinRing0.dll"));
    ASSERT_EQ(INITIO_INPOUT32, InitIO(0, kUserKey));
    // Both libraries are staged, so this shows that inpout32 is preferred and that WinRing0 is not
    // even loaded.
    EXPECT_EQ(nullptr, GetModuleHandleW(L"WinRing0.dll"));
    LptOutput port;
    port.SetBaseAndWidth(0x378, 12);
    port.Write(0xFA5);
    // At width 12 the low byte of 0xFA5 goes to the data register and bits 8 to 11, here 0xF, go
    // to the control register XORed with 0x0B, which gives 0x04. Read undoes the XOR.
    EXPECT_EQ(0xA5, SimPortRead(0x378));
    EXPECT_EQ(0x0F ^ 0x0B, SimPortRead(0x37A));
    EXPECT_EQ(0xFA5u, port.Read());
    SimPortSet(0x379, 0x00);
    EXPECT_EQ(0x02u, port.ReadInputs());
    EXPECT_EQ(INITIO_INPOUT32, InitIO(0, kUserKey));  // already loaded
    ReleaseIO();
    EXPECT_EQ(nullptr, GetModuleHandleW(L"inpout32.dll"));
}

TEST_F(PortLayerXp, Inpout32IsFoundOnTheSearchPathToo) {
    ASSERT_TRUE(SetCurrentDirectoryW(porttest::BinFolder().c_str()));
    ASSERT_EQ(INITIO_INPOUT32, InitIO(0, kUserKey));
}

// The trace line is expected even when WinRing0 then opens, while the error code is compared only
// for the two cases that fail.
TEST_F(PortLayerXp, MissingOrIncompleteInpout32FallsBackToWinRing0) {
    struct Case {
        const wchar_t* inpout;  // staged as inpout32.dll, or null
        bool winRing0;
        uint32_t result, error;
        const wchar_t* trace;
    } cases[] = {
        {nullptr, true, INITIO_WINRING0, 0, L"Can't load inpout32.dll"},
        {nullptr, false, INITIO_FAILED, IOERR_INPOUT32, L"Can't load inpout32.dll"},
        {L"inpout32_noout.dll", true, INITIO_WINRING0, 0, L"Bad inpout32.dll"},
        {L"inpout32_noout.dll", false, INITIO_FAILED, IOERR_INPOUT32, L"Bad inpout32.dll"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.inpout ? "incomplete" : "missing")
                                        << (c.winRing0 ? " with WinRing0" : " alone"));
        if (c.inpout) {
            ASSERT_TRUE(Stage(c.inpout, L"inpout32.dll"));
        }
        if (c.winRing0) {
            ASSERT_TRUE(Stage(L"WinRing0.dll", L"WinRing0.dll"));
        }
        // A planted error code makes sure that IOERR_INPOUT32 was set by this InitIO and is not
        // left over from an earlier call.
        SetLastError(0xDEAD);
        EXPECT_EQ(c.result, InitIO(0, kUserKey));
        if (c.result == INITIO_FAILED) {
            EXPECT_EQ(c.error, GetLastError());
        }
        EXPECT_TRUE(Traced(c.trace));
        EXPECT_EQ(nullptr, GetModuleHandleW(L"inpout32.dll"));
        EXPECT_EQ(nullptr, g_IoLayer.inpout32);
        // Each case needs a fresh fixture. Without this, the WinRing0.dll staged for the first
        // case would still be there for the second, which expects a failure. The closing SetUp
        // leaves the state that the framework's own TearDown expects.
        TearDown();
        SetUp();
    }
}

// Runs this program again with Wine told to report Windows XP to it.
int RunAsWindowsXp() {
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    // Wine looks up AppDefaults by the bare file name of the program, so the folder is cut off.
    const wchar_t* name = wcsrchr(exe, L'\\') ? wcsrchr(exe, L'\\') + 1 : exe;
    std::wstring keyPath = std::wstring(L"Software\\Wine\\AppDefaults\\") + name;
    if (!SetRegString(HKEY_CURRENT_USER, keyPath.c_str(), L"Version", L"winxp"))
        return 3;
    // The child inherits this variable. It stops a child that still sees another version from
    // starting one more process; that child runs the tests instead, and ReportsWindowsXp fails.
    SetEnvironmentVariableW(L"LUMORA_XP_CHILD", L"1");
    // CreateProcessW may write into its command line buffer, hence the mutable copy. It also hands
    // the test flags on to the child.
    std::wstring commandLine = GetCommandLineW();
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(exe, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process))
        return 4;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return static_cast<int>(code);
}

}  // namespace

int main(int argc, char** argv) {
    OSVERSIONINFOW info = {};
    info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    GetVersionExW(&info);
#pragma GCC diagnostic pop
    // With no buffer the call returns the size needed, which is 2 for the value "1", and 0 when
    // the variable is not set.
    if (info.dwMajorVersion != 5 && !GetEnvironmentVariableW(L"LUMORA_XP_CHILD", nullptr, 0))
        return RunAsWindowsXp();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
