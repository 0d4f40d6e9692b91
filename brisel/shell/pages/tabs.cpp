// The tabs dialog and the tab switching.
#include "tabs.h"

#include <commctrl.h>

#include "enginewindow.h"
#include "globals.h"
#include "ids_strings.h"
#include "localized.h"
#include "mainobject.h"
#include "page_manual.h"
#include "page_pins.h"
#include "page_play.h"
#include "page_settings.h"
#include "pagehost.h"
#include "settings.h"
#include "oscspectrum.h"
#include "trace.h"

// Moves the user from one tab to another and keeps the page dialogs, the script kernel and the
// music display in step. A selection change in the tab control, or a call of ShowTab, ends in
// SelectTab, which leaves the old tab through kSwitches, enters the new one, lays out the main
// window and then records the new tab in currentTab. The Play and Music switches share one
// spectrum window and one audio source. visOwners tells who holds them, so the old tab has to let
// go before the new one asks.
const wchar_t* const kTabCaptions[kTabCount] = {L"Play", L"Music", L"Manual", L"Pins", L"Settings"};

namespace {

// 1 while the Music tab is shown.
volatile uint32_t g_MusicTabShown = 0;

// Does nothing while musicPage is null, so callers need no check of their own.
void ShowStrip(kbBrisel* main, bool show) {
    if (main->musicPage)
        ShowWindow(main->musicPage, show ? SW_SHOW : SW_HIDE);
}

void InsertTabs(HWND tab) {
    for (uint32_t i = 0; i < kTabCount; ++i) {
        wchar_t caption[64] = {0};
        LoadLocalizedString(IDS_TAB_FIRST + i, caption, 64);
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        // An empty caption means that no localized text was loaded, and the built-in one stands
        // in. The control copies the text during the insert, so the loop's local buffer is enough;
        // the cast is needed because pszText is not const.
        item.pszText = const_cast<wchar_t*>(caption[0] ? caption : kTabCaptions[i]);
        // The insert position is the tab number itself, which lets SelectTab use the control's
        // selection directly as an index into kSwitches.
        SendMessageW(tab, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
}

// Shows the spectrum window at the owner's place; when nobody owns the
// display yet, the owner takes it and the audio source starts. True when
// the owner took it.
bool StartDisplay(kbBrisel* main, uint32_t owner, int x, int y, int width, int height) {
    CreateSpectrumWindow(g_hInstance, main);
    ShowSpectrumWindow(x, y, width, height);
    if (main->visOwners != 0)
        return false;
    // The source is requested only on the change from no owner to one, so that the single release
    // in SwitchMusicVisualisation balances it.
    main->visOwners = owner;
    RequestAudioSource(main, 1, AUDIO_OWNER_DISPLAY);
    return true;
}

typedef void (*TabSwitch)(kbBrisel*, bool, bool);
// Indexed by tab number: the order must match kTabCaptions and the TAB_ constants.
const TabSwitch kSwitches[kTabCount] = {PlayTabSwitch, MusicTabSwitch, ManualTabSwitch,
                                        PinsTabSwitch, SettingsTabSwitch};

}  // namespace

INT_PTR CALLBACK TabsDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    kbBrisel* main = LiveMain();
    switch (message) {
    case WM_INITDIALOG:
        CheckDlgButton(window, IDC_TABS_PREVIEW,
                       main && main->preview ? BST_CHECKED : BST_UNCHECKED);
        InsertTabs(GetDlgItem(window, IDC_TABS_TAB));
        ShowWindow(window, SW_SHOW);
        return TRUE;
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (main && header && header->idFrom == IDC_TABS_TAB && header->code == TCN_SELCHANGE)
            SelectTab(main,
                      static_cast<uint32_t>(SendMessageW(header->hwndFrom, TCM_GETCURSEL, 0, 0)));
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_TABS_PREVIEW:
            if (main) {
                main->preview = IsDlgButtonChecked(window, IDC_TABS_PREVIEW) == BST_CHECKED;
                SaveSetting(main, SAVE_PREVIEW);
                LayoutMainWindow(main);
            }
            return TRUE;
        case IDC_TABS_HIDE:
            // The box works as a push button: it is unchecked again at once, ready for the next
            // click.
            CheckDlgButton(window, IDC_TABS_HIDE, BST_UNCHECKED);
            if (main && main->kernel.mainWindow)
                PostMessageW(main->kernel.mainWindow, WM_COMMAND, IDM_HIDE, 0);
            return TRUE;
        case IDOK:
            // Taking IDOK without acting keeps the Enter key from closing the dialog.
            return TRUE;
        case IDCANCEL:
            // The dialog is modeless, so it is ended with DestroyWindow and not with EndDialog.
            DestroyWindow(window);
            return TRUE;
        }
        return FALSE;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (main && main->kernel.mainWindow)
            SendMessageW(main->kernel.mainWindow, message, wParam, lParam);
        return FALSE;
    }
    return FALSE;
}

void SelectTab(kbBrisel* main, uint32_t tab) {
    if (!main)
        return;
    if (tab > kTabFromControl) {
        // Resolved before the comparison below, so a report for the tab already entered ends
        // there. With nothing selected TCM_GETCURSEL gives -1, which becomes 0xFFFFFFFF: the old
        // tab is left and no new one is entered.
        HWND control = TabControl(main);
        tab =
            control ? static_cast<uint32_t>(SendMessageW(control, TCM_GETCURSEL, 0, 0)) : TAB_NONE;
    }
    if (tab == main->currentTab)
        return;
    const uint32_t current = main->currentTab;
    // The old tab goes first. From Play to Music, for example, a script's display is released and
    // visOwners falls to 0, so the Music tab can then become the owner at full size. keepStrip
    // spares the strip a hide and a show between these two tabs.
    if (current < kTabFromControl && current < kTabCount)
        kSwitches[current](main, false, tab == TAB_PLAY || tab == TAB_MUSIC);
    if (tab < kTabFromControl) {
        Trace(TRACE_LOG, L"SelectTab %d", tab);
        if (tab < kTabCount)
            kSwitches[tab](main, true, false);
        LayoutMainWindow(main);
    }
    // Set last: while the switches and the layout run, currentTab still names the old tab.
    main->currentTab = tab;
}

void PlayTabSwitch(kbBrisel* main, bool enter, bool keepStrip) {
    LptKernel& kernel = main->kernel;
    if (enter) {
        // A start held back until the Play tab is shown is carried out here. The request is used
        // up even when musicTabByScript suppresses the start.
        if (main->startPending) {
            main->startPending = 0;
            if (!main->musicTabByScript)
                kernel.Start(nullptr);
        }
        // 1 is the state that leaving the tab answered with Pause, so only a script paused by the
        // switch is continued; one that was in another state stays as it was.
        if (main->savedPlayState == 1) {
            if (!main->musicTabByScript)
                kernel.Continue();
            main->savedPlayState = 0;
        }
        // Cleared after both tests above, so it holds back the start and the continue for one
        // entry only.
        main->musicTabByScript = 0;
        SetField(main, TAB_PLAY);
        main->playPage = CreatePage(main, IDD_PLAY, PlayPageProc, kMusicStripHeight);
        // Leaving the tab took the display from the script; it is asked for again here if the
        // script still wants music.
        if (kernel.musicByScript)
            SwitchMusicVisualisation(main, true, true);
        UpdateScriptStatus(main);
        ShowStrip(main, true);
        return;
    }
    SwitchMusicVisualisation(main, true, false);
    kernel.ClockDisplay().Stop();
    // Read before Pause, as the state afterwards would no longer show that the script had been
    // running.
    main->savedPlayState = kernel.GetState();
    if (main->savedPlayState == 1)
        kernel.Pause();
    DestroyPage(main->playPage);
    if (!keepStrip)
        ShowStrip(main, false);
}

void MusicTabSwitch(kbBrisel* main, bool enter, bool keepStrip) {
    if (enter) {
        g_MusicTabShown = 1;
        if (SpectrumWindow())
            ShowWindow(SpectrumWindow(), SW_SHOW);
        SwitchMusicVisualisation(main, false, true);
        // SwitchMusicVisualisation sets the field only when the tab became the display's owner.
        // This covers the case where the display already had one.
        if (main->field != TAB_MUSIC)
            SetField(main, TAB_MUSIC);
        ShowStrip(main, true);
        return;
    }
    g_MusicTabShown = 0;
    SwitchMusicVisualisation(main, false, false);
    HideSpectrumWindow();
    if (!keepStrip)
        ShowStrip(main, false);
}

void ManualTabSwitch(kbBrisel* main, bool enter, bool) {
    // Runs on leaving too; the entered tab sets its own field afterwards, so that one stands.
    SetField(main, TAB_MANUAL);
    if (enter)
        main->manualPage = CreatePage(main, IDD_MANUAL, ManualPageProc, 0);
    else
        DestroyPage(main->manualPage);
}

void PinsTabSwitch(kbBrisel* main, bool enter, bool) {
    SetField(main, TAB_PINS);
    if (enter) {
        // A page that is already there is kept and not created a second time. The plugin setting
        // chooses between the two pin pages, each with its own template and procedure.
        if (!main->pinsPage)
            main->pinsPage = main->plugin ? CreatePage(main, IDD_PINS32, Pins32PageProc, 0)
                                          : CreatePage(main, IDD_PINS, PinsPageProc, 0);
    } else {
        DestroyPage(main->pinsPage);
    }
}

void SettingsTabSwitch(kbBrisel* main, bool enter, bool) {
    SetField(main, TAB_SETTINGS);
    if (enter)
        main->settingsPage = CreatePage(main, IDD_SETTINGS, SettingsPageProc, 0);
    else
        DestroyPage(main->settingsPage);
}

// Each requester gives back only what it owns. A stop by the tab always hides the window but
// releases the audio source only if the tab was the owner; a stop by a script that owns nothing
// changes nothing, so leaving Play is harmless when no script display is on.
void SwitchMusicVisualisation(kbBrisel* main, bool byScript, bool on) {
    if (!main)
        return;
    volatile uint32_t& owners = main->visOwners;
    if (!byScript && on) {
        Trace(TRACE_LOG_ERROR, L"Start Vis on tab Music");
        if (StartDisplay(main, kVisOwnerTab, kSpectrumFullX, kSpectrumFullY, kSpectrumFullW,
                         kSpectrumFullH) &&
            main->field != TAB_MUSIC)
            SetField(main, TAB_MUSIC);
    } else if (!byScript) {
        Trace(TRACE_LOG_ERROR, L"Stop Vis off tab Music");
        HideSpectrumWindow();
        if (owners & kVisOwnerTab) {
            owners = owners & ~kVisOwnerTab;
            RequestAudioSource(main, 0, AUDIO_OWNER_DISPLAY);
            // Done only when the tab gives up ownership. The tab entered next may set another
            // field after this.
            SetField(main, TAB_PLAY);
        }
    } else if (on) {
        Trace(TRACE_LOG_ERROR, L"Start Vis by Script");
        StartDisplay(main, kVisOwnerScript, kSpectrumHalfX, kSpectrumHalfY, kSpectrumHalfW,
                     kSpectrumHalfH);
    } else {
        Trace(TRACE_LOG_ERROR, L"Stop Vis by Script");
        if (owners & kVisOwnerScript) {
            // Hidden only for the owning script, unlike the tab's case above.
            HideSpectrumWindow();
            owners = 0;
            RequestAudioSource(main, 0, AUDIO_OWNER_DISPLAY);
        }
    }
}

uint32_t MusicTabShown() { return g_MusicTabShown; }

void ShowTab(kbBrisel* main, uint32_t tab) {
    HWND control = TabControl(main);
    // Without the control the tab is not entered either, so page and strip cannot disagree.
    if (!control)
        return;
    SendMessageW(control, TCM_SETCURSEL, tab, 0);
    SendMessageW(control, TCM_SETCURFOCUS, tab, 0);
    // With the selection already set the control reports no change: enter
    // the tab here (nothing happens when the report came).
    SelectTab(main, tab);
}

bool InitPageControls() {
    // The first member must hold the structure's size, or the call fails.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES | ICC_USEREX_CLASSES |
                                                          ICC_BAR_CLASSES | ICC_TAB_CLASSES |
                                                          ICC_UPDOWN_CLASS};
    return InitCommonControlsEx(&controls) != FALSE;
}

INT_PTR CALLBACK SimplePageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    kbBrisel* main = LiveMain();
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (main && main->kernel.mainWindow)
            SendMessageW(main->kernel.mainWindow, message, wParam, lParam);
        return FALSE;
    case WM_INITDIALOG:
        ShowWindow(window, SW_SHOW);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK)
            return TRUE;
        if (LOWORD(wParam) == IDCANCEL) {
            DestroyWindow(window);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
