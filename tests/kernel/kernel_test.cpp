// The kernel thread on the real clock: control operations from this (the
// user-interface) thread, and the messages the kernel posts to a
// message-only main window, in the order they arrive.
#include <gtest/gtest.h>

#include <windows.h>
#include <stdio.h>

#include <functional>
#include <string>
#include <vector>

#include "heapusage.h"
#include "lptkernel.h"
#include "postingshell.h"
#include "quietport.h"
#include "testfiles.h"
#include "testwindow.h"

namespace {

struct Posted {
    UINT msg;
    WPARAM w;
    LPARAM l;
};

std::vector<Posted>* g_sink = nullptr;

LRESULT CALLBACK SinkProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (g_sink && (m == WM_KERNEL_REPORT || m == WM_SCRIPT_STATE || m == WM_COMMAND ||
                   m == WM_KERNEL_LEDS || m == WM_KERNEL_FAULT))
        g_sink->push_back({m, w, l});
    return DefWindowProcW(h, m, w, l);
}

// Port words written by the kernel thread; optionally blocks or slows down.
class ThreadPort : public QuietKernelPort {
public:
    ThreadPort() { InitializeCriticalSection(&lock); }
    ~ThreadPort() { DeleteCriticalSection(&lock); }
    void Write(uint32_t word) override {
        EnterCriticalSection(&lock);
        words.push_back(word);
        LeaveCriticalSection(&lock);
        if (blockWrites)
            WaitForSingleObject(never, INFINITE);
    }
    void RawStop(uint32_t) override {
        if (rawStopMs)
            Sleep(rawStopMs);
    }
    size_t Count() {
        EnterCriticalSection(&lock);
        size_t n = words.size();
        LeaveCriticalSection(&lock);
        return n;
    }
    std::vector<uint32_t> Words() {
        EnterCriticalSection(&lock);
        std::vector<uint32_t> w = words;
        LeaveCriticalSection(&lock);
        return w;
    }
    volatile bool blockWrites = false;
    volatile DWORD rawStopMs = 0;
    HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);

private:
    CRITICAL_SECTION lock;
    std::vector<uint32_t> words;
};

// The real clock, except that it holds the kernel thread at one of the
// calls a run makes as it starts (before its registers are reset, while they
// are, or after, just before the run looks at the requested state) until the
// control side has made a terminate request: a request that comes in at
// that very moment of a new run, however the threads are scheduled.
class HoldingClock : public KernelClock {
public:
    enum Point { HOLD_NONE, HOLD_SEED, HOLD_RESET, HOLD_PERIOD };

    HoldingClock() : reached(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~HoldingClock() { CloseHandle(reached); }

    // Holds the next run's thread at point until kernel's requested state
    // is terminate (at most kHoldMs). Called on the control thread; any other
    // thread that makes the call is the kernel's (its id is stored only
    // after the thread has started).
    void HoldAt(Point point, LptKernel* k) {
        kernel = k;
        control = GetCurrentThreadId();
        ResetEvent(reached);
        at = point;
    }
    // Waits until the kernel thread is held; false after ms.
    bool WaitHeld(DWORD ms = 10000) { return WaitForSingleObject(reached, ms) == WAIT_OBJECT_0; }
    // Whether the hold ended because the request came (not by its bound).
    bool SawRequest() const { return sawRequest; }

    uint32_t RandomSeed() override {
        Hold(HOLD_SEED);
        return real->RandomSeed();
    }
    LocalFileTime Now() override {
        Hold(HOLD_RESET);
        return real->Now();
    }
    void BeginPeriod() override {
        Hold(HOLD_PERIOD);
        real->BeginPeriod();
    }
    MonoTime Ticks() override { return real->Ticks(); }
    DWORD WaitUntil(HANDLE e, MonoTime target) override { return real->WaitUntil(e, target); }
    void LocalTime(SYSTEMTIME* out) override { real->LocalTime(out); }
    DWORD Wait(HANDLE e, uint32_t ms) override { return real->Wait(e, ms); }
    DWORD Wait2(HANDLE a, HANDLE b, uint32_t ms) override { return real->Wait2(a, b, ms); }
    void Sleep(uint32_t ms) override { real->Sleep(ms); }
    void EndPeriod() override { real->EndPeriod(); }
    bool JoinThread(HANDLE t, uint32_t ms) override { return real->JoinThread(t, ms); }

private:
    static const DWORD kHoldMs = 20000;

    void Hold(Point point) {
        if (at != point || !kernel || GetCurrentThreadId() == control)
            return;
        at = HOLD_NONE;
        SetEvent(reached);
        const DWORD start = GetTickCount();
        while (kernel->requestedState != STATE_TERMINATE && GetTickCount() - start < kHoldMs)
            ::Sleep(1);
        // The control side goes on after its request: let it get ahead.
        ::Sleep(20);
        sawRequest = kernel->requestedState == STATE_TERMINATE;
    }

    SystemClock* real = SystemClock::Instance();
    LptKernel* volatile kernel = nullptr;
    volatile DWORD control = 0;
    volatile Point at = HOLD_NONE;
    volatile bool sawRequest = false;
    HANDLE reached;
};

class KernelThread : public ::testing::Test {
protected:
    void SetUp() override {
        window = MakeMessageWindow(L"KernelTestSink", SinkProc);
        ASSERT_NE(nullptr, window);
        g_sink = &messages;
        shell.mainWindow = window;
        kernel = new LptKernel;
        kernel->SetShell(&shell);
        kernel->SetPortIo(&port);
    }

    void TearDown() override {
        kernel->Stop();
        Pump(20);
        kernel->SetPortIo(nullptr);
        delete kernel;
        g_sink = nullptr;
        DestroyWindow(window);
        for (const std::wstring& f : files)
            DeleteFileW(f.c_str());
    }

    // Writes a script file of this test program and returns its path.
    const wchar_t* Script(const std::string& bytes) {
        wchar_t index[16];
        swprintf(index, 16, L"_%u.txt", (unsigned)files.size());
        const std::wstring path = TempPath(L"kernel", index);
        WriteWholeFile(path, bytes.data(), bytes.size());
        files.push_back(path);
        return files.back().c_str();
    }

    void Pump(DWORD ms) {
        DWORD start = GetTickCount();
        do {
            MSG m;
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&m);
            Sleep(1);
        } while (GetTickCount() - start < ms);
    }

    bool PumpUntil(const std::function<bool()>& done, DWORD ms = 8000) {
        DWORD start = GetTickCount();
        for (;;) {
            MSG m;
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&m);
            if (done())
                return true;
            if (GetTickCount() - start > ms)
                return false;
            Sleep(1);
        }
    }

    bool Has(UINT msg, WPARAM w, LPARAM l) const {
        for (const Posted& p : messages)
            if (p.msg == msg && p.w == w && p.l == l)
                return true;
        return false;
    }
    size_t CountOf(UINT msg, WPARAM w, LPARAM l) const {
        size_t n = 0;
        for (const Posted& p : messages)
            n += p.msg == msg && p.w == w && p.l == l;
        return n;
    }
    // Reports of one code, whatever their argument.
    size_t ReportsOf(uint32_t code) const {
        size_t n = 0;
        for (const Posted& p : messages)
            n += p.msg == WM_KERNEL_REPORT && p.w == code;
        return n;
    }
    bool Ended() const { return Has(WM_COMMAND, CMD_SHOW, 0); }
    bool InState(uint32_t s) const { return !messages.empty() && kernel->GetState() == s; }
    bool StateSeen(uint32_t s) const { return Has(WM_SCRIPT_STATE, kScriptStateTag, s); }

    // The messages as a line: "R<code>:<arg>" reports, "S<n>" states,
    // "C<id>" commands, "L<n>" LED counts.
    std::string Trail() const {
        std::string s;
        char b[40];
        for (const Posted& p : messages) {
            if (p.msg == WM_KERNEL_REPORT)
                snprintf(b, sizeof b, "R%X:%X ", (unsigned)p.w, (unsigned)p.l);
            else if (p.msg == WM_SCRIPT_STATE)
                snprintf(b, sizeof b, "S%u ", (unsigned)p.l);
            else if (p.msg == WM_COMMAND)
                snprintf(b, sizeof b, "C%u ", (unsigned)p.w);
            else if (p.msg == WM_KERNEL_LEDS)
                snprintf(b, sizeof b, "L%u ", (unsigned)p.w);
            else
                snprintf(b, sizeof b, "F%u ", (unsigned)p.w);
            s += b;
        }
        return s;
    }

    HWND window = nullptr;
    std::vector<Posted> messages;
    PostingShell shell;
    LptKernel* kernel = nullptr;
    ThreadPort port;
    std::vector<std::wstring> files;
};

TEST_F(KernelThread, NormalRunPostsItsMessagesInOrder) {
    ASSERT_EQ(0u, kernel->Start(Script("on\noff\n")));
    ASSERT_TRUE(PumpUntil([&] { return Ended(); })) << Trail();
    EXPECT_EQ("R40000001:80000002 R80000000:0 S1 R80000000:0 R80000006:80000002 S3 C32780 ",
              Trail());
    EXPECT_EQ((std::vector<uint32_t>{0xFFFFFFFF, 0, 0}), port.Words());
    EXPECT_EQ(0u, kernel->running);
}

TEST_F(KernelThread, StopEndsALongDelayAtOnce) {
    ASSERT_EQ(0u, kernel->Start(Script("on\nsleep 10000\noff\n")));
    ASSERT_TRUE(PumpUntil([&] { return port.Count() == 1; }));
    Pump(50);
    kernel->Stop();
    ASSERT_TRUE(PumpUntil([&] { return Ended(); })) << Trail();
    EXPECT_EQ("R40000001:80000003 R80000000:0 S1 R80000000:0 R80000006:80000003 S3 C32780 ",
              Trail());
    EXPECT_EQ(1u, port.Count());
    EXPECT_EQ(0u, kernel->forcedEnd);
    EXPECT_EQ(0u, kernel->Program().Count());
}

TEST_F(KernelThread, ErrorsEndTheRun) {
    struct Row {
        const char* script;
        const char* trail;
    };
    const Row rows[] = {
        {"on\njump nowhere\n",
         "R40000001:80000002 R80000000:0 S1 R80000000:0 R80000009:80000002 "
         "R80000006:80000002 S3 C32780 "},
        {"label a\ngoto a\n",
         "R40000001:80000002 R80000000:0 S1 R80000000:0 R8000000D:80000002 S3 C32780 "},
        {"ret\n",
         "R40000001:80000001 R80000000:0 S1 R80000000:0 R80000008:80000001 R80000006:80000001 S3 "
         "C32780 "},
    };
    for (const Row& r : rows) {
        messages.clear();
        ASSERT_EQ(0u, kernel->Start(Script(r.script)));
        ASSERT_TRUE(PumpUntil([&] { return Ended(); })) << Trail();
        EXPECT_EQ(r.trail, Trail()) << r.script;
        kernel->Terminate(1);
    }
}

TEST_F(KernelThread, CompiledLinesAreCounted) {
    std::string text;
    for (int i = 0; i < 25; ++i)
        text += (i % 2) ? "on\n" : "; a comment\n";
    ASSERT_EQ(0u, kernel->Start(Script(text)));
    ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(WM_KERNEL_REPORT, messages[0].msg);
    EXPECT_EQ((WPARAM)COMPILER_COMPILED, messages[0].w);
    EXPECT_EQ((LPARAM)0x80000019, messages[0].l);
}

TEST_F(KernelThread, FilesThatCannotRun) {
    struct Row {
        std::string bytes;
        bool create;
        uint32_t result;
        uint32_t status;
    };
    std::string big(kScriptMaxBytes + 1, ' ');
    big[0] = ';';
    const Row rows[] = {
        {"", false, 1, KERNEL_NO_FILE},
        {"", true, 2, KERNEL_FILE_TOO_SMALL},
        {big, true, 3, KERNEL_FILE_TOO_LARGE},
    };
    for (const Row& r : rows) {
        messages.clear();
        const wchar_t* path = r.create ? Script(r.bytes) : L"C:\\no\\such\\script.txt";
        EXPECT_EQ(r.result, kernel->Start(path));
        Pump(20);
        ASSERT_EQ(1u, messages.size()) << Trail();
        EXPECT_EQ((WPARAM)r.status, messages[0].w);
        EXPECT_EQ(0u, kernel->running) << "the kernel stays startable";
    }
    // Exactly the largest size is accepted.
    std::string most(kScriptMaxBytes, ' ');
    most[0] = ';';
    messages.clear();
    EXPECT_EQ(0u, kernel->Start(Script(most)));
    ASSERT_TRUE(PumpUntil([&] { return Ended(); })) << Trail();
    EXPECT_TRUE(Has(WM_KERNEL_REPORT, COMPILER_COMPILED, 0x80000001));
}

TEST_F(KernelThread, Utf16ScriptIsConvertedBeforeCompiling) {
    const char text[] = "on\r\n$5\r\n";
    std::string bytes = "\xFF\xFE";
    for (const char* c = text; *c; ++c) {
        bytes += *c;
        bytes += '\0';
    }
    ASSERT_EQ(0u, kernel->Start(Script(bytes)));
    ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
    EXPECT_EQ(1u, kernel->scriptKind);
    EXPECT_EQ((std::vector<uint32_t>{0xFFFFFFFF, 5, 5}), port.Words());
    EXPECT_TRUE(Has(WM_KERNEL_REPORT, COMPILER_COMPILED, 0x80000003)) << Trail();
}

TEST_F(KernelThread, PauseOnAStoppedKernelBreaksBeforeTheFirstOutput) {
    kernel->scriptPath = Script("on\noff\n");
    kernel->Pause();
    ASSERT_TRUE(PumpUntil([&] { return Has(WM_KERNEL_REPORT, KERNEL_BREAK, 0x80000001); }))
        << Trail();
    Pump(100);
    EXPECT_EQ(0u, port.Count());
    EXPECT_EQ((uint32_t)REPORTED_PAUSE, kernel->GetState());
    kernel->Continue();
    ASSERT_TRUE(PumpUntil([&] { return Ended(); })) << Trail();
    EXPECT_EQ(3u, port.Count());
    EXPECT_EQ(
        "R40000001:80000002 R80000000:0 S2 R80000000:0 R80000007:80000001 S1 R80000000:0 "
        "R80000006:80000002 S3 C32780 ",
        Trail());
}

TEST_F(KernelThread, StepMakesOneOutputAtATime) {
    kernel->scriptPath = Script("on\noff\non\n");
    kernel->Step();
    ASSERT_TRUE(PumpUntil([&] { return Has(WM_KERNEL_REPORT, KERNEL_BREAK, 0x80000002); }))
        << Trail();
    Pump(50);
    EXPECT_EQ(1u, port.Count()) << "the first output at once, then a stop before the second";
    kernel->Step();
    ASSERT_TRUE(PumpUntil([&] { return Has(WM_KERNEL_REPORT, KERNEL_BREAK, 0x80000003); }))
        << Trail();
    EXPECT_EQ(2u, port.Count());
    kernel->Continue();
    ASSERT_TRUE(PumpUntil([&] { return Ended(); })) << Trail();
    EXPECT_EQ((std::vector<uint32_t>{0xFFFFFFFF, 0, 0xFFFFFFFF, 0xFFFFFFFF}), port.Words());
}

TEST_F(KernelThread, TraceStopsAtEveryLine) {
    kernel->scriptPath = Script("on\noff\n");
    kernel->TraceLines();
    ASSERT_TRUE(PumpUntil([&] { return Has(WM_KERNEL_REPORT, KERNEL_BREAK, 0x80000001); }))
        << Trail();
    Pump(50);
    EXPECT_EQ(0u, port.Count());
    kernel->TraceLines();
    ASSERT_TRUE(PumpUntil([&] { return Has(WM_KERNEL_REPORT, KERNEL_BREAK, 0x80000002); }))
        << Trail();
    EXPECT_EQ(1u, port.Count());
    kernel->Continue();
    ASSERT_TRUE(PumpUntil([&] { return Ended(); })) << Trail();
    EXPECT_EQ(3u, port.Count());
    EXPECT_EQ(1u, CountOf(WM_KERNEL_REPORT, KERNEL_STOPPED, 0x80000002));
}

TEST_F(KernelThread, ControlWhileRunning) {
    // Pause inside a delay, step twice, trace, continue, stop. The delay is
    // long, so that the pause lands in it however slowly this thread runs;
    // no step below waits it out (pause, step, trace and stop cut it short).
    ASSERT_EQ(0u, kernel->Start(Script("label top\non\nsleep 60000\noff\ngoto top\n")));
    ASSERT_TRUE(PumpUntil([&] { return port.Count() == 1; }));
    EXPECT_EQ((uint32_t)REPORTED_PLAY, kernel->Continue()) << "Continue while playing does nothing";
    kernel->Pause();
    ASSERT_TRUE(PumpUntil([&] { return Has(WM_KERNEL_REPORT, KERNEL_BREAK, 0x80000004); }))
        << Trail();
    EXPECT_EQ(1u, port.Count()) << "the pause cut the delay short without output";
    kernel->Step();
    ASSERT_TRUE(PumpUntil([&] { return port.Count() == 2; }));
    kernel->Step();
    ASSERT_TRUE(PumpUntil([&] { return port.Count() == 3; }));
    // Stopped again before the off (not yet at its line word, where a trace
    // request would stop first).
    ASSERT_TRUE(PumpUntil([&] { return CountOf(WM_KERNEL_REPORT, KERNEL_BREAK, 0x80000004) == 2; }))
        << Trail();
    // Trace passes the waiting output and stops at the next line word.
    kernel->TraceLines();
    ASSERT_TRUE(PumpUntil([&] { return Has(WM_KERNEL_REPORT, KERNEL_BREAK, 0x80000005); }))
        << Trail();
    EXPECT_EQ(4u, port.Count());
    kernel->Continue();
    ASSERT_TRUE(PumpUntil([&] { return port.Count() >= 5; }));
    EXPECT_EQ((uint32_t)REPORTED_PLAY, kernel->GetState());
    kernel->Stop();
    ASSERT_TRUE(PumpUntil([&] { return Ended(); })) << Trail();
    EXPECT_EQ((uint32_t)REPORTED_STOP, kernel->GetState());
    EXPECT_EQ(0u, kernel->forcedEnd);
}

TEST_F(KernelThread, StopWhilePaused) {
    kernel->scriptPath = Script("on\noff\n");
    kernel->Pause();
    ASSERT_TRUE(PumpUntil([&] { return Has(WM_KERNEL_REPORT, KERNEL_BREAK, 0x80000001); }));
    kernel->Stop();
    ASSERT_TRUE(PumpUntil([&] { return Ended(); })) << Trail();
    EXPECT_EQ(0u, port.Count());
    EXPECT_TRUE(Has(WM_KERNEL_REPORT, KERNEL_STOPPED, 0x80000001));
}

TEST_F(KernelThread, RestartRunsTheScriptAgain) {
    ASSERT_EQ(0u, kernel->Start(Script("on\nsleep 10000\noff\n")));
    ASSERT_TRUE(PumpUntil([&] { return port.Count() == 1; }));
    kernel->Restart();
    ASSERT_TRUE(PumpUntil([&] { return port.Count() == 2; }));
    EXPECT_EQ(2u, CountOf(WM_KERNEL_REPORT, COMPILER_COMPILED, 0x80000003)) << Trail();
    EXPECT_EQ(1u, CountOf(WM_KERNEL_REPORT, KERNEL_STOPPED, 0x80000003)) << Trail();
    EXPECT_EQ(1u, kernel->running);
}

TEST_F(KernelThread, ContinueRightAfterARunEndsStartsAgain) {
    // The end steps of a run take a while (a slow output device): Continue
    // in that gap must start the script again, not fail as already running.
    port.rawStopMs = 300;
    ASSERT_EQ(0u, kernel->Start(Script("on\n")));
    ASSERT_TRUE(PumpUntil([&] { return StateSeen(REPORTED_STOP); }));
    kernel->Continue();
    ASSERT_TRUE(PumpUntil([&] {
        return CountOf(WM_KERNEL_REPORT, KERNEL_STOPPED, 0x80000001) == 2;
    })) << Trail();
    EXPECT_EQ(4u, port.Count());
}

TEST_F(KernelThread, LedsIsPostedNotSent) {
    ASSERT_EQ(0u, kernel->Start(Script("leds 8\non\nsleep 10000\noff\n")));
    // Nobody pumps while the kernel runs the leds statement and Stop waits.
    while (port.Count() < 1)
        Sleep(1);
    kernel->Stop();
    EXPECT_EQ(0u, kernel->forcedEnd);
    Pump(20);
    EXPECT_TRUE(Has(WM_KERNEL_LEDS, 8, 0)) << Trail();
}

TEST_F(KernelThread, ForcedEndRunsTheEndSteps) {
    port.blockWrites = true;
    ASSERT_EQ(0u, kernel->Start(Script("on\noff\n")));
    ASSERT_TRUE(PumpUntil([&] { return port.Count() == 1; }));
    kernel->Stop();  // the kernel thread never answers: ended by force
    EXPECT_EQ(1u, kernel->forcedEnd);
    EXPECT_EQ((uint32_t)REPORTED_STOP, kernel->GetState());
    EXPECT_EQ(0u, kernel->running);
    EXPECT_EQ(0u, kernel->alive);
    Pump(20);
    EXPECT_TRUE(StateSeen(REPORTED_STOP));
    // And the kernel can run again.
    port.blockWrites = false;
    messages.clear();
    ASSERT_EQ(0u, kernel->Start(Script("on\n")));
    ASSERT_TRUE(PumpUntil([&] { return Ended(); })) << Trail();
}

// Stop waits for a slow end with growing waits (50 ms, then 50 ms longer
// each time, about 6.8 s in all): a run whose end takes 1.5 s (an output
// device slow to stop) ends by itself, not by force.
TEST_F(KernelThread, StopWaitsForAnEndThatTakesOneAndAHalfSeconds) {
    ASSERT_EQ(0u, kernel->Start(Script("on\nsleep 10000\noff\n")));
    ASSERT_TRUE(PumpUntil([&] { return port.Count() == 1; }));
    port.rawStopMs = 1500;
    const DWORD start = GetTickCount();
    kernel->Stop();
    const DWORD spent = GetTickCount() - start;
    EXPECT_EQ(0u, kernel->forcedEnd);
    EXPECT_EQ(0u, kernel->alive);
    // The thread's own last message (a forced end does not post it).
    ASSERT_TRUE(PumpUntil([&] { return Ended(); })) << Trail();
    printf("Stop waited %lu ms for an end of 1500 ms\n", static_cast<unsigned long>(spent));
}

TEST_F(KernelThread, AChangeWhoseWakeUpWasLostIsSeenOnTheNextTimeOut) {
    // The control side's signal can be swallowed by the kernel's own reset;
    // here the state changes with no signal at all.
    kernel->scriptPath = Script("on\noff\non\n");
    kernel->Pause();
    ASSERT_TRUE(PumpUntil([&] { return Has(WM_KERNEL_REPORT, KERNEL_BREAK, 0x80000001); }))
        << Trail();
    Pump(150);
    kernel->requestedState = STATE_RUN;
    ASSERT_TRUE(PumpUntil([&] { return port.Count() >= 1; }, 2000))
        << "the break wait saw the run state";

    messages.clear();
    kernel->Stop();
    kernel->scriptPath = Script("on\noff\non\n");
    kernel->TraceLines();
    ASSERT_TRUE(PumpUntil([&] { return Has(WM_KERNEL_REPORT, KERNEL_BREAK, 0x80000001); }))
        << Trail();
    Pump(150);
    size_t before = port.Count();
    kernel->requestedState = STATE_RUN;
    ASSERT_TRUE(PumpUntil([&] { return port.Count() > before; }, 2000))
        << "the trace stop saw the run state";
    ASSERT_TRUE(PumpUntil([&] { return Ended(); })) << Trail();
}

TEST_F(KernelThread, TerminatePutsTheLedCountBack) {
    ASSERT_EQ(0u, kernel->Start(Script("leds 8\non\nsleep 10000\noff\n")));
    ASSERT_TRUE(PumpUntil([&] { return port.Count() == 1; }));
    kernel->Stop();
    Pump(20);
    EXPECT_TRUE(Has(WM_KERNEL_LEDS, 8, 0)) << Trail();
    EXPECT_TRUE(Has(WM_KERNEL_LEDS, 12, 0)) << Trail();
    EXPECT_EQ(12u, shell.ledCount);
}

// A request that finds nothing to end must not end the next run: Stop on an
// idle kernel, then Start, runs the whole script.
TEST_F(KernelThread, StopOnAnIdleKernelLeavesTheNextRunWhole) {
    kernel->Stop();
    ASSERT_EQ(0u, kernel->Start(Script("on\noff\n")));
    ASSERT_TRUE(PumpUntil([&] { return Ended(); })) << Trail();
    EXPECT_EQ("R40000001:80000002 R80000000:0 S1 R80000000:0 R80000006:80000002 S3 C32780 ",
              Trail());
    EXPECT_EQ((std::vector<uint32_t>{0xFFFFFFFF, 0, 0}), port.Words());
}

// Terminate without waiting, then Continue, while the run waits out a long
// delay: the old run ends (its one stop report), Continue waits for that
// end and starts the script afresh on a new thread.
TEST_F(KernelThread, ContinueAfterTerminateWithoutWaitStartsAfresh) {
    ASSERT_EQ(0u, kernel->Start(Script("on\nsleep 1800000\noff\n")));
    ASSERT_TRUE(PumpUntil([&] { return port.Count() == 1; }));
    Pump(50);
    kernel->Terminate(0);
    kernel->Continue();
    // The new run's first output comes before its last start report: the
    // trail is compared once that report has arrived.
    const std::string trail =
        "R40000001:80000003 R80000000:0 S1 R80000000:0 R80000006:80000003 S3 C32780 "
        "R40000001:80000003 R80000000:0 S1 R80000000:0 ";
    ASSERT_TRUE(PumpUntil([&] { return port.Count() == 2 && ReportsOf(KERNEL_EXECUTED) == 4; }))
        << Trail();
    EXPECT_EQ(trail, Trail());
    EXPECT_EQ(1u, kernel->running);
    EXPECT_EQ(0u, kernel->forcedEnd);
    // Stop now ends the new run and waits for it.
    kernel->Stop();
    EXPECT_EQ(0u, kernel->alive);
    Pump(20);
    EXPECT_EQ(2u, CountOf(WM_COMMAND, CMD_SHOW, 0)) << Trail();
    EXPECT_EQ(2u, ReportsOf(KERNEL_STOPPED)) << Trail();
}

// Terminate without waiting right after Start, then Pause: the first run
// ends at its start or in its first delay whatever Pause asks, and Pause
// starts a new run that breaks before its first output. (The first output
// of a run is never delayed: only the delay statement holds the run before
// it, so that a first run that gets ahead of Terminate writes nothing.)
TEST_F(KernelThread, PauseAfterStartAndTerminateWithoutWaitBreaksANewRun) {
    const wchar_t* script = Script("delay 10000\non\noff\n");
    for (int round = 0; round < 5; ++round) {
        messages.clear();
        ASSERT_EQ(0u, kernel->Start(script));
        kernel->Terminate(0);
        kernel->Pause();
        ASSERT_TRUE(PumpUntil([&] { return Has(WM_KERNEL_REPORT, KERNEL_BREAK, 0x80000001); }))
            << Trail();
        // The first run's end reports were posted before Pause started the
        // second run, whose break report has arrived.
        EXPECT_EQ(1u, ReportsOf(KERNEL_STOPPED)) << "the first run's end, once: " << Trail();
        EXPECT_EQ(1u, CountOf(WM_COMMAND, CMD_SHOW, 0)) << Trail();
        EXPECT_EQ(2u, ReportsOf(COMPILER_COMPILED)) << Trail();
        EXPECT_EQ(0u, port.Count());
        EXPECT_EQ((uint32_t)REPORTED_PAUSE, kernel->GetState());
        EXPECT_EQ(1u, kernel->running);
        kernel->Stop();
        EXPECT_EQ(0u, kernel->forcedEnd);
        EXPECT_EQ(0u, kernel->alive);
        // The second run's end reports, before the next round.
        ASSERT_TRUE(PumpUntil([&] { return Ended(); })) << Trail();
    }
}

// A terminate request (without waiting, or Stop) made while a new run's
// thread is held at each moment of its start ends the run there: one stop
// report at line 0, no output, no forced end.
TEST_F(KernelThread, TerminateWhileARunStartsEndsItThere) {
    struct Row {
        HoldingClock::Point point;
        bool wait;
        const char* name;
    };
    const Row rows[] = {
        {HoldingClock::HOLD_SEED, false, "before the reset, Terminate(0)"},
        {HoldingClock::HOLD_RESET, false, "in the reset, Terminate(0)"},
        {HoldingClock::HOLD_PERIOD, false, "after the reset, Terminate(0)"},
        {HoldingClock::HOLD_SEED, true, "before the reset, Stop"},
        {HoldingClock::HOLD_RESET, true, "in the reset, Stop"},
        {HoldingClock::HOLD_PERIOD, true, "after the reset, Stop"},
    };
    HoldingClock clock;
    kernel->SetClock(&clock);
    const wchar_t* script = Script("on\noff\n");
    for (const Row& r : rows) {
        messages.clear();
        clock.HoldAt(r.point, kernel);
        ASSERT_EQ(0u, kernel->Start(script)) << r.name;
        ASSERT_TRUE(clock.WaitHeld()) << r.name;
        if (r.wait)
            kernel->Stop();
        else
            kernel->Terminate(0);
        ASSERT_TRUE(PumpUntil([&] { return Ended(); })) << r.name << ": " << Trail();
        kernel->Wait();
        EXPECT_TRUE(clock.SawRequest()) << r.name;
        EXPECT_EQ(0u, port.Count()) << r.name;
        EXPECT_EQ(1u, ReportsOf(KERNEL_STOPPED)) << r.name << ": " << Trail();
        EXPECT_TRUE(Has(WM_KERNEL_REPORT, KERNEL_STOPPED, 0x80000000)) << r.name << ": " << Trail();
        EXPECT_EQ(0u, kernel->forcedEnd) << r.name;
        EXPECT_EQ((uint32_t)REPORTED_STOP, kernel->GetState()) << r.name;
    }
    kernel->SetClock(nullptr);
}

// cmd restart without a wait between runs: the instructions go on counting
// across the restart, so the run ends as a livelock does, after a bounded
// number of run starts.
TEST_F(KernelThread, RestartWithoutAWaitEndsAsALivelock) {
    ASSERT_EQ(0u, kernel->Start(Script("cmd restart\n")));
    ASSERT_TRUE(PumpUntil([&] { return Ended(); })) << ReportsOf(KERNEL_EXECUTED) << " reports";
    // Found in the prologue of the fifteenth run start, before line 1.
    EXPECT_EQ(1u, CountOf(WM_KERNEL_REPORT, KERNEL_LIVELOCK, 0x80000000)) << Trail();
    EXPECT_EQ(0u, ReportsOf(KERNEL_STOPPED));
    EXPECT_LT(ReportsOf(KERNEL_EXECUTED), 100u);
    EXPECT_EQ((uint32_t)REPORTED_STOP, kernel->GetState());
}

// After a run the kernel keeps no memory of a larger script than the one it
// ran: the program, the names and the token buffers go, and the next load
// gives back the last script's text and line table.
TEST_F(KernelThread, NoMemoryOfALargerScriptStaysAfterARun) {
    const wchar_t* small = Script("on\noff\n");
    std::string big(2u << 20, '+');
    big += "\non\n";
    const wchar_t* large = Script(big);
    auto runToEnd = [&](const wchar_t* path) {
        messages.clear();
        ASSERT_EQ(0u, kernel->Start(path));
        ASSERT_TRUE(PumpUntil([&] { return Ended(); }, 60000)) << Trail();
        kernel->Wait();
        Pump(20);
        messages.clear();
        messages.shrink_to_fit();
    };
    runToEnd(small);
    const uint64_t baseline = HeapBytesInUse();
    runToEnd(large);
    const uint64_t afterLarge = HeapBytesInUse();
    runToEnd(small);
    const uint64_t afterSmall = HeapBytesInUse();
    // The large script's text and line table stay until the next load (the
    // status line shows line texts of reports still in the queue).
    EXPECT_LT(afterLarge, baseline + 3 * big.size() + (256u << 10))
        << "baseline " << baseline << ", after the large script " << afterLarge;
    EXPECT_LT(afterSmall, baseline + (256u << 10))
        << "baseline " << baseline << ", after the small script again " << afterSmall;
}

}  // namespace
