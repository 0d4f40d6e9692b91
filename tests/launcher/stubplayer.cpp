// A stand-in media player for the launcher tests: writes its command line
// to player-started.txt in its own folder and ends.
#include <windows.h>

#include "stubfile.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
    return WriteBesideModule(nullptr, L"player-started.txt", GetCommandLineW()) ? 0 : 3;
}
