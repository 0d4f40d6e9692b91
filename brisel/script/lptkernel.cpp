// lptkernel.cpp - the kernel object: construction, the control operations
// of the user-interface thread, the script load and the thread body.
#include "lptkernel.h"
#include "letfile.h"
#include "trace.h"

#include <stdlib.h>
#include <string.h>

// The static is built on the first call and then shared; Start compares the new path with it and
// then overwrites it through the reference.
LetStringW& LastScriptPath() {
    static LetStringW path;
    return path;
}

// --- construction -----------------------------------------------------------

LptKernel::LptKernel()
    : testFlag(0),
      unit(10),
      speed(10),
      nextDelay(0),
      defaultDelay(1000),
      noDelay(0),
      transformed(0),
      remapped(0),
      value(0),
      repeatCounter(0),
      repOutputs(0),
      repNesting(0),
      width(32),
      widthMask(0xFFFFFFFFu),
      livelock(0),
      wallTarget(0),
      lastOutputTime(0),
      lastOutputTick(0),
      running(0),
      requestedState(STATE_RUN),
      shift(0),
      currentLine(0),
      stopCount(0),
      alive(0),
      hidden(0),
      stateEvent(nullptr),
      mainWindow(nullptr),
      tabsDialog(nullptr),
      reportedState(REPORTED_NONE),
      musicByScript(0),
      reloadPending(0),
      debuggerFrame(nullptr),
      debuggerView(nullptr),
      scriptKind(0),
      memoryScript(nullptr),
      memoryScriptLength(0),
      instructionCount(0),
      lastOpcode(OP_NOP),
      forcedEnd(0),
      periodHeld(0),
      clock(SystemClock::Instance()),
      io(nullptr),
      shell(nullptr),
      ownPortIo(&port),
      ownShell(),
      breakFlag(0),
      lastDebugMode(0),
      stackOverflow(false),
      randomBudget(0) {
    // Both pointers start at the kernel's own adapters, so the calls through them need no null
    // check; SetPortIo and SetShell return to the same adapters when given null.
    io = &ownPortIo;
    shell = &ownShell;
    // Windows gives the same number for the same registered name throughout a session, so two
    // processes can agree on these messages without fixed values.
    debugMsg37 = RegisterWindowMessageW(kDebugMsg37Name);
    debugMsg38 = RegisterWindowMessageW(kDebugMsg38Name);
    debugMsg39 = RegisterWindowMessageW(kDebugMsg39Name);
    debugMsg40 = RegisterWindowMessageW(kDebugMsg40Name);
    ZeroMemory(&debuggerProcess, sizeof(debuggerProcess));
    // Manual reset, initially unsignalled: a signal stays until ResetEvent, so a request made
    // before the thread starts to wait is still seen.
    stateEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    clock_.SetKernel(this);
    SetHostEvent(stateEvent);
}

LptKernel::~LptKernel() {
    // Also a run that ended by itself may still be in its end steps, which
    // use the members destroyed below.
    Terminate(1);
    // The clock was given this kernel in the constructor, so it is stopped while the members are
    // still whole.
    clock_.Stop();
    ClearMemoryScript();
    // The constructor zeroed the structure, so a null handle here means that there is nothing to
    // close.
    if (debuggerProcess.hProcess)
        CloseHandle(debuggerProcess.hProcess);
    if (debuggerProcess.hThread)
        CloseHandle(debuggerProcess.hThread);
    ZeroMemory(&debuggerProcess, sizeof(debuggerProcess));
    // Withdrawn before the handle is closed, and only if it is still this kernel's event; one
    // registered since by someone else stays.
    if (GetHostEvent() == stateEvent)
        SetHostEvent(nullptr);
    if (stateEvent)
        CloseHandle(stateEvent);
    stateEvent = nullptr;
}

// The old text goes first, so a null pointer, a zero length or a failed allocation returns false
// and leaves LoadScript with the file's content. For the same reason bytes must not point into the
// current memoryScript.
bool LptKernel::SetMemoryScript(const void* bytes, uint32_t length) {
    ClearMemoryScript();
    if (!bytes || length == 0)
        return false;
    uint8_t* copy = static_cast<uint8_t*>(malloc(length));
    if (!copy)
        return false;
    memcpy(copy, bytes, length);
    memoryScript = copy;
    memoryScriptLength = length;
    return true;
}

void LptKernel::ClearMemoryScript() {
    free(memoryScript);
    memoryScript = nullptr;
    memoryScriptLength = 0;
}

// --- reports ----------------------------------------------------------------

void LptKernel::Report(uint32_t code, uint32_t argument) {
    shell->PostMain(WM_KERNEL_REPORT, code, argument);
}

void LptKernel::SetState(uint32_t state) {
    // Read once, so that the comparison and the trace use the same value even if another thread
    // writes the field meanwhile.
    uint32_t old = reportedState;
    if (state == old)
        return;
    Trace(TRACE_LOG, L"Script.State.Event: %s to %s (%d -> %d)", ReportedStateName(old),
          ReportedStateName(state), old, state);
    // Stored before the message is posted, so whoever handles the message can already read the new
    // state.
    reportedState = state;
    shell->PostMain(WM_SCRIPT_STATE, kScriptStateTag, state);
}

// --- the thread body --------------------------------------------------------

uint32_t LptKernel::Run() {
    SetThreadName(0xFFFFFFFFu, "ScriptKernel");
    // Set by the thread itself and not by Start, so for a moment running is 1 while alive is 0. A
    // control called then goes to Start, which returns at once, and its requestedState still
    // counts.
    alive = 1;
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    Trace(TRACE_LOG_ERROR, L"========>KernelThread Started");
    // Only the signal is dropped; requestedState keeps what was asked before the thread got here.
    ResetEvent(stateEvent);
    uint32_t result = RunProgram();
    SetEvent(stateEvent);
    alive = 0;
    shell->PostMain(WM_COMMAND, CMD_SHOW, 0);
    ResetEvent(stateEvent);
    Trace(TRACE_LOG_ERROR, L"-------->KernelThread End on stop");
    return result;
}

// --- loading and starting ---------------------------------------------------

// The debugger's text is UTF-16 by definition, whether or not its first
// character is the byte-order mark: written with a mark, without its two
// closing zero bytes (which are not part of the script).
static void WriteDebuggerText(LetMemoryStream& out, const uint8_t* text, uint32_t length) {
    uint32_t n = length;
    // One closing pair at most is cut. The four bytes 41 00 00 00 give n = 2, and without a mark
    // FF FE 41 00 is written.
    if (n >= 2 && text[n - 1] == 0 && text[n - 2] == 0)
        n -= 2;
    bool marked =
        n >= 2 && ((text[0] == 0xFF && text[1] == 0xFE) || (text[0] == 0xFE && text[1] == 0xFF));
    if (!marked)
        out.Write("\xFF\xFE", 2);
    out.Write(text, n);
}

// Reads the script (file or handed-over text) into scriptBytes and splits it
// into lines. 0 on success, else the result of Start (1 to 3).
uint32_t LptKernel::LoadScript() {
    // The file must open even when memoryScript replaces its content; handed-over text only skips
    // the two size checks.
    LetFile file(scriptPath.CStr());
    file.SetRead(true);
    if (!file.Open()) {
        Report(KERNEL_NO_FILE, 0);
        return 1;
    }
    uint64_t size = file.ReadSize();
    if (!memoryScript) {
        if (size < 1) {
            file.Close();
            Report(KERNEL_FILE_TOO_SMALL, 0);
            return 2;
        }
        // The limit itself is allowed: 0x800000 bytes load, one more returns 3. Both checks come
        // before Reset, so a refused file leaves scriptBytes untouched.
        if (size > kScriptMaxBytes) {
            file.Close();
            Report(KERNEL_FILE_TOO_LARGE, 0);
            return 3;
        }
    }
    scriptBytes.Reset();
    ClearLines();
    if (memoryScript)
        WriteDebuggerText(scriptBytes, memoryScript, memoryScriptLength);
    else
        scriptBytes.Load(file);
    scriptBytes.Rewind();
    const LetStringA& bytes = scriptBytes.Memory();
    // A missing byte counts as 0, so a script of one byte is read without running past its end and
    // gets kind 2.
    unsigned char b0 = bytes.Length() > 0 ? (unsigned char)bytes.CharAt(0) : 0;
    unsigned char b1 = bytes.Length() > 1 ? (unsigned char)bytes.CharAt(1) : 0;
    // Decided before ConvertUnicode works on the buffer that holds the mark. Debugger text gets
    // kind 1 in each case, since WriteDebuggerText adds a missing mark.
    scriptKind = ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)) ? 1 : 2;
    scriptBytes.ConvertUnicode();
    scriptBytes.Rewind();
    file.Close();
    return 0;
}

// During a run this returns START_OK without looking at path. Otherwise running is set before
// loading, and each failure after that must clear it, or later calls would take the kernel for
// busy.
uint32_t LptKernel::Start(const wchar_t* path) {
    if (running)
        return START_OK;
    // A run still ending is waited for, not revived; the state a control
    // asked for survives the wait, a terminate left by an idle Stop does not.
    const uint32_t asked = requestedState;
    FinishEndingRun();
    if (ThreadLive())
        return START_THREAD_LIVES;
    // FinishEndingRun may have overwritten the field, so it is set again from the copy. Step on an
    // idle kernel stores STATE_STEP, which is restored here, and the run begins in step.
    requestedState = asked == STATE_TERMINATE ? (uint32_t)STATE_RUN : asked;
    running = 1;
    if (path)
        scriptPath = path;
    LetStringW& last = LastScriptPath();
    // A debugger view still open for another script is told to quit; on the first start the last
    // path is empty and nothing is posted.
    if (shell->HasDebuggerView() && last.Length() > 0 && last.CompareI(scriptPath) != 0) {
        shell->PostDebugger(debugMsg39, DBGCMD_QUIT, 1);
        shell->PostMain(debugMsg37, 0, 1);
    }
    last = scriptPath;

    // The last script's line table goes with its room (ClearLines keeps it).
    lines.Free();
    uint32_t loaded = LoadScript();
    if (loaded != 0) {
        running = 0;
        return loaded;
    }
    Attach(&scriptBytes);
    // The whole script is split into lines before Compile, and a script without lines ends here.
    while (ScanLine()) {
    }
    if (LineCount() == 0) {
        Report(KERNEL_COMPILER_ERROR, 0);
        running = 0;
        return START_NO_PROGRAM;
    }
    Compile();
    if (Overflowed()) {
        Report(KERNEL_COMPILER_ERROR, 0);
        running = 0;
        return START_NO_PROGRAM;
    }
    // RequestStop signals the event even when no thread exists; that leftover is cleared before
    // the new thread is created.
    ResetEvent(stateEvent);
    // A device that is not ready is only reported; the start goes on.
    if (io->WaitReady() != 0)
        Report(KERNEL_WAIT_DEVICE, 0);
    Report(KERNEL_EXECUTED, 0);
    clock_.SetDefaultTimings();
    forcedEnd = 0;
    // The qualifier is needed because LptKernel::Start hides the base method. If no thread could
    // be made, running and the program are undone so that a later Start can try again.
    uint32_t started = LetThread::Start();
    if (started != 0) {
        running = 0;
        ClearProgram();
    }
    return started;
}

// --- control ----------------------------------------------------------------

uint32_t LptKernel::Continue() {
    if (reloadPending)
        Restart();
    // Must come before the request is stored, because EndThread writes STATE_TERMINATE into the
    // same field.
    FinishEndingRun();
    requestedState = STATE_RUN;
    if (alive && running && reportedState != REPORTED_STOP) {
        // Only a paused run is signalled here, whereas RequestState signals a live run in whatever
        // state it is.
        if (reportedState == REPORTED_PAUSE)
            SetEvent(stateEvent);
    } else {
        Start(nullptr);
    }
    return reportedState;
}

uint32_t LptKernel::RequestState(uint32_t state) {
    if (reloadPending)
        Restart();
    FinishEndingRun();
    requestedState = state;
    if (alive && running && reportedState != REPORTED_STOP)
        SetEvent(stateEvent);
    else
        Start(nullptr);
    // This is the state reported so far; the kernel thread may take up the request only after the
    // return.
    return reportedState;
}

uint32_t LptKernel::Step() { return RequestState(STATE_STEP); }

uint32_t LptKernel::TraceLines() { return RequestState(STATE_TRACE); }

uint32_t LptKernel::Pause() { return RequestState(STATE_BREAK); }

uint32_t LptKernel::Stop() {
    // On an idle kernel Terminate returns early and this value stays behind; Start turns it into
    // STATE_RUN.
    requestedState = STATE_TERMINATE;
    Terminate(1);
    return reportedState;
}

uint32_t LptKernel::Restart() {
    reloadPending = 0;
    Terminate(1);
    // Terminate leaves the field alone when nothing runs, so an earlier step or break request
    // would otherwise carry over into the new run.
    requestedState = STATE_RUN;
    Start(nullptr);
    return reportedState;
}

uint32_t LptKernel::RequestStop() {
    requestedState = STATE_TERMINATE;
    SetEvent(stateEvent);
    HANDLE h = Handle();
    if (!h)
        return 2;
    // A timeout of 0 only polls: 1 means that the thread has ended, 0 that it still runs, 2 that
    // there is no handle or the wait failed. The program and running are left as they are.
    DWORD r = WaitForSingleObject(h, 0);
    if (r == WAIT_OBJECT_0)
        return 1;
    if (r == WAIT_TIMEOUT)
        return 0;
    return 2;
}

void LptKernel::Break() {
    // Unlike Pause, this does not start a run when none is live.
    if (!alive || !running)
        return;
    requestedState = STATE_BREAK;
    SetEvent(stateEvent);
}

// Waits for the kernel thread to end; messages sent to this thread's windows
// are handled while waiting, so a kernel that sends one cannot hang us.
bool LptKernel::WaitThreadEnd(uint32_t ms) {
    HANDLE h = Handle();
    if (!h)
        return true;
    DWORD start = GetTickCount();
    for (;;) {
        // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10
        // gives 32 ms spent, so 18 of 50 are left.
        DWORD spent = GetTickCount() - start;
        DWORD left = spent >= ms ? 0 : ms - spent;
        DWORD r = MsgWaitForMultipleObjects(1, &h, FALSE, left, QS_SENDMESSAGE);
        if (r == WAIT_OBJECT_0)
            return true;
        // Timeout or failure: a last look at the handle still catches a thread that ended just
        // now.
        if (r != WAIT_OBJECT_0 + 1)
            return WaitForSingleObject(h, 0) == WAIT_OBJECT_0;
        MSG msg;
        // PeekMessageW delivers pending sent messages inside the call; PM_NOREMOVE leaves posted
        // ones in the queue, so msg is not used.
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

// After a forced end the thread could not run its end steps: run them here.
void LptKernel::FinishAfterForcedEnd() {
    clock_.Stop();
    // Begin and end of the timer period must pair up, so it is ended only if the killed run still
    // held it.
    if (periodHeld) {
        clock->EndPeriod();
        periodHeld = 0;
    }
    musicByScript = 0;
    alive = 0;
    threadRunning = false;
    SetState(REPORTED_STOP);
    requestedState = STATE_RUN;
    io->RawStop(1);
}

void LptKernel::EndThread() {
    HANDLE h = Handle();
    stopCount = stopCount + 1;
    requestedState = STATE_TERMINATE;
    SetEvent(stateEvent);
    if (!h)
        return;
    // The waits grow from 50 to 800 ms in steps of 50; 16 rounds add up to 6800 ms.
    uint32_t ms = 50;
    for (uint32_t round = 1;; ++round) {
        if (WaitThreadEnd(ms))
            return;
        if (round >= kTerminateRounds) {
            TerminateThread(h, 0xDEAD);
            // TerminateThread only starts the ending, so the end steps wait until the thread is
            // really gone.
            WaitForSingleObject(h, INFINITE);
            forcedEnd = 1;
            FinishAfterForcedEnd();
            return;
        }
        // Asked again each round, because a thread that was just starting may have wiped the
        // earlier signal with the ResetEvent in Run.
        requestedState = STATE_TERMINATE;
        SetEvent(stateEvent);
        ::Sleep(1);
        ms += 50;
    }
}

void LptKernel::FinishEndingRun() {
    // A run with running still set is left alone; only a thread that outlived its run is ended.
    if (running || !ThreadLive())
        return;
    EndThread();
    ResetEvent(stateEvent);
}

uint32_t LptKernel::Terminate(uint32_t wait) {
    if (!running && !ThreadLive())
        return 0;
    if (wait) {
        EndThread();
        // Only after the thread has ended, since it executes this program; without wait the
        // program therefore stays.
        ClearProgram();
        ResetEvent(stateEvent);
    } else {
        // The event stays signalled: the thread sees it at its next wait.
        stopCount = stopCount + 1;
        requestedState = STATE_TERMINATE;
        SetEvent(stateEvent);
    }
    // Without wait the thread may still be alive now, which is the condition FinishEndingRun looks
    // for before the next run.
    running = 0;
    shell->RestoreLedCount();
    return 0;
}
