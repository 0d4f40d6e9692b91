// Thread base: start, join, stop, names, signature checks.
#include "letthread.h"

#include <gtest/gtest.h>

#include <string.h>
#include <string>
#include <vector>

namespace {

class SevenThread : public LetThread {
public:
    uint32_t Run() override { return 7; }
};

// Runs until its release event is set; counts how many bodies ran.
class GatedThread : public LetThread {
public:
    GatedThread() : gate(CreateEventW(nullptr, TRUE, FALSE, nullptr)), bodies(0) {}
    ~GatedThread() { CloseHandle(gate); }
    uint32_t Run() override {
        InterlockedIncrement(&bodies);
        WaitForSingleObject(gate, 10000);
        return 1;
    }
    HANDLE gate;
    volatile LONG bodies;
};

// A message loop that makes its queue only after a delay, so that a quit
// posted right after the start finds no queue.
class LateLoopThread final : public LetThread {
public:
    explicit LateLoopThread(DWORD delay) : delayMs(delay), sawQuit(false) {}
    uint32_t Run() override {
        Sleep(delayMs);
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        }
        sawQuit = true;
        return 42;
    }
    DWORD delayMs;
    volatile bool sawQuit;
};

// Overwrites its own signature, as a destroyed object would look.
class BrokenThread : public LetThread {
public:
    void Break() { memset(signature, 0x5A, sizeof(signature)); }
    void Mend() {
        static const char live[16] = {'Q', 'E', 'L', '_', 'L', 'e', 't', 'T',
                                      'h', 'r', 'e', 'a', 'd', 0,   0,   0};
        memcpy(signature, live, sizeof(signature));
    }
    uint32_t Run() override {
        ran = true;
        return 3;
    }
    bool ran = false;
};

uint32_t ReturnNine(LetThread*) { return 9; }

// Collects the thread-naming exceptions raised in this process.
struct NameRecord {
    std::string name;
    DWORD threadId;
    DWORD type;
    DWORD flags;
};
std::vector<NameRecord> g_names;
CRITICAL_SECTION g_namesLock;

LONG CALLBACK RecordThreadName(EXCEPTION_POINTERS* info) {
    EXCEPTION_RECORD* r = info->ExceptionRecord;
    if (r->ExceptionCode == THREAD_NAME_EXCEPTION && r->NumberParameters >= 4) {
        NameRecord n;
        n.type = (DWORD)r->ExceptionInformation[0];
        n.name = reinterpret_cast<const char*>(r->ExceptionInformation[1]);
        n.threadId = (DWORD)r->ExceptionInformation[2];
        n.flags = (DWORD)r->ExceptionInformation[3];
        EnterCriticalSection(&g_namesLock);
        g_names.push_back(n);
        LeaveCriticalSection(&g_namesLock);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

class ThreadNames : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeCriticalSection(&g_namesLock);
        g_names.clear();
        handler = AddVectoredExceptionHandler(1, RecordThreadName);
    }
    void TearDown() override {
        RemoveVectoredExceptionHandler(handler);
        DeleteCriticalSection(&g_namesLock);
    }
    PVOID handler = nullptr;
};

struct BoundedCall {
    void (*work)(void*);
    void* arg;
};

DWORD WINAPI RunBoundedCall(LPVOID p) {
    BoundedCall* c = static_cast<BoundedCall*>(p);
    c->work(c->arg);
    delete c;
    return 0;
}

// Runs work(arg) on a thread of its own and waits for it at most ms; false
// when it has not returned by then (the thread is left behind), so that a
// stop that hangs fails the test instead of hanging the program.
bool ReturnsWithin(DWORD ms, void (*work)(void*), void* arg) {
    BoundedCall* call = new BoundedCall{work, arg};
    HANDLE h = CreateThread(nullptr, 0, RunBoundedCall, call, 0, nullptr);
    if (!h) {
        delete call;
        return false;
    }
    bool returned = WaitForSingleObject(h, ms) == WAIT_OBJECT_0;
    CloseHandle(h);
    return returned;
}

const DWORD kStopBound = 5000;  // ms; a stop takes a few ms

}  // namespace

TEST(LetThreadTest, RunResultAfterJoin) {
    SevenThread t;
    EXPECT_TRUE(t.IsValid());
    ASSERT_EQ(0u, t.Start());
    EXPECT_EQ(GetCurrentThreadId(), t.CreatorId());
    EXPECT_NE(0u, t.ThreadId());
    t.Join();
    EXPECT_EQ(7u, t.Result());
    EXPECT_FALSE(t.IsRunning());
    EXPECT_EQ(nullptr, t.Handle());
    EXPECT_EQ(0u, t.ThreadId());
    EXPECT_EQ(0u, t.Error());
}

TEST(LetThreadTest, SecondStartWhileRunningGivesTwo) {
    GatedThread t;
    ASSERT_EQ(0u, t.Start());
    HANDLE first = t.Handle();
    EXPECT_EQ(2u, t.Start());
    EXPECT_EQ(first, t.Handle());
    SetEvent(t.gate);
    t.Join();
    EXPECT_EQ(1, t.bodies);
    // A finished object can be started again.
    ResetEvent(t.gate);
    ASSERT_EQ(0u, t.Start());
    SetEvent(t.gate);
    t.Join();
    EXPECT_EQ(2, t.bodies);
}

TEST(LetThreadTest, PostMessageBeforeStartGivesZero) {
    SevenThread t;
    EXPECT_FALSE(t.PostMessage(WM_USER, 1, 2));
}

TEST(LetThreadTest, StopRightAfterStartEndsTheLoop) {
    // The first quit finds no message queue; Stop must post it again.
    static LateLoopThread t(150);  // outlives a stop left hanging
    ASSERT_EQ(0u, t.Start());
    EXPECT_FALSE(t.PostMessage(WM_USER, 0, 0));  // no queue yet
    ASSERT_TRUE(ReturnsWithin(
        kStopBound, [](void* p) { static_cast<LateLoopThread*>(p)->Stop(); }, &t))
        << "Stop did not end the loop";
    EXPECT_TRUE(t.sawQuit);
    EXPECT_EQ(42u, t.Result());
    EXPECT_EQ(nullptr, t.Handle());
}

TEST(LetThreadTest, StopOfARunningLoop) {
    static LateLoopThread t(0);  // outlives a stop left hanging
    ASSERT_EQ(0u, t.Start());
    Sleep(50);
    EXPECT_TRUE(t.PostMessage(WM_USER, 0, 0));
    ASSERT_TRUE(ReturnsWithin(
        kStopBound, [](void* p) { static_cast<LateLoopThread*>(p)->Stop(); }, &t))
        << "Stop did not end the loop";
    EXPECT_TRUE(t.sawQuit);
}

TEST(LetThreadTest, DestructorStopsARunningLoop) {
    LateLoopThread* t = new LateLoopThread(20);
    ASSERT_EQ(0u, t->Start());
    EXPECT_TRUE(ReturnsWithin(
        kStopBound, [](void* p) { delete static_cast<LateLoopThread*>(p); }, t))
        << "the destructor did not stop the loop";
}

TEST(LetThreadTest, CallbackReplacesRun) {
    SevenThread t;
    t.SetCallback(ReturnNine);
    ASSERT_EQ(0u, t.Start());
    t.Join();
    EXPECT_EQ(9u, t.Result());
    t.SetCallback(LetThread::DefaultCallback);
    EXPECT_EQ(0u, t.RunToEnd());
    EXPECT_EQ(0u, t.Result());
    t.Join();
}

TEST(LetThreadTest, BrokenSignatureEndsWithMinusOne) {
    BrokenThread t;
    t.Break();
    EXPECT_FALSE(t.IsValid());
    ASSERT_EQ(0u, t.Start());
    HANDLE h = t.Handle();
    WaitForSingleObject(h, 5000);
    DWORD code = 0;
    GetExitCodeThread(h, &code);
    EXPECT_EQ(0xFFFFFFFFu, code);
    EXPECT_EQ(0xFFFFFFFFu, t.Result());
    EXPECT_EQ(1u, t.Error());
    EXPECT_FALSE(t.IsRunning());
    EXPECT_FALSE(t.ran);
    t.Join();
    t.Mend();
}

TEST(LetThreadTest, WaitKeepsTheHandle) {
    SevenThread t;
    ASSERT_EQ(0u, t.Start());
    t.Wait();
    EXPECT_NE(nullptr, t.Handle());
    EXPECT_EQ(7u, t.Result());
    // Stop of a finished thread returns at once and closes the handle.
    t.Stop();
    EXPECT_EQ(nullptr, t.Handle());
}

TEST_F(ThreadNames, StartNamesTheNewThread) {
    SevenThread t;
    t.SetName("ScriptKernel");
    ASSERT_EQ(0u, t.Start());
    DWORD id = t.ThreadId();
    t.Join();
    ASSERT_EQ(1u, g_names.size());
    EXPECT_EQ("ScriptKernel", g_names[0].name);
    EXPECT_EQ(id, g_names[0].threadId);
    EXPECT_EQ(0x1000u, g_names[0].type);
    EXPECT_EQ(0u, g_names[0].flags);
}

TEST_F(ThreadNames, NoNameNoException) {
    SevenThread t;
    ASSERT_EQ(0u, t.Start());
    t.Join();
    EXPECT_TRUE(g_names.empty());
}

TEST_F(ThreadNames, MinusOneNamesTheCallingThreadAndContinues) {
    SetThreadName(0xFFFFFFFFu, "Brisel");
    ASSERT_EQ(1u, g_names.size());
    EXPECT_EQ("Brisel", g_names[0].name);
    EXPECT_EQ(0xFFFFFFFFu, g_names[0].threadId);
}
