// A stand-in for brisel_dw.exe, built as brisel_dw.exe into the engine
// test's own folder: it writes what it gets to fakedw-<engine window in
// hex>.txt beside itself
// (its command line, the engine window of its start-up information, the
// greeting, the records and commands) and attaches as brisel_dw does. It
// ends on DBGCMD_QUIT (detaching first) or after 20 s.
#include <windows.h>
#include <stdio.h>

#include <string>

#include "debugrecords.h"

namespace {

FILE* g_log = nullptr;
// Taken from the start-up information in wWinMain; stays null when that carries no handle, and the
// log is then named fakedw-0.txt.
HWND g_engine = nullptr;
HWND g_view = nullptr;
UINT g_msg37, g_msg39, g_msg40;

void Log(const std::wstring& line) {
    if (!g_log)
        return;
    fwprintf(g_log, L"%ls\n", line.c_str());
    // Flushed line by line, so a test can read the file while this process still runs.
    fflush(g_log);
}

std::wstring Hex(UINT_PTR v) {
    wchar_t b[20];
    // Keeps the low 32 bits, which are all that is significant in a window handle; 0x1A2B gives
    // "1a2b", without prefix.
    swprintf(b, 20, L"%lx", (unsigned long)v);
    return b;
}

LRESULT CALLBACK ViewProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_COPYDATA) {
        const COPYDATASTRUCT* cd = reinterpret_cast<const COPYDATASTRUCT*>(l);
        if (cd->dwData == COPY_PATHS) {
            wchar_t path[kCopyPathsWideUnits];
            uint32_t n = 0;
            if (DecodeCopyPaths(cd->lpData, cd->cbData, path, &n))
                Log(L"paths " + std::wstring(path));
            else
                Log(L"paths refused");
        } else {
            Log(L"record " + std::to_wstring(cd->dwData) + L" " + std::to_wstring(cd->cbData));
        }
        Log(L"sender " + Hex((UINT_PTR)w));
        // The reply is 1 for a refused path record too; only the log tells the two apart.
        return 1;
    }
    if (m == g_msg39) {
        Log(L"command " + std::to_wstring(w) + L" " + std::to_wstring(l));
        if (w == DBGCMD_QUIT) {
            // Posted before the loop ends, while g_view still exists, so the engine gets the
            // detach with a live view handle.
            PostDebugMessage(g_engine, g_msg39, DBGCMD_DETACH, (LPARAM)g_view);
            PostQuitMessage(0);
        }
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    GetStartupInfoW(&si);
    // The count fields normally hold a console's size in characters; here the X count carries the
    // engine's window handle, valid only with this flag set.
    if (si.dwFlags & STARTF_USECOUNTCHARS)
        g_engine = (HWND)(UINT_PTR)si.dwXCountChars;
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring log = exe;
    // The +1 keeps the backslash: C:\t\brisel_dw.exe with engine 0x1A2B logs to
    // C:\t\fakedw-1a2b.txt.
    log =
        log.substr(0, log.find_last_of(L'\\') + 1) + L"fakedw-" + Hex((UINT_PTR)g_engine) + L".txt";
    // Append mode: a second start for the same engine window adds its lines below the earlier
    // ones.
    g_log = _wfopen(log.c_str(), L"a");
    Log(L"cmdline " + std::wstring(GetCommandLineW()));
    Log(L"engine " + Hex((UINT_PTR)g_engine) + L" " + std::to_wstring(si.dwYCountChars));
    // Registered before the windows exist, because ViewProc compares incoming messages with
    // g_msg39.
    g_msg37 = RegisterWindowMessageW(kDebugMsg37Name);
    g_msg39 = RegisterWindowMessageW(kDebugMsg39Name);
    g_msg40 = RegisterWindowMessageW(kDebugMsg40Name);
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the queue for the greeting
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.lpszClassName = L"FakeDebuggerFrame";
    RegisterClassW(&wc);
    wc.lpfnWndProc = ViewProc;
    wc.lpszClassName = L"FakeDebuggerView";
    RegisterClassW(&wc);
    HWND frame = CreateWindowExW(0, L"FakeDebuggerFrame", L"fake", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                 100, nullptr, nullptr, instance, nullptr);
    g_view = CreateWindowExW(0, L"FakeDebuggerView", L"", WS_CHILD, 0, 0, 10, 10, frame, nullptr,
                             instance, nullptr);
    Log(L"windows " + Hex((UINT_PTR)frame) + L" " + Hex((UINT_PTR)g_view));
    PostDebugMessage(g_engine, g_msg40, (WPARAM)frame, (LPARAM)g_view);
    // With no window given, WM_TIMER arrives with a null hwnd and is caught in the loop below.
    SetTimer(nullptr, 0, 20000, nullptr);
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // A message posted to the thread has no window, so DispatchMessageW would hand it to no
        // procedure; it has to be read here.
        if (msg.hwnd == nullptr && msg.message == g_msg37)
            Log(L"greeting " + Hex(msg.wParam) + L" " + std::to_wstring(msg.lParam));
        // The time limit leaves the loop without a detach, unlike DBGCMD_QUIT.
        if (msg.hwnd == nullptr && msg.message == WM_TIMER)
            break;
        DispatchMessageW(&msg);
    }
    Log(L"end");
    if (g_log)
        fclose(g_log);
    return 0;
}
