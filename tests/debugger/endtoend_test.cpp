// The real engine (brisel.exe running vis_brisel.dll stand-alone on the
// simulated port) and the real debugger brisel_dw.exe, started with the
// engine's main window in its start-up information as the engine starts it
// (so that no other test's window of the engine's class is taken); a script
// typed in the debugger and saved under a new name becomes the engine's
// script and runs; the line mark follows it; Pause, Step and Continue act on
// the port; an edited text sent with F6 restarts the script from it; the
// engine's end closes the debugger. Every process the test starts, and any
// either of them starts, is ended when the test ends, passed or failed.
#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "dwres.h"
#include "fakeengine.h"
#include "portlog.h"
#include "testfiles.h"

namespace {

// How many processes of the prefix run the program named exe. Counted from a
// process snapshot rather than from the job, which under Wine may also hold
// Wine's own helper programs.
unsigned ProcessesNamed(const wchar_t* exe) {
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE)
        return 0;
    unsigned n = 0;
    PROCESSENTRY32W e = {};
    e.dwSize = sizeof e;
    for (BOOL ok = Process32FirstW(snap, &e); ok; ok = Process32NextW(snap, &e))
        if (lstrcmpiW(e.szExeFile, exe) == 0)
            ++n;
    CloseHandle(snap);
    return n;
}

// Every process of the test runs in one job: the engine, the debugger the
// test starts and anything either of them starts. At the end, passed or
// failed, the job is ended and each of its processes waited for, so that
// none outlives the test (a Wine child holds its parent's Unix output, and
// ctest waits for that to close).
class Job {
public:
    Job() : job(CreateJobObjectW(nullptr, nullptr)) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (job)
            SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits,
                                    sizeof(limits));
    }
    ~Job() {
        if (!job)
            return;
        TerminateJobObject(job, 9);
        for (int i = 0; i < 1000 && Active() > 0; ++i)
            Sleep(10);
        CloseHandle(job);
    }
    bool Take(HANDLE process) { return job && AssignProcessToJobObject(job, process); }
    // The processes of the job that have not ended.
    DWORD Active() const {
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info = {};
        if (!job || !QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &info,
                                               sizeof(info), nullptr))
            return 0;
        return info.ActiveProcesses;
    }

private:
    HANDLE job;
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
};

struct Program {
    PROCESS_INFORMATION pi = {};
    // Starts name from this program's folder with arguments, in job, the
    // engine's window (when given) in its start-up information as the
    // engine starts the debugger.
    bool Start(Job& job, const std::wstring& name, const std::wstring& arguments = L"",
               HWND engineWindow = nullptr) {
        std::wstring exe = ExeFolder() + name;
        std::wstring command = L"\"" + exe + L"\"";
        if (!arguments.empty())
            command += L" " + arguments;
        STARTUPINFOW si = {};
        si.cb = sizeof(si);
        if (engineWindow) {
            si.dwFlags = STARTF_USECOUNTCHARS;
            si.dwXCountChars = (DWORD)(UINT_PTR)engineWindow;
        }
        if (!CreateProcessW(exe.c_str(), &command[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                            nullptr, nullptr, &si, &pi))
            return false;
        bool inJob = job.Take(pi.hProcess);
        ResumeThread(pi.hThread);
        return inJob;
    }
    bool Ended(DWORD ms) {
        return pi.hProcess && WaitForSingleObject(pi.hProcess, ms) == WAIT_OBJECT_0;
    }
    ~Program() {
        if (!pi.hProcess)
            return;
        if (!Ended(0))
            TerminateProcess(pi.hProcess, 9);
        WaitForSingleObject(pi.hProcess, 10000);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
};

DWORD ProcessOf(HWND w) {
    DWORD id = 0;
    GetWindowThreadProcessId(w, &id);
    return id;
}

HWND FindTopLevel(const wchar_t* cls, DWORD process) {
    for (HWND w = FindWindowExW(nullptr, nullptr, cls, nullptr); w;
         w = FindWindowExW(nullptr, w, cls, nullptr))
        if (ProcessOf(w) == process)
            return w;
    return nullptr;
}

// The processes, other than process, that show a debugger's frame.
std::set<DWORD> OtherDebuggers(DWORD process) {
    std::set<DWORD> others;
    for (HWND w = FindWindowExW(nullptr, nullptr, L"LumoraDebugFrame", nullptr); w;
         w = FindWindowExW(nullptr, w, L"LumoraDebugFrame", nullptr))
        if (ProcessOf(w) != process)
            others.insert(ProcessOf(w));
    return others;
}

size_t DataWrites(const std::wstring& log) {
    size_t n = 0;
    for (const PortLogWrite& w : ReadPortLog(log))
        n += w.port == 0x378;
    return n;
}

// Waits (at most boundMs) until the port's data writes have not grown for
// quietMs; their count then.
bool WaitStill(const std::wstring& log, DWORD quietMs, DWORD boundMs, size_t* count) {
    size_t last = DataWrites(log);
    DWORD since = GetTickCount();
    bool still = PumpUntil(
        [&] {
            size_t now = DataWrites(log);
            if (now != last) {
                last = now;
                since = GetTickCount();
            }
            return GetTickCount() - since >= quietMs;
        },
        boundMs);
    *count = last;
    return still;
}

std::set<unsigned> DataValuesSince(const std::wstring& log, size_t from) {
    std::set<unsigned> values;
    size_t i = 0;
    for (const PortLogWrite& w : ReadPortLog(log))
        if (w.port == 0x378 && i++ >= from)
            values.insert(w.value);
    return values;
}

// Screen rows (in steps of 4 pixels) of the view's margin that show the
// current line's mark: red, or silver while the text was edited since the
// engine last received it (typed, then saved, is such a text).
std::set<int> MarkRows(HWND view) {
    std::set<int> rows;
    RECT r;
    if (!GetWindowRect(view, &r))
        return rows;
    HDC screen = GetDC(nullptr);
    for (int x = r.left + 5; x < r.left + 12; x += 3)
        for (int y = r.top; y < r.bottom; ++y)
            if (GetPixel(screen, x, y) == RGB(255, 0, 0) ||
                GetPixel(screen, x, y) == RGB(192, 192, 192))
                rows.insert((y - r.top) / 4);
    ReleaseDC(nullptr, screen);
    return rows;
}

void Key(HWND view, UINT vk) { PostMessageW(view, WM_KEYDOWN, vk, 1); }

// Writes the whole screen as a 24-bit BMP (for the README's picture: run
// the test inside Wine's virtual desktop with LUMORA_DW_SCREENSHOT=path).
void SaveScreen(const wchar_t* path) {
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFOHEADER bi = {sizeof(bi), w, h, 1, 24, BI_RGB};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, (BITMAPINFO*)&bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, dib);
    BitBlt(memory, 0, 0, w, h, screen, 0, 0, SRCCOPY);
    GdiFlush();
    DWORD row = (w * 3 + 3) & ~3u, size = row * h;
    BITMAPFILEHEADER fh = {0x4D42, (DWORD)(sizeof(fh) + sizeof(bi) + size), 0, 0,
                           (DWORD)(sizeof(fh) + sizeof(bi))};
    std::vector<unsigned char> file(sizeof(fh) + sizeof(bi) + size);
    memcpy(file.data(), &fh, sizeof(fh));
    memcpy(file.data() + sizeof(fh), &bi, sizeof(bi));
    memcpy(file.data() + sizeof(fh) + sizeof(bi), bits, size);
    WriteWholeFile(path, file.data(), file.size());
    SelectObject(memory, old);
    DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

TEST(EndToEnd, DebuggerFollowsAndControlsTheEngine) {
    const std::wstring log = TempPath(L"dwe2e_port", L".log");
    const std::wstring script = TempPath(L"dwe2e_script", L".txt");
    DeleteFileW(log.c_str());
    DeleteFileW(script.c_str());
    SetEnvironmentVariableW(L"LUMORA_PORT_LOG", log.c_str());
    SetEnvironmentVariableW(L"LUMORA_SIMPORT",
                            (L"dwe2e" + std::to_wstring(GetCurrentProcessId())).c_str());

    // The engine starts on the path the script will be saved under (no file
    // there yet), so that the saved script is the one it started with: a
    // script of another path, started while a debugger is attached, makes
    // the engine close that debugger and start one of its own.
    Job job;
    Program engine;
    ASSERT_TRUE(engine.Start(job, L"brisel.exe", L"\"" + script + L"\""));
    HWND main = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] { return (main = FindTopLevel(L"BRISEL", engine.pi.dwProcessId)) != nullptr; }, 20000));

    Program debugger;
    ASSERT_TRUE(debugger.Start(job, L"brisel_dw.exe", L"", main));
    HWND frame = nullptr, view = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
            frame = FindTopLevel(L"LumoraDebugFrame", debugger.pi.dwProcessId);
            view = frame ? FindWindowExW(frame, nullptr, L"Edit", nullptr) : nullptr;
            return view && IsWindowVisible(frame);
        },
        20000));
    PumpFor(500);  // the attach
    // Two processes run: the engine and the test's debugger.
    EXPECT_EQ(1u, ProcessesNamed(L"brisel_dw.exe")) << "the engine started a debugger";

    // Type a script (UTF-16, its mark first) and save it under a new name.
    const wchar_t text[] =
        L"\xFEFF; end to end\r\nspeed 20\r\nlabel top\r\n$1\r\n$2\r\n$4\r\n$8\r\ngoto top\r\n";
    DWORD_PTR r = 0;
    SendMessageTimeoutW(view, EM_REPLACESEL, TRUE, (LPARAM)text, SMTO_ABORTIFHUNG, 5000, &r);
    PostMessageW(frame, WM_COMMAND, ID_FILE_SAVE_AS, 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (dialog = VisibleOwnedDialog(frame)) != nullptr; }, 10000));
    PumpFor(300);
    HWND name = GetDlgItem(dialog, 1148);  // the file name box
    if (!name)
        name = GetDlgItem(dialog, 1152);
    ASSERT_NE(nullptr, name);
    SendMessageTimeoutW(name, WM_SETTEXT, 0, (LPARAM)script.c_str(), SMTO_ABORTIFHUNG, 5000, &r);
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(PumpUntil([&] { return FileExists(script); }, 10000));

    // The engine took the saved file as its script and runs it.
    ASSERT_TRUE(PumpUntil([&] { return DataWrites(log) >= 8; }, 15000))
        << "the script does not run";
    std::set<unsigned> values = DataValuesSince(log, 0);
    EXPECT_TRUE(values.count(1) && values.count(2) && values.count(4) && values.count(8));
    // The test's debugger stays: the engine started none of its own.
    ASSERT_FALSE(debugger.Ended(0)) << "the test's debugger ended";
    ASSERT_EQ(1u, ProcessesNamed(L"brisel_dw.exe")) << "the engine started a debugger";

    // The line mark follows the running script.
    std::set<int> seen;
    PumpUntil(
        [&] {
            for (int row : MarkRows(view))
                seen.insert(row);
            return seen.size() >= 3;
        },
        8000);
    // The engine moves the mark in the view attached to it: the test's own.
    EXPECT_GE(seen.size(), 3u) << "the line mark does not move; debuggers of other processes: "
                               << testing::PrintToString(OtherDebuggers(debugger.pi.dwProcessId));
    wchar_t shot[MAX_PATH];
    if (GetEnvironmentVariableW(L"LUMORA_DW_SCREENSHOT", shot, MAX_PATH)) {
        SetWindowPos(frame, HWND_TOP, 330, 60, 600, 420, SWP_SHOWWINDOW);
        Key(view, VK_F6);  // the saved text, restarted from the file: a red mark
        PumpFor(1500);
        SaveScreen(shot);
    }

    // Pause: the outputs stop (the script writes every 200 ms, so 600 ms
    // without a write means it is still), and stay stopped.
    Key(view, VK_F4);
    size_t paused = 0;
    EXPECT_TRUE(WaitStill(log, 600, 10000, &paused)) << "Pause";
    PumpFor(800);
    EXPECT_EQ(paused, DataWrites(log)) << "Pause";
    // Step: one more output, then still.
    Key(view, VK_F8);
    ASSERT_TRUE(PumpUntil([&] { return DataWrites(log) > paused; }, 10000)) << "Step";
    size_t stepped = 0;
    EXPECT_TRUE(WaitStill(log, 600, 10000, &stepped)) << "Step goes on";
    PumpFor(800);
    EXPECT_EQ(stepped, DataWrites(log)) << "Step goes on";
    EXPECT_LE(stepped - paused, 2u);
    // Continue: running again.
    Key(view, VK_F5);
    ASSERT_TRUE(PumpUntil([&] { return DataWrites(log) >= stepped + 4; }, 5000)) << "Continue";

    // An edited text sent with F6 restarts the script from it.
    SendMessageTimeoutW(view, EM_SETSEL, 0, -1, SMTO_ABORTIFHUNG, 5000, &r);
    const wchar_t edited[] =
        L"\xFEFF; edited\r\nspeed 20\r\nlabel top\r\n$129\r\n$66\r\ngoto top\r\n";
    SendMessageTimeoutW(view, EM_REPLACESEL, TRUE, (LPARAM)edited, SMTO_ABORTIFHUNG, 5000, &r);
    size_t before = DataWrites(log);
    Key(view, VK_F6);
    ASSERT_TRUE(PumpUntil(
        [&] {
            std::set<unsigned> v = DataValuesSince(log, before);
            return v.count(129) && v.count(66);
        },
        10000))
        << "the edited text does not run";

    // Saved (F2), then the engine ends: the debugger closes with it.
    Key(view, VK_F2);
    PumpFor(500);
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return engine.Ended(0); }, 20000)) << "the engine does not end";
    EXPECT_TRUE(PumpUntil([&] { return debugger.Ended(0); }, 10000)) << "the debugger stays";
    DeleteFileW(script.c_str());
    DeleteFileW(log.c_str());
}

}  // namespace
