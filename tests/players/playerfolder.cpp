#include "playerfolder.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "enginewindow.h"
#include "simport.h"
#include "testfiles.h"
#include "testregistry.h"
#include "testwindow.h"

namespace {

const wchar_t* const kBesidePlayer[] = {L"WinRing0.dll", L"inpout32.dll", L"bass.dll"};

std::wstring BinFolder() {
    std::wstring own = ExeFolder();
    own.pop_back();
    return own.substr(0, own.find_last_of(L"\\/") + 1);
}

}  // namespace

std::wstring StagePlayerFolder(const wchar_t* plugins) {
    const std::wstring bin = BinFolder();
    const std::wstring own = ExeFolder();
    // Copies of an earlier run are overwritten; one that is still loaded cannot be, and the
    // staging fails.
    for (const wchar_t* name : kBesidePlayer)
        if (!CopyFileW((bin + name).c_str(), (own + name).c_str(), FALSE))
            return std::wstring();
    const std::wstring folder = own + plugins + L"\\";
    // The result does not matter: the folder may exist already, and without it the copy below
    // fails.
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring dll = folder + L"vis_brisel.dll";
    if (!CopyFileW((bin + L"vis_brisel.dll").c_str(), dll.c_str(), FALSE))
        return std::wstring();
    SetCurrentDirectoryW(own.c_str());
    return dll;
}

namespace {

// EnumWindows also passes other processes' windows, so the class alone would not do. TRUE
// continues the search, FALSE ends it at the first match.
BOOL CALLBACK FindEngineWindow(HWND window, LPARAM found) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    if (pid != GetCurrentProcessId() || lstrcmpW(name, MAIN_CLASS_PLUGIN) != 0)
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

}  // namespace

HWND WaitForEngineWindow(unsigned waitMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        HWND found = nullptr;
        EnumWindows(FindEngineWindow, reinterpret_cast<LPARAM>(&found));
        // Unsigned subtraction survives a wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32
        // ms. A waitMs of 0 looks once, without sleeping.
        if (found || GetTickCount() - start >= waitMs)
            return found;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        Sleep(20);
    }
}

namespace {

struct ClassSearch {
    const wchar_t* name;
    HWND found;
};

BOOL CALLBACK MatchClass(HWND w, LPARAM p) {
    ClassSearch* s = reinterpret_cast<ClassSearch*>(p);
    wchar_t name[64] = L"";
    GetClassNameW(w, name, 64);
    if (lstrcmpW(name, s->name) != 0)
        return TRUE;
    s->found = w;
    return FALSE;
}

}  // namespace

HWND EngineDescendant(HWND engine, const wchar_t* className) {
    ClassSearch search = {className, nullptr};
    // With a null parent EnumChildWindows would go through the top-level windows instead.
    if (engine)
        EnumChildWindows(engine, MatchClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool ShowEngineTab(HWND engine, int tab, unsigned waitMs) {
    HWND control = nullptr;
    RECT item = {};
    // The window shows before its tab control and the tabs are made.
    if (!PumpUntil(
            [engine, tab, &control, &item] {
                // Looked up anew on each try; a missing tab makes TCM_GETITEMRECT return 0, which
                // waits on just like a missing control.
                control = EngineDescendant(engine, WC_TABCONTROLW);
                return control && SendMessageW(control, TCM_GETITEMRECT, tab,
                                               reinterpret_cast<LPARAM>(&item));
            },
            waitMs))
        return false;
    // Posted, as the system posts a click: the engine's thread takes it in its
    // message loop, after its start has entered the saved tab. (A selection
    // and its change notice sent from here could straddle that entry.)
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(control, WM_LBUTTONUP, 0, at);
    return true;
}

unsigned PortOutputs() {
    DWORD base = 888, type = 0, size = sizeof base;
    // A value of another type may have left its bytes in base, so 888 is set again.
    if (!GetRegValue(HKEY_LOCAL_MACHINE, L"Software\\Qeltor\\LPT_port", L"addr", &type, &base,
                     &size) ||
        type != REG_DWORD)
        base = 888;
    const unsigned data = SimPortRead(static_cast<uint16_t>(base));
    const unsigned control = SimPortRead(static_cast<uint16_t>(base + 2));
    // The XOR undoes the inverted bits 0, 1 and 3: control 0x0B gives no outputs, and 0x04 gives
    // 0x0F, which with data 0xFF makes 0xFFF.
    return data | (((control ^ 0x0B) & 0x0F) << 8);
}

void ExpectMusicOnPort(const std::vector<unsigned>& loud, const std::vector<unsigned>& quiet) {
    unsigned beyond = 0;
    size_t litFrames = 0;
    for (unsigned w : loud) {
        litFrames += w != 0;
        beyond |= w & ~0xFFFu;
    }
    // Strictly more than half: of 200 renders at least 101 must be lit, and an empty list fails
    // too.
    EXPECT_GT(litFrames, loud.size() / 2) << "the music lights too few renders";
    EXPECT_EQ(0u, beyond) << "outputs beyond the 12 LEDs";
    // Returns before back() is called on an empty list. Only the last quiet render must be dark,
    // so the outputs may take time to go out.
    ASSERT_FALSE(quiet.empty());
    EXPECT_EQ(0u, quiet.back()) << "silence leaves outputs lit";
}
