// The tabs host: the tabs dialog (template 101) with the tab control of
// five tabs and the Preview and Hide boxes, and the tab switching. Each tab
// shows a page, a modeless child dialog of the tab control created when its
// tab is entered and destroyed when it is left; the Music strip is created
// once with the main window and shown under the Play and Music tabs.
//
// Switching also drives the script kernel (a playing script pauses while
// the Play tab is not shown and continues when it is shown again) and the
// music display (on while the Music tab is shown, or while a script asks
// for it). Everything here runs on the user-interface thread.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "ids_tabs.h"

class kbBrisel;

// Tab indexes above this stand for the tab control's current selection.
const uint32_t kTabFromControl = 0xFFFFFF00u;
// Height of the Music strip at the bottom of the tab area, in pixels.
const int kMusicStripHeight = 56;
// The tab count and the fall-back captions of tabs 0..4.
const uint32_t kTabCount = 5;
extern const wchar_t* const kTabCaptions[kTabCount];

// The dialog procedure of template 101.
INT_PTR CALLBACK TabsDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Leaves the current tab and enters `tab` (above kTabFromControl: the tab
// control's selection). The current tab again does nothing.
void SelectTab(kbBrisel* main, uint32_t tab);

// Enter (enter true) or leave one tab; keepStrip, given on leaving Play or
// Music, is true when the new tab is Play or Music.
void PlayTabSwitch(kbBrisel* main, bool enter, bool keepStrip);
void MusicTabSwitch(kbBrisel* main, bool enter, bool keepStrip);
void ManualTabSwitch(kbBrisel* main, bool enter, bool keepStrip);
void PinsTabSwitch(kbBrisel* main, bool enter, bool keepStrip);
void SettingsTabSwitch(kbBrisel* main, bool enter, bool keepStrip);

// The four music display requests: by tab or by script, on or off.
void SwitchMusicVisualisation(kbBrisel* main, bool byScript, bool on);

// 1 while the Music tab is shown, else 0 (any thread may read it).
uint32_t MusicTabShown();

// Makes `tab` the tab control's selection, gives it the focus and enters
// it. The selection is set first, so that the strip shows the tab even
// where the control ignores the focus request until a tab has had the
// focus; the tab is then entered directly, as the control reports no
// change for a tab already selected.
void ShowTab(kbBrisel* main, uint32_t tab);

// Initialises the common controls with every class the engine's dialogs
// use (buttons, edits, statics, combo boxes, trackbars, tabs, up-downs).
// False when the system refused.
bool InitPageControls();

// A plain page procedure no page uses: keys go to the main window, the
// page shows itself, IDOK is answered and IDCANCEL destroys the page.
INT_PTR CALLBACK SimplePageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
