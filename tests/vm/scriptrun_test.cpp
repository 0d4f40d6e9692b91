// scriptrun.exe through its command line: the lines it prints on the virtual
// clock and, with --real-time, on the real clock over the simulated port.
#include <windows.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <sstream>
#include <string>
#include <vector>

#include "portlog.h"
#include "testfiles.h"
#include "testprocess.h"

namespace {

using RunResult = ProgramOutput;

// The arguments are appended unchanged after the program name and one space, so callers quote
// paths themselves and put a space between an option and the path.
RunResult RunScriptrun(const std::wstring& args) { return RunProgram(L"scriptrun.exe " + args); }

// Owns a script on disk from construction to destruction, so the object must stay in scope until
// each run that reads it has returned.
class ScriptFile {
public:
    // The tag is widened one char at a time, which holds for plain ASCII tags.
    ScriptFile(const char* tag, const std::string& text)
        : path(TempPath(L"scriptrun_" + std::wstring(tag, tag + strlen(tag)), L".txt")) {
        WriteWholeFile(path, text.data(), text.size());
    }
    ~ScriptFile() { DeleteFileW(path.c_str()); }
    std::wstring Arg() const { return L"\"" + path + L"\""; }
    std::wstring path;
};

TEST(Scriptrun, PrintsOutputsAndReportsInOrder) {
    ScriptFile f("order", "on\nsleeps 1500\noff\njump nowhere\n");
    RunResult r = RunScriptrun(f.Arg());
    EXPECT_EQ(0u, r.exitCode);
    EXPECT_EQ(
        "status 40000001 80000004\n"
        "status 80000000 00000000\n"
        "status 80000000 00000000\n"
        "0 FFFFFFFF\n"
        "1500 00000000\n"
        "status 80000009 80000004\n"
        "status 80000006 80000004\n",
        r.out);
}

TEST(Scriptrun, LimitsStopAnEndlessScript) {
    ScriptFile f("endless", "count 4\nlabel a\nnot\ngoto a\n");
    RunResult outputs = RunScriptrun(L"--max-outputs 3 " + f.Arg());
    EXPECT_EQ(
        "status 40000001 80000004\nstatus 80000000 00000000\nstatus 80000000 00000000\n"
        "0 FFFFFFFF\n100 00000000\n200 FFFFFFFF\nstatus 80000006 80000003\n",
        outputs.out);
    // Outputs fall at 0, 100 and 200 ms; the next, at 300, lies past 250, so this limit must give
    // the same text as three outputs.
    RunResult ms = RunScriptrun(L"--max-ms 250 " + f.Arg());
    EXPECT_EQ(outputs.out, ms.out);
}

TEST(Scriptrun, TheTimeLimitCountsFromTheRunStart) {
    // The first output would come after a minute: a limit of one second
    // ends the run before it.
    ScriptFile f("late", "delay 60000\nlabel a\non\noff\ngoto a\n");
    RunResult r = RunScriptrun(L"--max-ms 1000 " + f.Arg());
    EXPECT_EQ(0u, r.exitCode);
    EXPECT_EQ(
        "status 40000001 80000005\nstatus 80000000 00000000\nstatus 80000000 00000000\n"
        "status 80000006 80000001\n",
        r.out);
}

TEST(Scriptrun, TheSeedMakesRandomRunsRepeatable) {
    ScriptFile f("random", "random 32000\nlabel top\n????\ngoto top\n");
    // The script loops forever, so the output limit is what ends each run.
    RunResult a = RunScriptrun(L"--seed 42 --max-outputs 20 " + f.Arg());
    RunResult b = RunScriptrun(L"--seed 42 --max-outputs 20 " + f.Arg());
    RunResult c = RunScriptrun(L"--seed 43 --max-outputs 20 " + f.Arg());
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out);
}

TEST(Scriptrun, MissingFileAndBadArguments) {
    RunResult r = RunScriptrun(L"C:\\no\\such\\file.txt");
    EXPECT_EQ(1u, r.exitCode);
    EXPECT_EQ("status 80000001 00000000\n", r.out);
    EXPECT_EQ(2u, RunScriptrun(L"--max-ms").exitCode);
    EXPECT_EQ(2u, RunScriptrun(L"").exitCode);
}

TEST(Scriptrun, RealTimeWritesThePortWithTimes) {
    const std::wstring log = TempPath(L"scriptrun_port", L".log");
    DeleteFileW(log.c_str());
    // Set before the launch so that the child process inherits it, and cleared afterwards so that
    // programs started later do not.
    SetEnvironmentVariableW(L"LUMORA_PORT_LOG", log.c_str());
    ScriptFile f("realtime", "count 12\n$1\nspeed 3\nrol 3\n");
    RunResult r = RunScriptrun(L"--real-time " + f.Arg());
    SetEnvironmentVariableW(L"LUMORA_PORT_LOG", nullptr);
    EXPECT_EQ(0u, r.exitCode);

    std::istringstream lines(r.out);
    std::string line;
    std::vector<unsigned> words;
    std::vector<double> times;
    while (std::getline(lines, line)) {
        // Status lines carry no time, and their text would fail the number scan below.
        if (line.rfind("status", 0) == 0)
            continue;
        double ms = 0;
        unsigned word = 0;
        // Zeroed so that it stays terminated; the scan for it skips the digits before the point
        // without counting them, hence the expected result of 1.
        char frac[8] = {0};
        ASSERT_EQ(2, sscanf(line.c_str(), "%lf %x", &ms, &word)) << line;
        // Three decimals.
        ASSERT_EQ(1, sscanf(line.c_str(), "%*[0-9].%3[0-9] ", frac)) << line;
        EXPECT_EQ(3u, strlen(frac)) << line;
        words.push_back(word);
        times.push_back(ms);
    }
    // Twelve bits repeat across the 32-bit word: 0x001 sets bits 0, 12 and 24, giving 0x01001001.
    // Three rotations follow, and the script's end outputs the last word again.
    EXPECT_EQ((std::vector<unsigned>{0x01001001, 0x02002002, 0x04004004, 0x08008008, 0x08008008}),
              words);
    // Stops the test here on a wrong count, because the checks below index up to times[3].
    ASSERT_EQ(5u, times.size());
    EXPECT_EQ(0.0, times[0]);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i], times[i - 1]);
    EXPECT_GT(times[3], 50.0) << "three delays of 30 ms lie between the first and fourth output";

    // The simulated port saw the data register take the same low bytes.
    ASSERT_TRUE(FileExists(log)) << "the simulated port keeps a write log";
    std::vector<unsigned> data;
    // Zero means no write seen yet; the first write's port is taken as the data register, and
    // writes to other ports are ignored.
    unsigned dataPort = 0;
    for (const PortLogWrite& w : ReadPortLog(log)) {
        if (!dataPort)
            dataPort = w.port;
        if (w.port == dataPort)
            data.push_back(w.value);
    }
    DeleteFileW(log.c_str());
    EXPECT_EQ((std::vector<unsigned>{0x01, 0x02, 0x04, 0x08, 0x08}), data);
}

}  // namespace
