// briselctl: drives a running stand-alone engine from outside, as a user
// would, for run.sh and for trying things by hand.
//
//   briselctl [--desktop NAME] wait [MS]
//       waits until the engine's main window (class MAIN_CLASS_PROGRAM)
//       exists and prints its title
//   briselctl [--desktop NAME] exit [MS]
//       chooses Exit in the engine (WM_COMMAND IDM_EXIT, the engine's own
//       orderly shutdown) and waits until the main window is gone
//   briselctl [--desktop NAME] tab N
//       clicks tab N (0 Play .. 4 Settings) of the engine's tab control as
//       the mouse does, in the middle of the tab (its place asked of the
//       control through a buffer in the engine's process: the tabs' widths
//       follow the language's captions)
//
// --desktop looks for the engine on the named desktop, a Wine virtual
// desktop started with "explorer /desktop=NAME,..." (waiting up to 20 s for
// it to exist), instead of its own. MS is the longest wait (default 20000).
// Exit code 0 when done, 1 when the wait ran out, 2 for a wrong command line.
#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>

#include "enginewindow.h"

namespace {

HWND WaitForWindow(DWORD ms) {
    const DWORD start = GetTickCount();
    for (;;) {
        HWND window = FindWindowW(MAIN_CLASS_PROGRAM, nullptr);
        if (window || GetTickCount() - start >= ms)
            return window;
        Sleep(100);
    }
}

bool WaitUntilGone(DWORD ms) {
    const DWORD start = GetTickCount();
    while (FindWindowW(MAIN_CLASS_PROGRAM, nullptr)) {
        if (GetTickCount() - start >= ms)
            return false;
        Sleep(100);
    }
    return true;
}

BOOL CALLBACK FindTabControl(HWND window, LPARAM found) {
    wchar_t name[64];
    if (GetClassNameW(window, name, 64) && lstrcmpW(name, WC_TABCONTROLW) == 0) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// Where tab N of the strip is clicked, in the tab control's pixels.
// The middle of tab `tab` in the tab control's client coordinates; false
// when the engine's process could not be asked.
bool TabMiddle(HWND tabs, int tab, POINT* at) {
    DWORD pid = 0;
    GetWindowThreadProcessId(tabs, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ, FALSE, pid);
    if (!process)
        return false;
    bool ok = false;
    void* remote = VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
    if (remote) {
        RECT r = {0, 0, 0, 0};
        SIZE_T got = 0;
        if (SendMessageW(tabs, TCM_GETITEMRECT, tab, reinterpret_cast<LPARAM>(remote)) &&
            ReadProcessMemory(process, remote, &r, sizeof r, &got) && got == sizeof r) {
            at->x = (r.left + r.right) / 2;
            at->y = (r.top + r.bottom) / 2;
            ok = true;
        }
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return ok;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc > 2 && lstrcmpW(argv[1], L"--desktop") == 0) {
        // The desktop may still be starting.
        HDESK desktop = nullptr;
        for (int i = 0; i < 200 && !desktop; ++i) {
            desktop = OpenDesktopW(argv[2], 0, FALSE, GENERIC_ALL);
            if (!desktop)
                Sleep(100);
        }
        if (!desktop || !SetThreadDesktop(desktop)) {
            printf("briselctl: cannot use the desktop %ls (error %lu)\n", argv[2], GetLastError());
            return 1;
        }
        argc -= 2;
        argv += 2;
    }
    if (argc < 2)
        return 2;
    if (lstrcmpW(argv[1], L"tab") == 0 && argc > 2) {
        HWND window = FindWindowW(MAIN_CLASS_PROGRAM, nullptr);
        HWND tabs = nullptr;
        if (window)
            EnumChildWindows(window, FindTabControl, reinterpret_cast<LPARAM>(&tabs));
        if (!tabs) {
            printf("briselctl: no engine tabs\n");
            return 1;
        }
        POINT at;
        if (!TabMiddle(tabs, _wtoi(argv[2]), &at)) {
            printf("briselctl: no tab %ls\n", argv[2]);
            return 1;
        }
        PostMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        PostMessageW(tabs, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        return 0;
    }
    const DWORD ms = argc > 2 ? wcstoul(argv[2], nullptr, 10) : 20000;
    if (lstrcmpW(argv[1], L"wait") == 0) {
        HWND window = WaitForWindow(ms);
        if (!window) {
            printf("briselctl: no engine window after %lu ms\n", static_cast<unsigned long>(ms));
            return 1;
        }
        wchar_t title[256] = L"";
        GetWindowTextW(window, title, 256);
        printf("briselctl: engine window \"%ls\"\n", title);
        return 0;
    }
    if (lstrcmpW(argv[1], L"exit") == 0) {
        HWND window = FindWindowW(MAIN_CLASS_PROGRAM, nullptr);
        if (!window) {
            printf("briselctl: no engine window\n");
            return 1;
        }
        PostMessageW(window, WM_COMMAND, IDM_EXIT, 0);
        if (!WaitUntilGone(ms)) {
            printf("briselctl: the engine window is still there after %lu ms\n",
                   static_cast<unsigned long>(ms));
            return 1;
        }
        printf("briselctl: the engine closed its window\n");
        return 0;
    }
    return 2;
}
