/*
 * Builds a folder of copied build files for a test, runs a program in it and polls for what that
 * program leaves behind. MakeTestFolder comes first, since its returned path is what a test puts
 * before the names it hands to Launched and WaitForFile. Launched owns the process from
 * constructor to destructor, and its window search matches by process id, so windows of other
 * processes are passed over. The waits report a timeout through their result (null, or the last
 * text read), so the caller has to check it.
 */
#include "launched.h"

#include <gtest/gtest.h>

#include "testfiles.h"

namespace {

// Removes the test program's folder of test folders when the tests end.
class TestFolders : public ::testing::Environment {
public:
    void TearDown() override { RemoveTree(MakeOwnFolder(L"launcher")); }
};

::testing::Environment* const g_testFolders = ::testing::AddGlobalTestEnvironment(new TestFolders);

}  // namespace

// The path comes back with a trailing backslash, so callers append a file name directly. A failed
// copy is recorded as a test failure, but the remaining files are still placed and the path is
// still returned.
std::wstring MakeTestFolder(const std::wstring& name, const std::vector<Placed>& files) {
    const std::wstring folder = MakeOwnFolder(L"launcher") + name + L"\\";
    // Output left under the same name would otherwise satisfy WaitForFile or FileExists at once.
    RemoveTree(folder);
    CreateDirectoryW(folder.c_str(), nullptr);
    for (const Placed& f : files) {
        const std::wstring target = folder + f.name;
        if (!f.source)
            CreateDirectoryW(target.c_str(), nullptr);
        else
            EXPECT_TRUE(CopyFileW((ExeFolder() + f.source).c_str(), target.c_str(), FALSE))
                << "copy " << f.source;
    }
    return folder;
}

std::wstring WaitForFile(const std::wstring& path) {
    // The writer may still be writing: the text counts once two reads
    // 100 ms apart agree.
    std::wstring last;
    bool seen = false;
    for (int i = 0; i < kWaitRounds; ++i) {
        if (FileExists(path)) {
            std::wstring now = ReadUtf16File(path);
            // An empty read never counts as agreement: a file just created but not yet written
            // would give two equal empty texts.
            if (seen && !now.empty() && now == last)
                return now;
            last = now;
            seen = true;
            Sleep(100);
            continue;
        }
        Sleep(kWaitSliceMs);
    }
    return last;
}

std::wstring MessageBoxText(HWND box) {
    std::wstring text;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[32] = L"";
        GetClassNameW(child, className, 32);
        if (lstrcmpiW(className, L"Static") != 0)
            continue;
        wchar_t buffer[2048] = L"";
        GetWindowTextW(child, buffer, 2048);
        // The icon of a message box is a static control too, so the first one found need not hold
        // the message; the longest text wins.
        if (lstrlenW(buffer) > static_cast<int>(text.size()))
            text = buffer;
    }
    return text;
}

std::wstring WaitForMessageBoxText(HWND box) {
    std::wstring text;
    // A box that closes during the wait ends the loop early, and the result is then empty.
    for (int i = 0; i < kWaitRounds && IsWindow(box); ++i) {
        text = MessageBoxText(box);
        if (!text.empty())
            return text;
        Sleep(kWaitSliceMs);
    }
    return text;
}

Launched::Launched(const std::wstring& exe, const std::wstring& args,
                   const std::wstring& currentFolder, int showCode) {
    // For C:\t\brisel.exe and words.txt this gives "C:\t\brisel.exe" words.txt; without arguments
    // no space follows the closing quote.
    std::wstring commandLine = L"\"" + exe + L"\"" + (args.empty() ? L"" : L" " + args);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    if (showCode != kNoShowCode) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(showCode);
    }
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant.
    started = CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                             currentFolder.empty() ? nullptr : currentFolder.c_str(), &startup,
                             &process) != 0;
}

Launched::~Launched() {
    if (!started)
        return;
    // A wait of 0 ms only asks whether the process still runs.
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
        TerminateProcess(process.hProcess, 99);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
}

// Also gives 0xFFFFFFFF when the process never started. The handle stays open until the
// destructor, so Exit(0) can probe a running process and a later call can still fetch the code.
DWORD Launched::Exit(DWORD waitMs) {
    if (!started || WaitForSingleObject(process.hProcess, waitMs) != WAIT_OBJECT_0)
        return 0xFFFFFFFF;
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(process.hProcess, &code);
    return code;
}

namespace {

// The search passed through EnumWindows: pid, title and className go in, found comes out. A null
// title or className matches every window.
struct Find {
    DWORD pid;
    const wchar_t* title;
    const wchar_t* className;
    HWND found;
};

// TRUE goes on to the next window, FALSE stops at the first match. Texts must match whole and in
// case.
BOOL CALLBACK FindProc(HWND window, LPARAM param) {
    Find* find = reinterpret_cast<Find*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != find->pid)
        return TRUE;
    wchar_t text[256] = L"";
    if (find->title) {
        GetWindowTextW(window, text, 256);
        if (lstrcmpW(text, find->title) != 0)
            return TRUE;
    }
    if (find->className) {
        GetClassNameW(window, text, 256);
        if (lstrcmpW(text, find->className) != 0)
            return TRUE;
    }
    find->found = window;
    return FALSE;
}

}  // namespace

HWND Launched::WaitFor(const wchar_t* title, const wchar_t* className) {
    for (int i = 0; i < kWaitRounds && started; ++i) {
        Find find = {process.dwProcessId, title, className, nullptr};
        EnumWindows(FindProc, reinterpret_cast<LPARAM>(&find));
        if (find.found)
            return find.found;
        Sleep(50);
    }
    return nullptr;
}

HWND Launched::WaitForWindow(const wchar_t* title) { return WaitFor(title, nullptr); }

HWND Launched::WaitForWindowOfClass(const wchar_t* className) {
    return WaitFor(nullptr, className);
}
