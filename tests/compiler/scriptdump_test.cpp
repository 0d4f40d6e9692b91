// scriptdump.exe through its command line: the words and the report it
// prints for a script file.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "testfiles.h"
#include "testprocess.h"

namespace {

using RunResult = ProgramOutput;

// Runs bin\scriptdump.exe with the argument and gathers its standard output.
RunResult RunDump(const std::wstring& arg) {
    // The quotes keep a path with spaces as one argument.
    return RunProgram(L"scriptdump.exe \"" + arg + L"\"", 30000);
}

// Returns void because ASSERT_TRUE leaves with a plain return; a failure is recorded, but the
// calling test goes on.
void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    ASSERT_TRUE(WriteWholeFile(path, bytes.data(), bytes.size())) << "cannot write the script file";
}

// Shared by the ANSI and UTF-16 tests, which must compile alike. Label start is word 11
// (0000000B), right after the prologue. Pattern positions count from bit 0 at the left: x1x0 sets
// bit 1 (00000002) and clears bit 3 (mask FFFFFFF7).
const char kExpected[] =
    "8000003E\n"  // skip
    "80000031\n"  // goto onclose
    "FFFFFFFF\n"
    "00000000\n"
    "8000003E\n"  // skip
    "80000031\n"  // goto start
    "0000000B\n"
    "00000000\n"
    "80000031\n"  // goto 1
    "FFFFFFFF\n"
    "00000000\n"
    "80000047\n"  // line 2
    "00000002\n"
    "80000024\n"  // msk
    "FFFFFFF7\n"
    "00000002\n"
    "00000000\n"
    "80000047\n"  // line 3
    "00000003\n"
    "80000031\n"  // goto start
    "0000000B\n"
    "00000000\n"
    "80000047\n"  // line 3
    "00000003\n"
    "8000003B\n"  // stop
    "report 40000001 80000003\n";

TEST(ScriptDump, PrintsWordsAndReport) {
    std::wstring path = L"scriptdump_test_ansi.txt";
    WriteFileBytes(path, "start:\r\nx1x0 ; on and off\r\ngoto start");
    RunResult r = RunDump(path);
    EXPECT_EQ(0u, r.exitCode);
    EXPECT_EQ(kExpected, r.out);
    DeleteFileW(path.c_str());
}

TEST(ScriptDump, ReadsUtf16WithByteOrderMark) {
    std::wstring path = L"scriptdump_test_utf16.txt";
    const char* text = "start:\r\nx1x0 ; on and off\r\ngoto start";
    // The mark FF FE means little-endian, so each ASCII character is followed by a zero byte: "s"
    // becomes 73 00.
    std::string bytes = "\xFF\xFE";
    for (const char* p = text; *p; p++) {
        bytes += *p;
        bytes += '\0';
    }
    WriteFileBytes(path, bytes);
    RunResult r = RunDump(path);
    EXPECT_EQ(0u, r.exitCode);
    EXPECT_EQ(kExpected, r.out);
    DeleteFileW(path.c_str());
}

TEST(ScriptDump, RefusedScriptPrintsOnlyTheReport) {
    std::wstring path = L"scriptdump_test_big.txt";
    std::string s;
    // At 9 words a line plus 14 for prologue and epilogue this needs 8,388,914 words, 306 above
    // the limit. The exit code is still 0, and the report counts all 932100 (0xE3904) lines.
    for (int i = 0; i < 932100; i++)
        s += "x1x0 5\n";
    WriteFileBytes(path, s);
    RunResult r = RunDump(path);
    EXPECT_EQ(0u, r.exitCode);
    EXPECT_EQ("report 40000001 800E3904\n", r.out);
    DeleteFileW(path.c_str());
}

TEST(ScriptDump, FileLargerThan8MiBIsRefused) {
    std::wstring path = L"scriptdump_test_huge.txt";
    // One byte more than 8 MiB; here the exit code is 1 and not even a report is printed.
    WriteFileBytes(path, std::string(0x800001, ' '));
    RunResult r = RunDump(path);
    EXPECT_EQ(1u, r.exitCode);
    EXPECT_EQ("", r.out);
    DeleteFileW(path.c_str());
}

TEST(ScriptDump, MissingFile) {
    RunResult r = RunDump(L"scriptdump_test_no_such_file.txt");
    // An exit code of 1 also shows that the program ran, since a failed start would leave
    // 0xFFFFFFFF.
    EXPECT_EQ(1u, r.exitCode);
    EXPECT_EQ("", r.out);
}

}  // namespace
