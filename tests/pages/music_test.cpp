// The Music strip: its boxes and the settings they change, the signal line
// and its gain, the filter popup.
#include <commctrl.h>

#include "globals.h"
#include "localized.h"
#include "page_music.h"
#include "pages_fixture.h"
#include "tabs.h"

using namespace pagestest;

namespace {

class MusicStrip : public PagesTest {
protected:
    HWND Page() { return main->musicPage; }
    int Gain() {
        return static_cast<int>(SendDlgItemMessageW(Page(), IDC_MUSIC_GAIN, TBM_GETPOS, 0, 0));
    }
};

HWND g_popup = nullptr;
int g_popupClick = 0;  // the control the timer clicks in the popup

// Runs inside the popup's modal loop: notes the popup and closes it by a
// click on one of its buttons.
BOOL CALLBACK FindPopup(HWND window, LPARAM found) {
    if (IsWindowVisible(window) && GetDlgItem(window, IDC_FILTER_SLIDER)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK ClosePopup(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND popup = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindPopup, reinterpret_cast<LPARAM>(&popup));
    if (!popup)
        return;
    KillTimer(nullptr, timer);
    g_popup = popup;
    SendDlgItemMessageW(popup, g_popupClick, BM_CLICK, 0, 0);
}

}  // namespace

TEST_F(MusicStrip, BoxesFollowTheSettings) {
    EXPECT_EQ(main->autoGain ? BST_CHECKED : BST_UNCHECKED,
              IsDlgButtonChecked(Page(), IDC_MUSIC_AUTO));
    EXPECT_EQ(main->mono ? BST_CHECKED : BST_UNCHECKED, IsDlgButtonChecked(Page(), IDC_MUSIC_MONO));
    EXPECT_EQ(main->filter ? BST_CHECKED : BST_UNCHECKED,
              IsDlgButtonChecked(Page(), IDC_MUSIC_FILTER));
    const uint32_t autoGain = main->autoGain, mono = main->mono, filter = main->filter;
    Click(Page(), IDC_MUSIC_AUTO);
    Click(Page(), IDC_MUSIC_MONO);
    Click(Page(), IDC_MUSIC_FILTER);
    EXPECT_EQ(!autoGain, main->autoGain != 0);
    EXPECT_EQ(!mono, main->mono != 0);
    EXPECT_EQ(!filter, main->filter != 0);
    wchar_t line[32];
    _snwprintf(line, 32, L"Music: Auto %d", main->autoGain);
    EXPECT_TRUE(Traced(line, 0x23));
    _snwprintf(line, 32, L"Music: Mono %d", main->mono);
    EXPECT_TRUE(Traced(line, 0x23));
}

TEST_F(MusicStrip, TheLinesAndTheirGain) {
    HWND list = GetDlgItem(Page(), IDC_MUSIC_LINE);
    const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
    ASSERT_EQ(static_cast<int>(main->sources.Count()), count);
    ASSERT_GE(count, 1);
    EXPECT_EQ(static_cast<int>(main->sources.CurrentIndex()),
              static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0)));
    // The no-signal line has no gain: the slider goes to 1.
    SendMessageW(list, CB_SETCURSEL, 0, 0);
    SendMessageW(Page(), WM_COMMAND, MAKEWPARAM(IDC_MUSIC_LINE, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    EXPECT_EQ(0u, main->sources.CurrentIndex());
    EXPECT_EQ(1, Gain());
}

// The popup as the right click runs it (modal); it closes by a click on
// its button, or, on a busy display, as soon as another window takes the
// activation: either way the open flag is down afterwards.
TEST_F(MusicStrip, TheRightClickRunsTheFilterPopup) {
    main->easyFilterPos = 400;
    g_popup = nullptr;
    g_popupClick = IDC_FILTER_RESET;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, ClosePopup);
    SendMessageW(Page(), WM_CONTEXTMENU,
                 reinterpret_cast<WPARAM>(GetDlgItem(Page(), IDC_MUSIC_FILTER)),
                 MAKELPARAM(100, 100));
    KillTimer(nullptr, timer);
    EXPECT_TRUE(Traced(L"Show FilterDialog", 0x23));
    EXPECT_EQ(0u, main->filterPopup);
    if (g_popup) {
        EXPECT_EQ(100u, main->easyFilterPos);
        EXPECT_FALSE(IsWindow(g_popup));
    }
}

// The popup's own behaviour, driven directly: its place, the slider, the
// reset button.
TEST_F(MusicStrip, TheFilterPopupSetsTheStrength) {
    main->easyFilterPos = 400;
    POINT at = {5000, 5000};  // beyond the screen's corner: the popup moves in
    HWND popup = CreateDialogIndirectParamW(
        g_hInstance,
        static_cast<LPCDLGTEMPLATEW>(FindLocalizedResource(LOCALIZED_DIALOG, IDD_FILTER)), window,
        FilterPopupProc, reinterpret_cast<LPARAM>(&at));
    ASSERT_NE(nullptr, popup);
    RECT place;
    GetWindowRect(popup, &place);
    EXPECT_EQ(5000 - kPopupShiftX, place.left);
    EXPECT_EQ(5000 - kPopupShiftY, place.top);
    HWND slider = GetDlgItem(popup, IDC_FILTER_SLIDER);
    EXPECT_EQ(600, SendMessageW(slider, TBM_GETPOS, 0, 0));  // the top is the strongest
    EXPECT_EQ(L"400 %", Text(popup, IDC_FILTER_VALUE));
    SendMessageW(slider, TBM_SETPOS, TRUE, 750);
    SendMessageW(popup, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 750),
                 reinterpret_cast<LPARAM>(slider));
    EXPECT_EQ(250u, main->easyFilterPos);
    EXPECT_EQ(L"250 %", Text(popup, IDC_FILTER_VALUE));
    SendDlgItemMessageW(popup, IDC_FILTER_RESET, BM_CLICK, 0, 0);
    EXPECT_EQ(100u, main->easyFilterPos);
    EXPECT_EQ(L"100 %", Text(popup, IDC_FILTER_VALUE));
    EXPECT_EQ(0u, main->filterPopup);
    DestroyWindow(popup);
}
