// raw_tarnex.dll through its exports, without a serial line: the answers
// of a plug-in whose port is not open, and of one whose COM port is wrong.
#include <gtest/gtest.h>

#include <windows.h>
#include <string>
#include <vector>

#include "rawplugin.h"
#include "testregistry.h"

namespace {

const wchar_t kHostKey[] = L"SOFTWARE\\kelbor\\brisel\\SerialExportsTest";
const wchar_t kSettingsKey[] = L"SOFTWARE\\kelbor\\brisel\\SerialExportsTest\\GenericSerial";

typedef uint32_t(WINAPI* InitFn)(uint32_t, const RawHostInfo*, int, uint32_t);
typedef uint32_t(WINAPI* Call3Fn)(uint32_t, uint32_t, uint32_t);
typedef uint32_t(WINAPI* SetValueFn)(uint32_t);
typedef uint32_t(WINAPI* Call0Fn)();

struct Plugin {
    HMODULE dll = nullptr;
    InitFn init = nullptr;
    Call3Fn info = nullptr, start = nullptr, stop = nullptr;
    SetValueFn setValue = nullptr;
    Call0Fn getValue = nullptr, getInValue = nullptr, wait = nullptr;
};

// A failed load returns a Plugin with null members, which SetUp turns into a failed assertion. The
// library is not freed between tests, so it stays loaded and keeps its state from one to the next.
Plugin Load() {
    Plugin p;
    p.dll = LoadLibraryW(L"raw_tarnex.dll");
    if (!p.dll)
        return p;
    p.init = (InitFn)(void*)GetProcAddress(p.dll, "RAW_Init");
    p.info = (Call3Fn)(void*)GetProcAddress(p.dll, "RAW_Info");
    p.start = (Call3Fn)(void*)GetProcAddress(p.dll, "RAW_Start");
    p.stop = (Call3Fn)(void*)GetProcAddress(p.dll, "RAW_Stop");
    p.setValue = (SetValueFn)(void*)GetProcAddress(p.dll, "RAW_SetValue32");
    p.getValue = (Call0Fn)(void*)GetProcAddress(p.dll, "RAW_GetValue32");
    p.getInValue = (Call0Fn)(void*)GetProcAddress(p.dll, "RAW_GetInValue32");
    p.wait = (Call0Fn)(void*)GetProcAddress(p.dll, "RAW_WaitValue32");
    return p;
}

int g_traces;
wchar_t g_lastTrace[512];
std::vector<std::wstring> g_lines;
CRITICAL_SECTION g_linesLock;

// Formats before taking the lock; the last zero is set by hand because _vsnwprintf leaves a full
// buffer unterminated. g_lastTrace has the same size, so the copy fits. The lock keeps the count,
// the last text and the list in step if lines arrive on another thread.
void __cdecl CountingSink(uint32_t flags, const wchar_t* format, va_list args) {
    wchar_t text[512];
    _vsnwprintf(text, 511, format, args);
    text[511] = 0;
    EnterCriticalSection(&g_linesLock);
    g_traces++;
    wcscpy(g_lastTrace, text);
    g_lines.push_back(text);
    LeaveCriticalSection(&g_linesLock);
}

bool Traced(const wchar_t* text) {
    EnterCriticalSection(&g_linesLock);
    bool found = false;
    for (const std::wstring& l : g_lines)
        found = found || l == text;
    LeaveCriticalSection(&g_linesLock);
    return found;
}

class Exports : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitializeCriticalSection(&g_linesLock); }
    void SetUp() override {
        p = Load();
        ASSERT_NE(p.dll, nullptr);
        ASSERT_TRUE(p.init && p.info && p.start && p.stop && p.setValue && p.getValue &&
                    p.getInValue && p.wait);
        RegDeleteKeyW(HKEY_CURRENT_USER, kSettingsKey);
        g_traces = 0;
    }
    void TearDown() override {
        RegDeleteKeyW(HKEY_CURRENT_USER, kSettingsKey);
        RegDeleteKeyW(HKEY_CURRENT_USER, kHostKey);
    }
    void Port(const wchar_t* text) {
        ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kSettingsKey, L"port", text));
    }
    // Zeroed first, so the unload flag is clear unless a test sets it. The key path points to a
    // constant array and stays valid after the block is gone.
    RawHostInfo Block() {
        RawHostInfo b;
        memset(&b, 0, sizeof(b));
        b.keyPath = kHostKey;
        b.keyLength = (uint32_t)lstrlenW(kHostKey);
        b.traceCallback = CountingSink;
        return b;
    }
    // Asks up to 100 times, sleeping 10 ms after each zero answer, so it waits about a second or
    // more before it gives up and returns 0.
    uint32_t Join() {
        uint32_t r = 0;
        for (int i = 0; i < 100 && !r; i++) {
            r = p.stop(256, 0, 0);
            if (!r)
                Sleep(10);
        }
        return r;
    }
    Plugin p;
};

TEST_F(Exports, InfoAndInputAnswers) {
    EXPECT_EQ(p.info(0, 0, 0), 1u);
    EXPECT_EQ(p.info(1, 0, 0), 1u);
    EXPECT_EQ(p.info(2, 0, 0), 0u);
    EXPECT_EQ(p.info((uint32_t)-1, 0, 0), 0u);
    EXPECT_EQ(p.getValue(), 0u);
    EXPECT_EQ(p.getInValue(), 0u);
}

TEST_F(Exports, NotStartedPortAnswersNotOpen) {
    // 4 is the answer for a value that found no open port. With nothing started, mode 256 already
    // answers 1, so polling as Join does ends on the first call.
    EXPECT_EQ(p.setValue(5), 4u);
    EXPECT_EQ(p.wait(), 0u);
    EXPECT_EQ(p.stop(256, 0, 0), 1u);
    for (uint32_t mode : {0u, 1u, 2u, 3u, 7u})
        EXPECT_EQ(p.stop(mode, 0, 0), 0u) << mode;
}

TEST_F(Exports, BadBlocksAreRefusedWithoutHarm) {
    // RAW_Init answers 0 for good blocks as well, so these calls mainly show that it returns
    // without a crash. The trace count adds that neither the null nor the 87-byte block led to a
    // call of the sink.
    EXPECT_EQ(p.init(0, nullptr, 88, 0), 0u);
    RawHostInfo b = Block();
    EXPECT_EQ(p.init(0, &b, 87, 0), 0u);
    EXPECT_EQ(g_traces, 0);
    b.keyLength = 0;
    EXPECT_EQ(p.init(0, &b, 88, 0), 0u);
    b.keyLength = 1024;
    EXPECT_EQ(p.init(0, &b, 88, 0), 0u);
    b.keyPath = nullptr;
    b.keyLength = 10;
    EXPECT_EQ(p.init(0, &b, 88, 0), 0u);
    // A stated length past the terminator reads only up to it.
    b = Block();
    b.keyLength = 1000;
    EXPECT_EQ(p.init(0, &b, 88, 0), 0u);
}

TEST_F(Exports, WrongComNumberIsReportedAndNothingBreaks) {
    // 250 is kept as a number, while 0, a path and 256 are all reported as COM0.
    struct Case {
        const wchar_t* port;
        const wchar_t* shown;
    } cases[] = {{L"250", L"Can't open port 'COM250'."},
                 {L"0", L"Can't open port 'COM0'."},
                 {L"..\\..\\x", L"Can't open port 'COM0'."},
                 {L"256", L"Can't open port 'COM0'."}};
    for (const Case& c : cases) {
        Port(c.port);
        g_lines.clear();
        RawHostInfo b = Block();
        ASSERT_EQ(p.init(0, &b, 88, 0), 0u);
        // Starting answers 1 even though the port cannot be opened; the failure shows only
        // afterwards, in the answer 4 to each value and in the trace.
        EXPECT_EQ(p.start(0, 0, 0), 1u);
        EXPECT_EQ(p.wait(), 0u);  // returns once the open has failed
        EXPECT_EQ(p.setValue(1), 4u);
        EXPECT_EQ(p.setValue(2), 4u);
        EXPECT_EQ(Join(), 1u);
        EXPECT_EQ(p.stop(0, 0, 0), 0u);
        EXPECT_GT(g_traces, 0);
        // The failure pair: the status line names the port, the log line
        // the step.
        EXPECT_TRUE(Traced(c.shown)) << (int)g_lines.size();
        EXPECT_NE(std::wstring(g_lastTrace).find(L">Open"), std::wstring::npos);
    }
    // The unload flag removes the sink: nothing is traced after it.
    RawHostInfo b = Block();
    b.unloadFlag = 1;
    EXPECT_EQ(p.init(0, &b, 88, 0), 0u);
    // Reset after RAW_Init, so lines from that call itself do not count. Port 250 produced traces
    // in the loop above, which gives the 0 expected below its meaning.
    g_traces = 0;
    Port(L"250");
    EXPECT_EQ(p.start(0, 0, 0), 1u);
    EXPECT_EQ(p.wait(), 0u);
    EXPECT_EQ(Join(), 1u);
    EXPECT_EQ(g_traces, 0);
}

}  // namespace
