// The launcher brisel.exe as a process: the "launch" mode beside stand-in
// players, the engine's entry with the launcher's block and exit code, the
// library search, and the error box when no library loads.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launched.h"
#include "searchwatch.h"
#include "testfiles.h"

namespace {

std::wstring SystemText(DWORD error) {
    wchar_t* text = nullptr;
    FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring s = text ? text : L"";
    if (text)
        LocalFree(text);
    while (!s.empty() && (s.back() == L'\n' || s.back() == L'\r' || s.back() == L' '))
        s.pop_back();
    return s;
}

const wchar_t* const kLauncher = L"brisel.exe";
const wchar_t* const kPlayer = L"launcher_stubplayer.exe";
const wchar_t* const kEngine = L"launcher_stubengine.dll";
// A library of the build without the entry export.
const wchar_t* const kNoEntry = L"raw_tarnex.dll";

}  // namespace

// Under the name "launch" (any case) the first player of winamp.exe,
// wmplayer.exe, aimp2.exe, aimp3.exe, aimp.exe that is a file is started
// with its own quoted path as command line; the launcher ends with 0 and
// leaves the engine alone.
TEST(LaunchMode, StartsTheFirstPlayerBesideIt) {
    struct Case {
        const wchar_t* folder;
        const wchar_t* launcherName;
        std::vector<Placed> players;
        const wchar_t* started;
    };
    const Case cases[] = {
        {L"only_aimp3", L"LAUNCH.exe", {{kPlayer, L"aimp3.exe"}}, L"aimp3.exe"},
        {L"winamp_first",
         L"launch.exe",
         {{kPlayer, L"aimp.exe"}, {kPlayer, L"winamp.exe"}},
         L"winamp.exe"},
        {L"wmplayer_before_aimp2",
         L"Launch.exe",
         {{kPlayer, L"aimp2.exe"}, {kPlayer, L"wmplayer.exe"}},
         L"wmplayer.exe"},
        {L"folder_skipped",
         L"launch.exe",
         {{nullptr, L"winamp.exe"}, {kPlayer, L"aimp.exe"}},
         L"aimp.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << c.folder);
        std::vector<Placed> files = c.players;
        files.push_back({kLauncher, c.launcherName});
        files.push_back({kEngine, L"vis_brisel.dll"});
        const std::wstring folder = MakeTestFolder(c.folder, files);
        Launched launcher(folder + c.launcherName, L"", folder);
        ASSERT_TRUE(launcher.started);
        EXPECT_EQ(0u, launcher.Exit());
        const std::wstring quoted = L"\"" + folder + c.started + L"\"";
        EXPECT_EQ(quoted, WaitForFile(folder + L"player-started.txt"));
        EXPECT_FALSE(FileExists(folder + L"engine-called.txt"));
    }
}

// Without a player "launch" runs the engine as any other name does; a
// player beside a launcher of another name is not started.
TEST(LaunchMode, WithoutAPlayerOrUnderAnotherNameTheEngineRuns) {
    const std::wstring lonely =
        MakeTestFolder(L"no_player", {{kLauncher, L"launch.exe"}, {kEngine, L"vis_brisel.dll"}});
    Launched launch(lonely + L"launch.exe", L"", lonely);
    EXPECT_EQ(42u, launch.Exit());

    const std::wstring other = MakeTestFolder(
        L"other_name",
        {{kLauncher, L"brisel.exe"}, {kEngine, L"vis_brisel.dll"}, {kPlayer, L"winamp.exe"}});
    Launched brisel(other + L"brisel.exe", L"", other);
    EXPECT_EQ(42u, brisel.Exit());
    Sleep(300);
    EXPECT_FALSE(FileExists(other + L"player-started.txt"));
}

// The entry gets the block (code, instance, marker, its own module, the
// command line after the program name) and its result is the exit code.
TEST(EngineEntry, GetsTheBlockAndGivesTheExitCode) {
    const std::wstring folder =
        MakeTestFolder(L"entry", {{kLauncher, L"brisel.exe"}, {kEngine, L"vis_brisel.dll"}});
    Launched launcher(folder + L"brisel.exe", L"demo.txt /bkgnd", folder);
    EXPECT_EQ(42u, launcher.Exit());
    EXPECT_EQ(L"demo.txt /bkgnd", ReadUtf16File(folder + L"engine-called.txt"));
}

// The engine gets the launcher's own show code: a shortcut set to start
// minimised or maximised starts the engine so; without one the program's
// default (SW_SHOWDEFAULT) goes on.
TEST(EngineEntry, GetsTheShowCodeOfTheShortcut) {
    const struct {
        const char* name;
        int show;
        const wchar_t* passed;
    } cases[] = {
        {"minimised", SW_SHOWMINNOACTIVE, L"7"},
        {"maximised", SW_SHOWMAXIMIZED, L"3"},
        {"normal window", SW_SHOWNORMAL, L"1"},
        {"no show code", kNoShowCode, L"10"},
    };
    const std::wstring folder =
        MakeTestFolder(L"show", {{kLauncher, L"brisel.exe"}, {kEngine, L"vis_brisel.dll"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileW((folder + L"engine-show.txt").c_str());
        Launched launcher(folder + L"brisel.exe", L"", folder, c.show);
        EXPECT_EQ(42u, launcher.Exit());
        EXPECT_EQ(c.passed, ReadUtf16File(folder + L"engine-show.txt"));
    }
}

// brisel.dll is the second name: found alone, or after a vis_brisel.dll
// without the entry export (which is freed again).
TEST(EngineEntry, FoundAsBriselDll) {
    const std::wstring alone =
        MakeTestFolder(L"brisel_dll", {{kLauncher, L"brisel.exe"}, {kEngine, L"brisel.dll"}});
    Launched first(alone + L"brisel.exe", L"", alone);
    EXPECT_EQ(42u, first.Exit());

    const std::wstring both = MakeTestFolder(
        L"no_export",
        {{kLauncher, L"brisel.exe"}, {kNoEntry, L"vis_brisel.dll"}, {kEngine, L"brisel.dll"}});
    Launched second(both + L"brisel.exe", L"", both);
    EXPECT_EQ(42u, second.Exit());
}

// No library: the box names the function and the system's error for the
// failed load; OK ends the launcher with 1.
TEST(LoadError, TheBoxTellsWhyAndTheExitCodeIs1) {
    const std::wstring folder = MakeTestFolder(L"no_dll", {{kLauncher, L"brisel.exe"}});
    Launched launcher(folder + L"brisel.exe", L"", folder);
    ASSERT_TRUE(launcher.started);
    HWND box = launcher.WaitForWindow(L"Brisel Application");
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(
        L"Can't load vis_brisel.dll (and brisel.dll) library.\r\nFunction: WinMain.\r\nError "
        L"126: " +
            SystemText(126),
        WaitForMessageBoxText(box));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(1u, launcher.Exit());
}

// True when an empty library folder (SetDllDirectoryW) takes the current
// folder out of the search here, as Windows does; Wine 8 keeps searching it.
bool EmptyDllDirectoryHidesCurrentFolder(const std::wstring& current) {
    typedef BOOL(WINAPI * SetDllDirectoryProc)(const wchar_t*);
    SetDllDirectoryProc setDllDirectory =
        reinterpret_cast<SetDllDirectoryProc>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDllDirectoryW")));
    if (!setDllDirectory)
        return false;
    wchar_t before[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    setDllDirectory(L"");
    SetCurrentDirectoryW(current.c_str());
    HMODULE probe = LoadLibraryW(L"vis_brisel.dll");
    SetCurrentDirectoryW(before);
    setDllDirectory(nullptr);
    if (probe)
        FreeLibrary(probe);
    return probe == nullptr;
}

// The current folder is not searched: an engine library there is not
// loaded (the launcher's own folder and the system's folders are).
TEST(LoadError, TheCurrentFolderIsNotSearched) {
    const std::wstring launcherFolder =
        MakeTestFolder(L"cwd_launcher", {{kLauncher, L"brisel.exe"}});
    const std::wstring current = MakeTestFolder(L"cwd_engine", {{kEngine, L"vis_brisel.dll"}});
    if (!EmptyDllDirectoryHidesCurrentFolder(current))
        GTEST_SKIP() << "this system searches the current folder even with an empty library folder";
    Launched launcher(launcherFolder + L"brisel.exe", L"", current);
    ASSERT_TRUE(launcher.started);
    HWND box = launcher.WaitForWindow(L"Brisel Application");
    ASSERT_NE(nullptr, box);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(1u, launcher.Exit());
    EXPECT_FALSE(FileExists(current + L"engine-called.txt"));
}

// Before it loads the engine the launcher asks the system to take the
// current folder out of the library search (an empty library folder), so
// that a library planted in the current folder of the elevated launcher is
// never loaded. Seen with the test as the launcher's debugger, so it is
// checked whether or not this system honours the request.
TEST(LibrarySearch, TheCurrentFolderIsDroppedBeforeTheEngineLoads) {
    const std::wstring folder = MakeTestFolder(
        L"search_request", {{kLauncher, L"brisel.exe"}, {kEngine, L"vis_brisel.dll"}});
    const std::wstring current = MakeTestFolder(L"search_current", {});
    const SearchRequest request =
        WatchLibrarySearch(folder + L"brisel.exe", current, folder + L"vis_brisel.dll");
    ASSERT_TRUE(request.started);
    ASSERT_TRUE(request.watched) << "no breakpoint on SetDllDirectoryW in the launcher";
    EXPECT_TRUE(request.called);
    EXPECT_FALSE(request.nullArgument);
    EXPECT_EQ(L"", request.argument);
    EXPECT_TRUE(request.engineLoaded);
    EXPECT_TRUE(request.beforeEngine);
    EXPECT_EQ(42u, request.exitCode);
}
