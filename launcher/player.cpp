// The "launch" mode: a media player in the launcher's folder is started and
// the engine then runs inside it as its plug-in.
#include "launcher.h"

#include <stdio.h>

DWORD OwnFolder(wchar_t* folder, DWORD chars) {
    const DWORD length = GetModuleFileNameW(nullptr, folder, chars);
    if (length == 0 || length >= chars)
        return 0;
    DWORD end = length;
    while (end > 0 && folder[end - 1] != L'\\' && folder[end - 1] != L'/')
        --end;
    if (end == 0)
        return 0;
    folder[end - 1] = 0;  // the separator before the file name
    return end - 1;
}

int StartPlayer(const wchar_t* folder, const wchar_t* program) {
    wchar_t playerPath[PLAYER_PATH_CHARS];
    const int length = _snwprintf(playerPath, PLAYER_PATH_CHARS, L"%s\\%s", folder, program);
    if (length < 0 || length >= PLAYER_PATH_CHARS)
        return 0;
    const DWORD attributes = GetFileAttributesW(playerPath);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return 0;
    // The player sees its own quoted path as its command line, in a buffer
    // it may write to.
    wchar_t commandLine[PLAYER_PATH_CHARS + 3];
    _snwprintf(commandLine, PLAYER_PATH_CHARS + 3, L"\"%s\"", playerPath);
    commandLine[PLAYER_PATH_CHARS + 2] = 0;
    STARTUPINFOW startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    ZeroMemory(&process, sizeof process);
    if (!CreateProcessW(playerPath, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return 0;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 1;
}

int FindAndStartPlayer() {
    static const wchar_t* const kPlayers[] = {L"winamp.exe", L"wmplayer.exe", L"aimp2.exe",
                                              L"aimp3.exe", L"aimp.exe"};
    wchar_t folder[PLAYER_FOLDER_CHARS];
    if (OwnFolder(folder, PLAYER_FOLDER_CHARS) == 0)
        return 0;
    for (const wchar_t* player : kPlayers) {
        if (StartPlayer(folder, player))
            return 1;
    }
    return 0;
}
