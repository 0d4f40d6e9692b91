// The real engine (brisel.exe running vis_brisel.dll stand-alone on the
// simulated port, in a folder of its own) with this test as its debugger:
// a thread of the test owns a debugger's frame and view and attaches them
// as brisel_dw does. The view vanishes without detaching (as a killed
// debugger's does) before F6; the thread stops handling messages (as a
// hung debugger does) before Show Debugger; the view sends records of the
// sizes at the ends of the engine's range; an 8-bit script's debugger does
// not start.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "debugrecords.h"
#include "ids_mainmenu.h"
#include "launched.h"
#include "portlog.h"
#include "testfiles.h"
#include "testregistry.h"
#include "testwindow.h"

namespace {

const wchar_t kProgramKey[] = L"SOFTWARE\\kelbor\\brisel\\App";
// Bound of every wait for the engine or the port.
const DWORD kWaitMs = 20000;

std::vector<unsigned char> Utf16Script(const std::wstring& text) {
    std::vector<unsigned char> b = {0xFF, 0xFE};
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    b.insert(b.end(), p, p + text.size() * 2);
    return b;
}

// A script that writes word to the data register once, then waits.
std::wstring OneWord(unsigned word) {
    return L"$" + std::to_wstring(word) + L"\r\nsleep 100000\r\n";
}

// ---- the test's debugger ----------------------------------------------------

// A debugger's frame and view on a thread of their own. The view answers
// the engine's records with 1 and counts the commands it gets. Hang makes
// the thread stop handling messages until Resume (it notes when a message
// is sent to it meanwhile, and leaves it waiting); Vanish destroys both
// windows without telling the engine.
class TestDebugger {
public:
    TestDebugger() {
        InitializeCriticalSection(&lock);
        ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        hung = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        sentWhileHung = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        resume = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        thread = CreateThread(nullptr, 0, Run, this, 0, &threadId);
        WaitForSingleObject(ready, kWaitMs);
    }
    ~TestDebugger() {
        SetEvent(resume);
        PostThreadMessageW(threadId, WM_QUIT, 0, 0);
        WaitForSingleObject(thread, kWaitMs);
        CloseHandle(thread);
        CloseHandle(ready);
        CloseHandle(hung);
        CloseHandle(sentWhileHung);
        CloseHandle(resume);
        DeleteCriticalSection(&lock);
    }
    HWND Frame() const { return frame; }
    HWND View() const { return view; }

    // Posts the attach of brisel_dw to the engine and waits for the current
    // line the engine posts last when it attaches.
    bool Attach(HWND engine) {
        const unsigned lines = Commands(DBGCMD_LINE);
        PostMessageW(engine, RegisterWindowMessageW(kDebugMsg40Name), (WPARAM)frame, (LPARAM)view);
        return PumpUntil([&] { return Commands(DBGCMD_LINE) > lines; }, kWaitMs);
    }
    // The thread stops handling messages; true once it has.
    bool Hang() {
        PostMessageW(view, kHang, 0, 0);
        return WaitForSingleObject(hung, kWaitMs) == WAIT_OBJECT_0;
    }
    // True once a message was sent to the hung thread (within the bound).
    bool SentWhileHung() { return WaitForSingleObject(sentWhileHung, kWaitMs) == WAIT_OBJECT_0; }
    void Resume() { SetEvent(resume); }
    // Both windows go; the engine is not told.
    bool Vanish() {
        PostMessageW(view, kVanish, 0, 0);
        return PumpUntil([&] { return !IsWindow(frame) && !IsWindow(view); }, kWaitMs);
    }
    // BRISEL_DEBUG_MSG39 commands with this code the view has received.
    unsigned Commands(WPARAM code) { return Count(commands, code); }
    // Records of this kind the view has received.
    unsigned Records(ULONG_PTR kind) { return Count(records, kind); }

private:
    static const UINT kHang = WM_APP + 1;
    static const UINT kVanish = WM_APP + 2;

    unsigned Count(const std::vector<UINT_PTR>& seen, UINT_PTR value) {
        EnterCriticalSection(&lock);
        unsigned n = 0;
        for (UINT_PTR v : seen)
            n += v == value;
        LeaveCriticalSection(&lock);
        return n;
    }

    static LRESULT CALLBACK ViewProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        TestDebugger* self = reinterpret_cast<TestDebugger*>(GetWindowLongPtrW(w, GWLP_USERDATA));
        if (!self)
            return DefWindowProcW(w, m, wp, lp);
        if (m == WM_COPYDATA) {
            EnterCriticalSection(&self->lock);
            self->records.push_back(reinterpret_cast<const COPYDATASTRUCT*>(lp)->dwData);
            LeaveCriticalSection(&self->lock);
            return 1;
        }
        if (m == self->msg39) {
            EnterCriticalSection(&self->lock);
            self->commands.push_back(wp);
            LeaveCriticalSection(&self->lock);
            return 0;
        }
        if (m == kHang) {
            SetEvent(self->hung);
            // Wakes for a sent message without handling it.
            if (MsgWaitForMultipleObjects(1, &self->resume, FALSE, INFINITE, QS_SENDMESSAGE) ==
                WAIT_OBJECT_0 + 1)
                SetEvent(self->sentWhileHung);
            WaitForSingleObject(self->resume, INFINITE);
            return 0;
        }
        if (m == kVanish) {
            DestroyWindow(self->frame);
            return 0;
        }
        return DefWindowProcW(w, m, wp, lp);
    }

    static DWORD WINAPI Run(void* p) {
        TestDebugger* self = static_cast<TestDebugger*>(p);
        self->msg39 = RegisterWindowMessageW(kDebugMsg39Name);
        self->frame = MakeTestWindow(L"LumoraTestDebugFrame", DefWindowProcW, L"Test debugger",
                                     WS_OVERLAPPEDWINDOW, 300, 200, nullptr);
        self->view = MakeTestWindow(L"LumoraTestDebugView", ViewProc, L"", WS_CHILD | WS_VISIBLE,
                                    280, 150, self->frame);
        SetWindowLongPtrW(self->view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        SetEvent(self->ready);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0)
            DispatchMessageW(&msg);
        if (IsWindow(self->frame))
            DestroyWindow(self->frame);
        return 0;
    }

    CRITICAL_SECTION lock;
    HANDLE ready, hung, sentWhileHung, resume, thread;
    DWORD threadId = 0;
    UINT msg39 = 0;
    HWND frame = nullptr, view = nullptr;
    std::vector<UINT_PTR> commands;  // codes of BRISEL_DEBUG_MSG39
    std::vector<UINT_PTR> records;   // kinds of WM_COPYDATA
};

// ---- the engine -------------------------------------------------------------

class EngineWithDebugger : public ::testing::Test {
protected:
    void SetUp() override {
        folder = MakeTestFolder(L"enginelink", {{L"brisel.exe", L"brisel.exe"},
                                                {L"vis_brisel.dll", L"vis_brisel.dll"},
                                                {L"WinRing0.dll", L"WinRing0.dll"},
                                                {L"inpout32.dll", L"inpout32.dll"},
                                                {L"bass.dll", L"bass.dll"}});
        portLog = folder + L"port-log.txt";
        SetEnvironmentVariableW(L"LUMORA_PORT_LOG", portLog.c_str());
        SetEnvironmentVariableW(L"LUMORA_SIMPORT",
                                (L"enginelink" + std::to_wstring(GetCurrentProcessId())).c_str());
        // The engine starts on the Play tab, the LPT port as its output.
        ClearHostSettingsKeys();
        ASSERT_TRUE(SetRegDword(HKEY_CURRENT_USER, kProgramKey, L"Field", 0));
        ASSERT_TRUE(SetRegDword(HKEY_CURRENT_USER, kProgramKey, L"plugin", 0));
    }
    void TearDown() override {
        if (engine) {
            if (window)
                PostMessageW(window, WM_COMMAND, IDM_EXIT, 0);
            engine->Exit(kWaitMs);
            delete engine;
        }
        SetEnvironmentVariableW(L"LUMORA_PORT_LOG", nullptr);
        SetEnvironmentVariableW(L"LUMORA_SIMPORT", nullptr);
        ClearHostSettingsKeys();
    }

    // Starts the engine on a script file of these bytes and waits until
    // the script has written firstWord.
    void StartEngine(const std::vector<unsigned char>& script, unsigned firstWord) {
        const std::wstring path = folder + L"show.txt";
        ASSERT_TRUE(WriteWholeFile(path, script.data(), script.size()));
        engine = new Launched(folder + L"brisel.exe", L"\"" + path + L"\"", folder);
        ASSERT_TRUE(engine->started);
        window = engine->WaitForWindowOfClass(L"BRISEL");
        ASSERT_NE(nullptr, window);
        ASSERT_TRUE(WaitWord(firstWord, 0)) << "the script does not run";
    }

    // Data register writes so far.
    size_t Writes() { return ReadPortLog(portLog).size(); }
    // Waits until word is written to the data register after the first
    // `from` writes of the log.
    bool WaitWord(unsigned word, size_t from) {
        return PumpUntil([&] { return WrittenSince(word, from); }, kWaitMs);
    }
    bool WrittenSince(unsigned word, size_t from) {
        const std::vector<PortLogWrite> writes = ReadPortLog(portLog);
        for (size_t i = from; i < writes.size(); ++i)
            if (writes[i].port == 0x378 && writes[i].value == word)
                return true;
        return false;
    }
    // The engine's user-interface thread goes on taking its posted
    // messages: the Hide command reaches the main window (a thread waiting
    // for another one still answers sent messages, but takes no posted
    // ones), then Show brings it back.
    bool EngineGoesOn() {
        PostMessageW(window, WM_COMMAND, IDM_HIDE, 0);
        const bool hidden = PumpUntil([&] { return !IsWindowVisible(window); }, kWaitMs);
        PostMessageW(window, WM_COMMAND, IDM_SHOW, 0);
        return hidden && PumpUntil([&] { return IsWindowVisible(window) != 0; }, kWaitMs);
    }
    LRESULT SendRecord(HWND from, ULONG_PTR kind, const void* data, DWORD size) {
        COPYDATASTRUCT cd = {kind, size, const_cast<void*>(data)};
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(window, WM_COPYDATA, (WPARAM)from, (LPARAM)&cd, SMTO_NORMAL,
                                 kWaitMs, &result))
            return -1;
        return (LRESULT)result;
    }
    void Key(UINT vk) { PostMessageW(window, WM_KEYDOWN, vk, 1); }

    std::wstring folder, portLog;
    Launched* engine = nullptr;
    HWND window = nullptr;
};

}  // namespace

// F6 on the Play tab asks the attached debugger for its text; once the
// debugger's windows are gone without a detach, F6 restarts the script
// itself.
TEST_F(EngineWithDebugger, F6RestartsTheScriptOnceTheDebuggerHasVanished) {
    StartEngine(Utf16Script(OneWord(5)), 5);
    TestDebugger debugger;
    ASSERT_TRUE(debugger.Attach(window));
    Key(VK_F6);
    ASSERT_TRUE(PumpUntil([&] { return debugger.Commands(DBGCMD_SAVE_RESTART) == 1; }, kWaitMs))
        << "F6 does not reach the attached debugger";

    ASSERT_TRUE(debugger.Vanish());
    const size_t before = Writes();
    Key(VK_F6);
    EXPECT_TRUE(WaitWord(5, before)) << "F6 restarts nothing";
    EXPECT_EQ(1u, debugger.Commands(DBGCMD_SAVE_RESTART));
}

// Show Debugger with an attached debugger that does not handle messages:
// the engine asks its frame to show without waiting for it, and goes on
// with its own messages; the frame shows once the debugger handles
// messages again.
TEST_F(EngineWithDebugger, ShowDebuggerDoesNotWaitForAHungDebugger) {
    StartEngine(Utf16Script(OneWord(5)), 5);
    const struct {
        const char* what;
        std::function<void(HWND)> ask;
    } ways[] = {
        {"F12", [](HWND w) { PostMessageW(w, WM_KEYDOWN, VK_F12, 1); }},
        {"Show Debugger...", [](HWND w) { PostMessageW(w, WM_COMMAND, IDM_SHOW_DEBUGGER, 0); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(window) != 0; }, kWaitMs));
        TestDebugger debugger;
        ASSERT_TRUE(debugger.Attach(window));
        ASSERT_FALSE(IsWindowVisible(debugger.Frame()));
        ASSERT_TRUE(debugger.Hang());
        way.ask(window);
        ASSERT_TRUE(debugger.SentWhileHung()) << "the engine asks the frame nothing";
        EXPECT_TRUE(EngineGoesOn()) << "the engine waits for the hung debugger";
        debugger.Resume();
        EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(debugger.Frame()) != 0; }, kWaitMs))
            << "the frame is not shown";
        // The next debugger attaches in its place.
        PostMessageW(window, RegisterWindowMessageW(kDebugMsg39Name), DBGCMD_DETACH,
                     (LPARAM)debugger.View());
    }
}

// The engine takes every record below 65530 bytes from the attached view:
// an edited text of 65529 bytes (its odd last byte dropped) and one of
// 65528 restart the script from it, 65530 bytes are refused; an empty text
// is taken; a path record of an odd size or padded with zeros to 65529
// bytes loads its script, an empty one is taken, 65530 bytes are refused.
// A script of another path makes the engine drop its debugger (it closes
// it and starts one of its own): the test's debugger attaches again.
TEST_F(EngineWithDebugger, RecordSizesAtTheEndsOfTheRange) {
    StartEngine(Utf16Script(OneWord(5)), 5);
    TestDebugger debugger;
    ASSERT_TRUE(debugger.Attach(window));

    // A text that writes word, padded with comment lines to bytes bytes.
    auto text = [](unsigned word, size_t bytes) {
        std::wstring t = OneWord(word);
        const size_t units = bytes / 2;
        while (t.size() + 20 <= units)
            t += L";_________________\r\n";
        while (t.size() < units)
            t += L";";
        std::vector<unsigned char> b(bytes, 0);
        memcpy(b.data(), t.data(), units * 2);
        if (bytes % 2)
            b[bytes - 1] = 'x';  // the odd byte
        return b;
    };
    // A path record of a new script file, padded with zeros to bytes.
    int files = 0;
    auto path = [&](unsigned word, size_t bytes, bool odd) {
        const std::wstring p = folder + L"next" + std::to_wstring(++files) + L".txt";
        const std::vector<unsigned char> script = Utf16Script(OneWord(word));
        WriteWholeFile(p, script.data(), script.size());
        size_t size = bytes ? bytes : p.size() * 2 + (odd ? 1 : 0);
        std::vector<unsigned char> b(size, 0);
        memcpy(b.data(), p.data(), p.size() * 2);
        if (odd)
            b[size - 1] = 'x';
        return b;
    };
    const struct {
        const char* what;
        ULONG_PTR kind;
        std::vector<unsigned char> data;
        LRESULT result;
        unsigned word;   // written once the record is taken; 0 none
        bool otherPath;  // the engine drops the debugger
    } cases[] = {
        {"text of 65529 bytes", COPY_SCRIPT_TEXT, text(21, 65529), 1, 21, false},
        {"text of 65530 bytes", COPY_SCRIPT_TEXT, text(22, 65530), 0, 0, false},
        {"text of 65528 bytes", COPY_SCRIPT_TEXT, text(23, 65528), 1, 23, false},
        {"empty text", COPY_SCRIPT_TEXT, {}, 1, 0, false},
        {"path of odd size", COPY_PATH_W, path(24, 0, true), 1, 24, true},
        {"path padded to 65529 bytes", COPY_PATH_W, path(25, 65529, false), 1, 25, true},
        {"path of 65530 bytes", COPY_PATH_W, path(26, 65530, false), 0, 0, false},
        {"empty UTF-16 path, late reply", COPY_PATH_W_LATE, {}, 1, 0, true},
        {"empty 8-bit path", COPY_PATH_A, {}, 1, 0, false},  // the same empty path
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = Writes();
        const unsigned quits = debugger.Commands(DBGCMD_QUIT);
        EXPECT_EQ(c.result,
                  SendRecord(debugger.View(), c.kind, c.data.empty() ? nullptr : c.data.data(),
                             (DWORD)c.data.size()));
        if (c.word)
            EXPECT_TRUE(WaitWord(c.word, before)) << "the script does not restart from it";
        if (c.otherPath) {
            ASSERT_TRUE(PumpUntil([&] { return debugger.Commands(DBGCMD_QUIT) > quits; }, kWaitMs));
            ASSERT_TRUE(debugger.Attach(window));
        }
    }
    EXPECT_FALSE(WrittenSince(22, 0)) << "a refused text ran";
    EXPECT_FALSE(WrittenSince(26, 0)) << "a refused path ran";
}

// F12 on an 8-bit script starts the 8-bit debugger, which is not there: the
// failure is a status line with the system's reason, in the log too.
TEST_F(EngineWithDebugger, AFailedDebuggerStartIsAStatusLine) {
    const std::string script = "$5\r\nsleep 100000\r\n";
    StartEngine(std::vector<unsigned char>(script.begin(), script.end()), 5);
    Key(VK_F12);
    wchar_t reason[256] = L"";
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   ERROR_FILE_NOT_FOUND, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reason, 256,
                   nullptr);
    std::wstring why = reason;
    while (!why.empty() && (why.back() == L'\n' || why.back() == L'\r'))
        why.pop_back();
    const std::wstring line = L"Can't start debugger " + folder + L"brisel_da.exe #2:" + why;
    std::wstring log;
    EXPECT_TRUE(PumpUntil(
        [&] {
            log = ReadUtf16File(folder + L"brisel-log.txt");
            return log.find(line) != std::wstring::npos;
        },
        kWaitMs))
        << "no such line in the log";
}
