// ComPort: the exports' side (mutex, requests, waits) and the com thread
// that opens the port, writes the packets with overlapped I/O, drains
// unexpected input and carries out stop and close requests.
#include "comport.h"

#include <process.h>
#include <string.h>
#include <wchar.h>

#include "letlock.h"
#include "letthread.h"
#include "trace.h"

// Start numbers of the last values: different, so that nothing is taken as
// a duplicate before a write has completed.
static const LONG kLastBuiltStart = (LONG)0xFFFFFFFEu;
static const LONG kLastCompletedStart = (LONG)0xFFFFFFFFu;

static HMODULE g_tarnexModule = nullptr;

void SetTarnexModule(HMODULE module) { g_tarnexModule = module; }

HMODULE TarnexModule() {
    if (g_tarnexModule)
        return g_tarnexModule;
    HMODULE self = nullptr;
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        (LPCWSTR)(void*)&TarnexModule, &self);
    return self;
}

ComPort& TheComPort() {
    static ComPort port;
    return port;
}

// ---------------------------------------------------------------------------
// construction

ComPort::ComPort() {
    port = nullptr;
    isOpen = 0;
    memset(deviceName, 0, sizeof(deviceName));
    portNumber = 0;
    SerialSettingsDefaults(settings);
    hostEvent = nullptr;
    memset(&setupBlock, 0, sizeof(setupBlock));
    uiLanguage = -1;
    memset(&ovWrite, 0, sizeof(ovWrite));
    memset(&ovRead, 0, sizeof(ovRead));
    memset(&ovComm, 0, sizeof(ovComm));
    thread = nullptr;
    moduleRef = nullptr;
    endRequested = 0;
    memset(writeBuffer, 0, sizeof(writeBuffer));
    writeLength = 0;
    writeDone = 0;
    writeState = WRITE_IDLE;
    writeKind = WRITE_VALUE;
    lastWriteStart = 0;
    wroteOnce = false;
    completionOwed = false;
    pendingWriteWait = COM_PENDING_WRITE_WAIT_MS;
    stopState = STOP_PACKET_NOT_DUE;
    requestCode = 0;
    requestValue = 0;
    pendingClose = 0;
    currentClose = 0;
    closeState = CLOSE_NONE;
    lastBuilt = kLastBuiltStart;
    lastCompleted = kLastCompletedStart;
    completedWrites = 0;
    accepted = refused = skipped = dropped = 0;
    handOvers = 0;
    writes = writeFailures = 0;
    timeouts = waits = 0;
    purges = drainReads = idleCalls = commFailures = 0;
    memset(drainBuffer, 0, sizeof(drainBuffer));
    readPending = false;
    commPosted = false;
    commMask = 0;

    mutex = CreateMutexW(nullptr, FALSE, nullptr);
    requestEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    readyEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    sleepEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    spareEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    settledEvent = CreateEventW(nullptr, TRUE, TRUE, nullptr);
}

// The com thread holds a reference on this module while it runs, so the
// object goes away only after the thread has ended (or at process exit,
// when the thread is gone already); nothing is waited for here.
ComPort::~ComPort() {
    if (thread && !ThreadAlive()) {
        CloseHandle(thread);
        thread = nullptr;
    }
    if (thread)
        return;  // process exit with the thread cut off: leave its handles
    if (port) {
        CloseHandle(port);
        port = nullptr;
    }
    CloseOverlappedEvents();
    HANDLE* handles[] = {&requestEvent, &readyEvent,   &sleepEvent,
                         &spareEvent,   &settledEvent, &mutex};
    for (HANDLE* h : handles) {
        if (*h)
            CloseHandle(*h);
        *h = nullptr;
    }
}

bool ComPort::ThreadAlive() const {
    return thread && WaitForSingleObject(thread, 0) == WAIT_TIMEOUT;
}

// ---------------------------------------------------------------------------
// the exports' work

// Takes the host block when it is a whole one: installs or removes the trace
// sink, takes the key path and the wake event. 1 when the mutex is missing
// or busy, else 0.
uint32_t ComPort::Init(const RawHostInfo* block, int size) {
    MutexHold hold(mutex, COM_MUTEX_WAIT_MS);
    if (!hold.Held())
        return 1;
    if (block && size == (int)RAW_HOST_INFO_SIZE) {
        RawHostInfo info;
        memcpy(&info, block, sizeof(info));
        if (info.unloadFlag == 1)
            InstallTraceSink(nullptr);
        else if (info.traceCallback)
            InstallTraceSink((TraceSink)info.traceCallback);
        if (info.keyPath && info.keyLength > 0 && info.keyLength < COM_KEY_PATH_MAX) {
            // Never read past a terminator inside the stated length.
            unsigned n = (unsigned)wcsnlen(info.keyPath, info.keyLength);
            keyPath.FromUtf16(info.keyPath, n);
            hostEvent = info.wakeEvent;
        }
    }
    return 0;
}

// Starts the com thread. 0 only when creating the thread failed; non-zero
// otherwise: a new thread runs, an earlier one still serves, an earlier one
// is still closing (traced; no new one is started: the host waits for the
// old thread's end before it starts again), or the mutex was busy.
uint32_t ComPort::Start() {
    MutexHold hold(mutex, COM_MUTEX_WAIT_MS);
    if (!hold.Held()) {
        Trace(TRACE_STATUS_ERROR, L"Can't run com_thread.");
        return 1;
    }
    if (thread) {
        DWORD w = WaitForSingleObject(thread, COM_THREAD_START_WAIT_MS);
        if (w == WAIT_TIMEOUT) {
            if (!endRequested) {
                // Still opening or serving, and no close asked of it.
                return 1;
            }
            Trace(TRACE_STATUS_ERROR, L"Can't create connection: Previus connection not closed.");
            Trace(TRACE_LOG_ERROR, L">RawOpen: WaitForSingleObject(com_thread) fail %d", (int)w);
            return 1;  // that thread still runs
        }
        CloseHandle(thread);
        thread = nullptr;
    }

    threadKeyPath.Assign(keyPath);
    InterlockedExchange(&requestCode, 0);
    InterlockedExchange(&pendingClose, 0);
    InterlockedExchange(&endRequested, 0);
    ResetEvent(requestEvent);
    ResetEvent(readyEvent);
    ResetEvent(settledEvent);

    // The thread keeps this module loaded until it has ended.
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, (LPCWSTR)(void*)&ComThreadProc,
                       &self);
    unsigned id = 0;
    uintptr_t h = _beginthreadex(nullptr, 0, &ComThreadProc, this, CREATE_SUSPENDED, &id);
    if (!h) {
        if (self)
            FreeLibrary(self);
        SetEvent(settledEvent);
        Trace(TRACE_STATUS_ERROR, L"Can't run com_thread.");
        Trace(TRACE_LOG_ERROR, L">RawOpen: _beginthreadex(com_thread) fail %d", (int)h);
        return 0;
    }
    thread = (HANDLE)h;
    moduleRef = self;
    ResumeThread(thread);
    return 1;
}

// RAW_Stop: the next value is never a duplicate; then the close request.
uint32_t ComPort::Stop(uint32_t mode) {
    InterlockedExchange(&completedWrites, 0);
    if (!mutex) {
        // No mutex: no thread can have been started.
        return mode == COM_STOP_QUERY ? (thread ? 0u : 1u) : 1u;
    }
    MutexHold hold(mutex, COM_MUTEX_WAIT_MS);
    if (!hold.Held())
        return mode == COM_STOP_QUERY ? 0u : 1u;  // never "ended" unseen
    return CloseS(mode);
}

uint32_t ComPort::CloseS(uint32_t mode) {
    DWORD wait = settings.minDelay + 1;
    if (mode == COM_STOP_QUERY) {
        if (!thread)
            return 1;
        DWORD w = WaitForSingleObject(thread, wait);
        if (w == WAIT_OBJECT_0)
            return 1;
        return w == WAIT_TIMEOUT ? 0u : 2u;
    }
    if (mode > COM_STOP_QUIET_WAIT)
        return 0;
    // A thread that is still opening keeps the request for when it is open.
    if (!isOpen && !ThreadAlive())
        return 0;
    switch (mode) {
    case COM_STOP_CLOSE:
        Trace(TRACE_STATUS, L"Send Stop-packet and Request to close 'COM%d'", (int)portNumber);
        break;
    case COM_STOP_PACKET:
        Trace(TRACE_STATUS, L"Send Stop-packet to 'COM%d'", (int)portNumber);
        break;
    default:
        Trace(TRACE_STATUS, L"Request to close 'COM%d'", (int)portNumber);
        break;
    }
    if (mode != COM_STOP_PACKET)
        InterlockedExchange(&endRequested, 1);
    InterlockedExchange(&pendingClose, (LONG)(mode | COM_CLOSE_FLAG));
    ResetEvent(readyEvent);
    SetEvent(requestEvent);
    if (mode == COM_STOP_QUIET_WAIT && thread) {
        DWORD t0 = GetTickCount();
        DWORD w = WaitForSingleObject(thread, wait);
        DWORD elapsed = GetTickCount() - t0;
        if (w == WAIT_OBJECT_0) {
            Trace(TRACE_STATUS, L"Connection closed successfully.");
            Trace(TRACE_LOG_ERROR,
                  L">CloseS: Success! WaitForSingleObject(com_thread) WAIT_OBJECT_0 %dms",
                  (int)elapsed);
        } else {
            Trace(TRACE_STATUS_ERROR, L"Timeout while close 'COM%d'.", (int)portNumber);
            Trace(TRACE_LOG_ERROR, L">CloseS: WaitForSingleObject(com_thread) Timeout %dms",
                  (int)elapsed);
        }
    }
    return 0;
}

void ComPort::CountRefusal() {
    InterlockedIncrement(&refused);
    LONG calls = InterlockedIncrement(&handOvers);
    if (calls % 20 == 1)
        Trace(TRACE_STATUS, L"COM%d packets: ok=%d nok=%d skips=%d", (int)portNumber, (int)accepted,
              (int)refused, (int)skipped);
}

uint32_t ComPort::SetValue(uint32_t value) {
    if (!isOpen)
        return COM_SET_NOT_OPEN;
    if (!mutex)
        return COM_SET_NO_MUTEX;
    MutexHold hold(mutex, COM_SETVALUE_MUTEX_WAIT_MS);
    if (!hold.Held()) {
        InterlockedIncrement(&dropped);
        return COM_SET_ACCEPTED;
    }
    if (WaitForSingleObject(readyEvent, 0) != WAIT_OBJECT_0) {
        CountRefusal();
        return COM_SET_BUSY;
    }
    if (requestCode != 0) {
        CountRefusal();
        return COM_SET_PENDING;
    }
    // A close request the com thread has not taken yet: its stop packet goes
    // out before any value handed over after it.
    if (pendingClose != 0) {
        CountRefusal();
        return COM_SET_BUSY;
    }
    InterlockedExchange(&requestValue, (LONG)value);
    InterlockedExchange(&requestCode, 1);
    ResetEvent(readyEvent);
    SetEvent(requestEvent);
    InterlockedIncrement(&accepted);
    LONG calls = InterlockedIncrement(&handOvers);
    if (calls % 100 == 0)
        Trace(TRACE_STATUS, L"COM%d packets: ok=%d nok=%d skips=%d", (int)portNumber, (int)accepted,
              (int)refused, (int)skipped);
    return COM_SET_ACCEPTED;
}

uint32_t ComPort::WaitValue() {
    DWORD count = hostEvent ? 2 : 1;
    DWORD limit = (settings.minDelay > COM_READY_WAIT_MIN_MS ? settings.minDelay
                                                             : (DWORD)COM_READY_WAIT_MIN_MS) +
                  1;
    LONG n = InterlockedIncrement(&waits);
    DWORD r;
    if (!isOpen) {
        // A com thread that is still opening the port: wait until the open
        // is decided, so that the first value is not refused as "not open".
        if (!settledEvent || WaitForSingleObject(settledEvent, 0) != WAIT_TIMEOUT)
            return COM_WAIT_READY;
        HANDLE opening[2] = {settledEvent, hostEvent};
        r = WaitForMultipleObjects(count, opening, FALSE, limit);
        if (r == WAIT_OBJECT_0 && !isOpen)
            return COM_WAIT_READY;
    } else {
        r = WAIT_OBJECT_0 + 2;  // not waited yet
    }
    if (r == WAIT_OBJECT_0 || r == WAIT_OBJECT_0 + 2) {
        // "Ready" while a close request waits for the com thread is the
        // thread's answer to the write before it: wait on for the close.
        HANDLE handles[2] = {readyEvent, hostEvent};
        const DWORD start = GetTickCount();
        for (;;) {
            const DWORD spent = GetTickCount() - start;
            r = WaitForMultipleObjects(count, handles, FALSE, spent < limit ? limit - spent : 0);
            if (r != WAIT_OBJECT_0 || pendingClose == 0)
                break;
            if (GetTickCount() - start >= limit) {
                r = WAIT_TIMEOUT;
                break;
            }
            Sleep(1);
        }
    }
    if (r == WAIT_OBJECT_0)
        return COM_WAIT_READY;
    if (count == 2 && r == WAIT_OBJECT_0 + 1)
        return COM_WAIT_HOST;
    if (r == WAIT_TIMEOUT) {
        LONG t = InterlockedIncrement(&timeouts);
        if (t % 30 == 1)
            Trace(TRACE_STATUS, L"COM%d: Timeouts=%d/%d", (int)portNumber, (int)t, (int)n);
        return COM_WAIT_TIMEOUT;
    }
    return COM_WAIT_FAILED;
}

// ---------------------------------------------------------------------------
// the com thread

unsigned __stdcall ComPort::ComThreadProc(void* arg) {
    ComPort* self = (ComPort*)arg;
    HMODULE ref = self->moduleRef;
    unsigned code = self->RunThread();
    if (ref)
        FreeLibraryAndExitThread(ref, code);
    return code;
}

uint32_t ComPort::RunThread() {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    SetThreadName(0xFFFFFFFFu, "ComThread");
    Trace(TRACE_LOG_ERROR, L"========>ComThread Started");

    if (Open() != 0) {
        SetEvent(settledEvent);
        return 1;
    }
    IdleActivity(1);
    WaitCommEventJob(0);
    stopState = STOP_PACKET_NOT_DUE;
    currentClose = 0;
    closeState = CLOSE_NONE;
    SignalReady();
    SetEvent(settledEvent);

    for (;;) {
        HANDLE handles[3] = {requestEvent, ovWrite.hEvent, ovComm.hEvent};
        DWORD r = WaitForMultipleObjects(3, handles, FALSE, COM_LOOP_WAIT_MS);

        if (r == WAIT_TIMEOUT) {
            IdleActivity(1);
            if (!commPosted)
                WaitCommEventJob(0);
            continue;
        }

        if (r == WAIT_OBJECT_0) {
            // A value to send and/or a close request.
            ResetEvent(requestEvent);
            bool sentNow = false;
            if (InterlockedExchange(&requestCode, 0) == 1) {
                if (SendValue((uint32_t)requestValue)) {
                    stopState = STOP_PACKET_DUE;
                    sentNow = true;
                } else if (currentClose == 0) {
                    SignalReady();  // a skipped duplicate is done at once
                }
            }
            if (currentClose == 0) {
                LONG p = InterlockedExchange(&pendingClose, 0);
                if (p) {
                    currentClose = (uint32_t)p;
                    if (sentNow || writeState != WRITE_IDLE) {
                        closeState = CLOSE_AFTER_WRITE;
                        continue;
                    }
                    closeState = CLOSE_READY;
                    if (CloseSteps())
                        return 0;
                }
            }
            continue;
        }

        if (r == WAIT_OBJECT_0 + 1) {
            // A write has ended (or a write was not issued after all).
            if (!completionOwed)
                continue;  // no write behind it (the open leaves the event set)
            if (writeState == WRITE_PENDING && !FinishPendingWrite())
                continue;  // a stale signal: the write is still under way
            completionOwed = false;
            if (stopState != STOP_PACKET_DUE)
                stopState = STOP_PACKET_NOT_DUE;
            if (currentClose == 0) {
                SignalReady();
                continue;
            }
            if (closeState == CLOSE_AFTER_WRITE)
                closeState = CLOSE_READY;
            else if (closeState == CLOSE_STOP_WRITING)
                closeState = CLOSE_NOW;
            if (CloseSteps())
                return 0;
            continue;
        }

        if (r == WAIT_OBJECT_0 + 2) {
            WaitCommEventJob(1);
            continue;
        }

        // The wait itself failed: close without a stop packet and end.
        Trace(TRACE_LOG_ERROR, L"-------->ComThread End on FAIL");
        ClosePort();
        return 2;
    }
}

// Carries out the close request in currentClose from closeState on. True
// when the port was closed and the thread is to end.
bool ComPort::CloseSteps() {
    uint32_t m = currentClose & 0xFF;
    if (m == COM_STOP_QUIET || m == COM_STOP_QUIET_WAIT)
        closeState = CLOSE_NOW;
    if (closeState == CLOSE_READY) {
        if ((m == COM_STOP_CLOSE || m == COM_STOP_PACKET) && settings.stopCount > 0 &&
            stopState == STOP_PACKET_DUE) {
            WriteComPortThreaded(settings.stop, settings.stopCount, WRITE_STOP);
            if (writeState == WRITE_PENDING) {
                closeState = CLOSE_STOP_WRITING;
                stopState = STOP_PACKET_WRITING;
                return false;
            }
            // Ended at once: taken here, so its signal must not answer
            // "ready" for a value handed over after this.
            completionOwed = false;
            stopState = STOP_PACKET_NOT_DUE;
        }
        closeState = CLOSE_NOW;
    }
    if (closeState != CLOSE_NOW)
        return false;  // still waiting for a write
    if (m != COM_STOP_PACKET) {
        ClosePort();
        return true;
    }
    // Stop packet sent (or not due): the port stays open.
    closeState = CLOSE_NONE;
    currentClose = 0;
    InterlockedExchange(&completedWrites, 0);
    if (pendingClose)
        SetEvent(requestEvent);
    SignalReady();
    return false;
}

// "Ready for the next value", unless a close request has come that the loop
// has not taken yet: its stop packet goes first. Exports set the request
// before they reset the event, and it is read here after the event is set,
// so a request that comes in between takes the answer back.
void ComPort::SignalReady() {
    if (pendingClose != 0)
        return;
    SetEvent(readyEvent);
    if (pendingClose != 0)
        ResetEvent(readyEvent);
}

bool ComPort::SendValue(uint32_t value) {
    if (settings.skipDups && (LONG)value == lastBuilt && (LONG)value == lastCompleted &&
        completedWrites > 0) {
        InterlockedIncrement(&skipped);
        return false;
    }
    uint8_t packet[SERIAL_PACKET_MAX];
    uint32_t n = BuildSerialPacket(settings, value, packet);
    InterlockedExchange(&lastBuilt, (LONG)value);
    WriteComPortThreaded(packet, n, WRITE_VALUE);
    return true;
}

void ComPort::WriteCompleted(WriteKind kind) {
    writeState = WRITE_IDLE;
    if (kind == WRITE_VALUE) {
        InterlockedExchange(&lastCompleted, lastBuilt);
        InterlockedIncrement(&completedWrites);
    }
}

void ComPort::WriteFailed(DWORD error) {
    writeState = WRITE_IDLE;
    writeFailures++;
    if (writeFailures < 50 || writeFailures % 50 == 0) {
        SetLastError(error);
        Trace(TRACE_STATUS_ERROR, L"COM%d: Write fail %d", (int)portNumber, (int)writeFailures);
        SetLastError(error);
        Trace(TRACE_LOG_ERROR, L"COM%d: WriteFile fail %d", (int)portNumber, (int)writeFailures);
    }
}

// The write event fired while a write was pending: takes its outcome. False
// when the write is in fact still under way.
bool ComPort::FinishPendingWrite() {
    DWORD n = 0;
    if (GetOverlappedResult(port, &ovWrite, &n, FALSE)) {
        writeDone += n;
        if (n > 0 && writeDone < writeLength)
            return IssueWrite() != 0;  // a partial write: the rest goes out first
        WriteCompleted(writeKind);
        return true;
    }
    DWORD error = GetLastError();
    if (error == ERROR_IO_INCOMPLETE)
        return false;
    WriteFailed(error);
    return true;
}

// Writes one block. 1: done (completed at once or failed; the write event is
// set either way), 0: pending, 3: the pacing delay was cut short, r + 4: a
// write still in progress did not end in time (wait result r).
uint32_t ComPort::WriteComPortThreaded(const uint8_t* bytes, uint32_t n, WriteKind kind) {
    if (settings.minDelay && wroteOnce) {
        DWORD elapsed = timeGetTime() - lastWriteStart;
        if (elapsed < settings.minDelay) {
            DWORD r = WaitForSingleObject(sleepEvent, settings.minDelay - elapsed);
            if (r != WAIT_TIMEOUT) {
                completionOwed = true;
                SetEvent(ovWrite.hEvent);
                return 3;
            }
        }
    }
    if (writeState == WRITE_PENDING) {
        HANDLE handles[2] = {ovWrite.hEvent, sleepEvent};
        DWORD r = WaitForMultipleObjects(2, handles, FALSE, pendingWriteWait);
        if (r != WAIT_OBJECT_0)
            return r + 4;
        if (!FinishPendingWrite())
            return WAIT_TIMEOUT + 4;
    }
    if (n > COM_WRITE_BUFFER)
        n = COM_WRITE_BUFFER;
    memcpy(writeBuffer, bytes, n);
    writeLength = n;
    IdleActivity(0);
    writes++;
    lastWriteStart = timeGetTime();
    wroteOnce = true;
    completionOwed = true;
    writeState = WRITE_BUSY;
    writeKind = kind;
    writeDone = 0;
    return IssueWrite();
}

// Writes writeBuffer from writeDone on, one write at a time: a write that
// takes only part of the bytes is followed by one for the rest before the
// write counts as done, so no other packet's bytes can come in between.
// 1: done (completed or failed; the write event is set), 0: pending.
uint32_t ComPort::IssueWrite() {
    for (;;) {
        ResetEvent(ovWrite.hEvent);
        ovWrite.Offset = ovWrite.OffsetHigh = 0;
        DWORD written = 0;
        if (WriteFile(port, writeBuffer + writeDone, writeLength - writeDone, &written, &ovWrite)) {
            writeDone += written;
            if (written > 0 && writeDone < writeLength)
                continue;
            WriteCompleted(writeKind);
            SetEvent(ovWrite.hEvent);
            return 1;
        }
        DWORD error = GetLastError();
        if (error == ERROR_IO_PENDING) {
            writeState = WRITE_PENDING;
            return 0;
        }
        WriteFailed(error);
        SetEvent(ovWrite.hEvent);  // the port stays ready for the next value
        return 1;
    }
}

// Keeps the receive side clean; nothing received is used.
uint32_t ComPort::IdleActivity(int mode) {
    if (!port)
        return 0;
    if (mode == 0) {
        if (++idleCalls % COM_IDLE_EVERY != 0)
            return 0;
    }
    idleCalls = 0;

    DWORD errors = 0;
    COMSTAT stat;
    memset(&stat, 0, sizeof(stat));
    if (!ClearCommError(port, &errors, &stat)) {
        Trace(TRACE_STATUS_ERROR, L"COM%d: Can't clear errors", (int)portNumber);
        Trace(TRACE_LOG_ERROR, L"COM%d: _IdleActivity ClearCommError fail", (int)portNumber);
        return 4;
    }
    if (stat.cbInQue > COM_PURGE_ABOVE) {
        purges++;
        if (purges <= 30 || purges % 30 == 0)
            Trace(TRACE_LOG_ERROR, L"COM%d: PurgeComm %d", (int)portNumber, (int)purges);
        if (!PurgeComm(port, PURGE_RXABORT | PURGE_RXCLEAR)) {
            Trace(TRACE_STATUS_ERROR, L"COM%d: Can't purge", (int)portNumber);
            Trace(TRACE_LOG_ERROR, L"COM%d: _IdleActivity PurgeComm fail", (int)portNumber);
        }
    }
    if (!(stat.cbInQue > COM_READ_ABOVE || (mode == 2 && stat.cbInQue > 0)))
        return 0;

    if (readPending) {
        if (WaitForSingleObject(ovRead.hEvent, 0) != WAIT_OBJECT_0) {
            Trace(TRACE_STATUS_ERROR, L"COM%d: Async read fail", (int)portNumber);
            Trace(TRACE_LOG_ERROR, L"COM%d: _IdleActivity WaitForSingleObject !WAIT_0",
                  (int)portNumber);
            return 3;
        }
        DWORD got = 0;
        readPending = false;
        if (!GetOverlappedResult(port, &ovRead, &got, FALSE)) {
            Trace(TRACE_STATUS_ERROR, L"COM%d: Async read2 fail", (int)portNumber);
            Trace(TRACE_LOG_ERROR, L"COM%d: _IdleActivity GetOverlappedResult fail",
                  (int)portNumber);
            return 5;
        }
        Trace(TRACE_LOG_ERROR, L"COM%d: ReadFile success end pending %d", (int)portNumber,
              (int)got);
    }
    drainReads++;
    if (drainReads <= 30 || drainReads % 30 == 0)
        Trace(TRACE_LOG_ERROR, L"COM%d: ReadFile from Queue %d", (int)portNumber, (int)drainReads);
    ResetEvent(ovRead.hEvent);
    ovRead.Offset = ovRead.OffsetHigh = 0;
    DWORD got = 0;
    if (ReadFile(port, drainBuffer, COM_DRAIN_BUFFER, &got, &ovRead)) {
        Trace(TRACE_LOG_ERROR, L"COM%d: ReadFile success direct %d", (int)portNumber, (int)got);
        return 0;
    }
    if (GetLastError() == ERROR_IO_PENDING) {
        readPending = true;
        Trace(TRACE_STATUS_ERROR, L"COM%d: Read pending", (int)portNumber);
        Trace(TRACE_LOG_ERROR, L"COM%d: _IdleActivity ReadFile PENDING", (int)portNumber);
        return 1;
    }
    Trace(TRACE_STATUS_ERROR, L"COM%d: Read fail", (int)portNumber);
    Trace(TRACE_LOG_ERROR, L"COM%d: _IdleActivity ReadFile fail", (int)portNumber);
    return 2;
}

// Mode 0 posts an overlapped WaitCommEvent; mode 1 collects the one that
// ended, cleans the receive side and posts the next. A post that fails is
// retried only at the next idle time-out, so a port that refuses it cannot
// keep the thread spinning.
void ComPort::WaitCommEventJob(int mode) {
    if (!port)
        return;
    if (mode == 1) {
        if (!commPosted)
            return;
        DWORD n = 0;
        if (!GetOverlappedResult(port, &ovComm, &n, FALSE)) {
            if (GetLastError() == ERROR_IO_INCOMPLETE)
                return;
            commPosted = false;
            return;
        }
        commPosted = false;
        uint32_t score = 0;
        if (commMask & (EV_ERR | EV_BREAK))
            score += 1;
        if (commMask & EV_RXCHAR)
            score += 100;
        IdleActivity(score % 100 != 0 ? 2 : 0);
    }
    commMask = 0;
    ResetEvent(ovComm.hEvent);
    if (WaitCommEvent(port, &commMask, &ovComm)) {
        commPosted = true;
        SetEvent(ovComm.hEvent);
        return;
    }
    if (GetLastError() == ERROR_IO_PENDING) {
        commPosted = true;
        return;
    }
    commPosted = false;
    commFailures++;
    if (commFailures <= 3 || commFailures % 100 == 0)
        Trace(TRACE_LOG_ERROR, L"COM%d: WaitCommEvent fail %d", (int)portNumber, (int)commFailures);
}

// One failed step of the open: the two lines, the handle closed.
uint32_t ComPort::FailOpen(const wchar_t* statusFormat, const wchar_t* logFormat) {
    DWORD error = GetLastError();
    if (statusFormat)
        Trace(TRACE_STATUS_ERROR, statusFormat, (int)portNumber);
    if (logFormat) {
        SetLastError(error);
        Trace(TRACE_LOG_ERROR, logFormat, deviceName);
    }
    if (port) {
        CloseHandle(port);
        port = nullptr;
    }
    CloseOverlappedEvents();
    return 1;
}

void ComPort::CloseOverlappedEvents() {
    OVERLAPPED* records[] = {&ovWrite, &ovRead, &ovComm};
    for (OVERLAPPED* o : records) {
        if (o->hEvent)
            CloseHandle(o->hEvent);
        memset(o, 0, sizeof(*o));
    }
}

// Opens the port with freshly read settings. 0 on success (open flag set).
uint32_t ComPort::Open() {
    if (port)
        return 0;
    ReadSerialSettings(threadKeyPath.Length() ? threadKeyPath.CStr() : nullptr, settings);
    InterlockedExchange(&completedWrites, 0);
    InterlockedExchange(&lastBuilt, kLastBuiltStart);
    InterlockedExchange(&lastCompleted, kLastCompletedStart);
    writeState = WRITE_IDLE;
    wroteOnce = false;
    completionOwed = false;
    readPending = false;
    commPosted = false;
    idleCalls = 0;
    portNumber = settings.portNumber;
    memset(deviceName, 0, sizeof(deviceName));

    // The device name comes from the checked number alone.
    if (portNumber < SERIAL_PORT_MIN || portNumber > SERIAL_PORT_MAX ||
        _snwprintf(deviceName, 23, L"\\\\.\\COM%u", (unsigned)portNumber) <= 0) {
        Trace(TRACE_STATUS_ERROR, L"Can't open port 'COM%d'.", (int)portNumber);
        Trace(TRACE_LOG_ERROR, L">Open: bad port number '%ls'", settings.portText);
        return 1;
    }

    Trace(TRACE_STATUS, L"Opening port 'COM%d'", (int)portNumber);
    HANDLE h = CreateFileW(deviceName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OVERLAPPED, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return FailOpen(L"Can't open port 'COM%d'.", L">Open: CreateFile %ls");
    }
    port = h;

    Trace(TRACE_STATUS, L"Purge A port 'COM%d'", (int)portNumber);
    if (!PurgeComm(port, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR))
        return FailOpen(L"Can't Purge A port 'COM%d'", L">Open: PurgeComm %ls");

    Trace(TRACE_STATUS, L"Get properties 'COM%d'", (int)portNumber);
    COMMPROP props;
    memset(&props, 0, sizeof(props));
    if (!GetCommProperties(port, &props))
        return FailOpen(L"Can't get properties of port 'COM%d'", L">Open: GetCommProperties %ls");

    Trace(TRACE_STATUS, L"Purge B port 'COM%d'", (int)portNumber);
    if (!PurgeComm(port, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR))
        return FailOpen(L"Can't Purge B port 'COM%d'", L">Open: PurgeComm 2 %ls");

    Trace(TRACE_STATUS, L"Clear errors on port 'COM%d'", (int)portNumber);
    DWORD errors = 0;
    COMSTAT stat;
    if (!ClearCommError(port, &errors, &stat))
        return FailOpen(L"Can't clear error port 'COM%d'", L">Open: ClearCommError %ls");

    if (!Settings())
        return 1;

    ovWrite.hEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    ovRead.hEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    ovComm.hEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!ovWrite.hEvent || !ovRead.hEvent || !ovComm.hEvent) {
        Trace(TRACE_STATUS_ERROR, L"Can't create events");
        Trace(TRACE_LOG_ERROR, L">Open: CreateEvent 3x");
        return FailOpen(nullptr, nullptr);
    }
    if (!SetEvent(ovWrite.hEvent) || !SetEvent(ovRead.hEvent) || !ResetEvent(ovComm.hEvent)) {
        Trace(TRACE_STATUS_ERROR, L"Can't set/reset events");
        Trace(TRACE_LOG_ERROR, L">Open: SetEvent/ResetEvent fail");
        return FailOpen(nullptr, nullptr);
    }

    Trace(TRACE_STATUS, L"Clear RTS, DTR on port 'COM%d'", (int)portNumber);
    if (!EscapeCommFunction(port, CLRRTS) || !EscapeCommFunction(port, CLRDTR)) {
        Trace(TRACE_STATUS_ERROR, L"Can't CLRRTS, CLRDTR");
        Trace(TRACE_LOG_ERROR, L">Open: EscapeCommFunction");
        return FailOpen(nullptr, nullptr);
    }

    InterlockedExchange(&isOpen, 1);
    return 0;
}

// Line settings of the open port. False (port closed, traced) on failure.
bool ComPort::Settings() {
    // COMMCONFIG with room for a provider's data after it.
    alignas(8) uint8_t configBytes[COM_COMMCONFIG_BYTES];
    memset(configBytes, 0, sizeof(configBytes));
    COMMCONFIG* config = (COMMCONFIG*)configBytes;
    DWORD size = sizeof(configBytes);
    config->dwSize = sizeof(COMMCONFIG);
    DCB& dcb = config->dcb;
    if (!GetCommConfig(port, config, &size)) {
        memset(configBytes, 0, sizeof(configBytes));
        dcb.DCBlength = sizeof(DCB);
        GetCommState(port, &dcb);
    }
    dcb.DCBlength = sizeof(DCB);
    dcb.BaudRate = settings.baudRate;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    dcb.XonLim = 4096;
    dcb.XoffLim = 4096;

    Trace(TRACE_STATUS, L"Settings: SetCommState");
    if (!SetCommState(port, &dcb)) {
        FailOpen(L"Can't set state of port 'COM%d'", L">Settings: SetCommState %ls");
        return false;
    }

    Trace(TRACE_STATUS, L"Settings: SetCommTimeouts");
    COMMTIMEOUTS timeouts = {MAXDWORD, 0, 0, 0, 0};
    if (!SetCommTimeouts(port, &timeouts)) {
        FailOpen(L"Can't set timeouts for port 'COM%d'", L">Settings: SetCommTimeouts %ls");
        return false;
    }

    Trace(TRACE_STATUS, L"Settings: SetCommMask");
    if (!SetCommMask(port, COM_EVENT_MASK)) {
        FailOpen(L"Can't set events for port 'COM%d'", L">Settings: SetCommMask %ls");
        return false;
    }

    Trace(TRACE_STATUS, L"Settings: SetupComm");
    if (!SetupComm(port, COM_QUEUE_SIZE, COM_QUEUE_SIZE)) {
        FailOpen(L"Can't set i/o buffers size for port 'COM%d'", L">Settings: SetupComm %ls");
        return false;
    }
    return true;
}

// Closes the open port: flush, drain, clear the mask, purge, close; each
// step traced, each failure reported. The thread ends after this.
void ComPort::ClosePort() {
    InterlockedExchange(&isOpen, 0);
    if (port) {
        Trace(TRACE_STATUS, L"FlushFileBuffers port 'COM%d'", (int)portNumber);
        if (!FlushFileBuffers(port)) {
            Trace(TRACE_STATUS_ERROR, L"Can't FlushFileBuffers port 'COM%d'", (int)portNumber);
            Trace(TRACE_LOG_ERROR, L">Close: FlushFileBuffers %ls", deviceName);
        }
        IdleActivity(2);
        Trace(TRACE_STATUS, L"SetCommMask port 'COM%d'", (int)portNumber);
        if (!SetCommMask(port, 0)) {
            Trace(TRACE_STATUS_ERROR, L"Can't SetCommMask port 'COM%d'", (int)portNumber);
            Trace(TRACE_LOG_ERROR, L">Close: SetCommMask %ls", deviceName);
        }
        Trace(TRACE_STATUS, L"Purge RX port 'COM%d'", (int)portNumber);
        if (!PurgeComm(port, PURGE_RXABORT | PURGE_RXCLEAR)) {
            Trace(TRACE_STATUS_ERROR, L"Can't Purge RX port 'COM%d'", (int)portNumber);
            Trace(TRACE_LOG_ERROR, L">Close: PurgeComm -1 %ls", deviceName);
        }
        Trace(TRACE_STATUS, L"Purge TX port 'COM%d'", (int)portNumber);
        if (!PurgeComm(port, PURGE_TXABORT | PURGE_TXCLEAR)) {
            Trace(TRACE_STATUS_ERROR, L"Can't Purge TX port 'COM%d'", (int)portNumber);
            Trace(TRACE_LOG_ERROR, L">Close: PurgeComm -2 %ls", deviceName);
        }
        Trace(TRACE_STATUS, L"Close 'COM%d'", (int)portNumber);
        if (!CloseHandle(port)) {
            Trace(TRACE_STATUS_ERROR, L"Can't close port 'COM%d'", (int)portNumber);
            Trace(TRACE_LOG_ERROR, L">Close: CloseHandle %ls", deviceName);
        }
        port = nullptr;
    }
    writeState = WRITE_IDLE;
    completionOwed = false;
    readPending = false;
    commPosted = false;
    currentClose = 0;
    closeState = CLOSE_NONE;
    InterlockedExchange(&requestCode, 0);
    InterlockedExchange(&pendingClose, 0);
    CloseOverlappedEvents();
    Trace(TRACE_STATUS_ERROR, L"Port closed 'COM%d'", (int)portNumber);
    Trace(TRACE_LOG_ERROR, L"-------->ComThread End on Close");
}
