// comport.h: ComPort, the serial plug-in's one object, and its com thread.
//
// ComPort owns the COM port, the settings read for it, the events and the
// mutex through which the exports talk to the com thread, and the counters
// behind the trace lines. The exports run on the host's threads and take
// the mutex with short time-outs; the com thread never takes it and shares
// with them only events and single words.
//
// Life of the port: closed -> (Start) com thread opening -> open and ready
// -> writing <-> ready -> (Stop 1) stop packet -> ready; (Stop 0, 2, 3)
// closing -> closed, thread ended. Each Start opens the port anew with
// freshly read settings.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "letstringw.h"
#include "rawplugin.h"
#include "serialsettings.h"

enum : uint32_t {
    COM_MUTEX_WAIT_MS = 50,          // Init, Start, Stop
    COM_SETVALUE_MUTEX_WAIT_MS = 2,  // SetValue32
    COM_THREAD_START_WAIT_MS = 50,   // for an earlier thread to end
    COM_PENDING_WRITE_WAIT_MS = 200,
    COM_LOOP_WAIT_MS = 999,
    COM_READY_WAIT_MIN_MS = 200,  // WaitValue32: max(mindelay, 200) + 1
    COM_KEY_PATH_MAX = 1024,      // key path lengths accepted: 1..1023
    COM_WRITE_BUFFER = 4096,
    COM_DRAIN_BUFFER = 1000,
    COM_QUEUE_SIZE = 4096,
    COM_COMMCONFIG_BYTES = 2100,
    COM_EVENT_MASK = 0x1F9,  // RXCHAR CTS DSR RLSD BREAK ERR RING
    COM_IDLE_EVERY = 52,     // mode 0 acts on every 52nd call
    COM_PURGE_ABOVE = 1000,  // bytes waiting before the queue is purged
    COM_READ_ABOVE = 100,    // bytes waiting before they are read away
    COM_CLOSE_FLAG = 0x100,  // pending close: mode | 0x100

    // RAW_Stop modes
    COM_STOP_CLOSE = 0,       // stop packet, then close
    COM_STOP_PACKET = 1,      // stop packet, port stays open
    COM_STOP_QUIET = 2,       // close without stop packet
    COM_STOP_QUIET_WAIT = 3,  // as 2, and wait for the thread
    COM_STOP_QUERY = 256,     // has the thread ended?

    // RAW_SetValue32 results
    COM_SET_ACCEPTED = 0,
    COM_SET_NO_MUTEX = 1,
    COM_SET_BUSY = 2,
    COM_SET_PENDING = 3,
    COM_SET_NOT_OPEN = 4,

    // RAW_WaitValue32 results
    COM_WAIT_READY = 0,
    COM_WAIT_HOST = 1,
    COM_WAIT_TIMEOUT = 2,
    COM_WAIT_FAILED = 3,
};

class ComPort {
public:
    ComPort();
    ~ComPort();

    // --- the exports' work (Part of the plug-in interface) ---
    uint32_t Init(const RawHostInfo* block, int size);
    uint32_t Start();
    uint32_t Stop(uint32_t mode);
    uint32_t SetValue(uint32_t value);
    uint32_t WaitValue();
    int ShowSetupDialog(HWND parent, const RawSetupBlock* block, int size, int langId);

    // --- used by the setup dialog ---
    const LetStringW& KeyPath() const { return keyPath; }
    const RawSetupBlock& SetupBlock() const { return setupBlock; }
    int UiLanguage() const { return uiLanguage; }
    void RememberLanguage(int lang) { uiLanguage = lang; }

    // --- observation (tests and trace lines) ---
    bool IsOpen() const { return isOpen != 0; }
    uint32_t PortNumber() const { return portNumber; }

private:
    enum WriteKind { WRITE_VALUE = 0, WRITE_STOP = 1 };
    enum WriteState { WRITE_IDLE = 0, WRITE_BUSY = 1, WRITE_PENDING = 2 };
    // Whether a stop packet is due: one is after a value packet went out.
    enum StopPacketState : uint32_t {
        STOP_PACKET_DUE = 0,      // a value went out since the last stop packet
        STOP_PACKET_WRITING = 1,  // the stop packet's write is in progress
        STOP_PACKET_NOT_DUE = 2,  // after the thread start and after a stop packet
    };
    enum CloseState {
        CLOSE_NONE = 0,
        CLOSE_AFTER_WRITE = 1,
        CLOSE_READY = 2,
        CLOSE_STOP_WRITING = 3,
        CLOSE_NOW = 4,
    };

    bool ThreadAlive() const;
    uint32_t CloseS(uint32_t mode);
    void CountRefusal();

    static unsigned __stdcall ComThreadProc(void* arg);
    uint32_t RunThread();
    uint32_t Open();
    uint32_t FailOpen(const wchar_t* statusFormat, const wchar_t* logFormat);  // always 1
    bool Settings();
    void ClosePort();
    void CloseOverlappedEvents();
    bool SendValue(uint32_t value);
    uint32_t WriteComPortThreaded(const uint8_t* bytes, uint32_t n, WriteKind kind);
    uint32_t IssueWrite();
    void SignalReady();
    void WriteCompleted(WriteKind kind);
    void WriteFailed(DWORD error);
    bool FinishPendingWrite();
    uint32_t IdleActivity(int mode);
    void WaitCommEventJob(int mode);
    bool CloseSteps();

    // port
    HANDLE port;             // null = closed
    volatile LONG isOpen;    // set only after the whole open succeeded
    wchar_t deviceName[24];  // "\\.\COMn"
    uint32_t portNumber;
    SerialSettings settings;

    // host
    LetStringW keyPath;        // from RAW_Init
    LetStringW threadKeyPath;  // copy taken by Start for the thread's open
    HANDLE hostEvent;          // from RAW_Init; may be null
    RawSetupBlock setupBlock;  // from RAW_Setup
    int uiLanguage;            // -1 until known

    // events
    HANDLE requestEvent;  // manual reset
    HANDLE readyEvent;    // manual reset
    HANDLE sleepEvent;    // manual reset, never set: waits on it are delays
    HANDLE spareEvent;    // auto reset
    HANDLE settledEvent;  // manual reset: reset by Start, set once the open is decided
    OVERLAPPED ovWrite;   // events of the open port (auto reset)
    OVERLAPPED ovRead;
    OVERLAPPED ovComm;

    // thread
    HANDLE thread;
    HMODULE moduleRef;  // the thread's reference on this module
    HANDLE mutex;
    volatile LONG endRequested;  // a closing stop reached the running thread

    // write
    uint8_t writeBuffer[COM_WRITE_BUFFER];
    uint32_t writeLength;
    uint32_t writeDone;  // bytes of writeBuffer the port has taken
    uint32_t writeState;
    WriteKind writeKind;   // what the write in progress carries
    DWORD lastWriteStart;  // timeGetTime at the start of the last write
    bool wroteOnce;
    bool completionOwed;  // a write was issued whose end the loop has not yet taken
    uint32_t pendingWriteWait;

    uint32_t stopState;  // StopPacketState

    // shared with the exports
    volatile LONG requestCode;  // 1 = send
    volatile LONG requestValue;
    volatile LONG pendingClose;  // mode | 0x100
    uint32_t currentClose;       // the close request being carried out (thread)
    uint32_t closeState;         // CloseState (thread)
    volatile LONG lastBuilt;
    volatile LONG lastCompleted;
    volatile LONG completedWrites;

    // counters
    volatile LONG accepted, refused, skipped, dropped;
    volatile LONG handOvers;
    uint32_t writes, writeFailures;
    volatile LONG timeouts, waits;
    uint32_t purges, drainReads, idleCalls, commFailures;

    // receive side
    uint8_t drainBuffer[COM_DRAIN_BUFFER];
    bool readPending;
    bool commPosted;
    DWORD commMask;
};

// The process-wide object, built when the library loads.
ComPort& TheComPort();

// The module that holds the dialog resources (set by the library entry).
void SetTarnexModule(HMODULE module);
HMODULE TarnexModule();
