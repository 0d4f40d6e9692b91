// The library's process-wide objects: a load builds all thirteen, an unload
// destroys them in the reverse order, and neither opens the log file (only
// the engine library's entry point logs its unload). Runs
// in a folder of its own, so that a log file there can only be this test's.
#include <gtest/gtest.h>

#include <windows.h>
#include <stdint.h>
#include <stdio.h>
#include <string>
#include <vector>

#include "testfiles.h"

namespace {

typedef void (*Watch)(uint32_t object);
typedef uint32_t (*BuiltFn)();
typedef void (*WatchFn)(Watch watch);

std::vector<uint32_t> g_destroyed;
void Record(uint32_t object) { g_destroyed.push_back(object); }

std::wstring LogFilePath() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    wchar_t* slash = wcsrchr(path, L'\\');
    if (slash)
        slash[1] = L'\0';
    return std::wstring(path) + L"brisel-log.txt";
}

std::wstring ReadLogFile() {
    FILE* f = _wfopen(LogFilePath().c_str(), L"rb");
    if (!f)
        return std::wstring();
    std::wstring text;
    wchar_t c;
    while (fread(&c, sizeof c, 1, f) == 1)
        text += c;
    fclose(f);
    return text;
}

bool LogFileExists() {
    return GetFileAttributesW(LogFilePath().c_str()) != INVALID_FILE_ATTRIBUTES;
}

void DeleteLogFile() { DeleteFileW(LogFilePath().c_str()); }

TEST(LibraryObjects, ALoadBuildsAllAndAnUnloadDestroysThemInReverse) {
    ASSERT_FALSE(LogFileExists()) << "left over from an earlier run";
    for (int round = 0; round < 2; ++round) {
        HMODULE probe = LoadLibraryW(L"shell_globals_probe.dll");
        ASSERT_NE(nullptr, probe);
        BuiltFn built = reinterpret_cast<BuiltFn>(GetProcAddress(probe, "ProbeObjectsBuilt"));
        WatchFn watch = reinterpret_cast<WatchFn>(GetProcAddress(probe, "ProbeWatch"));
        ASSERT_TRUE(built && watch);
        EXPECT_EQ(13u, built()) << "round " << round;
        BuiltFn surface = reinterpret_cast<BuiltFn>(GetProcAddress(probe, "ProbeWmpSurface"));
        ASSERT_NE(nullptr, surface);
        EXPECT_EQ(1u, surface()) << "the 257 x 257 surface is made at load";
        g_destroyed.clear();
        watch(Record);
        ASSERT_TRUE(FreeLibrary(probe));
        const std::vector<uint32_t> reverse = {13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
        EXPECT_EQ(reverse, g_destroyed) << "round " << round;
    }
    EXPECT_FALSE(LogFileExists());
}

// The engine library's entry point logs its unload, and nothing else
// (UTF-16 log: the line's text is looked for as such).
TEST(LibraryObjects, TheEngineLibraryLogsOnlyItsUnload) {
    for (int round = 0; round < 2; ++round) {
        HMODULE engine = LoadLibraryW(L"vis_brisel.dll");
        ASSERT_NE(nullptr, engine) << GetLastError();
        EXPECT_NE(nullptr, GetProcAddress(engine, "Check"));
        EXPECT_FALSE(LogFileExists()) << "round " << round;
        ASSERT_TRUE(FreeLibrary(engine));
        ASSERT_TRUE(LogFileExists()) << "round " << round;
        std::wstring log = ReadLogFile();
        EXPECT_NE(std::wstring::npos, log.find(L"Unload brisel.dll")) << "round " << round;
        EXPECT_EQ(std::wstring::npos,
                  log.find(L"Unload brisel.dll", log.find(L"Unload brisel.dll") + 1));
        DeleteLogFile();
    }
}

// The resources live in the engine library itself: the icon at each size
// it is drawn at, and the string tables in the three languages.
TEST(LibraryObjects, TheEngineLibraryCarriesItsResources) {
    HMODULE engine = LoadLibraryW(L"vis_brisel.dll");
    ASSERT_NE(nullptr, engine);
    for (int size : {16, 32, 48}) {
        HICON icon = static_cast<HICON>(
            LoadImageW(engine, MAKEINTRESOURCEW(130), IMAGE_ICON, size, size, 0));
        ASSERT_NE(nullptr, icon) << size;
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bitmap = {};
        GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
        EXPECT_EQ(size, bitmap.bmWidth);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
    // Block 11 holds strings 160 to 175, block 26 strings 400 to 415.
    for (WORD language : {0x0009, 0x0010, 0x0419})
        EXPECT_NE(nullptr, FindResourceExW(engine, RT_STRING, MAKEINTRESOURCEW(11), language))
            << language;
    EXPECT_NE(nullptr, FindResourceExW(engine, RT_STRING, MAKEINTRESOURCEW(26), 0));
    wchar_t text[32] = {};
    EXPECT_EQ(8, LoadStringW(engine, 170, text, 32));
    FreeLibrary(engine);
    DeleteLogFile();  // the unload's line
}

}  // namespace
