// The records of the debugger link as both programs see them: the paths
// record's encoding and decoding, and the engine's accept/refuse table.
// Received records are read through guarded blocks, so that a check reading
// one byte past the record crashes the test.
#include <gtest/gtest.h>

#include <windows.h>
#include <string.h>

#include <string>
#include <vector>

#include "debugrecords.h"
#include "guarded.h"

namespace {

std::wstring Repeat(wchar_t c, size_t n) { return std::wstring(n, c); }

// ---- COPY_PATHS ----

struct EncodeCase {
    const char* name;
    std::wstring path;
    bool sent;
};

TEST(CopyPaths, EncodesPathsUpTo1023Units) {
    const EncodeCase cases[] = {
        {"empty", L"", false},
        {"one unit", L"a", true},
        {"1023 units", Repeat(L'x', 1023), true},
        {"1024 units", Repeat(L'x', 1024), false},
        {"plain path", L"C:\\scripts\\demo.txt", true},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        CopyPathsRecord r;
        memset(&r, 0xAB, sizeof(r));
        bool sent = EncodeCopyPaths(c.path.c_str(), (uint32_t)c.path.size(), &r);
        EXPECT_EQ(c.sent, sent);
        if (!sent)
            continue;
        const uint32_t n = (uint32_t)c.path.size();
        EXPECT_EQ(n, r.wideLength);
        EXPECT_EQ(n, r.ansiLength);  // ASCII: one byte a unit
        EXPECT_EQ(0, memcmp(r.widePath, c.path.data(), n * 2));
        for (uint32_t i = 0; i < n; ++i)
            ASSERT_EQ((char)c.path[i], r.ansiPath[i]) << i;
        // The rest of both fields is zero.
        for (uint32_t i = n; i < kCopyPathsWideUnits; ++i)
            ASSERT_EQ(0, r.widePath[i]) << i;
        for (uint32_t i = n; i < kCopyPathsAnsiBytes; ++i)
            ASSERT_EQ(0, r.ansiPath[i]) << i;
    }
}

TEST(CopyPaths, RefusesNullPath) {
    CopyPathsRecord r;
    EXPECT_FALSE(EncodeCopyPaths(nullptr, 5, &r));
}

TEST(CopyPaths, NonAsciiPathKeepsUtf16AndConvertsThroughTheAnsiCodePage) {
    const std::wstring path = L"C:\\Sc\u00e8ne\\\u0421\u0432\u0435\u0442.txt";
    CopyPathsRecord r;
    ASSERT_TRUE(EncodeCopyPaths(path.c_str(), (uint32_t)path.size(), &r));
    EXPECT_EQ(path.size(), r.wideLength);
    EXPECT_EQ(0, memcmp(r.widePath, path.data(), path.size() * 2));
    // The 8-bit field is what the ANSI code page makes of it, computed here
    // by the system's own conversion.
    char expected[64] = {};
    int made = WideCharToMultiByte(CP_ACP, 0, path.c_str(), (int)path.size(), expected,
                                   sizeof(expected), nullptr, nullptr);
    ASSERT_GT(made, 0);
    EXPECT_EQ((uint32_t)made, r.ansiLength);
    EXPECT_EQ(0, memcmp(r.ansiPath, expected, made));
}

TEST(CopyPaths, DecodesWhatWasEncoded) {
    const std::wstring paths[] = {L"a", Repeat(L'y', 1023), L"D:\\\u0421\u0432\u0435\u0442\\a.txt"};
    for (const std::wstring& path : paths) {
        SCOPED_TRACE(path.size());
        GuardedBlock block(sizeof(CopyPathsRecord));
        CopyPathsRecord* r = block.As<CopyPathsRecord>();
        ASSERT_TRUE(EncodeCopyPaths(path.c_str(), (uint32_t)path.size(), r));
        wchar_t out[kCopyPathsWideUnits];
        uint32_t length = 99;
        ASSERT_TRUE(DecodeCopyPaths(r, sizeof(*r), out, &length));
        EXPECT_EQ(path.size(), length);
        EXPECT_EQ(path, std::wstring(out));
    }
}

struct DecodeCase {
    const char* name;
    uint32_t size;
    uint32_t wideLength;
    std::wstring content;  // written at the start of the UTF-16 field
    bool taken;
    std::wstring path;
};

TEST(CopyPaths, DecodingChecksSizeLengthAndZeros) {
    const DecodeCase cases[] = {
        {"exact record", 3080, 4, L"a.tx", true, L"a.tx"},
        {"one byte short", 3079, 4, L"a.tx", false, L""},
        {"one byte long", 3081, 4, L"a.tx", false, L""},
        {"length 1023", 3080, 1023, Repeat(L'q', 1023), true, Repeat(L'q', 1023)},
        {"length 1024", 3080, 1024, Repeat(L'q', 1024), false, L""},
        {"huge length", 3080, 0xFFFFFFFFu, L"abc", false, L""},
        {"length 0", 3080, 0, L"abc", false, L""},
        {"cut at the first zero", 3080, 6, std::wstring(L"ab\0cd", 5), true, L"ab"},
        {"zero first", 3080, 3, std::wstring(L"\0bc", 3), false, L""},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        GuardedBlock block(c.size);
        unsigned char* bytes = block.As<unsigned char>();
        memset(bytes, 0, c.size);
        CopyPathsRecord full = {};
        c.content.copy(full.widePath, std::min<size_t>(c.content.size(), kCopyPathsWideUnits));
        full.wideLength = c.wideLength;
        memcpy(bytes, &full, std::min<size_t>(c.size, sizeof(full)));
        wchar_t out[kCopyPathsWideUnits];
        uint32_t length = 77;
        EXPECT_EQ(c.taken, DecodeCopyPaths(bytes, c.size, out, &length));
        EXPECT_EQ(c.path, std::wstring(out));
        EXPECT_EQ(c.path.size(), length);
    }
}

TEST(CopyPaths, NullDataIsRefused) {
    wchar_t out[kCopyPathsWideUnits];
    uint32_t length = 0;
    EXPECT_FALSE(DecodeCopyPaths(nullptr, sizeof(CopyPathsRecord), out, &length));
}

// ---- the engine's accept/refuse table ----

struct RecordCase {
    const char* name;
    ULONG_PTR kind;
    std::vector<unsigned char> data;  // empty: a null pointer
    bool fromView;
    RecordAction action;
    bool ansi;
    uint32_t units;
};

std::vector<unsigned char> Wide(const std::wstring& s) {
    std::vector<unsigned char> b(s.size() * 2);
    memcpy(b.data(), s.data(), b.size());
    return b;
}
std::vector<unsigned char> Narrow(const std::string& s) {
    return std::vector<unsigned char>(s.begin(), s.end());
}
std::vector<unsigned char> Bytes(size_t n) { return std::vector<unsigned char>(n, 'a'); }

TEST(EngineRecords, AcceptRefuseTable) {
    const RecordCase cases[] = {
        // who sends
        {"text from the attached view", COPY_SCRIPT_TEXT, Wide(L"out 1"), true, RECORD_SCRIPT_TEXT,
         false, 5},
        {"text from another window, or with no view", COPY_SCRIPT_TEXT, Wide(L"out 1"), false,
         RECORD_REFUSE, false, 0},
        // data and sizes
        {"empty text", COPY_SCRIPT_TEXT, {}, true, RECORD_SCRIPT_TEXT, false, 0},
        {"text of odd size: the last byte dropped", COPY_SCRIPT_TEXT, Bytes(7), true,
         RECORD_SCRIPT_TEXT, false, 3},
        {"text of one byte", COPY_SCRIPT_TEXT, Bytes(1), true, RECORD_SCRIPT_TEXT, false, 0},
        {"text of 65528 bytes", COPY_SCRIPT_TEXT, Bytes(65528), true, RECORD_SCRIPT_TEXT, false,
         32764},
        {"text of 65530 bytes", COPY_SCRIPT_TEXT, Bytes(65530), true, RECORD_REFUSE, false, 0},
        {"odd text of 65529 bytes", COPY_SCRIPT_TEXT, Bytes(65529), true, RECORD_SCRIPT_TEXT, false,
         32764},
        // paths, early and late replies
        {"Save As path", COPY_PATH_W, Wide(L"C:\\a.txt"), true, RECORD_PATH_EARLY, false, 8},
        {"wide path 781", COPY_PATH_W_EARLY, Wide(L"C:\\a.txt"), true, RECORD_PATH_EARLY, false, 8},
        {"wide path 784", COPY_PATH_W_LATE, Wide(L"C:\\a.txt"), true, RECORD_PATH_LATE, false, 8},
        {"8-bit path 785", COPY_PATH_A, Narrow("C:\\a.txt"), true, RECORD_PATH_EARLY, true, 8},
        {"8-bit path 783", COPY_PATH_A_LATE, Narrow("C:\\a.txt"), true, RECORD_PATH_LATE, true, 8},
        {"odd wide path: the last byte dropped", COPY_PATH_W, Bytes(9), true, RECORD_PATH_EARLY,
         false, 4},
        {"odd 8-bit path is fine", COPY_PATH_A, Narrow("C:\\a.tx"), true, RECORD_PATH_EARLY, true,
         7},
        {"wide path cut at zero", COPY_PATH_W, Wide(std::wstring(L"C:\\a\0junk", 9)), true,
         RECORD_PATH_EARLY, false, 4},
        {"8-bit path cut at zero", COPY_PATH_A, Narrow(std::string("C:\\a\0junk", 9)), true,
         RECORD_PATH_EARLY, true, 4},
        {"wide path of zeros: empty", COPY_PATH_W, Wide(std::wstring(L"\0\0", 2)), true,
         RECORD_PATH_EARLY, false, 0},
        {"8-bit path of zeros: empty", COPY_PATH_A_LATE, Narrow(std::string("\0", 1)), true,
         RECORD_PATH_LATE, true, 0},
        {"empty wide path", COPY_PATH_W_LATE, {}, true, RECORD_PATH_LATE, false, 0},
        {"empty 8-bit path", COPY_PATH_A, {}, true, RECORD_PATH_EARLY, true, 0},
        {"empty path from another window", COPY_PATH_A, {}, false, RECORD_REFUSE, false, 0},
        {"path from another window", COPY_PATH_W, Wide(L"C:\\a.txt"), false, RECORD_REFUSE, false,
         0},
        {"path of 65530 bytes", COPY_PATH_A, Bytes(65530), true, RECORD_REFUSE, false, 0},
        {"path of 65529 bytes", COPY_PATH_A, Bytes(65529), true, RECORD_PATH_EARLY, true, 65529},
        // kinds the engine does not take
        {"paths record", COPY_PATHS, Bytes(3080), true, RECORD_REFUSE, false, 0},
        {"script view record", COPY_SCRIPT_VIEW, Wide(L"x"), true, RECORD_REFUSE, false, 0},
        {"unknown 780", 780, Wide(L"x"), true, RECORD_REFUSE, false, 0},
        {"unknown 782", 782, Wide(L"x"), true, RECORD_REFUSE, false, 0},
        {"unknown 787", 787, Wide(L"x"), true, RECORD_REFUSE, false, 0},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        const void* data = nullptr;
        uint32_t size = 0;
        GuardedBlock block(c.data.empty() ? 1 : c.data.size());
        if (!c.data.empty()) {
            memcpy(block.Data(), c.data.data(), c.data.size());
            data = block.Data();
            size = (uint32_t)c.data.size();
        }
        RecordCheck r = CheckEngineRecord(c.kind, data, size, c.fromView);
        EXPECT_EQ(c.action, r.action);
        if (r.action == RECORD_PATH_EARLY || r.action == RECORD_PATH_LATE) {
            EXPECT_EQ(c.ansi, r.ansi);
        }
        if (r.action != RECORD_REFUSE) {
            EXPECT_EQ(c.units, r.units);
        }
    }
}

TEST(EngineRecords, SizeGivenWithoutDataIsRefused) {
    EXPECT_EQ(RECORD_REFUSE, CheckEngineRecord(COPY_SCRIPT_TEXT, nullptr, 10, true).action);
    EXPECT_EQ(RECORD_REFUSE, CheckEngineRecord(COPY_PATH_W, nullptr, 10, true).action);
}

TEST(DebugMessages, NothingIsPostedToWindowZero) {
    UINT msg = RegisterWindowMessageW(kDebugMsg39Name);
    EXPECT_FALSE(PostDebugMessage(nullptr, msg, DBGCMD_CONTROL, DBGCTL_STOP));
    MSG m;
    EXPECT_FALSE(
        PeekMessageW(&m, (HWND)-1, msg, msg, PM_REMOVE));  // nothing in this thread's queue
    EXPECT_FALSE(SendDebugRecord(nullptr, nullptr, COPY_SCRIPT_TEXT, L"x", 2));
}

}  // namespace
