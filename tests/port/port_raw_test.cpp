// The raw output plug-in host against the stand-in plug-in, staged beside this
// program (bin\port_raw) as raw_tarnex.dll: call order, the host block, the
// fallbacks, the error codes 10 to 12 and the unload.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "iolayer.h"
#include "lptoutput.h"
#include "porttest_util.h"
#include "rawclose.h"
#include "rawhost.h"
#include "tmessager.h"
#include "trace.h"
#include "tracelog.h"

namespace {

using porttest::OwnFolder;

const wchar_t* const kUserKey = L"Software\\LumoraTest\\port_raw";

std::vector<std::wstring> g_traces;

// Keeps only lines with flags 0x33, so Traced need not look at flags. The format is stored
// unexpanded, and a null one is skipped.
void CaptureTrace(uint32_t flags, const wchar_t* format, va_list) {
    if (flags == 0x33 && format)
        g_traces.push_back(format);
}

bool Traced(const wchar_t* format) {
    return std::find(g_traces.begin(), g_traces.end(), format) != g_traces.end();
}

// compare clips the range to the length of s, so a string shorter than the prefix is simply
// unequal.
bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

class RawHost : public ::testing::Test {
protected:
    // The log path must be in the environment before InitIO, because the plug-in writes its first
    // record, "load", when it is loaded. The old log is deleted first, since the tests count
    // records from the start of the file.
    void SetUp() override {
        SetCurrentDirectoryW(OwnFolder().c_str());
        log = OwnFolder() + L"rawstub_log.txt";
        DeleteFileW(log.c_str());
        SetEnvironmentVariableW(L"RAWSTUB_LOG", log.c_str());
        ASSERT_TRUE(porttest::Stage(L"rawstub\\raw_tarnex.dll", L"raw_tarnex.dll"));
        porttest::SetUserDword(kUserKey, L"plugin", 1);
        // One manual-reset event, created unsignalled by the first test, serves all tests of the
        // fixture. It is handed over before the open because the host block carries it to the
        // plug-in.
        if (!event)
            event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        SetHostEvent(event);
        g_traces.clear();
        InstallTraceSink(CaptureTrace);
    }

    // The steering variables are cleared before the close because the unload calls RAW_Init once
    // more, and a leftover RAWSTUB_INIT would reach that call and the next test. Some tests have
    // unloaded the plug-in by then, so the close must also cope with nothing loaded.
    void TearDown() override {
        // The shutdown's order: close, wait for the thread, unload.
        SetEnvironmentVariableW(L"RAWSTUB_INIT", nullptr);
        SetEnvironmentVariableW(L"RAWSTUB_START", nullptr);
        SetEnvironmentVariableW(L"RAWSTUB_WAIT", nullptr);
        SetEnvironmentVariableW(L"RAWSTUB_LINGER", nullptr);
        CloseAndUnloadRawPlugin();
        EXPECT_EQ(nullptr, GetModuleHandleW(L"raw_tarnex.dll"));
        InstallTraceSink(nullptr);
        porttest::Unstage(L"raw_tarnex.dll");
        SetEnvironmentVariableW(L"RAWSTUB_LOG", nullptr);
        // A test may have set the cell to the address of a local variable, so it must not stay set
        // for the next test.
        SetRawLanguageCell(nullptr);
    }

    // The stand-in's call records, without their times.
    std::vector<std::string> Calls() { return porttest::WithoutTimes(porttest::ReadLines(log)); }

    // Matches by prefix and reads the log anew on each call. "RAW_Init" counts every such call,
    // whereas "RAW_Stop 0 0 0" counts only calls with those arguments.
    size_t Count(const std::string& prefix) {
        std::vector<std::string> calls = Calls();
        return std::count_if(calls.begin(), calls.end(),
                             [&](const std::string& c) { return StartsWith(c, prefix); });
    }

    // True only when all nine entries point to their fallbacks; a single one left pointing into
    // the plug-in makes it false.
    static bool AllFallbacks() {
        return g_IoTable.RAW_Init == RawFallbackInit && g_IoTable.RAW_Info == RawFallbackInfo &&
               g_IoTable.RAW_Start == RawFallbackStart && g_IoTable.RAW_Stop == RawFallbackStop &&
               g_IoTable.RAW_Setup == RawFallbackSetup &&
               g_IoTable.RAW_SetValue32 == RawFallbackSetValue32 &&
               g_IoTable.RAW_GetValue32 == RawFallbackGetValue32 &&
               g_IoTable.RAW_GetInValue32 == RawFallbackGetInValue32 &&
               g_IoTable.RAW_WaitValue32 == RawFallbackWaitValue32;
    }

    std::wstring log;
    static HANDLE event;
};

HANDLE RawHost::event;

// The two calls report success in opposite ways: RAW_Init with 0 and RAW_Start with 1. The 1040 in
// the RAW_Init record is the number read from the language cell.
TEST_F(RawHost, OpensBindsAndStartsThePlugin) {
    volatile int32_t language = 1040;
    SetRawLanguageCell(&language);
    ASSERT_EQ(INITIO_RAW, InitIO(0, kUserKey));
    std::vector<std::string> calls = Calls();
    ASSERT_EQ(3u, calls.size());
    EXPECT_EQ("load", calls[0]);
    EXPECT_TRUE(StartsWith(calls[1], "RAW_Init 0 ")) << calls[1];
    EXPECT_NE(std::string::npos,
              calls[1].find(" 88 1040 key=\"Software\\LumoraTest\\port_raw\" size=ok key=ok "
                            "event=ok trace=ok unload=0 -> 0"))
        << calls[1];
    EXPECT_EQ("RAW_Start 0 0 0 -> 1", calls[2]);
    EXPECT_EQ(1u, g_IoTable.outputMode);
    EXPECT_EQ(1u, g_IoLayer.waitFlag);
}

TEST_F(RawHost, FillsTheHostBlock) {
    ASSERT_EQ(INITIO_RAW, InitIO(0, kUserKey));
    const RawHostInfo& block = g_RawHostInfo;
    EXPECT_STREQ(kUserKey, block.keyPath);
    // The length counts characters and leaves out the terminating null.
    EXPECT_EQ(static_cast<uint32_t>(lstrlenW(kUserKey)), block.keyLength);
    EXPECT_EQ(event, block.wakeEvent);
    EXPECT_EQ(static_cast<void*>(&MessageRing()), block.messageRing);
    EXPECT_EQ(reinterpret_cast<RawTraceSinkFn>(TraceCallback), block.traceCallback);
    EXPECT_NE(nullptr, block.errorCallback);
    EXPECT_NE(nullptr, block.pipeRead);
    EXPECT_NE(nullptr, block.pipeWrite);
    EXPECT_EQ(0u, block.unloadFlag);
    for (uint32_t word : block.reserved0)
        EXPECT_EQ(0u, word);
    for (uint32_t word : block.reserved1)
        EXPECT_EQ(0u, word);

    // The stand-in traced through the block's callback: its line is in the ring.
    bool found = false;
    uint8_t buffer[TMSG_DRAIN_BUFFER];
    // The number of slots bounds the loop, and a Read that gets nothing ends it early. The size is
    // set again on each pass because Read replaces it with the length of the record.
    for (int i = 0; i < TMSG_SLOTS; ++i) {
        uint32_t size = sizeof buffer;
        if (!MessageRing().Read(buffer, size, 0))
            break;
        if (!IsTraceRecordValid(buffer, size))
            continue;
        // The text follows a four-byte header and has two bytes per character, so a record of 24
        // bytes holds (24 - 4) / 2 = 10 characters.
        std::wstring text(reinterpret_cast<wchar_t*>(buffer + 4), (size - 4) / 2);
        if (text.find(L"raw stub: trace from RAW_Init") != std::wstring::npos)
            found = true;
    }
    EXPECT_TRUE(found);
}

// A plug-in that is already bound is not initialised again; the second InitIO goes straight to
// RAW_Start.
TEST_F(RawHost, SecondOpenOnlyStartsAgain) {
    ASSERT_EQ(INITIO_RAW, InitIO(0, kUserKey));
    ASSERT_EQ(INITIO_RAW, InitIO(0, kUserKey));
    EXPECT_EQ(1u, Count("RAW_Init"));
    EXPECT_EQ(2u, Count("RAW_Start"));
}

// Leaving raw mode unbinds the table but keeps the DLL loaded. Coming back therefore runs RAW_Init
// a second time while "load" stays at one record.
TEST_F(RawHost, PortModeStopsThePluginAndRawModeBindsItAgain) {
    ASSERT_EQ(INITIO_RAW, InitIO(0, kUserKey));
    porttest::SetUserDword(kUserKey, L"plugin", 0);
    InitIO(0, kUserKey);  // the port itself may fail here; the plug-in is stopped
    EXPECT_EQ(0u, g_IoTable.outputMode);
    EXPECT_EQ(1u, Count("RAW_Stop 0 0 0"));
    EXPECT_TRUE(AllFallbacks());
    EXPECT_NE(nullptr, GetModuleHandleW(L"raw_tarnex.dll"));  // still loaded
    porttest::SetUserDword(kUserKey, L"plugin", 1);
    ASSERT_EQ(INITIO_RAW, InitIO(0, kUserKey));
    EXPECT_EQ(2u, Count("RAW_Init"));
    EXPECT_EQ(1u, Count("load"));
}

TEST_F(RawHost, PortObjectSendsWholeWordsToThePlugin) {
    ASSERT_EQ(INITIO_RAW, InitIO(0, kUserKey));
    LptOutput port;
    // The width has no effect in raw mode: the plug-in receives all 32 bits although width 8 would
    // cut the value to 0x78 on a port.
    port.SetWidth(8);
    port.Write(0x12345678);
    EXPECT_EQ(1u, Count("RAW_SetValue32 12345678"));
    EXPECT_EQ(0x12345678u, port.Read());  // all 32 bits, whatever the width
    EXPECT_EQ(0x12345678u, g_IoLayer.rawOutWord);
    EXPECT_EQ(0u, port.WaitReady());
    // WaitReady passes on the plug-in's own result, which the variable changes from 0 to 2 without
    // a new open.
    SetEnvironmentVariableW(L"RAWSTUB_WAIT", L"2");
    EXPECT_EQ(2u, port.WaitReady());
    EXPECT_EQ(2u, Count("RAW_WaitValue32"));
    // Inputs come from the stored raw input word, which nothing fills.
    EXPECT_EQ(0u, port.ReadStatus());
    // A stored input word of 0 decodes like status 0x00: only the inverted BUSY, input 1, reads 1.
    // InPort also answers from the stored word instead of a port.
    EXPECT_EQ(0x02u, port.ReadInputs());
    EXPECT_TRUE(port.GetInput(1));
    EXPECT_EQ(0, port.InPort(0x379));
}

// A refused RAW_Init undoes the whole open: the DLL is freed, its handle cleared, the table put
// back to the fallbacks, and RAW_Start is not called.
TEST_F(RawHost, RefusedInitUnloadsThePlugin) {
    SetEnvironmentVariableW(L"RAWSTUB_INIT", L"1");
    SetLastError(0);
    EXPECT_EQ(INITIO_FAILED, InitIO(0, kUserKey));
    EXPECT_EQ(static_cast<DWORD>(IOERR_RAW_INIT), GetLastError());
    EXPECT_TRUE(Traced(L"Init raw error"));
    EXPECT_EQ(nullptr, GetModuleHandleW(L"raw_tarnex.dll"));
    EXPECT_EQ(nullptr, g_IoLayer.rawPlugin);
    EXPECT_TRUE(AllFallbacks());
    EXPECT_EQ(0u, Count("RAW_Start"));
}

// Unlike a refused RAW_Init, a failed RAW_Start leaves the plug-in loaded and bound. The next
// InitIO only repeats the start, hence one RAW_Init and two RAW_Start records.
TEST_F(RawHost, FailedStartKeepsThePluginBound) {
    SetEnvironmentVariableW(L"RAWSTUB_START", L"0");
    SetLastError(0);
    EXPECT_EQ(INITIO_FAILED, InitIO(0, kUserKey));
    EXPECT_EQ(static_cast<DWORD>(IOERR_RAW_START), GetLastError());
    EXPECT_TRUE(Traced(L"Start raw error"));
    EXPECT_NE(nullptr, GetModuleHandleW(L"raw_tarnex.dll"));
    SetEnvironmentVariableW(L"RAWSTUB_START", nullptr);
    EXPECT_EQ(INITIO_RAW, InitIO(0, kUserKey));
    EXPECT_EQ(1u, Count("RAW_Init"));
    EXPECT_EQ(2u, Count("RAW_Start"));
}

TEST_F(RawHost, MissingPluginGivesErrorTen) {
    // Takes away the copy that SetUp staged. No open has happened yet, so the DLL is not in use.
    porttest::Unstage(L"raw_tarnex.dll");
    SetLastError(0);
    EXPECT_EQ(INITIO_FAILED, InitIO(0, kUserKey));
    EXPECT_EQ(static_cast<DWORD>(IOERR_RAW_MISSING), GetLastError());
    EXPECT_TRUE(Traced(L"Can't Load raw plugin, missing dll"));
}

TEST_F(RawHost, MissingExportsGetFallbacks) {
    // This DLL takes the place of the copy from SetUp and must be staged before InitIO loads it.
    // It lacks RAW_SetValue32 and RAW_WaitValue32; each gets its own fallback while RAW_Start is
    // still bound to the plug-in.
    ASSERT_TRUE(porttest::Stage(L"rawstub\\raw_tarnex_partial.dll", L"raw_tarnex.dll"));
    ASSERT_EQ(INITIO_RAW, InitIO(0, kUserKey));
    EXPECT_EQ(RawFallbackSetValue32, g_IoTable.RAW_SetValue32);
    EXPECT_EQ(RawFallbackWaitValue32, g_IoTable.RAW_WaitValue32);
    EXPECT_NE(RawFallbackStart, g_IoTable.RAW_Start);
    LptOutput port;
    port.Write(0xABC);
    EXPECT_EQ(0xABCu, g_IoLayer.rawOutWord);  // only stored
    EXPECT_EQ(0xABCu, port.Read());
    EXPECT_EQ(0u, port.WaitReady());  // never waits
    EXPECT_EQ(0u, Count("RAW_SetValue32"));
}

TEST_F(RawHost, SetupCallsThePluginOrTheFallback) {
    RawSetupBlock block = {RAW_SETUP_BLOCK_SIZE, nullptr};
    // The fallback and the plug-in both return 1, so only the count of RAW_Setup records tells
    // which of them was called.
    EXPECT_EQ(1u, CallRawSetup(nullptr, &block, 8, 1033));  // fallback, no plug-in
    EXPECT_EQ(0u, Count("RAW_Setup"));
    ASSERT_EQ(INITIO_RAW, InitIO(0, kUserKey));
    EXPECT_EQ(1u, CallRawSetup(nullptr, &block, 8, 1033));
    EXPECT_EQ(1u, Count("RAW_Setup"));
    EXPECT_NE(std::string::npos, Calls().back().find(" 8 1033 blocksize=8"));
}

TEST_F(RawHost, UnloadHandsTheBlockOverOnceMore) {
    ASSERT_EQ(INITIO_RAW, InitIO(0, kUserKey));
    const RawCloseResult closed = CloseAndUnloadRawPlugin();
    EXPECT_EQ(0u, closed.close);
    EXPECT_EQ(0u, closed.unload);
    EXPECT_EQ(nullptr, GetModuleHandleW(L"raw_tarnex.dll"));
    EXPECT_TRUE(AllFallbacks());
    std::vector<std::string> calls = Calls();
    // The opening RAW_Init is logged with trace=ok and unload=0. This later one has no trace
    // callback and the unload flag set, which tells the plug-in that it is about to be freed.
    auto unloadInit = std::find_if(calls.begin(), calls.end(), [](const std::string& c) {
        return StartsWith(c, "RAW_Init") && c.find("trace=none unload=1") != std::string::npos;
    });
    EXPECT_NE(calls.end(), unloadInit);
    // The record of the unload comes last and reports the thread as ended: freeing a DLL while its
    // thread still runs its code would crash the process.
    EXPECT_EQ("unload thread=ended", calls.back());
}

TEST_F(RawHost, FailedRebindDoesNotFreeAPluginWhoseThreadRuns) {
    SetEnvironmentVariableW(L"RAWSTUB_LINGER", L"4000");
    // The linger is far longer than the host's 1 s poll, so a busy machine
    // cannot let the thread end before the host gives up waiting for it.
    ASSERT_EQ(INITIO_RAW, InitIO(0, kUserKey));
    porttest::SetUserDword(kUserKey, L"plugin", 0);
    InitIO(0, kUserKey);  // stops the plug-in; its thread lingers
    // Set only after the first open, which has to succeed so that there is a running thread to
    // linger. The refusal then hits the second binding.
    SetEnvironmentVariableW(L"RAWSTUB_INIT", L"1");
    porttest::SetUserDword(kUserKey, L"plugin", 1);
    SetLastError(0);
    EXPECT_EQ(INITIO_FAILED, InitIO(0, kUserKey));
    EXPECT_EQ(static_cast<DWORD>(IOERR_RAW_INIT), GetLastError());
    EXPECT_TRUE(AllFallbacks());
    // The table already holds the fallbacks here, and the fallback stop answers the poll with 1 at
    // once. The plug-in's real RAW_Stop is therefore fetched from the module itself.
    HMODULE module = GetModuleHandleW(L"raw_tarnex.dll");
    ASSERT_NE(nullptr, module);  // kept while its thread runs
    EXPECT_EQ(0u, Count("unload"));
    // Once the thread has ended, the unload frees it.
    RawCall3Fn stop =
        reinterpret_cast<RawCall3Fn>(reinterpret_cast<void*>(GetProcAddress(module, "RAW_Stop")));
    // Up to 600 waits of 10 ms give at least 6 s, enough to outlast the linger of 4 s. A nonzero
    // answer means that the thread has ended.
    for (int i = 0; i < 600 && stop(RAW_STOP_POLL_ENDED, 0, 0) == 0; ++i)
        Sleep(10);
    UnloadRawPlugin();
    EXPECT_EQ(nullptr, GetModuleHandleW(L"raw_tarnex.dll"));
    EXPECT_EQ("unload thread=ended", Calls().back());
}

// The same sequence without the linger: the thread is over by the time the second RAW_Init is
// refused, so InitIO frees the DLL itself and no later unload is needed.
TEST_F(RawHost, FailedRebindFreesAPluginWhoseThreadEnded) {
    ASSERT_EQ(INITIO_RAW, InitIO(0, kUserKey));
    porttest::SetUserDword(kUserKey, L"plugin", 0);
    InitIO(0, kUserKey);
    SetEnvironmentVariableW(L"RAWSTUB_INIT", L"1");
    porttest::SetUserDword(kUserKey, L"plugin", 1);
    EXPECT_EQ(INITIO_FAILED, InitIO(0, kUserKey));
    EXPECT_EQ(nullptr, GetModuleHandleW(L"raw_tarnex.dll"));
    EXPECT_EQ("unload thread=ended", Calls().back());
}

}  // namespace
