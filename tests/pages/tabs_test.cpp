// The tab switching: the kernel paused and continued, the Music strip, the
// music display's owners, the trace of each switch.
#include <commctrl.h>

#include "ids_play.h"
#include "pages_fixture.h"
#include "settings.h"
#include "tabs.h"

using namespace pagestest;

namespace {

// Drives the tab dialog through the fixture's Choose and checks what each switch leaves behind:
// the kernel's state, the page windows, the Music strip, the music display's owner and the trace
// lines. The shared state is main, whose fields the tests set before a switch (startPending,
// musicTabByScript) and read after it. Kernel states are reached while messages are pumped, so a
// test waits for the expected state before it looks at anything that depends on it.
class Tabs : public PagesTest {
protected:
    uint32_t CurrentSelection() {
        // With no tab selected the control answers -1, which the cast turns into 0xFFFFFFFF, so it
        // cannot pass for a tab number.
        return static_cast<uint32_t>(SendDlgItemMessageW(tabs, IDC_TABS_TAB, TCM_GETCURSEL, 0, 0));
    }
    // IsWindowVisible also looks at the parents, so the strip counts as shown only when the
    // windows around it are visible too.
    bool StripShown() { return IsWindowVisible(main->musicPage) != FALSE; }
};

const uint32_t PLAYING = 1, PAUSED = 2;

}  // namespace

TEST_F(Tabs, FiveTabsWithTheirCaptions) {
    HWND tab = GetDlgItem(tabs, IDC_TABS_TAB);
    ASSERT_EQ(5, TabCtrl_GetItemCount(tab));
    const wchar_t* captions[5] = {L"Play", L"Music", L"Manual", L"Pins", L"Settings"};
    for (int i = 0; i < 5; ++i) {
        wchar_t text[32] = {0};
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 32;
        // The text starts out empty, so a message that fails shows up as a wrong caption and not
        // as stray characters.
        SendMessageW(tab, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
        EXPECT_STREQ(captions[i], text);
    }
    EXPECT_EQ(main->preview ? BST_CHECKED : BST_UNCHECKED,
              IsDlgButtonChecked(tabs, IDC_TABS_PREVIEW));
}

TEST_F(Tabs, PlayManualPlayPausesAndContinuesTheScript) {
    // The script loops through "goto top" and cannot end by itself, so the state changes seen
    // below come from the tab switches.
    main->kernel.scriptPath = Script("label top\non\nsleep 30\noff\nsleep 30\ngoto top\n").c_str();
    // Must be set before Play is chosen: that switch uses it up, as the 0 below shows, and the
    // kernel goes on to PLAYING.
    main->startPending = 1;
    Choose(TAB_PLAY);
    EXPECT_EQ(TAB_PLAY, CurrentSelection());  // the strip shows the selected tab
    EXPECT_EQ(0u, main->startPending);
    ASSERT_TRUE(PumpUntil([&] { return main->kernel.GetState() == PLAYING; }));
    ASSERT_NE(nullptr, main->playPage);
    EXPECT_TRUE(StripShown());
    EXPECT_TRUE(Traced(L"SelectTab 0", 0x21));

    Choose(TAB_MANUAL);
    EXPECT_EQ(TAB_MANUAL, CurrentSelection());
    ASSERT_TRUE(PumpUntil([&] { return main->kernel.GetState() == PAUSED; }));
    // The saved 1 equals PLAYING, the state the script had when its tab was left.
    EXPECT_EQ(1u, main->savedPlayState);
    EXPECT_EQ(nullptr, main->playPage);
    EXPECT_EQ(1u, main->manualActive);
    EXPECT_FALSE(StripShown());
    EXPECT_EQ(TAB_MANUAL, main->field);

    Choose(TAB_PLAY);
    // The return continues the paused script without startPending, and clears the saved state.
    ASSERT_TRUE(PumpUntil([&] { return main->kernel.GetState() == PLAYING; }));
    EXPECT_EQ(0u, main->savedPlayState);
    EXPECT_EQ(0u, main->manualActive);
    EXPECT_TRUE(StripShown());
    EXPECT_TRUE(Traced(L"SelectTab 2", 0x21));
    // The Play page shows the state it finds.
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(main->playPage, IDC_PLAY_PLAY));
    EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(main->playPage, IDC_PLAY_PAUSE));
    // Position 0 means the text starts with the prefix. The message narrows the text because
    // gtest's stream takes narrow strings.
    const std::wstring status = Text(main->playPage, IDC_PLAY_STATUS);
    EXPECT_EQ(0u, status.find(L"Script file: ")) << std::string(status.begin(), status.end());
}

TEST_F(Tabs, AScriptThatSelectedMusicIsNotContinued) {
    main->kernel.scriptPath = Script("label top\non\nsleep 30\noff\nsleep 30\ngoto top\n").c_str();
    main->startPending = 1;
    Choose(TAB_PLAY);
    ASSERT_TRUE(PumpUntil([&] { return main->kernel.GetState() == PLAYING; }));
    Choose(TAB_MUSIC);
    ASSERT_TRUE(PumpUntil([&] { return main->kernel.GetState() == PAUSED; }));
    // Set only after the pause is reached, so that it affects the return to Play and not the way
    // out.
    main->musicTabByScript = 1;
    Choose(TAB_PLAY);
    // The expected result is no change, which cannot be waited for, so a wrongly continued kernel
    // is given time to show itself.
    Pump(100);
    EXPECT_EQ(PAUSED, main->kernel.GetState());
    EXPECT_EQ(0u, main->musicTabByScript);
    EXPECT_EQ(0u, main->savedPlayState);
}

TEST_F(Tabs, TheStripStaysUnderPlayAndMusicOnly) {
    Choose(TAB_PLAY);
    EXPECT_TRUE(StripShown());
    Choose(TAB_MUSIC);
    EXPECT_TRUE(StripShown());
    EXPECT_EQ(1u, MusicTabShown());
    EXPECT_EQ(TAB_MUSIC, main->field);
    Choose(TAB_MANUAL);
    EXPECT_FALSE(StripShown());
    EXPECT_EQ(0u, MusicTabShown());
    Choose(TAB_SETTINGS);
    EXPECT_FALSE(StripShown());
    EXPECT_NE(nullptr, main->settingsPage);
    Choose(TAB_MUSIC);
    EXPECT_TRUE(StripShown());
    EXPECT_EQ(nullptr, main->settingsPage);
}

TEST_F(Tabs, TheCurrentTabAgainDoesNothing) {
    Choose(TAB_PINS);
    const size_t lines = TraceCount();
    HWND page = main->pinsPage;
    SelectTab(main, TAB_PINS);
    // Neither call may add a trace line or replace the page window.
    SelectTab(main, kTabFromControl + 1);  // the control's selection: Pins again
    EXPECT_EQ(lines, TraceCount());
    EXPECT_EQ(page, main->pinsPage);
}

// Leaving Play switches the script's music display off (both owners are
// cleared); the Music tab then owns it, and leaving the tab stops it.
TEST_F(Tabs, MusicDisplayOwners) {
    Choose(TAB_PLAY);
    // The second argument says whether the script asks, the third whether the display goes on or
    // off.
    SwitchMusicVisualisation(main, true, true);
    EXPECT_EQ(kVisOwnerScript, main->visOwners);
    EXPECT_TRUE(Traced(L"Start Vis by Script", 0x23));
    SwitchMusicVisualisation(main, false, true);  // refused while the script holds it
    EXPECT_EQ(kVisOwnerScript, main->visOwners);
    Choose(TAB_MUSIC);
    EXPECT_EQ(kVisOwnerTab, main->visOwners);
    Choose(TAB_MANUAL);
    EXPECT_EQ(0u, main->visOwners);
    EXPECT_TRUE(Traced(L"Stop Vis off tab Music", 0x23));
    // A script's "off" while the tab owns the display leaves it.
    Choose(TAB_MUSIC);
    SwitchMusicVisualisation(main, true, false);
    EXPECT_EQ(kVisOwnerTab, main->visOwners);
}

TEST_F(Tabs, PreviewAndHideBoxes) {
    // The box is compared with its earlier value, so the test holds whichever way the preview
    // starts.
    const uint32_t before = main->preview;
    Click(tabs, IDC_TABS_PREVIEW);
    EXPECT_EQ(before ? 0u : 1u, main->preview);
    Click(tabs, IDC_TABS_HIDE);
    // The Hide box does not keep its check mark after a click.
    EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(tabs, IDC_TABS_HIDE));
}
