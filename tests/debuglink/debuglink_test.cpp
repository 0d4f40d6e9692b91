// The engine's side of the debugger link: a main object whose main window
// hands the registered messages and WM_COPYDATA to the link, with a fake
// debugger's frame and view in this process, and the start of a fake
// brisel_dw.exe that sits beside this program (in a folder whose name has a
// space, so the command line must be quoted).
#include <gtest/gtest.h>

#include <windows.h>
#include <stdio.h>

#include <functional>
#include <string>
#include <vector>

#include "debuglink.h"
#include "debugrecords.h"
#include "kernelstatus.h"
#include "mainobject.h"
#include "playcontrol.h"
#include "quietport.h"
#include "scriptprogram.h"
#include "testfiles.h"
#include "testwindow.h"
#include "windowmessages.h"

namespace {

// ---- tables ----

struct AttachCase {
    const char* name;
    bool utf16;
    uint32_t kind;
    bool attached, attachedExist, newExist;
    AttachVerdict verdict;
};

TEST(DebuggerAttach, Rules) {
    const AttachCase cases[] = {
        {"brisel_dw, UTF-16 script", true, 1, false, false, true, ATTACH_TAKE},
        {"brisel_dw, 8-bit script", true, 2, false, false, true, ATTACH_IGNORE},
        {"8-bit debugger, 8-bit script", false, 2, false, false, true, ATTACH_TAKE},
        {"8-bit debugger, UTF-16 script", false, 1, false, false, true, ATTACH_IGNORE},
        {"no script yet", true, 0, false, false, true, ATTACH_TAKE},
        {"windows that do not exist", true, 1, false, false, false, ATTACH_IGNORE},
        {"already attached, still there", true, 1, true, true, true, ATTACH_IGNORE},
        {"already attached, gone", true, 1, true, false, true, ATTACH_FORGET},
        {"already attached, gone, new ones gone too", true, 1, true, false, false, ATTACH_FORGET},
    };
    for (const AttachCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.verdict, CheckAttach(c.utf16, c.kind, c.attached, c.attachedExist, c.newExist));
    }
}

struct ProgramCase {
    const char* name;
    std::wstring host;
    uint32_t kind;
    std::wstring program;
};

TEST(DebuggerProgram, PathBesideTheHostProgram) {
    const std::wstring long999 = L"C:\\" + std::wstring(990, L'a') + L"\\b.exe";  // 999 characters
    const std::wstring long1000 = L"C:\\" + std::wstring(991, L'a') + L"\\b.exe";
    const ProgramCase cases[] = {
        {"UTF-16 script", L"C:\\Lumora\\brisel.exe", 1, L"C:\\Lumora\\brisel_dw.exe"},
        {"8-bit script", L"C:\\Lumora\\brisel.exe", 2, L"C:\\Lumora\\brisel_da.exe"},
        {"no script", L"C:\\Lumora\\brisel.exe", 0, L""},
        {"folder with spaces", L"C:\\Program Files\\Player\\player.exe", 1,
         L"C:\\Program Files\\Player\\brisel_dw.exe"},
        {"root folder", L"C:\\b.exe", 1, L"C:\\brisel_dw.exe"},
        {"no folder: no bare name", L"brisel.exe", 1, L""},
        {"too short", L"C:\\", 1, L""},
        {"999 characters", long999, 1, long999.substr(0, long999.size() - 5) + L"brisel_dw.exe"},
        {"1000 characters", long1000, 1, L""},
        {"folder of 2 characters", L"C:b.exe", 1, L""},
    };
    ASSERT_EQ(999u, long999.size());
    ASSERT_EQ(1000u, long1000.size());
    for (const ProgramCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.program, std::wstring(DebuggerProgramPath(c.host.c_str(), c.kind).CStr()));
    }
}

// ---- the engine with a fake debugger in this process ----

std::wstring Hex(UINT_PTR v) {
    wchar_t b[20];
    swprintf(b, 20, L"%lx", (unsigned long)v);
    return b;
}

struct Seen {
    UINT message;
    WPARAM w;
    LPARAM l;
};
struct SeenRecord {
    ULONG_PTR kind;
    HWND sender;
    std::vector<unsigned char> bytes;
};

std::vector<Seen>* g_engineSeen = nullptr;
std::vector<Seen>* g_viewSeen = nullptr;
std::vector<SeenRecord>* g_viewRecords = nullptr;

LRESULT CALLBACK EngineProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (IsDebuggerMessage(m)) {
        DebuggerLink(h, m, w, l);
        return DefWindowProcW(h, m, w, l);
    }
    if (m == WM_COPYDATA)
        return DebuggerCopyData(h, w, reinterpret_cast<const COPYDATASTRUCT*>(l));
    if (m == WM_KERNEL_REPORT && g_engineSeen)
        g_engineSeen->push_back({m, w, l});
    return DefWindowProcW(h, m, w, l);
}

LRESULT CALLBACK ViewProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_COPYDATA && g_viewRecords) {
        const COPYDATASTRUCT* cd = reinterpret_cast<const COPYDATASTRUCT*>(l);
        const unsigned char* p = static_cast<const unsigned char*>(cd->lpData);
        g_viewRecords->push_back(
            {cd->dwData, (HWND)w, std::vector<unsigned char>(p, p + cd->cbData)});
        return 1;
    }
    if (m >= 0xC000 && g_viewSeen)
        g_viewSeen->push_back({m, w, l});
    return DefWindowProcW(h, m, w, l);
}

class WordPort : public QuietKernelPort {
public:
    WordPort() { InitializeCriticalSection(&lock); }
    ~WordPort() { DeleteCriticalSection(&lock); }
    void Write(uint32_t word) override {
        EnterCriticalSection(&lock);
        words.push_back(word);
        LeaveCriticalSection(&lock);
    }
    std::vector<uint32_t> Words() {
        EnterCriticalSection(&lock);
        std::vector<uint32_t> w = words;
        LeaveCriticalSection(&lock);
        return w;
    }
    void Clear() {
        EnterCriticalSection(&lock);
        words.clear();
        LeaveCriticalSection(&lock);
    }

private:
    CRITICAL_SECTION lock;
    std::vector<uint32_t> words;
};

HWND MakeWindow(const wchar_t* cls, WNDPROC proc, DWORD style, HWND parent) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = cls;
    RegisterClassW(&wc);
    return CreateWindowExW(0, cls, L"", style, 0, 0, 200, 100, parent, nullptr, wc.hInstance,
                           nullptr);
}

std::vector<unsigned char> Utf16Script(const std::wstring& text, bool mark = true) {
    std::vector<unsigned char> b;
    if (mark)
        b = {0xFF, 0xFE};
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    b.insert(b.end(), p, p + text.size() * 2);
    return b;
}

class DebuggerLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_engineSeen = &engineSeen;
        g_viewSeen = &viewSeen;
        g_viewRecords = &viewRecords;
        main = new kbBrisel();
        g_Brisel = main;
        g_BriselAlive = kBriselAliveMarker;
        engine = MakeWindow(L"LinkTestEngine", EngineProc, WS_OVERLAPPED, nullptr);
        main->kernel.mainWindow = engine;
        main->kernel.SetPortIo(&port);
        main->field = TAB_PLAY;
        frame = MakeWindow(L"LinkTestFrame", DefWindowProcW, WS_OVERLAPPEDWINDOW, nullptr);
        view = MakeWindow(L"LinkTestView", ViewProc, WS_CHILD, frame);
    }
    void TearDown() override {
        // A debugger the engine started (also for a script change while a
        // view was attached) ends with the test, and is waited for: known by
        // its process while it starts, by its windows once attached.
        if (K().debuggerProcess.hProcess)
            EndProcess(K().debuggerProcess.hProcess);
        DWORD attached = 0;
        if (K().debuggerFrame)
            GetWindowThreadProcessId(K().debuggerFrame, &attached);
        if (attached && attached != GetCurrentProcessId()) {
            HANDLE h = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, attached);
            if (h) {
                EndProcess(h);
                CloseHandle(h);
            }
        }
        main->kernel.Stop();
        Pump(20);
        g_BriselAlive = 0;
        g_Brisel = nullptr;
        main->kernel.SetPortIo(nullptr);
        delete main;
        if (IsWindow(frame))
            DestroyWindow(frame);
        DestroyWindow(engine);
        g_engineSeen = nullptr;
        g_viewSeen = nullptr;
        g_viewRecords = nullptr;
        for (const std::wstring& f : files)
            DeleteFileW(f.c_str());
    }

    LptKernel& K() { return main->kernel; }

    static void EndProcess(HANDLE process) {
        if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT)
            TerminateProcess(process, 9);
        WaitForSingleObject(process, 10000);
    }

    const wchar_t* ScriptFile(const std::vector<unsigned char>& bytes) {
        const std::wstring path = TempPath(L"debuglink" + std::to_wstring(files.size()), L".txt");
        WriteWholeFile(path, bytes.data(), bytes.size());
        files.push_back(path);
        return files.back().c_str();
    }

    void Pump(DWORD ms) { PumpFor(ms); }

    void Attach(HWND f, HWND v) { SendMessageW(engine, K().debugMsg40, (WPARAM)f, (LPARAM)v); }
    void Command(WPARAM code, LPARAM arg) {
        PostMessageW(engine, K().debugMsg39, code, arg);
        Pump(5);
    }
    LRESULT Record(HWND from, ULONG_PTR kind, const void* data, DWORD size) {
        COPYDATASTRUCT cd = {kind, size, const_cast<void*>(data)};
        return SendMessageW(engine, WM_COPYDATA, (WPARAM)from, (LPARAM)&cd);
    }
    const Seen* ViewCommand(WPARAM code) {
        for (const Seen& s : viewSeen)
            if (s.message == K().debugMsg39 && s.w == code)
                return &s;
        return nullptr;
    }
    bool Reported(WPARAM code) {
        for (const Seen& s : engineSeen)
            if (s.w == code)
                return true;
        return false;
    }
    // A script that runs long: one output word, then a long wait.
    const wchar_t* LongScript(uint32_t word) {
        std::wstring text = L"$" + std::to_wstring(word) + L"\r\nsleep 100000\r\n";
        return ScriptFile(Utf16Script(text));
    }
    // The file's script running with the debugger attached, then the
    // editor's text sent to the engine: the record's result (-1 when the
    // script did not run).
    LRESULT SendEditedText(const std::wstring& text) {
        if (K().Start(LongScript(5)) != 0 || !WaitWord(5))
            return -1;
        Attach(frame, view);
        port.Clear();
        return Record(view, COPY_SCRIPT_TEXT, text.data(), (DWORD)text.size() * 2);
    }
    bool WaitWord(uint32_t word) {
        return PumpUntil([&] {
            for (uint32_t w : port.Words())
                if (w == word)
                    return true;
            return false;
        });
    }

    kbBrisel* main = nullptr;
    HWND engine = nullptr, frame = nullptr, view = nullptr;
    WordPort port;
    std::vector<Seen> engineSeen, viewSeen;
    std::vector<SeenRecord> viewRecords;
    std::vector<std::wstring> files;
};

TEST_F(DebuggerLinkTest, AttachSendsPathsAndLine) {
    const wchar_t* path = LongScript(5);
    ASSERT_EQ(0u, K().Start(path));
    EXPECT_EQ(1u, K().scriptKind);
    // The 8-bit debugger's attach is ignored for a UTF-16 script.
    SendMessageW(engine, K().debugMsg38, (WPARAM)frame, (LPARAM)view);
    EXPECT_EQ(nullptr, K().debuggerView);
    Attach(frame, view);
    EXPECT_EQ(view, K().debuggerView);
    EXPECT_EQ(frame, K().debuggerFrame);
    ASSERT_EQ(1u, viewRecords.size());
    EXPECT_EQ(COPY_PATHS, viewRecords[0].kind);
    EXPECT_EQ(engine, viewRecords[0].sender);
    wchar_t got[kCopyPathsWideUnits];
    uint32_t n = 0;
    ASSERT_TRUE(DecodeCopyPaths(viewRecords[0].bytes.data(), (uint32_t)viewRecords[0].bytes.size(),
                                got, &n));
    EXPECT_STREQ(path, got);
    Pump(20);
    EXPECT_NE(nullptr, ViewCommand(DBGCMD_LINE));
    // The kernel reports its lines to the view while the script runs.
    viewSeen.clear();
    K().Restart();
    ASSERT_TRUE(PumpUntil([&] { return ViewCommand(DBGCMD_LINE) != nullptr; }));
    EXPECT_GE(ViewCommand(DBGCMD_LINE)->l, 1);

    // A second attach while this one lives is ignored.
    HWND frame2 = MakeWindow(L"LinkTestFrame", DefWindowProcW, WS_OVERLAPPEDWINDOW, nullptr);
    HWND view2 = MakeWindow(L"LinkTestView", ViewProc, WS_CHILD, frame2);
    Attach(frame2, view2);
    EXPECT_EQ(view, K().debuggerView);
    // Once the attached windows are gone an attach only forgets them...
    DestroyWindow(frame);
    Attach(frame2, view2);
    EXPECT_EQ(nullptr, K().debuggerView);
    // ...and the next one attaches.
    Attach(frame2, view2);
    EXPECT_EQ(view2, K().debuggerView);
    DestroyWindow(frame2);
}

TEST_F(DebuggerLinkTest, AttachWithWindowsThatDoNotExistIsIgnored) {
    ASSERT_EQ(0u, K().Start(LongScript(5)));
    Attach((HWND)0x123456, view);
    EXPECT_EQ(nullptr, K().debuggerView);
    Attach(frame, nullptr);
    EXPECT_EQ(nullptr, K().debuggerView);
    EXPECT_TRUE(viewRecords.empty());
}

TEST_F(DebuggerLinkTest, EightBitScriptRefusesBriselDw) {
    std::string text = "$5\r\nsleep 100000\r\n";
    ASSERT_EQ(0u, K().Start(ScriptFile(std::vector<unsigned char>(text.begin(), text.end()))));
    EXPECT_EQ(2u, K().scriptKind);
    Attach(frame, view);
    EXPECT_EQ(nullptr, K().debuggerView);
    SendMessageW(engine, K().debugMsg38, (WPARAM)frame, (LPARAM)view);
    EXPECT_EQ(view, K().debuggerView);
}

TEST_F(DebuggerLinkTest, NoViewMeansNoRecords) {
    ASSERT_EQ(0u, K().Start(LongScript(5)));
    const wchar_t text[] = L"$9\r\n";
    // Nothing attached: a record from "window 0" is refused.
    EXPECT_EQ(0, Record(nullptr, COPY_SCRIPT_TEXT, text, 8));
    EXPECT_EQ(0, Record(nullptr, COPY_PATH_W, L"C:\\x.txt", 16));
    EXPECT_EQ(nullptr, K().memoryScript);
    // DETACH with 0 while nothing is attached changes nothing.
    Command(DBGCMD_DETACH, 0);
    EXPECT_EQ(nullptr, K().debuggerView);
    Attach(frame, view);
    // From another window: refused.
    EXPECT_EQ(0, Record(frame, COPY_SCRIPT_TEXT, text, 8));
    EXPECT_EQ(nullptr, K().memoryScript);
    // DETACH naming another window: still attached; naming the view: gone.
    Command(DBGCMD_DETACH, (LPARAM)frame);
    EXPECT_EQ(view, K().debuggerView);
    Command(DBGCMD_DETACH, (LPARAM)view);
    EXPECT_EQ(nullptr, K().debuggerView);
    EXPECT_EQ(nullptr, K().debuggerFrame);
    EXPECT_EQ(0, Record(view, COPY_SCRIPT_TEXT, text, 8));
}

TEST_F(DebuggerLinkTest, EditedTextRestartsTheScriptFromMemory) {
    // The editor's text without the mark: UTF-16 all the same.
    const std::wstring text = L"$9\r\nsleep 100000\r\n";
    EXPECT_EQ(1, SendEditedText(text));
    ASSERT_NE(nullptr, K().memoryScript);
    EXPECT_EQ(text.size() * 2 + 2, K().memoryScriptLength);
    EXPECT_EQ(0, memcmp(K().memoryScript, text.data(), text.size() * 2));
    EXPECT_EQ(0, K().memoryScript[text.size() * 2]);
    EXPECT_EQ(0, K().memoryScript[text.size() * 2 + 1]);
    // The restart follows through the main window's queue.
    ASSERT_TRUE(WaitWord(9));
    EXPECT_EQ(1u, K().scriptKind);
    // Attached anew, the debugger gets the text back.
    Command(DBGCMD_DETACH, (LPARAM)view);
    viewRecords.clear();
    Attach(frame, view);
    ASSERT_EQ(2u, viewRecords.size());
    EXPECT_EQ(COPY_SCRIPT_VIEW, viewRecords[1].kind);
    EXPECT_EQ(text.size() * 2 + 2, viewRecords[1].bytes.size());
    // Saved: the text is dropped; Restart reads the file again.
    Command(DBGCMD_SAVED, 1);
    EXPECT_EQ(nullptr, K().memoryScript);
    port.Clear();
    Command(DBGCMD_CONTROL, DBGCTL_RESTART);
    ASSERT_TRUE(WaitWord(5));
}

// The debugger's Restart (DBGCMD_CONTROL 6) drops the edited text the
// engine holds, so the script restarts from its file.
TEST_F(DebuggerLinkTest, ControlRestartDropsTheEditedText) {
    ASSERT_EQ(1, SendEditedText(L"$9\r\nsleep 100000\r\n"));
    ASSERT_TRUE(WaitWord(9));
    ASSERT_NE(nullptr, K().memoryScript);
    port.Clear();
    Command(DBGCMD_CONTROL, DBGCTL_RESTART);
    EXPECT_EQ(nullptr, K().memoryScript);
    EXPECT_TRUE(WaitWord(5)) << "the restart does not read the file";
}

TEST_F(DebuggerLinkTest, ScriptTextSizeLimit) {
    ASSERT_EQ(0u, K().Start(LongScript(5)));
    Attach(frame, view);
    // A long comment line makes up the text: below 65530 bytes it is taken
    // (an odd last byte dropped, two zero bytes added), 65530 refused; an
    // empty text is kept as the two zero bytes.
    const struct {
        DWORD size;
        LRESULT result;
        uint32_t kept;  // memoryScriptLength; 0 none
    } cases[] = {{65528, 1, 65530}, {65529, 1, 65530}, {65530, 0, 0}, {1, 1, 2}, {0, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        K().ClearMemoryScript();
        std::vector<unsigned char> bytes(c.size + 1, 0);
        for (DWORD i = 0; i < c.size; i += 2)
            bytes[i] = ';';
        EXPECT_EQ(c.result,
                  Record(view, COPY_SCRIPT_TEXT, c.size ? bytes.data() : nullptr, c.size));
        ASSERT_EQ(c.kept, K().memoryScriptLength);
        if (c.kept) {
            ASSERT_NE(nullptr, K().memoryScript);
            EXPECT_TRUE(K().memoryScript[c.kept - 2] == 0 && K().memoryScript[c.kept - 1] == 0);
        }
    }
}

TEST_F(DebuggerLinkTest, ControlActsOnlyOnThePlayTab) {
    const wchar_t* path = LongScript(5);
    K().scriptPath = path;
    // Off the Play tab Step does nothing.
    main->field = TAB_MUSIC;
    Command(DBGCMD_CONTROL, DBGCTL_STEP);
    Pump(100);
    EXPECT_EQ(0u, K().running);
    EXPECT_TRUE(port.Words().empty());
    main->field = TAB_PLAY;
    Command(DBGCMD_CONTROL, DBGCTL_PAUSE);  // starts in break: stops before the first output
    ASSERT_TRUE(PumpUntil([&] { return K().GetState() == REPORTED_PAUSE; }));
    EXPECT_TRUE(port.Words().empty());
    Command(DBGCMD_CONTROL, DBGCTL_CONTINUE);
    ASSERT_TRUE(WaitWord(5));
    Command(DBGCMD_CONTROL, DBGCTL_STOP);
    ASSERT_TRUE(PumpUntil([&] { return K().running == 0; }));
    // Unknown arguments do nothing.
    Command(DBGCMD_CONTROL, 7);
    Pump(50);
    EXPECT_EQ(0u, K().running);
}

TEST_F(DebuggerLinkTest, NewPathOffThePlayTabWaits) {
    ASSERT_EQ(0u, K().Start(LongScript(5)));
    Attach(frame, view);
    K().Stop();
    main->field = TAB_SETTINGS;
    const wchar_t* next = LongScript(6);
    engineSeen.clear();
    EXPECT_EQ(1, Record(view, COPY_PATH_W, next, (DWORD)wcslen(next) * 2));
    Pump(50);
    EXPECT_STREQ(next, K().scriptPath.CStr());
    EXPECT_EQ(1u, K().reloadPending);
    EXPECT_EQ(0u, K().running);
    EXPECT_TRUE(Reported(KERNEL_INACTIVE));
    EXPECT_TRUE(Reported(COMPILER_NOT_PROCESSED));
    // On the Play tab an 8-bit path record restarts at once.
    main->field = TAB_PLAY;
    const wchar_t* third = LongScript(7);
    char ansi[MAX_PATH] = {};
    int n = WideCharToMultiByte(CP_ACP, 0, third, -1, ansi, MAX_PATH, nullptr, nullptr) - 1;
    port.Clear();
    EXPECT_EQ(1, Record(view, COPY_PATH_A_LATE, ansi, n));
    EXPECT_STREQ(third, K().scriptPath.CStr());
    ASSERT_TRUE(WaitWord(7));
}

TEST_F(DebuggerLinkTest, QueryLineAndSaveRestart) {
    ASSERT_EQ(0u, K().Start(LongScript(5)));
    Command(DBGCMD_QUERY_LINE, 1);  // no view: nothing to post to
    Attach(frame, view);
    Pump(10);
    viewSeen.clear();
    Command(DBGCMD_QUERY_LINE, 1);
    ASSERT_NE(nullptr, ViewCommand(DBGCMD_LINE));
    EXPECT_EQ((LPARAM)K().currentLine, ViewCommand(DBGCMD_LINE)->l);
    PlayControl(main, PLAY_RESTART, PLAY_BY_KEY);  // F6
    Pump(10);
    EXPECT_NE(nullptr, ViewCommand(DBGCMD_SAVE_RESTART));
    DebuggerQuit(main);
    Pump(10);
    ASSERT_NE(nullptr, ViewCommand(DBGCMD_QUIT));
    EXPECT_EQ(0, ViewCommand(DBGCMD_QUIT)->l);
}

// A debugger that vanished without detaching (killed, crashed) leaves its
// handles behind: the engine posts nothing to the gone view, and F6 and the
// Play page's Restart restart the kernel themselves.
TEST_F(DebuggerLinkTest, AVanishedViewGetsNothingAndRestartIsTheEngines) {
    ASSERT_EQ(0u, K().Start(LongScript(5)));
    ASSERT_TRUE(WaitWord(5));
    Attach(frame, view);
    DestroyWindow(frame);
    ASSERT_EQ(view, K().debuggerView);  // still known
    port.Clear();
    PlayControl(main, PLAY_RESTART, PLAY_BY_KEY);  // F6
    EXPECT_TRUE(WaitWord(5)) << "no restart";
}

// ---- starting the debugger program ----

std::vector<std::wstring> ReadLog(const std::wstring& path) {
    std::vector<std::wstring> lines;
    FILE* f = _wfopen(path.c_str(), L"r");
    if (!f)
        return lines;
    wchar_t buf[2048];
    while (fgetws(buf, 2048, f)) {
        std::wstring s = buf;
        while (!s.empty() && (s.back() == L'\n' || s.back() == L'\r'))
            s.pop_back();
        lines.push_back(s);
    }
    fclose(f);
    return lines;
}

bool HasLine(const std::vector<std::wstring>& lines, const std::wstring& line) {
    for (const std::wstring& l : lines)
        if (l == line)
            return true;
    return false;
}

TEST_F(DebuggerLinkTest, StartsTheDebuggerBesideTheProgram) {
    const std::wstring log = ExeFolder() + L"fakedw-" + Hex((UINT_PTR)engine) + L".txt";
    DeleteFileW(log.c_str());
    // No script yet: nothing starts.
    SendMessageW(engine, K().debugMsg37, 0, 0);
    EXPECT_EQ(nullptr, K().debuggerProcess.hProcess);

    const wchar_t* path = LongScript(5);
    ASSERT_EQ(0u, K().Start(path));
    SendMessageW(engine, K().debugMsg37, 0, 0);
    ASSERT_NE(nullptr, K().debuggerProcess.hProcess);
    // While it starts, another request starts no second one.
    HANDLE first = K().debuggerProcess.hProcess;
    SendMessageW(engine, K().debugMsg37, 0, 0);
    EXPECT_EQ(first, K().debuggerProcess.hProcess);
    // It attaches; the engine forgets the process and sends the records.
    ASSERT_TRUE(PumpUntil([&] { return K().debuggerView != nullptr; }, 15000));
    EXPECT_EQ(nullptr, K().debuggerProcess.hProcess);
    HWND debuggerFrame = K().debuggerFrame;
    // Shown again instead of a second start (asked of the debugger's thread
    // without waiting for it).
    SendMessageW(engine, K().debugMsg37, 0, 0);
    EXPECT_EQ(nullptr, K().debuggerProcess.hProcess);
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(debuggerFrame) != 0; }, 10000));
    // The engine's user interface ends: the debugger detaches and ends.
    DebuggerQuit(main);
    ASSERT_TRUE(PumpUntil([&] { return K().debuggerView == nullptr; }, 10000));
    ASSERT_TRUE(PumpUntil([&] { return HasLine(ReadLog(log), L"end"); }, 10000));

    std::vector<std::wstring> lines = ReadLog(log);
    const std::wstring program = ExeFolder() + L"brisel_dw.exe";
    EXPECT_TRUE(HasLine(lines, L"cmdline \"" + program + L"\""))
        << "quoted program path, no arguments";
    EXPECT_TRUE(HasLine(lines, L"engine " + Hex((UINT_PTR)engine) + L" 0"));
    // The greeting reaches the debugger only when its thread had a queue
    // within the engine's 15 tries; when it came, it names this engine.
    for (const std::wstring& l : lines) {
        if (l.rfind(L"greeting ", 0) == 0) {
            EXPECT_EQ(
                L"greeting " + Hex((UINT_PTR)engine) + L" " + std::to_wstring(GetCurrentThreadId()),
                l);
        }
    }
    EXPECT_TRUE(HasLine(lines, L"paths " + std::wstring(path)));
    EXPECT_TRUE(HasLine(lines, L"sender " + Hex((UINT_PTR)engine)));
    EXPECT_TRUE(HasLine(lines, L"command 11 0"));
    bool line = false;
    for (const std::wstring& l : lines)
        line = line || l.rfind(L"command 222 ", 0) == 0;
    EXPECT_TRUE(line) << "the current line";
    DeleteFileW(log.c_str());
}

TEST_F(DebuggerLinkTest, MissingEightBitDebuggerStartsNothing) {
    std::string text = "$5\r\nsleep 100000\r\n";
    ASSERT_EQ(0u, K().Start(ScriptFile(std::vector<unsigned char>(text.begin(), text.end()))));
    SendMessageW(engine, K().debugMsg37, 0, 0);  // brisel_da.exe is not here
    EXPECT_EQ(nullptr, K().debuggerProcess.hProcess);
    EXPECT_EQ(0u, K().debuggerProcess.dwProcessId);
}

}  // namespace
