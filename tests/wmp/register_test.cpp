// Registration of the effect as the system's server registration tool does
// it: regsvr32 in the build's Wine prefix registers and unregisters
// vis_brisel.dll; the keys are checked one by one, a top-level window
// receives the player's plug-in change broadcast each time, and COM then
// finds the class, whose type information comes from the DLL (the class key
// names the type library; the library itself is not registered).
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>

#include <string>

#include "briselids.h"
#include "scripthost.h"
#include "testregistry.h"
#include "testwindow.h"
#include "wmpplayer.h"

namespace {

const wchar_t kClassKey[] = L"CLSID\\{6C0D3A52-9E1B-4F7A-B8D4-2A5E91C7F013}";
const wchar_t kServerKey[] = L"CLSID\\{6C0D3A52-9E1B-4F7A-B8D4-2A5E91C7F013}\\InprocServer32";
const wchar_t kTypeLibKey[] = L"TypeLib\\{6C0D3A53-9E1B-4F7A-B8D4-2A5E91C7F013}";
const wchar_t kInterfaceKey[] = L"Interface\\{6C0D3A54-9E1B-4F7A-B8D4-2A5E91C7F013}";
const wchar_t kEffectsKey[] = L"SOFTWARE\\Microsoft\\MediaPlayer\\Objects\\Effects";
const wchar_t kEffectKey[] = L"SOFTWARE\\Microsoft\\MediaPlayer\\Objects\\Effects\\Brisel";
const wchar_t kPropertiesKey[] =
    L"SOFTWARE\\Microsoft\\MediaPlayer\\Objects\\Effects\\Brisel\\Properties";

UINT g_changeMessage = 0;
volatile LONG g_changes = 0;

LRESULT CALLBACK ListenerProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (g_changeMessage && message == g_changeMessage && w == 0 && l == 0)
        InterlockedIncrement(&g_changes);
    return DefWindowProcW(window, message, w, l);
}

std::wstring LibraryPath() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    lstrcpyW(wcsrchr(path, L'\\') + 1, L"vis_brisel.dll");
    return path;
}

// regsvr32's exit code, pumping this thread's messages while it runs.
DWORD RunRegsvr32(const std::wstring& arguments) {
    std::wstring command = L"regsvr32.exe " + arguments;
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return 0xFFFFFFFF;
    DWORD code = 0xFFFFFFFF;
    for (int i = 0; i < 3000; ++i) {
        if (MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 20, QS_ALLINPUT) == WAIT_OBJECT_0)
            break;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}

// Waits up to ms for the broadcast count to reach n.
bool WaitForChanges(LONG n, DWORD ms) {
    const DWORD start = GetTickCount();
    while (g_changes < n && GetTickCount() - start < ms) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    return g_changes >= n;
}

std::wstring Value(HKEY root, const wchar_t* path, const wchar_t* name) {
    wchar_t data[1024] = {};
    DWORD type = 0, size = sizeof(data) - sizeof(wchar_t);
    if (!GetRegValue(root, path, name, &type, data, &size))
        return L"(missing)";
    if (type != REG_SZ)
        return L"(not REG_SZ)";
    return data;
}

bool KeyExists(HKEY root, const wchar_t* path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

DWORD SubkeyCount(HKEY root, const wchar_t* path) {
    HKEY key = nullptr;
    DWORD count = 0xFFFFFFFF;
    if (RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return count;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr, nullptr);
    RegCloseKey(key);
    return count;
}

TEST(Registration, Regsvr32RegistersReplacesAndUnregisters) {
    g_changeMessage = RegisterWindowMessageW(L"WMPlayer_PluginAddRemove");
    ASSERT_NE(0u, g_changeMessage);
    HWND listener = MakeTestWindow(L"LumoraPluginListener", ListenerProc, L"Listener",
                                   WS_OVERLAPPED, 100, 100, nullptr);
    ASSERT_NE(nullptr, listener);
    const std::wstring path = LibraryPath();

    // A stale entry under the effect's key goes when it is replaced.
    ASSERT_TRUE(SetRegString(HKEY_LOCAL_MACHINE, kEffectKey, L"Stale", L"old"));
    ASSERT_TRUE(SetRegString(HKEY_LOCAL_MACHINE,
                             L"SOFTWARE\\Microsoft\\MediaPlayer\\Objects\\Effects\\Brisel\\Old",
                             L"x", L"y"));

    const LONG before = g_changes;
    ASSERT_EQ(0u, RunRegsvr32(L"/s \"" + path + L"\""));
    EXPECT_TRUE(WaitForChanges(before + 1, 5000)) << "no broadcast after registration";
    struct Expect {
        HKEY root;
        const wchar_t* path;
        const wchar_t* name;
        std::wstring value;
    } expected[] = {
        {HKEY_CLASSES_ROOT, kClassKey, nullptr, L"Brisel Class"},
        {HKEY_CLASSES_ROOT, kClassKey, L"TypeLib", L"{6C0D3A53-9E1B-4F7A-B8D4-2A5E91C7F013}"},
        {HKEY_CLASSES_ROOT, kServerKey, nullptr, path},
        {HKEY_CLASSES_ROOT, kServerKey, L"ThreadingModel", L"Apartment"},
        {HKEY_LOCAL_MACHINE, kPropertiesKey, L"classid", L"{6C0D3A52-9E1B-4F7A-B8D4-2A5E91C7F013}"},
        {HKEY_LOCAL_MACHINE, kPropertiesKey, L"name", L"res://vis_brisel.dll/RT_STRING/#401"},
        {HKEY_LOCAL_MACHINE, kPropertiesKey, L"description",
         L"res://vis_brisel.dll/RT_STRING/#405"},
        {HKEY_LOCAL_MACHINE, kEffectKey, L"Stale", L"(missing)"},
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (const Expect& e : expected) {
            const std::wstring got = Value(e.root, e.path, e.name);
            EXPECT_EQ(0, lstrcmpiW(e.value.c_str(), got.c_str()))
                << "pass " << pass << " " << std::string(e.path, e.path + wcslen(e.path)) << " "
                << (e.name ? std::string(e.name, e.name + wcslen(e.name))
                           : std::string("(default)"));
        }
        EXPECT_EQ(1u, SubkeyCount(HKEY_CLASSES_ROOT, kClassKey));    // InprocServer32 only
        EXPECT_EQ(1u, SubkeyCount(HKEY_LOCAL_MACHINE, kEffectKey));  // Properties only
        // The type library itself is not registered.
        EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kTypeLibKey));
        EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kInterfaceKey));
        if (pass == 0) {
            // Registering again leaves one of each.
            const LONG now = g_changes;
            ASSERT_EQ(0u, RunRegsvr32(L"/s \"" + path + L"\""));
            EXPECT_TRUE(WaitForChanges(now + 1, 5000));
        }
    }

    // COM finds the class through the keys.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    IWMPEffects2* effect = nullptr;
    EXPECT_EQ(S_OK, CoCreateInstance(CLSID_Brisel, nullptr, CLSCTX_INPROC_SERVER, IID_IWMPEffects2,
                                     reinterpret_cast<void**>(&effect)));
    if (effect) {
        LONG count = 0;
        EXPECT_EQ(S_OK, effect->GetPresetCount(&count));
        EXPECT_EQ(2, count);
        // Its type information comes from the DLL, not from the registry.
        EXPECT_EQ(
            L"dispatch dual IBrisel {6C0D3A54-9E1B-4F7A-B8D4-2A5E91C7F013} \"IBrisel Interface\"",
            DispatchTypeRow(effect));
        EXPECT_EQ(0u, effect->Release());
    }
    CoUninitialize();

    // Unregistration: the class and the effect's key go, their parents stay.
    const LONG now = g_changes;
    ASSERT_EQ(0u, RunRegsvr32(L"/s /u \"" + path + L"\""));
    EXPECT_TRUE(WaitForChanges(now + 1, 5000)) << "no broadcast after unregistration";
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kClassKey));
    EXPECT_EQ(L"(missing)", Value(HKEY_CLASSES_ROOT, kClassKey, L"TypeLib"));
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, L"CLSID"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kEffectKey));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kEffectsKey));
    // Unregistering what is not there succeeds.
    EXPECT_EQ(0u, RunRegsvr32(L"/s /u \"" + path + L"\""));
    DestroyWindow(listener);
}

}  // namespace
