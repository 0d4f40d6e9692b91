// The Play page (TAB_PLAY): the run controls of the script kernel and its
// three status lines. Created each time the Play tab is entered and
// destroyed when it is left. The function keys of the Play tab are caught
// by the message loop; the page only shows them as a help text.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "ids_play.h"
#include "letstringw.h"
#include "playstatus.h"

class kbBrisel;

// The dialog procedure of template 151.
INT_PTR CALLBACK PlayPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Rebuilds the status text of the Play page (nothing while it does not
// exist): string 172 ("---" when missing), the kernel's script path, the
// memory mark, g_KernelLine and g_CompilerLine.
void UpdateScriptStatus(kbBrisel* main);

// Empties the combo box `id` of dialog and adds the name of every folder
// that pattern finds. No page uses it.
void FillFolderCombo(HWND dialog, const wchar_t* pattern, int id);
