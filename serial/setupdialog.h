// setupdialog.h: the serial plug-in's settings dialog.
#pragma once

#include <windows.h>

// The dialog template `id` of resource type `type` in the remembered user
// interface language (the user's default when none is known, which is then
// remembered), else in US English. Null when neither exists.
const DLGTEMPLATE* LoadDialogTemplate(LPCWSTR type, unsigned id);

// The dialog procedure: fills the controls from the settings on open,
// writes them on OK, and passes the link's clicks to the host.
INT_PTR CALLBACK SetupDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
