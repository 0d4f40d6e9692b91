// The library's process-wide objects: a load builds all thirteen, an unload
// destroys them in the reverse order, and neither opens the log file. Runs
// in a folder of its own, so that a log file there can only be this test's.
#include <gtest/gtest.h>

#include <windows.h>
#include <stdint.h>
#include <vector>

#include "testfiles.h"

namespace {

typedef void (*Watch)(uint32_t object);
typedef uint32_t (*BuiltFn)();
typedef void (*WatchFn)(Watch watch);

std::vector<uint32_t> g_destroyed;
void Record(uint32_t object) { g_destroyed.push_back(object); }

bool LogFileExists() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    wchar_t* slash = wcsrchr(path, L'\\');
    if (slash)
        slash[1] = L'\0';
    wcscat(path, L"brisel-log.txt");
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

TEST(LibraryObjects, ALoadBuildsAllAndAnUnloadDestroysThemInReverse) {
    ASSERT_FALSE(LogFileExists()) << "left over from an earlier run";
    for (int round = 0; round < 2; ++round) {
        HMODULE probe = LoadLibraryW(L"shell_globals_probe.dll");
        ASSERT_NE(nullptr, probe);
        BuiltFn built = reinterpret_cast<BuiltFn>(GetProcAddress(probe, "ProbeObjectsBuilt"));
        WatchFn watch = reinterpret_cast<WatchFn>(GetProcAddress(probe, "ProbeWatch"));
        ASSERT_TRUE(built && watch);
        EXPECT_EQ(13u, built()) << "round " << round;
        g_destroyed.clear();
        watch(Record);
        ASSERT_TRUE(FreeLibrary(probe));
        const std::vector<uint32_t> reverse = {13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
        EXPECT_EQ(reverse, g_destroyed) << "round " << round;
    }
    EXPECT_FALSE(LogFileExists());
}

TEST(LibraryObjects, TheEngineLibraryLoadsAndUnloadsWithoutALogFile) {
    for (int round = 0; round < 2; ++round) {
        HMODULE engine = LoadLibraryW(L"vis_brisel.dll");
        ASSERT_NE(nullptr, engine) << GetLastError();
        EXPECT_NE(nullptr, GetProcAddress(engine, "Check"));
        ASSERT_TRUE(FreeLibrary(engine));
    }
    EXPECT_FALSE(LogFileExists());
}

}  // namespace
