// Trace sink and log file: record cuts, error suffix, prefix layout, log
// header, temporary-folder fallback, notifications.
#include "trace.h"
#include "tmessager.h"
#include "tracelog.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <string>
#include <vector>

#include "testfiles.h"
#include "testwindow.h"

namespace {

// Follows a trace from the Trace call to the log file: the installed sink turns a call into a
// status record, a log record or both on the process-wide ring, and draining the ring writes log
// records to the file. Tests either take the records off the ring themselves or drain it and read
// the file back. The environment loads a DLL copy into a folder of its own because the log file is
// placed beside the recorded module when that folder is usable. Sink, notify window and ring are
// shared, so the fixture resets them before each of its tests.
std::wstring g_base;  // this program's own folder under bin
HMODULE g_moduleA = nullptr;
HMODULE g_moduleB = nullptr;

// folder must end in a backslash, since the file name is appended as it is. A different target
// path loads as a separate module, which is how the fallback test gets a second log folder.
HMODULE LoadCopy(const std::wstring& folder, const wchar_t* fileName) {
    CreateDirectoryW(folder.c_str(), nullptr);
    std::wstring target = folder + fileName;
    CopyFileW((ExeFolder() + L"trace_probe.dll").c_str(), target.c_str(), FALSE);
    return LoadLibraryW(target.c_str());
}

// Binary mode returns the byte order mark and line ends as stored. A missing file and an empty one
// both give an empty vector.
std::vector<uint8_t> ReadFileBytes(const std::wstring& path) {
    std::vector<uint8_t> bytes;
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (!f)
        return bytes;
    uint8_t buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    fclose(f);
    return bytes;
}

std::wstring FileText(const std::wstring& path) {
    std::vector<uint8_t> b = ReadFileBytes(path);
    if (b.size() < 2)
        return std::wstring();
    return std::wstring(reinterpret_cast<const wchar_t*>(b.data() + 2), (b.size() - 2) / 2);
}

std::wstring CurrentLogPath() {
    wchar_t path[2100];
    LogFilePath(path, 2100);
    return path;
}

// Traces from a global constructor, before main and in no set order with
// the library's own globals.
struct EarlyTrace {
    // Makes a full round trip during static initialization, then removes the sink again. The
    // record for "early 1" takes 4 + 7 * 2 = 18 bytes of the buffer. If the read or the validity
    // check fails, text stays empty and EarlyTraceTest reports it once main runs the tests.
    EarlyTrace() {
        InstallTraceSink(TraceCallback);
        Trace(TF_STATUS, L"early %d", 1);
        uint8_t buffer[64];
        uint32_t size = sizeof(buffer);
        if (MessageRing().Read(buffer, size, 0) && IsTraceRecordValid(buffer, size))
            text.assign(reinterpret_cast<const wchar_t*>(buffer + 4), (size - 4) / 2);
        InstallTraceSink(nullptr);
    }
    std::wstring text;
};
EarlyTrace g_early;

class TraceEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        g_base = MakeOwnFolder(L"trace_tests");
        g_moduleA = LoadCopy(g_base + L"mod\\", L"trace_probe.dll");
        SetTraceModule(g_moduleA);
        InstallTraceSink(TraceCallback);
    }
    void TearDown() override {
        // The order matters: with no sink, a late trace cannot reopen the file; the trace module
        // is forgotten before its handle is freed; and Windows does not let the folder go while
        // the log is open or a DLL in it is loaded.
        InstallTraceSink(nullptr);
        CloseLogFile();
        SetTraceModule(nullptr);
        if (g_moduleA)
            FreeLibrary(g_moduleA);
        if (g_moduleB)
            FreeLibrary(g_moduleB);
        RemoveTree(g_base);
    }
};

::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new TraceEnvironment);

struct Record {
    uint32_t header;
    std::wstring text;
    bool IsLog() const { return (header & TRACE_RECORD_LOG) != 0; }
    bool IsError() const { return (header & TRACE_RECORD_ERROR) != 0; }
};

// Empties the ring without going through the drain, so nothing taken here reaches the log file.
// The fixture also uses it to discard leftovers.
std::vector<Record> TakeRecords() {
    std::vector<Record> out;
    uint8_t buffer[TMSG_DRAIN_BUFFER];
    uint32_t size = sizeof(buffer);
    while (MessageRing().Read(buffer, size, 0)) {
        Record r;
        memcpy(&r.header, buffer, 4);
        EXPECT_TRUE(IsTraceRecordValid(buffer, size));
        r.text.assign(reinterpret_cast<const wchar_t*>(buffer + 4), (size - 4) / 2);
        out.push_back(r);
        size = sizeof(buffer);
    }
    return out;
}

// The prefix "hh:mm:ss.mmm dddddd tttttttt  " is 30 characters.
const size_t PREFIX = 30;

struct Prefix {
    bool ok;
    int dt;
    unsigned tid;
};

// Checks digits and separators at their fixed positions before reading the numbers, so a false ok
// leaves both at 0. In "10:02:03.004    250 00001a2c  " the six characters from position 13 read
// as decimal 250 and the eight from position 20 as hexadecimal.
Prefix ParsePrefix(const std::wstring& text) {
    Prefix p = {false, 0, 0};
    if (text.size() < PREFIX)
        return p;
    for (size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 9u, 10u, 11u})
        if (!iswdigit(text[i]))
            return p;
    if (text[2] != L':' || text[5] != L':' || text[8] != L'.' || text[12] != L' ' ||
        text[19] != L' ' || text[28] != L' ' || text[29] != L' ')
        return p;
    p.dt = (int)wcstol(text.substr(13, 6).c_str(), nullptr, 10);
    p.tid = (unsigned)wcstoul(text.substr(20, 8).c_str(), nullptr, 16);
    p.ok = true;
    return p;
}

// Expected texts are fetched at run time because they depend on the system language. An empty
// result means the system has no text for the code. IGNORE_INSERTS leaves placeholders such as %1
// alone, as no arguments are supplied.
std::wstring SystemText(DWORD code) {
    wchar_t message[2001];
    DWORD n =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                       MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), message, 2000, nullptr);
    return std::wstring(message, n);
}

class TraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallTraceSink(TraceCallback);
        SetTraceNotifyWindow(nullptr);
        SetTraceUiCell(nullptr);
        TakeRecords();
    }
    void TearDown() override {
        SetTraceNotifyWindow(nullptr);
        SetTraceUiCell(nullptr);
        TakeRecords();
    }
};

void ThrowingSink(uint32_t, const wchar_t*, va_list) { throw 5; }

HWND MakeWindow() { return MakeMessageWindow(L"TraceNotifyTestWindow", PlainWindowProc); }

// Counting also removes the messages, so a later call sees only those posted since. The filter
// leaves other messages in the queue.
int CountQueued(HWND window) {
    int n = 0;
    MSG msg;
    while (PeekMessageW(&msg, window, WM_TRACE_QUEUED, WM_TRACE_QUEUED, PM_REMOVE)) {
        EXPECT_EQ(100u, msg.wParam);
        EXPECT_EQ(100, msg.lParam);
        ++n;
    }
    return n;
}

}  // namespace

TEST(EarlyTraceTest, WorksBeforeMain) { EXPECT_EQ(L"early 1", g_early.text); }

// Runs first: the first log record of the process shows dt 0.
TEST_F(TraceTest, DtOfTheFirstAndALaterLogRecord) {
    Trace(TRACE_LOG, L"first");
    Sleep(250);
    Trace(TRACE_LOG, L"second");
    std::vector<Record> r = TakeRecords();
    ASSERT_EQ(2u, r.size());
    Prefix a = ParsePrefix(r[0].text), b = ParsePrefix(r[1].text);
    ASSERT_TRUE(a.ok);
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(0, a.dt);
    EXPECT_GE(b.dt, 240);
    EXPECT_LT(b.dt, 1000);
}

TEST_F(TraceTest, LogLineHasPrefixTextAndLineEnd) {
    Trace(TRACE_LOG, L"PLAY.Play.Click");
    std::vector<Record> r = TakeRecords();
    ASSERT_EQ(1u, r.size());
    EXPECT_TRUE(r[0].IsLog());
    EXPECT_FALSE(r[0].IsError());
    Prefix p = ParsePrefix(r[0].text);
    ASSERT_TRUE(p.ok) << r[0].text.c_str();
    EXPECT_EQ(GetCurrentThreadId(), p.tid);
    EXPECT_EQ(L"PLAY.Play.Click\r\n", r[0].text.substr(PREFIX));
}

TEST_F(TraceTest, ErrorSuffixAndNoSecondLineEnd) {
    std::wstring system0 = SystemText(0);
    // Set directly before the trace and after SystemText has run, because an API call in between
    // could change the last error that the suffix reports.
    SetLastError(0);
    Trace(TRACE_STATUS_ERROR, L"Save settings");
    std::vector<Record> r = TakeRecords();
    ASSERT_EQ(2u, r.size());
    EXPECT_FALSE(r[0].IsLog());
    EXPECT_FALSE(r[0].IsError());  // 0x33 carries no error mark
    // The suffix is a space, # with the decimal code, a colon and the system text. Nothing follows
    // that text: the sink adds no line end of its own.
    std::wstring expected = system0.empty() ? L"Save settings" : L"Save settings #0:" + system0;
    EXPECT_EQ(expected, r[0].text);
    EXPECT_TRUE(r[1].IsLog());
    EXPECT_EQ(expected, r[1].text.substr(PREFIX));

    // A code with a system text, given by the caller's last error.
    std::wstring system5 = SystemText(ERROR_ACCESS_DENIED);
    ASSERT_FALSE(system5.empty());
    SetLastError(ERROR_ACCESS_DENIED);
    Trace(TRACE_LOG_ERROR, L"Open %s", L"port");
    r = TakeRecords();
    ASSERT_EQ(1u, r.size());
    EXPECT_EQ(L"Open port #5:" + system5, r[0].text.substr(PREFIX));
}

TEST_F(TraceTest, NoSystemTextNoSuffixNoLineEnd) {
    // Windows leaves codes with bit 29 set to applications, so the system has no text here; the
    // message then gets neither a suffix nor a line end.
    SetLastError(0x20001234);
    Trace(TRACE_LOG_ERROR, L"odd failure");
    std::vector<Record> r = TakeRecords();
    ASSERT_EQ(1u, r.size());
    EXPECT_EQ(L"odd failure", r[0].text.substr(PREFIX));
}

TEST_F(TraceTest, ErrorMarkSetsTheStatusBit) {
    Trace(TF_STATUS | TF_ERRORMARK | TF_NEWLINE, L"bad %d", 3);
    std::vector<Record> r = TakeRecords();
    ASSERT_EQ(1u, r.size());
    EXPECT_TRUE(r[0].IsError());
    EXPECT_EQ(L"bad 3\r\n", r[0].text);
    Trace(TF_STATUS | TF_ERRORMARK | TF_LOGLINE, L"bad");
    r = TakeRecords();
    ASSERT_EQ(2u, r.size());
    EXPECT_TRUE(r[0].IsError());
    EXPECT_FALSE(r[1].IsError());  // never on log records
}

TEST_F(TraceTest, OverlongAndEmptyTextsAreDropped) {
    std::wstring t2046(2046, L'a'), t2045(2045, L'b'), t5000(5000, L'c');
    // The limit applies to the formatted text: 2046 characters are dropped whole, while the 2045
    // further down are accepted and then cut to the 1022 that fit a record.
    Trace(TRACE_STATUS, L"%s", t2046.c_str());
    Trace(TRACE_STATUS, L"%s", t5000.c_str());
    Trace(TRACE_STATUS, L"");
    Trace(TRACE_STATUS, L"%s", L"");
    EXPECT_TRUE(TakeRecords().empty());
    Trace(TF_STATUS, L"%s", t2045.c_str());
    std::vector<Record> r = TakeRecords();
    ASSERT_EQ(1u, r.size());
    EXPECT_EQ(std::wstring(1022, L'b'), r[0].text);
}

TEST_F(TraceTest, RecordsAreCutTo1022WithThePrefixCounted) {
    std::wstring text;
    for (int i = 0; i < 1500; ++i)
        text += (wchar_t)(L'A' + i % 26);
    Trace(TF_STATUS | TF_LOGLINE, L"%s", text.c_str());
    std::vector<Record> r = TakeRecords();
    ASSERT_EQ(2u, r.size());
    EXPECT_EQ(text.substr(0, 1022), r[0].text);
    ASSERT_EQ(1022u, r[1].text.size());
    EXPECT_TRUE(ParsePrefix(r[1].text).ok);
    // The prefix uses 30 of the 1022 characters, so 992 of the text remain; the repeating alphabet
    // would reveal a shifted cut.
    EXPECT_EQ(text.substr(0, 1022 - PREFIX), r[1].text.substr(PREFIX));
}

TEST_F(TraceTest, PercentSignsAreWrittenVerbatim) {
    ASSERT_EQ(0u, OpenLogFile());
    // The message arrives as an argument, and its percent signs must pass through both the record
    // and the file write without being taken as a format.
    Trace(TRACE_LOG, L"%s", L"50% of %d and %s");
    DrainMessageRing();
    std::wstring content = FileText(CurrentLogPath());
    EXPECT_NE(std::wstring::npos, content.find(L"50% of %d and %s\r\n")) << content.size();
}

TEST_F(TraceTest, LogFileHeaderBomAndLines) {
    CloseLogFile();
    Trace(TRACE_STATUS, L"status only");  // opens the file for its log record
    std::wstring path = CurrentLogPath();
    EXPECT_EQ(g_base + L"mod\\brisel-log.txt", path);
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(0xFF, bytes[0]);
    EXPECT_EQ(0xFE, bytes[1]);
    const std::wstring header = L"hh:mm:ss.ms      dt      tid  message #win32error\r\n";
    // Nothing but the header until the ring is drained.
    EXPECT_EQ(header, FileText(path));
    Trace(TRACE_LOG, L"line two");
    DrainMessageRing();
    std::wstring text = FileText(path);
    ASSERT_EQ(0u, text.find(header));
    std::wstring rest = text.substr(header.size());
    size_t cr = rest.find(L"\r\n");
    ASSERT_NE(std::wstring::npos, cr);
    std::wstring first = rest.substr(0, cr + 2);
    EXPECT_TRUE(ParsePrefix(first).ok);
    EXPECT_EQ(L"status only\r\n", first.substr(PREFIX));
    EXPECT_NE(std::wstring::npos, rest.find(L"line two\r\n"));
    // No line-end translation: no lone LF or CR CR.
    EXPECT_EQ(std::wstring::npos, text.find(L"\r\r"));

    WriteLog(L"%s=%d\r\n", L"value", 12);
    EXPECT_NE(std::wstring::npos, FileText(path).find(L"value=12\r\n"));
}

TEST_F(TraceTest, TemporaryFolderFallbackAndAFreshFileEachOpen) {
    CloseLogFile();
    std::wstring ro = g_base + L"ro\\";
    g_moduleB = LoadCopy(ro, L"trace_probe_b.dll");
    ASSERT_NE(nullptr, g_moduleB);
    // A folder in the way makes the library's folder unusable for the file.
    CreateDirectoryW((ro + L"brisel-log.txt").c_str(), nullptr);
    std::wstring temp = g_base + L"tmp\\";
    CreateDirectoryW(temp.c_str(), nullptr);
    wchar_t oldTmp[1024] = L"", oldTemp[1024] = L"";
    // Both variables are saved and redirected because Windows takes the temporary path from TMP
    // first and from TEMP when TMP is not set.
    GetEnvironmentVariableW(L"TMP", oldTmp, 1024);
    GetEnvironmentVariableW(L"TEMP", oldTemp, 1024);
    SetEnvironmentVariableW(L"TMP", temp.c_str());
    SetEnvironmentVariableW(L"TEMP", temp.c_str());
    SetTraceModule(g_moduleB);

    // Plants an old error so that the check below shows a successful open leaving the last error
    // at 0.
    SetLastError(ERROR_ACCESS_DENIED);
    ASSERT_EQ(0u, OpenLogFile());
    EXPECT_EQ(0u, GetLastError());
    std::wstring path = CurrentLogPath();
    EXPECT_EQ(temp + L"brisel-log.txt", path);
    size_t headerBytes = ReadFileBytes(path).size();
    // Two bytes of byte order mark plus 51 header characters at two bytes each make 104.
    EXPECT_EQ(2u + 2u * 51u, headerBytes);
    Trace(TRACE_LOG, L"into the temporary folder");
    DrainMessageRing();
    EXPECT_GT(ReadFileBytes(path).size(), headerBytes);
    // The next run empties it again.
    CloseLogFile();
    ASSERT_EQ(0u, OpenLogFile());
    EXPECT_EQ(headerBytes, ReadFileBytes(path).size());

    // Neither place usable: no log record, status records still come, and
    // every later trace tries again.
    CloseLogFile();
    std::wstring nowhere = g_base + L"missing\\";
    // This folder is never created, and the module's own folder is still blocked by the directory
    // named like the log file, so both places fail and OpenLogFile answers 1.
    SetEnvironmentVariableW(L"TMP", nowhere.c_str());
    SetEnvironmentVariableW(L"TEMP", nowhere.c_str());
    EXPECT_EQ(1u, OpenLogFile());
    Trace(TRACE_STATUS, L"no file");
    std::vector<Record> r = TakeRecords();
    ASSERT_EQ(1u, r.size());
    EXPECT_FALSE(r[0].IsLog());
    SetTraceModule(g_moduleA);
    Trace(TRACE_LOG, L"back");
    r = TakeRecords();
    ASSERT_EQ(1u, r.size());
    EXPECT_TRUE(r[0].IsLog());
    EXPECT_EQ(g_base + L"mod\\brisel-log.txt", CurrentLogPath());

    SetEnvironmentVariableW(L"TMP", oldTmp[0] ? oldTmp : nullptr);
    SetEnvironmentVariableW(L"TEMP", oldTemp[0] ? oldTemp : nullptr);
}

TEST_F(TraceTest, NotificationsAndAForgottenWindow) {
    HWND window = MakeWindow();
    ASSERT_NE(nullptr, window);
    Trace(TRACE_SETWINDOW, (const wchar_t*)(void*)window);
    EXPECT_EQ(window, TraceNotifyWindow());
    EXPECT_TRUE(TakeRecords().empty());  // the command traces nothing

    // Before the user interface starts only log records notify.
    Trace(TRACE_STATUS, L"early");
    // TRACE_STATUS gives a status and a log record; with no cell set, only the log record posts a
    // message.
    EXPECT_EQ(1, CountQueued(window));
    void* cell = window;
    // The trace code is given the cell's address, not its value, so later changes to cell take
    // effect without another call. Non-null content makes status records notify too, hence 2
    // messages below; clearing it stops them again.
    SetTraceUiCell(&cell);
    Trace(TRACE_STATUS, L"started");
    EXPECT_EQ(2, CountQueued(window));
    Trace(TF_STATUS, L"status only");
    EXPECT_EQ(1, CountQueued(window));
    cell = nullptr;
    Trace(TF_STATUS, L"cell cleared");
    EXPECT_EQ(0, CountQueued(window));
    cell = window;
    TakeRecords();

    DestroyWindow(window);
    // Posting to a destroyed window fails, and that makes the trace code drop the handle.
    Trace(TRACE_STATUS, L"after destroy");
    EXPECT_EQ(nullptr, TraceNotifyWindow());
    // The records themselves are still stored.
    EXPECT_EQ(2u, TakeRecords().size());
    // cell lives on this stack frame, so its address is withdrawn before the function returns.
    SetTraceUiCell(nullptr);
}

TEST_F(TraceTest, AFullQueueDoesNotForgetTheWindow) {
    HWND window = MakeWindow();
    ASSERT_NE(nullptr, window);
    SetTraceNotifyWindow(window);
    void* cell = window;
    SetTraceUiCell(&cell);
    int posted = 0;
    // Windows limits a queue to 10,000 posted messages by default, so the cap of 12,000 is reached
    // only where that limit does not apply.
    while (posted < 12000 && PostMessageW(window, WM_USER + 500, 0, 0))
        ++posted;
    if (posted == 12000) {
        MSG msg;
        while (PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) {
        }
        DestroyWindow(window);
        GTEST_SKIP() << "this platform's message queue has no limit";
    }
    Trace(TRACE_STATUS, L"queue full");
    // A post that fails on a full queue does not mean the window is gone, so the handle stays
    // registered and notifications resume once the queue is emptied.
    EXPECT_EQ(window, TraceNotifyWindow());
    MSG msg;
    while (PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) {
    }
    Trace(TRACE_STATUS, L"queue drained");
    EXPECT_GE(CountQueued(window), 1);
    DestroyWindow(window);
}

TEST_F(TraceTest, NoSinkNoTraceAndAThrowingSinkIsContained) {
    Trace(TRACE_INSTALL, nullptr);
    EXPECT_EQ(nullptr, InstalledTraceSink());
    Trace(TRACE_STATUS, L"nothing");
    EXPECT_TRUE(TakeRecords().empty());
    InstallTraceSink(ThrowingSink);
    // The exception must be caught inside Trace; reaching the next line is part of the check.
    Trace(TRACE_STATUS, L"thrown");
    EXPECT_TRUE(TakeRecords().empty());
    Trace(TRACE_INSTALL, (const wchar_t*)(void*)&TraceCallback);
    EXPECT_EQ(&TraceCallback, InstalledTraceSink());
    Trace(TF_STATUS, L"again");
    EXPECT_EQ(1u, TakeRecords().size());
}

TEST_F(TraceTest, PrintFrontReachesTheSink) {
    PrintCallbackHolder holder;
    PrintFront(TRACE_STATUS, reinterpret_cast<uintptr_t>(L"via print"), 0);
    std::vector<Record> r = TakeRecords();
    ASSERT_EQ(2u, r.size());
    EXPECT_EQ(L"via print\r\n", r[0].text);
    PrintFront(PRINT_FRONT_INSTALL, 0, 0);  // null is not installed
    PrintFront(TF_STATUS, reinterpret_cast<uintptr_t>(L"still"), 0);
    EXPECT_EQ(1u, TakeRecords().size());
}

TEST_F(TraceTest, TracingFromSeveralThreads) {
    // Four threads trace ten lines each. A writer waits at most 5 ms for the
    // ring, so on a loaded machine a record may be refused; the ring counts
    // each refusal, and every line is either read here or counted there.
    struct Job {
        static DWORD WINAPI Run(void*) {
            for (int i = 0; i < 10; ++i)
                Trace(TF_STATUS, L"thread %lu line %d", GetCurrentThreadId(), i);
            return 0;
        }
    };
    // The counters keep growing across tests on the shared ring, so only the difference from these
    // values belongs to this one.
    const uint32_t busyBefore = MessageRing().BusyDrops();
    const uint32_t fullBefore = MessageRing().FullDrops();
    HANDLE t[4];
    DWORD ids[4];
    for (int i = 0; i < 4; ++i)
        t[i] = CreateThread(nullptr, 0, Job::Run, nullptr, 0, &ids[i]);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(4, t, TRUE, 60000));
    for (HANDLE h : t)
        CloseHandle(h);
    std::vector<Record> r = TakeRecords();
    const uint32_t busy = MessageRing().BusyDrops() - busyBefore;
    EXPECT_EQ(0u, MessageRing().FullDrops() - fullBefore) << "40 records fit the ring";
    EXPECT_EQ(40u, r.size() + busy)
        << r.size() << " read, " << busy << " refused while the ring was busy";
    EXPECT_GT(r.size(), 0u);
    // Each thread's lines arrive whole, once, and in the order written.
    int next[4] = {0, 0, 0, 0};
    for (const Record& rec : r) {
        unsigned long id = 0;
        int line = -1;
        ASSERT_EQ(2, swscanf(rec.text.c_str(), L"thread %lu line %d", &id, &line))
            << rec.text.c_str();
        int k = 0;
        while (k < 4 && ids[k] != id)
            ++k;
        ASSERT_LT(k, 4) << "a line of an unknown thread";
        EXPECT_GE(line, next[k]) << "thread " << k;
        EXPECT_LT(line, 10);
        next[k] = line + 1;
    }
}
