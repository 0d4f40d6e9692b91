// The settings store: one registry key under HKEY_CURRENT_USER for each
// kind of host, loaded once when the main object is created
// (kbSignalSources::LoadSettings) and written one setting at a time by id
// (kbSignalSources::SaveSetting). The values live in the main object.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "musiccore.h"

// Class string of the key.
#define SETTINGS_KEY_CLASS L"brisel"
// Access of the load (KEY_READ | KEY_WRITE) and of every save (KEY_WRITE).
const REGSAM kSettingsLoadAccess = 0x2001F;
const REGSAM kSettingsSaveAccess = 0x20006;

// Save ids. Ids below kSaveAtShutdownBelow reach the registry only through
// the save of all settings (SAVE_ALL) at the orderly shutdown.
enum : uint32_t {
    SAVE_AUTO = 1,
    SAVE_JOIN = 2,
    SAVE_MONO = 3,  // with SrcLine, the selected line's title
    SAVE_PREVIEW = 4,
    SAVE_COLOR_IDX = 5,
    SAVE_FORM = 6,
    SAVE_LEDS = 7,  // the saved LED count, not one a script set
    SAVE_FIELD = 8,
    SAVE_VIS = 9,
    SAVE_FILTER = 10,
    SAVE_ARROWS_LIKE_1234 = 11,
    SAVE_ARROWS_PUSH_OFF = 12,
    SAVE_EASY_FILTER_POS = 13,
    SAVE_LANG = 51,     // written at once
    SAVE_PLUGIN = 101,  // written at once
    SAVE_ALL = 65535,   // every setting, ids kSaveAllFirstId down to 1
    kSaveAtShutdownBelow = 50,
    kSaveAllFirstId = 200
};

// Limits applied at load (the LED count's is musiccore.h's kMaxLeds).
enum : uint32_t {
    kMaxColorIdx = 6,
    kMaxForm = 3,
    kDefaultLeds = 12,
    kMaxField = 4,
    kMaxVis = 3,
    kMaxEasyFilterPos = 1000
};

// Characters of the install and run ids; the alphabet they are made of.
const uint32_t kIdChars = 6;
extern const wchar_t kIdAlphabet[];
// The six characters of year, month, day, hour, minute and second, each
// modulo 62 in the alphabet (a year below 2000 counts as 2000), and a NUL.
void MakeTimeId(const SYSTEMTIME& time, wchar_t out[kIdChars + 1]);

// The key path of a host code (0..4), null for any other code.
const wchar_t* SettingsKeyPath(uint32_t hostCode);
// The SrcLine default of a host code.
const wchar_t* DefaultSourceLine(uint32_t hostCode);
