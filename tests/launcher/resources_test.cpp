// The launcher's own resources, read from brisel.exe as a data file: the
// load-failure text in three languages, the icon group, the manifest.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "testfiles.h"

namespace {

// Each test gets a fixture object of its own, so the module is loaded and freed once per test.
class LauncherResources : public ::testing::Test {
protected:
    void SetUp() override {
        // Mapped as data, none of the program's code runs, yet the resource functions accept the
        // handle.
        module = LoadLibraryExW((ExeFolder() + L"brisel.exe").c_str(), nullptr,
                                LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(nullptr, module);
    }
    void TearDown() override {
        // TearDown runs even when the assertion in SetUp failed, and module is null then.
        if (module)
            FreeLibrary(module);
    }
    // String id of the table in exactly that language; empty when missing.
    std::wstring StringIn(UINT id, WORD language) {
        // String tables are stored in blocks of 16, numbered from 1. Id 101 lies in block 101 / 16
        // + 1 = 7 at position 101 % 16 = 5.
        HRSRC found = FindResourceExW(module, RT_STRING, MAKEINTRESOURCEW(id / 16 + 1), language);
        if (!found)
            return std::wstring();
        const wchar_t* p = static_cast<const wchar_t*>(LockResource(LoadResource(module, found)));
        // Each string is a length word followed by that many characters, without a terminator. An
        // unused slot is a lone 0, so the step is one word. Id 101 skips five entries.
        for (UINT i = 0; i < id % 16; ++i)
            p += 1 + *p;
        return std::wstring(p + 1, *p);
    }
    HMODULE module = nullptr;
};

}  // namespace

// The stored text is compared before FormatMessageW expands it: %n is a line break, %1!u! the
// error number, %2!s! the function and %3!s! the system's text. The inserts are numbered, so the
// text can name the function before the error.
TEST_F(LauncherResources, TheLoadErrorTextInThreeLanguages) {
    EXPECT_EQ(
        L"Can't load vis_brisel.dll (and brisel.dll) library.%nFunction: %2!s!%.%nError %1!u!: "
        L"%3!s!",
        StringIn(101, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)));
    EXPECT_EQ(
        L"Impossibile caricare vis_brisel.dll (e brisel.dll) libreria.%nFunzione: %2!s!%.%nErrore "
        L"%1!u!: "
        L"%3!s!",
        StringIn(101, MAKELANGID(LANG_ITALIAN, SUBLANG_ITALIAN)));
    EXPECT_EQ(
        L"\u041e\u0448\u0438\u0431\u043a\u0430 \u043f\u0440\u0438 "
        L"\u0437\u0430\u0433\u0440\u0443\u0437\u043a"
        L"\u0435 vis_brisel.dll (\u0438\u043b\u0438 "
        L"brisel.dll).%n\u0424\u0443\u043d\u043a\u0446\u0438\u044f: "
        L"%2!s!.%n\u041e\u0448\u0438\u0431\u043a\u0430 %1!u!: %3!s!",
        StringIn(101, MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT)));
}

// Icon group 131 with six images: 16, 24, 32 and 48 pixels in 32-bit colour,
// 16 and 32 pixels in 256 colours.
TEST_F(LauncherResources, TheIconGroupHoldsSixImages) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(131), RT_GROUP_ICON);
    ASSERT_NE(nullptr, found);
    const BYTE* group = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    // The group starts with three words: reserved, type and image count.
    const WORD count = *reinterpret_cast<const WORD*>(group + 4);
    // Fatal on a mismatch, because the loop below trusts the count to walk the entries.
    ASSERT_EQ(6, count);
    std::string images;
    for (WORD i = 0; i < count; ++i) {
        const BYTE* entry =
            group + 6 + 14 * i;  // width, height, colours, reserved, planes, bit count, ...
        // An entry takes 14 bytes after the 6-byte header, so entry 2 starts at 6 + 28 = 34 and
        // its bit count lies at 40.
        const WORD bits = *reinterpret_cast<const WORD*>(entry + 6);
        images += std::to_string(entry[0]) + "x" + std::to_string(bits) + " ";
    }
    // Each item is width x bit depth, not width x height, and the order of the images is checked
    // as well.
    EXPECT_EQ("16x32 24x32 32x32 48x32 16x8 32x8 ", images);
}

TEST_F(LauncherResources, TheManifestAsksForAdministratorRights) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
    ASSERT_NE(nullptr, found);
    const char* text = static_cast<const char*>(LockResource(LoadResource(module, found)));
    // The resource carries no terminator, so its length has to come from SizeofResource.
    const std::string manifest(text, SizeofResource(module, found));
    EXPECT_NE(std::string::npos, manifest.find("level=\"requireAdministrator\""));
}
