// The engine library's localized resources as stored in vis_brisel.dll
// (read as a data file): every menu, dialog and string block under the
// language ids the lookup relies on, so that a regional variant of a
// language finds the same resources as the language itself.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>

#include "testfiles.h"

namespace {

// English and Italian under their primary language with no sublanguage,
// Russian under Russian (Russia).
const std::set<WORD> kLocalized = {0x0009, 0x0010, 0x0419};
const std::set<WORD> kNeutral = {0x0000};

BOOL CALLBACK AddLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR found) {
    reinterpret_cast<std::set<WORD>*>(found)->insert(language);
    return TRUE;
}

BOOL CALLBACK AddName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::set<WORD>*>(found)->insert(LOWORD(reinterpret_cast<UINT_PTR>(name)));
    return TRUE;
}

class EngineResources : public ::testing::Test {
protected:
    void SetUp() override {
        module = LoadLibraryExW((ExeFolder() + L"vis_brisel.dll").c_str(), nullptr,
                                LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(nullptr, module) << GetLastError();
    }
    void TearDown() override {
        if (module)
            FreeLibrary(module);
    }
    std::set<WORD> Languages(LPCWSTR type, WORD id) {
        std::set<WORD> found;
        EnumResourceLanguagesW(module, type, MAKEINTRESOURCEW(id), AddLanguage,
                               reinterpret_cast<LONG_PTR>(&found));
        return found;
    }
    HMODULE module = nullptr;
};

}  // namespace

TEST_F(EngineResources, MenusAndDialogsUnderTheirLanguages) {
    const struct {
        LPCWSTR type;
        WORD id;
        const char* what;
        std::set<WORD> languages;
    } cases[] = {
        {RT_MENU, 201, "menu bar", kLocalized},
        {RT_DIALOG, 101, "tabs", kLocalized},
        {RT_DIALOG, 149, "Manual", kLocalized},
        {RT_DIALOG, 150, "Pins", kLocalized},
        {RT_DIALOG, 151, "Play", kLocalized},
        {RT_DIALOG, 152, "Music strip", kLocalized},
        {RT_DIALOG, 153, "Settings", kLocalized},
        {RT_DIALOG, 103, "About", kNeutral},
        {RT_DIALOG, 156, "filter popup", kNeutral},
        {RT_DIALOG, 157, "Pins for 32 outputs", kNeutral},
        {RT_ACCELERATOR, 201, "accelerators", kNeutral},
        // The media player's property page: English as 1033; its Italian
        // and Russian texts as the pages have them.
        {RT_DIALOG, 106, "property page", {0x0409, 0x0010, 0x0419}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.languages, Languages(c.type, c.id)) << c.what << " " << c.id;
}

// Every string block is stored in the three languages, except the block of
// the language-neutral strings 400 to 405.
TEST_F(EngineResources, StringBlocksUnderTheirLanguages) {
    std::set<WORD> blocks;
    EnumResourceNamesW(module, RT_STRING, AddName, reinterpret_cast<LONG_PTR>(&blocks));
    ASSERT_TRUE(blocks.count(109 / 16 + 1)) << "the kernel status texts";
    ASSERT_TRUE(blocks.count(512 / 16 + 1)) << "the language names";
    for (WORD block : blocks)
        EXPECT_EQ(block == 400 / 16 + 1 ? kNeutral : kLocalized, Languages(RT_STRING, block))
            << "block " << block << " (ids " << (block - 1) * 16 << " to " << block * 16 - 1 << ")";
}
