// Thread base: one object owns one worker thread at a time.
//
// A derived class overrides Run (or sets a callback); Start creates the
// thread, which checks the object's signature before it touches it, runs
// the body and stores its result. Stop posts WM_QUIT and waits without a
// time-out (never terminates by force).
#pragma once

#include <windows.h>
#include <stdint.h>

class LetThread;

// A function that replaces LetThread::Run when set.
typedef uint32_t (*LetThreadCallback)(LetThread* thread);

// Length of the object's signature in bytes.
enum { LETTHREAD_SIGNATURE_SIZE = 16 };

class LetThread {
public:
    LetThread();
    // Not virtual: derived objects are destroyed through their own type.
    // Marks the signature OFF first, then stops a running thread (Stop) or
    // closes an open handle.
    ~LetThread();

    // The thread body; the base returns 0.
    virtual uint32_t Run();

    // 2 when already running; 1 when the thread cannot be created (the
    // object stays idle); 0 when started.
    uint32_t Start();
    // The thread procedure; the argument is the object.
    static unsigned __stdcall ThreadProc(void* object);
    // True while all 16 signature bytes hold the live form.
    bool IsValid() const;
    // Posts a thread message to the running thread; 0 when not running or
    // without a thread id.
    BOOL PostMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // PostMessage(WM_QUIT, 0, 0).
    void PostQuit();
    // Waits for the thread to end and closes the handle; handle and thread
    // id are 0 afterwards. Nothing without a handle.
    void Join();
    // PostQuit, then Join. When the quit could not be posted (the thread has
    // no message queue yet) it is posted again while waiting.
    void Stop();
    // Waits for the thread to end; the handle stays open.
    void Wait();
    void SetCallback(LetThreadCallback function);
    // 2 when running; 1 when Start fails; otherwise waits for the thread to
    // end and returns 0.
    uint32_t RunToEnd();
    // A callback that does nothing and returns 0.
    static uint32_t DefaultCallback(LetThread* thread);

    // The name given to the thread at start (8-bit text, not owned; null
    // for none). It must outlive the object's use of it.
    void SetName(const char* threadName) { name = threadName; }
    const char* Name() const { return name; }
    uint32_t Result() const { return result; }
    uint32_t Error() const { return error; }
    bool IsRunning() const { return threadRunning; }
    HANDLE Handle() const { return handle; }
    DWORD ThreadId() const { return threadId; }
    DWORD CreatorId() const { return creatorId; }

protected:
    const char* name;
    uint32_t result;
    uint32_t error;
    // The thread body runs (or a start is under way).
    volatile bool threadRunning;
    HANDLE handle;
    DWORD threadId;
    DWORD creatorId;
    LetThreadCallback callback;
    char signature[LETTHREAD_SIGNATURE_SIZE];
    // Set by derived classes to ask their own Run loop to end; the base
    // never reads it.
    volatile bool stopRequest;

private:
    LetThread(const LetThread&) = delete;
    LetThread& operator=(const LetThread&) = delete;
};

// Names a thread for an attached debugger (exception 0x406D1388 with the
// record {0x1000, name, thread id, 0}); the process continues whether or
// not a debugger is attached. threadId 0xFFFFFFFF names the calling thread.
void SetThreadName(uint32_t threadId, const char* name);

// The exception code and record type of the thread-naming convention.
enum : uint32_t { THREAD_NAME_EXCEPTION = 0x406D1388u, THREAD_NAME_INFO_TYPE = 0x1000u };
