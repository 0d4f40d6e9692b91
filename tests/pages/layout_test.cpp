// Every dialog of the engine as the user meets it, in each language the
// engine ships: the texts fit their controls, no two controls lie over each
// other, every page fits the tab area, and the music input's list shows
// its entries without a scroll bar up to the ten it aims for.
#include <commctrl.h>

#include "about.h"
#include "dialoglayout.h"
#include "globals.h"
#include "ids_music.h"
#include "ids_pins.h"
#include "ids_settings.h"
#include "localized.h"
#include "page_music.h"
#include "page_pins.h"
#include "pages_fixture.h"
#include "startup.h"
#include "tabs.h"

using namespace pagestest;
using layouttest::Joined;
using layouttest::LayoutFaults;

namespace {

const wchar_t* const kPageNames[kTabCount] = {L"Play", L"Music", L"Manual", L"Pins", L"Settings"};

class Layout : public PagesTest, public ::testing::WithParamInterface<int32_t> {
protected:
    Layout() { language = GetParam(); }

    // The page the current tab shows in the tab control (not the strip).
    HWND CurrentPage() {
        HWND tab = GetDlgItem(tabs, IDC_TABS_TAB);
        for (HWND c = GetWindow(tab, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (c != main->musicPage && IsWindowVisible(c))
                return c;
        return nullptr;
    }

    // The page lies within the tab control's display area.
    void ExpectInTabArea(HWND page, const wchar_t* name) {
        HWND tab = GetDlgItem(tabs, IDC_TABS_TAB);
        RECT area, box;
        GetClientRect(tab, &area);
        TabCtrl_AdjustRect(tab, FALSE, &area);
        GetWindowRect(page, &box);
        MapWindowPoints(nullptr, tab, reinterpret_cast<POINT*>(&box), 2);
        EXPECT_TRUE(box.left >= area.left && box.top >= area.top && box.right <= area.right &&
                    box.bottom <= area.bottom)
            << name << " page (" << box.left << ", " << box.top << " to " << box.right << ", "
            << box.bottom << ") outside the tab area (" << area.left << ", " << area.top << " to "
            << area.right << ", " << area.bottom << ")";
    }

    void ExpectWhole(HWND dialog, const wchar_t* name) {
        ASSERT_NE(nullptr, dialog) << name;
        const std::vector<std::wstring> faults = LayoutFaults(dialog);
        EXPECT_TRUE(faults.empty()) << name << ":" << Joined(faults);
    }

    // A dialog of the engine's resources on a dialog procedure of its own.
    HWND Open(int id, DLGPROC proc, HWND owner) {
        return CreateDialogIndirectParamW(
            g_hInstance, static_cast<LPCDLGTEMPLATEW>(FindLocalizedResource(LOCALIZED_DIALOG, id)),
            owner, proc, 0);
    }
};

INT_PTR CALLBACK PlainProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

}  // namespace

TEST_P(Layout, EveryTabsPageIsWhole) {
    for (uint32_t tab = 0; tab < kTabCount; ++tab) {
        Choose(tab);
        ExpectWhole(tabs, L"tabs dialog");
        if (tab != TAB_MUSIC) {
            HWND page = CurrentPage();
            ExpectWhole(page, kPageNames[tab]);
            ExpectInTabArea(page, kPageNames[tab]);
        }
        if (tab == TAB_PLAY || tab == TAB_MUSIC) {
            ExpectWhole(main->musicPage, L"Music strip");
            ExpectInTabArea(main->musicPage, L"Music strip");
        }
    }
}

// With the address controls enabled and an address refused (its reason
// shown).
TEST_P(Layout, TheSettingsPageWithTheAddressOpen) {
    Choose(TAB_SETTINGS);
    HWND page = main->settingsPage;
    Click(page, IDC_SET_UNLOCK);
    SetDlgItemTextW(page, IDC_SET_HEX, L"10000");
    Click(page, IDC_SET_APPLY);
    ASSERT_TRUE(IsWindowVisible(GetDlgItem(page, IDC_SET_REFUSED)));
    ExpectWhole(page, L"Settings");
}

TEST_P(Layout, TheNeutralDialogsAreWhole) {
    const BriselVersion version = {0, 2, 9, 14, 0x00000002, 0x0009000E, 0};
    FormatTitle(true, HOST_PROGRAM, version, true, g_Title, kTitleChars);
    HWND about = Open(IDD_ABOUT, AboutDialogProc, window);
    ExpectWhole(about, L"About");
    DestroyWindow(about);
    HWND filter = Open(IDD_FILTER, PlainProc, window);
    ExpectWhole(filter, L"filter popup");
    DestroyWindow(filter);
    HWND pins32 = Open(IDD_PINS32, PlainProc, GetDlgItem(tabs, IDC_TABS_TAB));
    ExpectWhole(pins32, L"32-output Pins");
    DestroyWindow(pins32);
}

// The dropped part of the music input's list shows every line up to ten.
TEST_P(Layout, TheMusicInputListShowsItsLines) {
    Choose(TAB_MUSIC);
    HWND list = GetDlgItem(main->musicPage, IDC_MUSIC_LINE);
    const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
    ASSERT_GT(count, 1);
    COMBOBOXINFO info = {sizeof info};
    ASSERT_TRUE(GetComboBoxInfo(list, &info));
    SendMessageW(list, CB_SHOWDROPDOWN, TRUE, 0);
    Pump(10);
    RECT inside;
    GetClientRect(info.hwndList, &inside);
    const int item = static_cast<int>(SendMessageW(info.hwndList, LB_GETITEMHEIGHT, 0, 0));
    SendMessageW(list, CB_SHOWDROPDOWN, FALSE, 0);
    ASSERT_GT(item, 0);
    EXPECT_GE((inside.bottom - inside.top) / item, count < 10 ? count : 10)
        << count << " lines, " << inside.bottom - inside.top << " px of " << item << " px lines";
}

INSTANTIATE_TEST_SUITE_P(Languages, Layout,
                         ::testing::Values(kLangEnglish, kLangItalian, kLangRussian),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return info.param == kLangItalian   ? std::string("Italian")
                                    : info.param == kLangRussian ? std::string("Russian")
                                                                 : std::string("English");
                         });
