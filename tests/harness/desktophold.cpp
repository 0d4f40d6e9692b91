// desktop_hold.exe: holds the default desktop of a Wine prefix for a whole
// test run, so that Wine's desktop process is started once, from here, and
// never from a test program.
//
// Wine starts its desktop process (explorer.exe /desktop) from the first
// program that needs the desktop window and hands it that program's standard
// error; the desktop process ends about a second after the last other
// program on the desktop has ended. In a suite that runs many window tests
// at once the desktop is seldom empty, so a desktop process started by a test
// outlived that test by minutes, holding its output pipe, and ctest waited
// for the pipe to close before it took the test as ended.
//
//   desktop_hold.exe         starts the holder and returns once the holder
//                            has the desktop window: 0, or 1 when it has not
//                            within kReadyMs (the caller runs it with its
//                            standard handles on /dev/null, which the
//                            holder and the desktop process inherit)
//   desktop_hold.exe --hold HANDLE
//                            the holder: takes the desktop window, sets the
//                            inherited event HANDLE and waits until the Wine
//                            server ends it (wineserver -k at the run's end)
#include <windows.h>

#include <stdio.h>
#include <wchar.h>

namespace {

const DWORD kReadyMs = 60000;
const wchar_t kHoldSwitch[] = L"--hold";

int Hold(const wchar_t* eventText) {
    HANDLE ready = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(wcstoul(eventText, nullptr, 10)));
    // The desktop window's first use starts Wine's desktop process.
    if (!GetDesktopWindow() || !SetEvent(ready))
        return 1;
    CloseHandle(ready);
    for (;;)
        Sleep(INFINITE);
}

int StartHolder() {
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE ready = CreateEventW(&inherit, TRUE, FALSE, nullptr);
    if (!ready)
        return 1;
    wchar_t self[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    wchar_t command[MAX_PATH + 64];
    if (!length || length >= MAX_PATH ||
        _snwprintf(command, sizeof(command) / sizeof(command[0]), L"\"%s\" %s %lu", self,
                   kHoldSwitch, static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(ready))) < 0) {
        CloseHandle(ready);
        return 1;
    }
    STARTUPINFOW start = {};
    start.cb = sizeof(start);
    PROCESS_INFORMATION holder = {};
    if (!CreateProcessW(nullptr, command, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                        &holder)) {
        CloseHandle(ready);
        return 1;
    }
    CloseHandle(holder.hThread);
    HANDLE either[2] = {ready, holder.hProcess};
    DWORD woke = WaitForMultipleObjects(2, either, FALSE, kReadyMs);
    CloseHandle(holder.hProcess);
    CloseHandle(ready);
    if (woke != WAIT_OBJECT_0) {
        fwprintf(stderr, L"desktop_hold: the holder did not take the desktop\n");
        return 1;
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && wcscmp(argv[1], kHoldSwitch) == 0)
        return Hold(argv[2]);
    return argc == 1 ? StartHolder() : 2;
}
