// The launcher brisel.exe: starts a media player lying beside it (when it is
// called "launch") or loads the engine library and runs its launcher entry.
// It links against no file of the engine: the library is loaded by name at
// run time, and of the engine's headers it takes only the entry's block
// (brisel/contract/launcherentry.h). Of the system it imports only KERNEL32,
// USER32, COMCTL32 and the C runtime.
#pragma once

#include <windows.h>

// Characters of the launcher's own path and of a player's path.
enum {
    LAUNCHER_PATH_CHARS = 2048,
    PLAYER_FOLDER_CHARS = 1024,
    PLAYER_PATH_CHARS = 1040,
    LOAD_ERROR_TEXT_CHARS = 1024
};

// The launcher's caption for its message box.
#define LAUNCHER_CAPTION L"Brisel Application"

// Loads library (the system's standard search) and looks up the export
// exportName. 1 with *module and *function set; 0 when either step fails,
// the library then freed again and the thread's last error that of the
// failing step.
int LoadEntry(const wchar_t* library, const char* exportName, HMODULE* module, FARPROC* function);

// Shows the load failure: string stringId of the launcher's resources,
// formatted with {last error, functionName, the system's text for it}, in a
// message box with LAUNCHER_CAPTION. Takes the last error before anything
// else.
void ShowLoadError(const wchar_t* functionName, UINT stringId);

// The folder of the running program without a trailing separator in
// folder (chars characters of room). 0 when the path does not fit (a
// truncated path names no folder), else the folder's length.
DWORD OwnFolder(wchar_t* folder, DWORD chars);

// Starts the first of winamp.exe, wmplayer.exe, aimp2.exe, aimp3.exe and
// aimp.exe found in the launcher's folder. 1 when one was started.
int FindAndStartPlayer();

// Starts folder\program when it is a file (folders are skipped), with its
// own quoted path as its command line; the launcher does not wait for it.
// 1 when it was started.
int StartPlayer(const wchar_t* folder, const wchar_t* program);

// Removes the current folder from the library search (SetDllDirectoryW
// with an empty text, looked up at run time: Windows XP SP1 and later).
void RemoveCurrentFolderFromSearch();
