// kernelplatform.h - what the script kernel needs from the world around it:
// time and waiting, the port, and the main window. Each is a small interface
// so that the same machine runs on the real clock, port and windows in the
// product and on a virtual clock with recording edges in tools and tests.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "precisewait.h"

// Local time as a 64-bit file time: 100-ns units since 1601.
typedef uint64_t LocalFileTime;
const uint64_t kFileTimePerMs = 10000;
// Monotonic time in 100-ns units (kTicksPerMs a millisecond) from an
// arbitrary start. It never goes back and does not follow the local clock:
// setting the clock, a time sync or a daylight-saving change leave it alone.
typedef uint64_t MonoTime;

// Time, waiting and randomness. Waits are always on the kernel's state event
// (the one event that carries every wake-up), with a time-out in ms or until
// a monotonic target.
class KernelClock {
public:
    virtual ~KernelClock() {}
    // Now, on the local clock with millisecond resolution.
    virtual LocalFileTime Now() = 0;
    // Now on the monotonic clock (high resolution).
    virtual MonoTime Ticks() = 0;
    // Waits on event until Ticks() reaches target and returns WAIT_TIMEOUT
    // then (at once when it has passed), or WAIT_OBJECT_0 as soon as the
    // event is signalled. The wait ends on the target, not merely after it.
    virtual DWORD WaitUntil(HANDLE event, MonoTime target) = 0;
    // Now as a local calendar time (for the clock display).
    virtual void LocalTime(SYSTEMTIME* out) = 0;
    // Waits on event for at most ms milliseconds; WAIT_OBJECT_0 when the
    // event is signalled, WAIT_TIMEOUT otherwise.
    virtual DWORD Wait(HANDLE event, uint32_t ms) = 0;
    // Waits on two events: WAIT_OBJECT_0 for a, WAIT_OBJECT_0 + 1 for b,
    // WAIT_TIMEOUT when neither is signalled within ms.
    virtual DWORD Wait2(HANDLE a, HANDLE b, uint32_t ms) = 0;
    // Sleeps ms milliseconds without watching any event.
    virtual void Sleep(uint32_t ms) = 0;
    // Seed of the random generator at every run start.
    virtual uint32_t RandomSeed() = 0;
    // 1-ms timer resolution for a run.
    virtual void BeginPeriod() = 0;
    virtual void EndPeriod() = 0;
    // Waits at most ms for a thread to end; true when it has ended.
    virtual bool JoinThread(HANDLE thread, uint32_t ms) = 0;
};

// The real clock: GetLocalTime, QueryPerformanceCounter, WaitForSingleObject,
// timeBeginPeriod. WaitUntil waits on the event until shortly before the
// target and finishes precisely (WaitPlanner), learning the timer's
// overshoot as it goes; it spins only in the last fraction of a millisecond
// and only when the process may run on more than one processor.
class SystemClock : public KernelClock {
public:
    SystemClock();
    ~SystemClock();
    LocalFileTime Now() override;
    MonoTime Ticks() override;
    DWORD WaitUntil(HANDLE event, MonoTime target) override;
    void LocalTime(SYSTEMTIME* out) override;
    DWORD Wait(HANDLE event, uint32_t ms) override;
    DWORD Wait2(HANDLE a, HANDLE b, uint32_t ms) override;
    void Sleep(uint32_t ms) override;
    uint32_t RandomSeed() override;
    void BeginPeriod() override;
    void EndPeriod() override;
    bool JoinThread(HANDLE thread, uint32_t ms) override;
    // The process-wide instance.
    static SystemClock* Instance();
    // Whether WaitUntil may spin (more than one processor for the process).
    bool CanSpin() const { return planner.CanSpin(); }

private:
    CRITICAL_SECTION lock;  // guards the planner and the last tick read
    WaitPlanner planner;
    LARGE_INTEGER frequency;  // 0 when there is no performance counter
    MonoTime lastTicks;
    DWORD lastMs;  // the millisecond counter's previous value (no counter)
    MonoTime msBase;
};

// Converts a calendar time to a file time and back.
LocalFileTime FileTimeOf(const SYSTEMTIME& st);
void SystemTimeOf(LocalFileTime t, SYSTEMTIME* out);

// The output side of the port as the kernel uses it.
class KernelPort {
public:
    virtual ~KernelPort() {}
    // Writes an output word (already transformed and remapped).
    virtual void Write(uint32_t word) = 0;
    // 0 when the output device is ready for the next word.
    virtual uint32_t WaitRaw() = 0;
    virtual uint32_t WaitReady() = 0;
    // Inputs 0..4 (ACK, BUSY, PE, SELECT, ERROR), outputs as read back, pins.
    virtual bool GetInput(uint32_t i) = 0;
    virtual bool GetOutputBit(uint32_t i) = 0;
    virtual bool GetPin(uint32_t pin) = 0;
    // Port base address for this run (0: back to the stored address).
    virtual void SetBase(uint32_t base) = 0;
    virtual bool SetWidth(uint32_t width) = 0;
    // Tells a raw output plug-in to stop (RAW_STOP_PACKET at the end of a run).
    virtual void RawStop(uint32_t mode) = 0;
};

// The main object and its windows as the kernel sees them. All messages are
// posted; nothing here may wait for the user-interface thread.
class KernelShell {
public:
    virtual ~KernelShell() {}
    // Posts to the main window; false when there is none or the post failed.
    virtual bool PostMain(UINT msg, WPARAM w, LPARAM l) = 0;
    // Posts to the attached debugger view; false when there is none.
    virtual bool PostDebugger(UINT msg, WPARAM w, LPARAM l) = 0;
    virtual bool HasMainWindow() = 0;
    virtual bool HasDebuggerView() = 0;
    // The main object's debug-mode flag.
    virtual uint32_t DebugMode() = 0;
    // The main object's visual mode (low 2 bits kept by the caller).
    virtual uint32_t VisMode() = 0;
    virtual void SetVisMode(uint32_t mode) = 0;
    // The script asked for the Music tab (switch_to_music).
    virtual void SetMusicTabByScript() = 0;
    // The leds statement: LED count n for this run, not saved. Kernel thread.
    virtual void SetRunLedCount(uint32_t n) = 0;
    // Terminate: put the saved LED count back when a run changed it. UI thread.
    virtual void RestoreLedCount() = 0;
    // The LED preview shows an output word (before remapping).
    virtual void ShowBits(uint32_t transformed) = 0;
};
