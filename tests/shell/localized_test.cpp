// Localized resources, with the library's own string tables compiled into
// this program: the sizes of LoadLocalizedString, the language chosen and
// its English fallback, the language-neutral strings, every string id in
// every language, and the main object's text table.
#include <gtest/gtest.h>

#include <windows.h>
#include <string>

#include "about.h"
#include "guarded.h"
#include "ids_strings.h"
#include "shell_fixture.h"

namespace {

class Localized : public MainObjectTest {};

std::wstring Text(uint32_t id) {
    wchar_t buffer[256];
    buffer[0] = L'\0';
    LoadLocalizedString(id, buffer, 256);
    return buffer;
}

// The buffer ends where a page that may not be touched begins, so writing
// one character past the size given crashes the test.
TEST_F(Localized, SizesOfLoadLocalizedString) {
    g_UiLangId = kLangEnglish;
    const struct {
        uint16_t size;
        uint16_t result;
        const wchar_t* text;
    } cases[] = {
        {5, 5, L"Kern"},     {1, 1, L""},          {8, 8, L"Kernel:"},
        {9, 9, L"Kernel: "}, {10, 9, L"Kernel: "}, {100, 9, L"Kernel: "},
    };
    for (const auto& c : cases) {
        GuardedBlock block(c.size * sizeof(wchar_t));
        wchar_t* buffer = block.As<wchar_t>();
        EXPECT_EQ(c.result, LoadLocalizedString(IDS_KERNEL_PREFIX, buffer, c.size)) << c.size;
        EXPECT_STREQ(c.text, buffer) << c.size;
    }
    // Size 0 gives the length and copies nothing.
    wchar_t untouched[4] = L"abc";
    EXPECT_EQ(8u, LoadLocalizedString(IDS_KERNEL_PREFIX, untouched, 0));
    EXPECT_STREQ(L"abc", untouched);
    // A null buffer gives 0.
    EXPECT_EQ(0u, LoadLocalizedString(IDS_KERNEL_PREFIX, nullptr, 10));
    // The module argument plays no part.
    wchar_t from[16];
    EXPECT_EQ(5u, LoadLocalizedStringFrom(nullptr, IDS_KERNEL_PREFIX, from, 5));
    EXPECT_STREQ(L"Kern", from);
}

TEST_F(Localized, AMissingBlockLeavesTheBufferAndAnEmptyEntryEmptiesIt) {
    g_UiLangId = kLangEnglish;
    wchar_t buffer[32] = L"Unknown Error";
    // Block 63 (ids 992 to 1007) does not exist.
    EXPECT_EQ(0u, LoadLocalizedString(1000, buffer, 32));
    EXPECT_STREQ(L"Unknown Error", buffer);
    EXPECT_EQ(0u, LoadLocalizedString(1000, buffer, 0));
    // 125 shares the block of 112 to 124 but has no text of its own.
    EXPECT_EQ(1u, LoadLocalizedString(125, buffer, 32));
    EXPECT_STREQ(L"", buffer);
    EXPECT_EQ(0u, LoadLocalizedString(125, buffer, 0));
    // The last entry of a block, and the first of the next.
    EXPECT_EQ(L"", Text(127));
    EXPECT_EQ(L"Executed line %d", Text(123));
}

TEST_F(Localized, TheChosenLanguageOrEnglish) {
    const struct {
        int32_t language;
        const wchar_t* compiler;
        const wchar_t* restart;
    } cases[] = {
        {kLangEnglish, L"Compiler: ", L"Program restart required"},
        {2057, L"Compiler: ", L"Program restart required"},  // English (UK) finds English
        {kLangItalian, L"Compilatore: ", L"\u00c8 necessario riavviare il programma"},
        {2064, L"Compilatore: ",
         L"\u00c8 necessario riavviare il programma"},  // Italian (Switzerland)
        {kLangRussian, L"\u041a\u043e\u043c\u043f\u0438\u043b\u044f\u0442\u043e\u0440: ",
         L"\u0422\u0440\u0435\u0431\u0443\u0435\u0442\u0441\u044f "
         L"\u043f\u0435\u0440\u0435\u0437\u0430\u043f"
         L"\u0443\u0441\u043a \u043f\u0440\u043e\u0433\u0440\u0430\u043c\u043c\u044b"},
        {1031, L"Compiler: ", L"Program restart required"},  // German: nothing, so English
        {1036, L"Compiler: ", L"Program restart required"},  // French
    };
    for (const auto& c : cases) {
        g_UiLangId = c.language;
        EXPECT_EQ(c.compiler, Text(IDS_COMPILER_PREFIX)) << c.language;
        EXPECT_EQ(c.restart, Text(IDS_RESTART_REQUIRED)) << c.language;
        EXPECT_EQ(c.language, g_UiLangId) << "a chosen language stays";
    }
}

TEST_F(Localized, AutoTakesTheUsersLanguageOnce) {
    // The tests run with LANG=en_US.UTF-8.
    ASSERT_EQ(kLangAuto, g_UiLangId);
    EXPECT_EQ(L"Kernel: ", Text(IDS_KERNEL_PREFIX));
    EXPECT_EQ(static_cast<int32_t>(GetUserDefaultLangID()), g_UiLangId);
    EXPECT_EQ(kLangEnglish, g_UiLangId);
}

TEST_F(Localized, NeutralStringsServeEveryLanguage) {
    for (int32_t language : {kLangEnglish, kLangItalian, kLangRussian, 1031}) {
        g_UiLangId = language;
        EXPECT_EQ(L"Lumora", Text(IDS_WMP_TITLE)) << language;
        EXPECT_EQ(L"Leds", Text(IDS_WMP_PRESET_LEDS)) << language;
        EXPECT_EQ(L"LiveScope", Text(IDS_WMP_PRESET_LIVESCOPE)) << language;
        EXPECT_EQ(L"Lumora-v0.2.9 Visualization for WMP", Text(IDS_WMP_DESCRIPTION)) << language;
    }
}

TEST_F(Localized, TheLanguageNamesAreTheSameInEveryTable) {
    for (int32_t language : {kLangEnglish, kLangItalian, kLangRussian}) {
        g_UiLangId = language;
        EXPECT_EQ(L"English (English)", Text(IDS_LANGUAGE_ENGLISH)) << language;
        EXPECT_EQ(L"Italiano (Italian)", Text(IDS_LANGUAGE_ITALIAN)) << language;
        EXPECT_EQ(L"\u0420\u0443\u0441\u0441\u043a\u0438\u0439 (Russian)",
                  Text(IDS_LANGUAGE_RUSSIAN))
            << language;
    }
}

// Every id the engine reads has a text in each of the three languages, and
// the Italian and Russian ones are their own (not the English text).
TEST_F(Localized, EveryStringIdInEveryLanguage) {
    struct Range {
        uint32_t first, last;
        bool translated;
    };
    const Range ranges[] = {
        {IDS_KERNEL_STATUS_FIRST, IDS_KERNEL_STATUS_LAST, true},
        {IDS_COMPILER_STATUS_FIRST, IDS_COMPILER_STATUS_LAST, true},
        {IDS_COMPILER_PREFIX, IDS_SCRIPT_FILE_PREFIX, true},
        {IDS_NEED_FOR_MUSIC, IDS_NEED_FOR_MUSIC, true},
        {IDS_TAB_FIRST, IDS_TAB_LAST, true},
        {IDS_LINE_NONE, IDS_TAB_BY_SCRIPT, true},
        {IDS_HELP_LINE_FIRST, IDS_HELP_LINE_LAST, true},
        {IDS_OUTPUT_ERROR_FIRST, IDS_OUTPUT_ERROR_LAST, true},
        {IDS_RAW_ERROR_FIRST, IDS_RAW_ERROR_LAST, true},
        {IDS_LANGUAGE, IDS_LANGUAGE, true},
        {IDS_RESTART_REQUIRED, IDS_LANGUAGE_AUTO, true},
        {IDS_LANGUAGE_ENGLISH, IDS_LANGUAGE_RUSSIAN, false},
        {IDS_KERNEL_PREFIX, IDS_KERNEL_PREFIX, false},  // "Kernel: " in Italian too
    };
    for (const Range& r : ranges) {
        for (uint32_t id = r.first; id <= r.last; ++id) {
            g_UiLangId = kLangEnglish;
            const std::wstring english = Text(id);
            EXPECT_FALSE(english.empty()) << id;
            for (int32_t language : {kLangItalian, kLangRussian}) {
                g_UiLangId = language;
                const std::wstring text = Text(id);
                EXPECT_FALSE(text.empty()) << id << " in " << language;
                if (r.translated)
                    EXPECT_NE(english, text) << id << " in " << language;
            }
        }
    }
    // The format placeholders survive translation.
    for (uint32_t id : {115u, 116u, 117u, 118u, 119u, 122u, 123u, 124u, 150u, 151u}) {
        for (int32_t language : {kLangEnglish, kLangItalian, kLangRussian}) {
            g_UiLangId = language;
            const std::wstring text = Text(id);
            EXPECT_NE(std::wstring::npos, text.find(L"%d")) << id << " in " << language;
            EXPECT_EQ(text.find(L"%d"), text.rfind(L"%d")) << id << " in " << language;
        }
    }
}

TEST_F(Localized, TheEnglishTextsAreTheSystemsOwn) {
    g_UiLangId = kLangEnglish;
    const struct {
        uint32_t id;
        const wchar_t* text;
    } cases[] = {
        {109, L"Executed"},
        {124, L"Waiting when the output device is ready (%d)"},
        {151, L"Compiled %d lines"},
        {172, L"Script file: "},
        {233, L"Need for music"},
        {235, L"Play"},
        {239, L"Settings"},
        {249, L"None"},
        {250, L"No signal"},
        {251, L"About"},
        {252, L"Tab Music is selected by script"},
        {263, L"# 2. Go to \"Recording devices\""},
        {266, L"# OR Visit our site: https://lumora.kelbor.net/audio/"},
        {300, L"Can't find winring0 DLLs or access denied"},
        {312, L"RawPlugin: Unable to connect"},
        {500, L"Language"},
        {504, L"Auto"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, Text(c.id)) << c.id;
}

// The music list's help line names the page that choosing it opens, in
// every language (the Russian pages for Russian).
TEST_F(Localized, TheHelpLineNamesThePageItOpens) {
    const struct {
        int32_t lang;
        bool russian;
    } cases[] = {{kLangEnglish, false}, {kLangItalian, false}, {kLangRussian, true}};
    for (const auto& c : cases) {
        g_UiLangId = c.lang;
        wchar_t target[256];
        ASSERT_TRUE(WebLinkTarget(LINK_AUDIO_HELP, c.russian, L"", target, 256));
        const std::wstring line = Text(266);
        const std::wstring page = target;
        ASSERT_GT(line.size(), page.size()) << c.lang;
        EXPECT_EQ(page, line.substr(line.size() - page.size())) << c.lang;
    }
}

TEST_F(Localized, FindLocalizedResourceFindsStringBlocksOnly) {
    g_UiLangId = kLangRussian;
    EXPECT_NE(nullptr, FindLocalizedResource(LOCALIZED_STRINGS, IDS_KERNEL_PREFIX / 16 + 1));
    EXPECT_NE(nullptr, FindLocalizedResource(LOCALIZED_STRINGS, IDS_WMP_TITLE / 16 + 1));
    EXPECT_EQ(nullptr, FindLocalizedResource(LOCALIZED_STRINGS, 63));
    EXPECT_EQ(nullptr, FindLocalizedResource(LOCALIZED_MENU, 4000));
}

TEST_F(Localized, TheTextTableFollowsTheLanguage) {
    Make(HOST_PROGRAM);
    for (uint32_t i = 0; i < TEXT_COUNT; ++i) {
        EXPECT_EQ(nullptr, main->texts[i]) << "a fresh object has no texts";
        EXPECT_STREQ(L"", main->Text(i)) << "and reads them as empty";
    }
    EXPECT_STREQ(L"", main->Text(TEXT_COUNT));
    g_UiLangId = kLangEnglish;
    LoadLocalizedMessages(main);
    const struct {
        uint32_t entry;
        const wchar_t* text;
    } english[] = {
        {TEXT_NEED_FOR_MUSIC, L"Need for music"},
        {TEXT_TAB_BY_SCRIPT, L"Tab Music is selected by script"},
        {TEXT_KERNEL_PREFIX, L"Kernel: "},
        {TEXT_KERNEL_STATUS + 0, L"Executed"},
        {TEXT_KERNEL_STATUS + 6, L"Stopped at line %d"},
        {TEXT_KERNEL_STATUS + 15, L"Waiting when the output device is ready (%d)"},
    };
    for (const auto& e : english) {
        ASSERT_NE(nullptr, main->texts[e.entry]) << e.entry;
        EXPECT_STREQ(e.text, main->texts[e.entry]) << e.entry;
        EXPECT_EQ(main->texts[e.entry], main->Text(e.entry)) << e.entry;
    }
    EXPECT_STREQ(L"Need for music", main->musicHost.Text(0));
    EXPECT_EQ(nullptr, main->musicHost.Text(2)) << "the music output reads only entries 0 and 1";

    g_UiLangId = kLangItalian;
    LoadLocalizedMessages(main);
    EXPECT_STREQ(L"Eseguito", main->texts[TEXT_KERNEL_STATUS]);
    EXPECT_STREQ(L"In attesa di musica", main->texts[TEXT_NEED_FOR_MUSIC]);
    for (uint32_t i = 0; i < TEXT_COUNT; ++i) {
        ASSERT_NE(nullptr, main->texts[i]) << i;
        EXPECT_NE(L'\0', main->texts[i][0]) << i;
    }
}

// A module without string tables: every entry of the table is an empty
// text, never null.
TEST_F(Localized, MissingStringsGiveEmptyTextsNotNull) {
    Make(HOST_PROGRAM);
    HMODULE empty = LoadLibraryExW(L"shell_nostrings.dll", nullptr, 0);
    ASSERT_NE(nullptr, empty);
    g_hInstance = empty;
    g_UiLangId = kLangEnglish;
    wchar_t buffer[8] = L"---";
    EXPECT_EQ(0u, LoadLocalizedString(IDS_KERNEL_PREFIX, buffer, 8));
    EXPECT_STREQ(L"---", buffer);
    LoadLocalizedMessages(main);
    for (uint32_t i = 0; i < TEXT_COUNT; ++i) {
        ASSERT_NE(nullptr, main->texts[i]) << i;
        EXPECT_STREQ(L"", main->texts[i]) << i;
    }
    g_hInstance = GetModuleHandleW(nullptr);
    FreeLibrary(empty);
}

}  // namespace
