// The Settings page (TAB_SETTINGS): the output device (the LPT port or the raw
// output plug-in), the plug-in's own setup, and the LPT port's base address,
// stored machine-wide by the port object; the address part stays greyed
// until the user checks "I know what I'm doing". Also SetLedCount, the one
// operation that changes the number of LEDs in use.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "ids_settings.h"
#include "musiccore.h"

class kbBrisel;

// The fewest LEDs the outputs and the preview take (the most: kMaxLeds).
const uint32_t kMinLedCount = 1;
// The plug-in file the raw output uses.
const wchar_t kRawPluginFile[] = L"raw_tarnex.dll";
// wParam of WM_RAW_SETTINGS from the "Setup..." button.
const WPARAM kRawSettingsParam = 215;

// The dialog procedure of template 153.
INT_PTR CALLBACK SettingsPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The registry text the page shows for a base address.
void PortRegistryText(uint32_t base, wchar_t* out, uint32_t chars);

// Makes count (clamped to 1..32) the LED count in use: the Music strip
// shows it, the LED layout is rebuilt and the preview repainted; unless
// noSave it also becomes the saved count (SAVE_LEDS). Called on any other
// thread than the user-interface thread (the window's owner), it posts
// WM_KERNEL_LEDS to the main window instead and returns at once.
void SetLedCount(kbBrisel* main, uint32_t count, bool noSave);
