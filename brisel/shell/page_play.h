// The Play page (TAB_PLAY): the run controls of the script kernel and its
// three status lines. Created each time the Play tab is entered and
// destroyed when it is left. The function keys of the Play tab are caught
// by the message loop; the page only shows them as a help text.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "ids_play.h"
#include "letstringw.h"

class kbBrisel;

// Paths of this many characters or more are shown shortened.
const uint32_t kShortenFrom = 46;
const uint32_t kShortenHead = 10;
const uint32_t kShortenTail = 30;

// The script path as the status shows it: whole below kShortenFrom
// characters, else its first 10 characters, "..." and its last 30.
LetStringW ShortenScriptPath(const wchar_t* path);

// The status text: prefix, the shortened path, "*" for a script held in
// memory (sent by the debugger and not saved), then the kernel line and the
// compiler line, each on a line of its own.
LetStringW ScriptStatusText(const wchar_t* prefix, const wchar_t* path, bool memoryScript,
                            const wchar_t* kernelLine, const wchar_t* compilerLine);

// The dialog procedure of template 151.
INT_PTR CALLBACK PlayPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Rebuilds the status text of the Play page (nothing while it does not
// exist): string 172 ("---" when missing), the kernel's script path, the
// memory mark, g_KernelLine and g_CompilerLine.
void UpdateScriptStatus(kbBrisel* main);

// Empties the combo box `id` of dialog and adds the name of every folder
// that pattern finds. No page uses it.
void FillFolderCombo(HWND dialog, const wchar_t* pattern, int id);
