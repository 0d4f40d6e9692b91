// What the tab pages share: the tab control and its display area, making a
// page in it, the LED preview, saving a setting, the main window.
#pragma once

#include <windows.h>
#include <stdint.h>

class kbBrisel;

// The tab control of the tabs dialog; null before the main window exists.
HWND TabControl(kbBrisel* main);
// The tab control's display area in its client coordinates.
RECT TabDisplayArea(kbBrisel* main);
// Creates the localized page `templateId` with proc as a child of the tab
// control, placed in the display area less bottomCut pixels, and shows it.
// Null when the template or the tab control is missing.
HWND CreatePage(kbBrisel* main, uint32_t templateId, DLGPROC proc, int bottomCut);
// Destroys a page window when it exists and clears the handle.
void DestroyPage(HWND& page);
// Draws bits in the LED preview now (nothing while it has no window).
void ShowOnPreview(uint32_t bits);
// kbSignalSources::SaveSetting (id).
void SaveSetting(kbBrisel* main, uint32_t id);
// Sets field to tab and saves it (SAVE_FIELD).
void SetField(kbBrisel* main, uint32_t tab);
