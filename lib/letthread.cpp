// Thread base and thread naming.
#include "letthread.h"

#include <process.h>
#include <string.h>

static const char LIVE_SIGNATURE[LETTHREAD_SIGNATURE_SIZE] = {
    'Q', 'E', 'L', '_', 'L', 'e', 't', 'T', 'h', 'r', 'e', 'a', 'd', 0, 0, 0};
static const char OFF_SIGNATURE[LETTHREAD_SIGNATURE_SIZE] = {
    'Q', 'E', 'L', '_', 'L', 'e', 't', 'T', 'h', 'r', 'e', 'a', 'd', 'O', 'F', 'F'};

// Milliseconds between two posts of WM_QUIT while Stop waits for a thread
// that had no message queue yet.
static const DWORD STOP_REPOST_MS = 20;

LetThread::LetThread()
    : name(nullptr),
      result(0),
      error(0),
      threadRunning(false),
      handle(nullptr),
      threadId(0),
      creatorId(0),
      callback(nullptr),
      stopRequest(false) {
    memcpy(signature, LIVE_SIGNATURE, LETTHREAD_SIGNATURE_SIZE);
}

// The OFF signature comes first, so that a thread that starts only now
// refuses the object.
LetThread::~LetThread() {
    memcpy(signature, OFF_SIGNATURE, LETTHREAD_SIGNATURE_SIZE);
    if (threadRunning) {
        Stop();
    } else if (handle) {
        CloseHandle(handle);
        handle = nullptr;
        threadId = 0;
    }
}

uint32_t LetThread::Run() { return 0; }

// Start: the running mark is set before the thread exists, so two starts
// never create two threads.
uint32_t LetThread::Start() {
    if (threadRunning)
        return 2;
    threadRunning = true;
    unsigned id = 0;
    uintptr_t created = _beginthreadex(nullptr, 0, &LetThread::ThreadProc, this, 0, &id);
    if (!created) {
        threadRunning = false;
        return 1;
    }
    if (handle)
        CloseHandle(handle);
    creatorId = GetCurrentThreadId();
    threadId = id;
    handle = (HANDLE)created;
    if (name)
        SetThreadName(id, name);
    return 0;
}

unsigned __stdcall LetThread::ThreadProc(void* object) {
    LetThread* self = static_cast<LetThread*>(object);
    if (!self || !self->IsValid()) {
        if (self) {
            self->result = 0xFFFFFFFFu;
            self->error = 1;
            self->threadRunning = false;
        }
        return 0xFFFFFFFFu;
    }
    self->threadRunning = true;
    uint32_t value = self->callback ? self->callback(self) : self->Run();
    self->result = value;
    self->threadRunning = false;
    return value;
}

bool LetThread::IsValid() const {
    return memcmp(signature, LIVE_SIGNATURE, LETTHREAD_SIGNATURE_SIZE) == 0;
}

BOOL LetThread::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!threadRunning || !threadId)
        return FALSE;
    return PostThreadMessageW(threadId, msg, wParam, lParam);
}

void LetThread::PostQuit() { PostMessage(WM_QUIT, 0, 0); }

void LetThread::Join() {
    if (!handle)
        return;
    WaitForSingleObject(handle, INFINITE);
    CloseHandle(handle);
    handle = nullptr;
    threadId = 0;
}

// Stop: a thread that has not yet made its message queue refuses the first
// WM_QUIT; it is posted again while waiting, until a post is taken or the
// thread ends. The thread is never terminated by force.
void LetThread::Stop() {
    BOOL posted = PostMessage(WM_QUIT, 0, 0);
    if (handle && !posted) {
        while (WaitForSingleObject(handle, STOP_REPOST_MS) == WAIT_TIMEOUT) {
            if (!posted)
                posted = PostMessage(WM_QUIT, 0, 0);
            if (posted)
                break;
        }
    }
    Join();
}

void LetThread::Wait() {
    if (handle)
        WaitForSingleObject(handle, INFINITE);
}

void LetThread::SetCallback(LetThreadCallback function) { callback = function; }

uint32_t LetThread::RunToEnd() {
    if (threadRunning)
        return 2;
    if (Start() != 0)
        return 1;
    Wait();
    return 0;
}

uint32_t LetThread::DefaultCallback(LetThread*) { return 0; }

namespace {

#pragma pack(push, 8)
struct ThreadNameInfo {
    DWORD type;      // THREAD_NAME_INFO_TYPE
    LPCSTR name;     // 8-bit name
    DWORD threadId;  // 0xFFFFFFFF: the calling thread
    DWORD flags;     // 0
};
#pragma pack(pop)

// Continues after the naming exception when no debugger took it.
LONG CALLBACK ContinueAfterThreadName(EXCEPTION_POINTERS* info) {
    if (info && info->ExceptionRecord &&
        info->ExceptionRecord->ExceptionCode == THREAD_NAME_EXCEPTION)
        return EXCEPTION_CONTINUE_EXECUTION;
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

// SetThreadName: the handler is added last in the vectored chain, so an
// attached debugger and any earlier handler see the exception first.
void SetThreadName(uint32_t threadId, const char* name) {
    ThreadNameInfo info;
    info.type = THREAD_NAME_INFO_TYPE;
    info.name = name;
    info.threadId = threadId;
    info.flags = 0;
    PVOID handler = AddVectoredExceptionHandler(0, ContinueAfterThreadName);
    if (!handler)
        return;
    RaiseException(THREAD_NAME_EXCEPTION, 0, sizeof(info) / sizeof(ULONG_PTR),
                   reinterpret_cast<const ULONG_PTR*>(&info));
    RemoveVectoredExceptionHandler(handler);
}
