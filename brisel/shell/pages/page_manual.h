// The Manual page (TAB_MANUAL): the outputs driven from the PC keyboard or by
// clicking the keyboard picture. Each of 32 keys owns one output bit, the
// arrows count, rotate or act as four more bit keys, the function keys load
// fixed patterns. The page keeps its own output word (the manual word) and
// writes it to the kernel's port object and the LED preview after every
// change.
//
// The key mapping and the hot zones (manualkeys.h) are pure and have no
// window; the page procedures live on the user-interface thread.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "ids_manual.h"
#include "manualkeys.h"

class kbBrisel;

// ---- the page ----

// KeyToOutputBitsWith with the main object's ArrowsLike1234 and
// ArrowsPushOff (both off when there is no main object).
uint32_t KeyToOutputBits(uint32_t key, uint32_t& word, uint32_t width, uint32_t message);

// The dialog procedure of template 149; key messages that reach the page
// itself count as ManualKey. The page's manual word and hot zones live in
// its window; the main object keeps the window in manualPage.
INT_PTR CALLBACK ManualPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Replaces the keyboard picture's procedure while the page exists; a click
// on a zone is its key's ManualKey.
LRESULT CALLBACK KeyboardImageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// One key message (WM_KEYDOWN, WM_KEYUP, or WM_SYSKEYDOWN for F10) for the
// Manual page of main, from the message loop or the keyboard picture: the
// manual word changes by KeyToOutputBits with the LED count as the width,
// and is written to the port and the preview. 0 when there is no page or
// the key is not one of the mapping, 1 when it was taken.
uint32_t ManualKey(kbBrisel* main, WPARAM key, UINT message);

// The manual word (for the tests and the preview): 0 while the page does not exist.
uint32_t ManualWord();
