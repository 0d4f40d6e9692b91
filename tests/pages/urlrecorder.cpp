// Stands in for the user's browser and mail program: writes the address it
// was started with (its whole command line after the program name) to the
// file named by LUMORA_URL_RECORD, as UTF-16, and ends.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR arguments, int) {
    wchar_t path[MAX_PATH];
    if (!GetEnvironmentVariableW(L"LUMORA_URL_RECORD", path, MAX_PATH))
        return 1;
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 2;
    DWORD written = 0;
    WriteFile(file, arguments, lstrlenW(arguments) * sizeof(wchar_t), &written, nullptr);
    CloseHandle(file);
    return 0;
}
