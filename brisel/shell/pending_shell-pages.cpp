// TEMPORARY stand-in until the About box and web links land: no logic.
#include "about.h"

uint32_t OpenWebPage(uint32_t) { return 0; }

// The tabs host, the pages, the command line and the About box: not here
// yet. No logic.
#include "commandline.h"
#include "page_manual.h"
#include "page_music.h"
#include "page_play.h"
#include "page_settings.h"
#include "tabs.h"

INT_PTR CALLBACK TabsDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
void SelectTab(kbBrisel*, uint32_t) {}
void SwitchMusicVisualisation(kbBrisel*, bool, bool) {}
void ShowTab(kbBrisel*, uint32_t) {}
INT_PTR CALLBACK MusicPageProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
INT_PTR CALLBACK ManualPageProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
void UpdateScriptStatus(kbBrisel*) {}
void SetLedCount(kbBrisel*, uint32_t, uint32_t) {}
uint32_t ParseCommandLine(kbBrisel*, const wchar_t*) { return 0; }
INT_PTR CALLBACK AboutDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
void MakeHyperlink(HWND) {}
