// The registry entries that make the media player find the effect: the COM
// class under HKEY_CLASSES_ROOT\CLSID and the player's effects entry under
// HKEY_LOCAL_MACHINE. Every path is built from constant texts and the
// GUIDs of the type library's header; the only outside text written is the
// library's own path.
#pragma once

#include <windows.h>

#define EFFECT_CLASS_NAME L"Brisel Class"
#define EFFECT_CLASS_PARENT_KEY L"CLSID"
#define EFFECT_SERVER_SUBKEY L"InprocServer32"
#define EFFECTS_PARENT_KEY L"SOFTWARE\\Microsoft\\MediaPlayer\\Objects\\Effects"
#define EFFECT_KEY EFFECTS_PARENT_KEY L"\\Brisel"
#define EFFECT_PROPERTIES_KEY EFFECT_KEY L"\\Properties"
#define EFFECT_NAME_REFERENCE L"res://vis_brisel.dll/RT_STRING/#401"
#define EFFECT_DESCRIPTION_REFERENCE L"res://vis_brisel.dll/RT_STRING/#405"
// The message a running player rereads its effects list on.
#define PLUGIN_CHANGE_MESSAGE L"WMPlayer_PluginAddRemove"

// Longest module path taken, in characters.
const DWORD kModulePathChars = MAX_PATH * 4;

// A GUID in braces as the registry writes it, with its terminator.
const unsigned kGuidTextChars = 39;
// The class's entries that are made from GUIDs.
struct ClassKeyTexts {
    wchar_t classId[kGuidTextChars];    // CLSID_Brisel, "{6C0D3A52-...}"
    wchar_t libraryId[kGuidTextChars];  // LIBID_BRISELLib
    wchar_t classKey[64];               // CLSID\{...}
    wchar_t serverKey[96];              // CLSID\{...}\InprocServer32
};
// Fills texts; false only when a GUID could not be written.
bool MakeClassKeyTexts(ClassKeyTexts* texts);

// The full path of module into path (chars characters); false when it
// could not be read or was cut to the buffer.
bool ModulePath(HMODULE module, wchar_t* path, DWORD chars);

// Writes the class (with its TypeLib value; the type library itself is not
// registered) and the effects entry for the library at modulePath (the
// effects entry is replaced as a whole). S_OK, E_INVALIDARG for an empty
// path, E_UNEXPECTED when the GUID texts cannot be made, or the registry's
// failure as an HRESULT.
HRESULT RegisterEffect(const wchar_t* modulePath);
// Removes the class key with its subkeys and values and the effects entry;
// their parents stay. S_OK also when they were not there, E_UNEXPECTED when
// the GUID texts cannot be made.
HRESULT UnregisterEffect();
// Deletes root\path with every subkey. ERROR_SUCCESS also when the key is
// missing; an empty path is refused (ERROR_INVALID_PARAMETER).
LONG DeleteKeyTree(HKEY root, const wchar_t* path);
// Posts the registered "WMPlayer_PluginAddRemove" to all top-level windows.
void NotifyPlayerPluginChange();
