// lptkernel.h - the script kernel: loads and compiles a script, runs it on
// the virtual machine on its own thread ("ScriptKernel"), and turns every
// output value into a port word (the output step).
//
// Control (Start, Continue, Step, TraceLines, Pause, Stop, Restart,
// Terminate) runs on the user-interface thread and only writes the requested
// state and signals the one manual-reset state event; the kernel answers with
// posted messages (kernelstatus.h). Time, the port and the main window are
// reached through KernelClock, KernelPort and KernelShell (kernelplatform.h).
#pragma once

#include <windows.h>
#include <stdint.h>

#include "clockthread.h"
#include "kernelplatform.h"
#include "kernelstatus.h"
#include "letmask.h"
#include "letremapper.h"
#include "letstack.h"
#include "letstream.h"
#include "letstringw.h"
#include "letthread.h"
#include "lptcompiler.h"
#include "lptoutput.h"

// Most instructions the machine runs without a wait before it calls the
// script a livelock.
const uint32_t kLivelockLimit = 100;
// Largest random budget of jumps and calls.
const uint32_t kRandomBudgetMax = 65000;
// Largest script file in bytes.
const uint32_t kScriptMaxBytes = 0x800000;
// Delays above this many ms are measured on the wall clock.
const uint32_t kWallDelayMs = 800;
// Slice of a wall-clock wait in ms.
const uint32_t kWallSliceMs = 700;
// A long wait that finds its target passed by this much (100-ns units, about
// a millisecond) outputs at once, without state handling.
const uint64_t kLateTicks = 9999;
// nextDelay value that means "wait for wallTarget".
const uint32_t kWaitWallTarget = 0xFFFFFFFFu;
// Largest time operand the machine takes as a delay.
const uint32_t kMaxDelayMs = 0xFFFFFFFEu;
// Tries of the output-device wait at run start.
const uint32_t kDeviceWaitTries = 1000;
// Waits of Terminate before the thread is ended by force.
const uint32_t kTerminateRounds = 16;

// Modes of the output step (LptKernel::Tick).
enum TickMode : uint32_t {
    TICK_OUTPUT = 0,     // delay, state handling, output
    TICK_TRANSFORM = 1,  // only recompute transformed and remapped
    TICK_WAIT = 2        // delay and state handling, no output
};

// Results of LptKernel::Start.
enum StartResult : uint32_t {
    START_OK = 0,            // the run started, or one runs already (nothing done)
    START_NO_FILE = 1,       // the file cannot be opened (KERNEL_NO_FILE)
    START_NO_THREAD = 1,     // the kernel thread could not be created
    START_TOO_SMALL = 2,     // the file is empty (KERNEL_FILE_TOO_SMALL)
    START_THREAD_LIVES = 2,  // an earlier kernel thread could not be ended
    START_TOO_LARGE = 3,     // the file has more than kScriptMaxBytes bytes (KERNEL_FILE_TOO_LARGE)
    START_NO_PROGRAM = 4     // no line, or the compiler refused the script (KERNEL_COMPILER_ERROR)
};

// The port adapter of the product: the kernel's own LptOutput and the raw
// output plug-in host.
class LptOutputPort : public KernelPort {
public:
    explicit LptOutputPort(LptOutput* port) : port(port) {}
    void Write(uint32_t word) override { port->Write(word); }
    uint32_t WaitRaw() override { return port->WaitRaw(); }
    uint32_t WaitReady() override { return port->WaitReady(); }
    bool GetInput(uint32_t i) override { return port->GetInput(i); }
    bool GetOutputBit(uint32_t i) override { return port->GetOutputBit(i); }
    bool GetPin(uint32_t pin) override { return port->GetPin(pin); }
    void SetBase(uint32_t base) override { port->SetBase(base); }
    bool SetWidth(uint32_t width) override { return port->SetWidth(width); }
    void RawStop(uint32_t mode) override { CallRawStop(mode); }

private:
    LptOutput* port;
};

// The shell of a kernel no main object is attached to (before the main
// object hands itself over and after it has let go): no window to post to,
// debug mode off, no visual mode, nothing kept.
class DetachedShell : public KernelShell {
public:
    bool PostMain(UINT, WPARAM, LPARAM) override { return false; }
    bool PostDebugger(UINT, WPARAM, LPARAM) override { return false; }
    bool HasMainWindow() override { return false; }
    bool HasDebuggerView() override { return false; }
    uint32_t DebugMode() override { return 0; }
    uint32_t VisMode() override { return 0; }
    void SetVisMode(uint32_t) override {}
    void SetMusicTabByScript() override {}
    void SetRunLedCount(uint32_t) override {}
    void RestoreLedCount() override {}
    void ShowBits(uint32_t) override {}
};

class LptKernel : public LptCompiler, public LetThread {
public:
    LptKernel();
    ~LptKernel();

    // --- edges (default: the real clock, the kernel's port, no shell) ---
    void SetClock(KernelClock* c) { clock = c ? c : SystemClock::Instance(); }
    void SetPortIo(KernelPort* p) { io = p ? p : &ownPortIo; }
    void SetShell(KernelShell* s) { shell = s ? s : &ownShell; }
    KernelClock* Clock() const { return clock; }
    KernelPort* PortIo() const { return io; }
    KernelShell* Shell() const { return shell; }

    // --- control (user-interface thread) ---
    //
    // A terminate request is never lost: once made, the run ends at its next
    // wait or step whatever is requested after it, and every control that
    // finds a run still ending (its thread alive after `running` was
    // cleared) first waits for that end, as Terminate with waiting does, so
    // that no run is revived: at most kTerminateRounds growing waits (about
    // 6.8 s), after which the thread is ended by force.
    //
    // Loads, compiles and starts a run of the script at path (null: the
    // current scriptPath); a StartResult. The run starts in the requested
    // state a control set before calling (step, trace, break), else in run,
    // whatever a request to an idle kernel left.
    uint32_t Start(const wchar_t* path);
    uint32_t Continue();
    uint32_t Play() { return Continue(); }
    uint32_t Step();
    uint32_t TraceLines();
    uint32_t Pause();
    uint32_t Stop();
    uint32_t Restart();
    uint32_t GetState() const { return reportedState; }
    uint32_t RequestStop();
    // Ends the run: the terminate request and the state event; with wait, it
    // waits for the thread (kTerminateRounds growing waits, then a forced
    // end) and empties the program. Without wait the event stays signalled
    // for the thread to see. Returns 0.
    uint32_t Terminate(uint32_t wait);
    void Break();

    // Posts WM_KERNEL_REPORT (code, argument) to the main window.
    void Report(uint32_t code, uint32_t argument) override;
    // Sets the reported state and posts WM_SCRIPT_STATE on a change.
    void SetState(uint32_t state);

    // The thread body.
    uint32_t Run() override;

    // --- the virtual machine and the output step (kernel thread) ---
    uint32_t RunProgram();
    void Tick(uint32_t mode);
    void WriteOutput(uint32_t write);
    uint32_t Transform(uint32_t v) const;
    uint32_t WaitEvent(uint32_t timeout);
    uint32_t WaitEventUntil(MonoTime target);
    void WaitBreak();

    // Text handed over by the debugger, used instead of the file's content
    // until cleared (the kernel copies it).
    bool SetMemoryScript(const void* bytes, uint32_t length);
    void ClearMemoryScript();

    // The clock display thread.
    ClockThread& ClockDisplay() { return clock_; }

    // --- registers (the machine's; read by the clock and the user interface) ---
    volatile uint32_t testFlag;
    volatile uint32_t unit;
    volatile uint32_t speed;
    volatile uint32_t nextDelay;
    volatile uint32_t defaultDelay;
    volatile uint32_t noDelay;
    volatile uint32_t transformed;
    volatile uint32_t remapped;
    volatile uint32_t value;
    LptOutput port;
    volatile uint32_t repeatCounter;
    volatile uint32_t repOutputs;
    volatile uint32_t repNesting;
    volatile uint32_t width;
    volatile uint32_t widthMask;
    LetBitRemapper remapper;
    volatile uint32_t livelock;
    LocalFileTime wallTarget;
    LocalFileTime lastOutputTime;
    // When the last output step wrote its output (its last act), on the
    // monotonic clock: every delay is measured from it.
    MonoTime lastOutputTick;
    volatile uint32_t running;
    volatile uint32_t requestedState;
    volatile int32_t shift;
    volatile uint32_t currentLine;
    ClockThread clock_;
    volatile uint32_t stopCount;
    volatile uint32_t alive;
    uint32_t hidden;
    HANDLE stateEvent;
    LetMemoryStream scriptBytes;
    LetStringW scriptPath;
    HWND mainWindow;
    HWND tabsDialog;
    volatile uint32_t reportedState;
    volatile uint32_t musicByScript;
    uint32_t reloadPending;
    PROCESS_INFORMATION debuggerProcess;
    HWND debuggerFrame;
    HWND debuggerView;
    uint32_t scriptKind;
    UINT debugMsg37, debugMsg38, debugMsg39, debugMsg40;
    uint8_t* memoryScript;
    uint32_t memoryScriptLength;

    // Instructions started since the kernel was made (for benchmarks).
    uint64_t instructionCount;
    // The last opcode executed (exit closes the program at the end of a run).
    uint32_t lastOpcode;
    // Set when the kernel thread had to be ended by force.
    uint32_t forcedEnd;
    // Timer period held by the current run.
    uint32_t periodHeld;

private:
    // How a run's main loop ended.
    enum RunEnd { END_NORMAL, END_LIVELOCK, END_RESTART };

    void ResetRegisters();
    bool WaitDelay();
    bool WaitTimeOfDay();
    uint32_t WokenBy();
    RunEnd MainLoop(LetStack& frames);
    void EndOfRun(bool livelocked, bool closeProgram);
    void Fault(uint32_t point);
    void ApplyRepeatRule(LetStack& frames);
    bool PushFrame(LetStack& frames, uint32_t a, uint32_t b, uint32_t marker);
    bool DoJump(uint32_t op);
    bool DoCall(uint32_t op, LetStack& frames);
    bool DoOption(bool* restart, bool* endRun);
    void TraceStop(uint32_t line);
    void SetWidthRegisters(uint32_t m);
    // True when the device wait had to wait.
    bool WaitDevice();
    void FinishAfterForcedEnd();
    // The kernel thread exists and has not ended.
    bool ThreadLive() const { return LetThread::IsRunning(); }
    // Waits for a run that is ending (thread alive, `running` cleared).
    void FinishEndingRun();
    // Makes the terminate request and waits for the thread to end (forced
    // after kTerminateRounds waits).
    void EndThread();
    // Step, TraceLines, Pause: request the state, wake or start the kernel.
    uint32_t RequestState(uint32_t state);
    // Waits up to ms for the kernel thread to end, handling sent messages.
    bool WaitThreadEnd(uint32_t ms);
    uint32_t LoadScript();

    KernelClock* clock;
    KernelPort* io;
    KernelShell* shell;
    LptOutputPort ownPortIo;
    DetachedShell ownShell;
    // Per kernel rather than process-wide: only one kernel exists.
    uint32_t breakFlag;
    uint32_t lastDebugMode;
    bool stackOverflow;
    // Random choices still allowed for jumps and calls in this run.
    uint32_t randomBudget;
};

// The path of the last script started (user-interface thread only).
LetStringW& LastScriptPath();
