// Localized resources: every menu, dialog template and string the engine
// shows is taken in the user-interface language, with US English (1033) as
// the fallback. Resources live in the engine library (g_hInstance).
//
// Called on the user-interface thread, and by the main object's creation
// before that thread starts; g_UiLangId is a plain word.
#pragma once

#include <windows.h>
#include <stdint.h>

class kbBrisel;

// The user-interface language identifier; -1 (Auto) when the library is
// loaded. The first lookup that finds -1 replaces it by the user's default
// language (GetUserDefaultLangID), which then stays until the menu changes it.
extern volatile int32_t g_UiLangId;

// Language indexes of the Lang setting and the Language menu (command id
// 2000 + index), and the identifier each stands for.
enum : uint32_t {
    LANG_INDEX_AUTO = 0,
    LANG_INDEX_ENGLISH = 1,
    LANG_INDEX_ITALIAN = 2,
    LANG_INDEX_RUSSIAN = 3,
    LANG_INDEX_COUNT = 4,
    LANG_INDEX_UNSET = 2000  // the stored default: the language stays Auto
};
const int32_t kLangAuto = -1;
const int32_t kLangEnglish = 1033;
const int32_t kLangItalian = 1040;
const int32_t kLangRussian = 1049;
// The fallback language of every lookup.
const int32_t kLangFallback = kLangEnglish;
// Index 0..3 to identifier (-1, 1033, 1040, 1049).
extern const int32_t g_LanguageTable[LANG_INDEX_COUNT];

// Resource types as integer resources.
enum : uint32_t {
    LOCALIZED_MENU = 4,    // RT_MENU
    LOCALIZED_DIALOG = 5,  // RT_DIALOG
    LOCALIZED_STRINGS = 6  // RT_STRING: one block of 16 strings
};

// Strings of a block, and the buffer LoadLocalizedMessages loads through.
const uint32_t kStringsPerBlock = 16;
const uint32_t kMessageBufferChars = 100;

// The resource's data in g_UiLangId (after the -1 replacement), else in
// 1033; null when neither exists.
const void* FindLocalizedResource(uint32_t type, uint32_t id);

// String id from the string tables in the user-interface language.
//   size 0: the string's length, nothing copied;
//   null buffer (size not 0): 0;
//   otherwise at most size - 1 characters and a NUL; result the smaller of
//   size and the length plus 1.
// The string's block missing: 0 and the buffer as it was. An empty entry
// gives an empty buffer.
uint16_t LoadLocalizedString(uint32_t id, wchar_t* buffer, uint16_t size);
// The same; the module plays no part (strings come from the engine library).
uint16_t LoadLocalizedStringFrom(HMODULE module, uint32_t id, wchar_t* buffer, uint16_t size);

// Fills the main object's text table: strings 233, 252, 170 and the kernel
// status texts 109..124, each through a buffer of 100 characters. A missing
// string gives an empty text, never a null entry.
void LoadLocalizedMessages(kbBrisel* main);
