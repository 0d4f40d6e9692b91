// The real launcher and engine library together: brisel.exe runs the
// engine stand-alone with a script named on its command line, the main
// window carries the library's version, the script's words reach the
// simulated port, and the engine's own Exit command ends the launcher with
// exit code 0. The library is found under either of its two names. The
// launcher entry's first trace line names the system's Windows version.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enginewindow.h"
#include "launched.h"
#include "portlog.h"
#include "testfiles.h"
#include "versionline.h"

namespace {

// Words 0x005, 0x0A0 and 0xF00, again and again.
const char kScript[] =
    "count 12\r\n"
    "speed 2\r\n"
    "label top\r\n"
    "$5\r\n"
    "$160\r\n"
    "$3840\r\n"
    "goto top\r\n";

// True when the words hold 005, 0A0, F00 one after the other.
bool HasTheScriptsWords(const std::vector<LoggedWord>& words) {
    for (size_t i = 0; i + 2 < words.size(); ++i) {
        if (words[i].word == 0x005 && words[i + 1].word == 0x0A0 && words[i + 2].word == 0xF00)
            return true;
    }
    return false;
}

// A folder of the test's own holding the launcher, the engine library under
// the given name, the two port libraries and the bass.dll stand-in.
std::wstring EngineFolder(const wchar_t* name, const wchar_t* library = L"vis_brisel.dll") {
    return MakeTestFolder(name, {{L"brisel.exe", L"brisel.exe"},
                                 {L"vis_brisel.dll", library},
                                 {L"WinRing0.dll", L"WinRing0.dll"},
                                 {L"inpout32.dll", L"inpout32.dll"},
                                 {L"bass.dll", L"bass.dll"}});
}

}  // namespace

TEST(Standalone, TheEngineRunsTheScriptAndEndsOnItsExitCommand) {
    const wchar_t* const names[] = {L"vis_brisel.dll", L"brisel.dll"};
    for (const wchar_t* name : names) {
        SCOPED_TRACE(testing::Message()
                     << "engine library as " << std::string(name, name + lstrlenW(name)));
        const std::wstring folder =
            EngineFolder(name[0] == L'v' ? L"standalone_vis" : L"standalone_brisel", name);
        ASSERT_TRUE(WriteWholeFile(folder + L"words.txt", kScript, sizeof kScript - 1));
        const std::wstring log = folder + L"port-log.txt";
        SetEnvironmentVariableW(L"LUMORA_PORT_LOG", log.c_str());
        SetEnvironmentVariableW(L"LUMORA_SIMPORT", L"launcher_standalone");

        Launched engine(folder + L"brisel.exe", L"words.txt", folder);
        ASSERT_TRUE(engine.started);
        HWND window = engine.WaitForWindowOfClass(MAIN_CLASS_PROGRAM);
        ASSERT_NE(nullptr, window);
        wchar_t title[200] = L"";
        GetWindowTextW(window, title, 200);
        EXPECT_EQ(0, wcsncmp(title, L"Lumora " LUMORA_TITLE_VERSION,
                             wcslen(L"Lumora " LUMORA_TITLE_VERSION)))
            << std::string(title, title + lstrlenW(title));

        bool seen = false;
        for (int i = 0; i < 100 && !seen; ++i) {
            seen = HasTheScriptsWords(LoggedWords(ReadPortLog(log), 0x378, 0x0B));
            if (!seen)
                Sleep(100);
        }
        EXPECT_TRUE(seen) << "the script's words on the port";

        PostMessageW(window, WM_COMMAND, IDM_EXIT, 0);
        EXPECT_EQ(0u, engine.Exit(30000));
        EXPECT_FALSE(IsWindow(window));
        SetEnvironmentVariableW(L"LUMORA_PORT_LOG", nullptr);
        SetEnvironmentVariableW(L"LUMORA_SIMPORT", nullptr);
    }
}

// The entry traces the Windows version before anything else of the run has
// asked for it: the line must carry the system's numbers, not a record read
// before it was filled. A one-shot option ends the run at once; the log
// lies beside the library.
TEST(Standalone, TheEntrysVersionLineIsTheSystems) {
    const std::wstring folder = EngineFolder(L"standalone_version");
    SetEnvironmentVariableW(L"LUMORA_SIMPORT", L"launcher_version");
    Launched engine(folder + L"brisel.exe", L"-off", folder);
    ASSERT_TRUE(engine.started);
    EXPECT_EQ(0u, engine.Exit(30000));
    SetEnvironmentVariableW(L"LUMORA_SIMPORT", nullptr);
    const std::vector<std::wstring> lines = VersionLines(ReadUtf16File(folder + L"brisel-log.txt"));
    ASSERT_EQ(1u, lines.size()) << "one version line per run";
    EXPECT_EQ(SystemVersionLine(), lines[0]);
    EXPECT_NE(L"Windows version=0.0 build 0", SystemVersionLine());
}

// Started without an argument on the suite's bare X display (no window
// manager, no Wine desktop), the engine opens its main window and its
// output and runs until its own Exit command; it does not end at once.
TEST(Standalone, WithoutAnArgumentTheEngineRunsUntilItsExitCommand) {
    const std::wstring folder = EngineFolder(L"standalone_noarg");
    SetEnvironmentVariableW(L"LUMORA_SIMPORT", L"launcher_standalone_noarg");
    Launched engine(folder + L"brisel.exe", L"", folder);
    ASSERT_TRUE(engine.started);
    HWND window = engine.WaitForWindowOfClass(MAIN_CLASS_PROGRAM);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(0xFFFFFFFFu, engine.Exit(0)) << "the engine still runs with its window";
    PostMessageW(window, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_EQ(0u, engine.Exit(30000));
    const std::wstring log = ReadUtf16File(folder + L"brisel-log.txt");
    EXPECT_NE(std::wstring::npos, log.find(L"Init I/O")) << "the output was opened";
    EXPECT_NE(std::wstring::npos, log.find(L"Destroy kbBrisel")) << "and closed at the end";
    SetEnvironmentVariableW(L"LUMORA_SIMPORT", nullptr);
}
