// scriptmachine.cpp - the virtual machine: LptKernel::RunProgram executes the
// compiled program word by word on the kernel thread.
//
// The machine keeps one output value and changes it statement by statement;
// each changing statement ends with an output step (Tick, outputstep.cpp).
// Frames of loops, repeats and calls live on a run-time LetStack; a push that
// the stack refuses ends the run with "Script stack corruption".
#include <stdlib.h>
#include "lptkernel.h"
#include "portaccess.h"
#include "trace.h"

namespace {

// Bits of the repeat counter that count.
const uint32_t kRepeatCountMask = 0x0FFFFFFFu;

// Priority of each step of the priority option (6 and above: time-critical).
const int kPriorities[7] = {THREAD_PRIORITY_IDLE,         THREAD_PRIORITY_LOWEST,
                            THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
                            THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
                            THREAD_PRIORITY_TIME_CRITICAL};

// Rotates the w-bit value v left by d (0 <= d < w), without a shift by 32.
uint32_t RotateLeft(uint32_t v, uint32_t d, uint32_t w, uint32_t mask) {
    v &= mask;
    if (d == 0 || w == 0)
        return v;
    return ((v << d) | (v >> (w - d))) & mask;
}

// A delay in ms that can never read as "wait for the stored target".
uint32_t ClampDelay(uint64_t ms) { return ms > kMaxDelayMs ? kMaxDelayMs : (uint32_t)ms; }

// The word n places below the top of the frame stack (0: the top).
uint32_t FrameWord(const LetStack& frames, uint32_t n) {
    uint32_t count = frames.Count();
    if (n >= count)
        return 0;
    return frames.At(count - 1 - n);
}

// Sets the requested state from the kernel thread unless a terminate request
// stands: the control side may write one at any moment, and it must not be
// lost.
void RequestUnlessTerminating(volatile uint32_t& requested, uint32_t state) {
    volatile LONG* cell = reinterpret_cast<volatile LONG*>(&requested);
    for (;;) {
        LONG seen = *cell;
        if (seen == (LONG)STATE_TERMINATE ||
            InterlockedCompareExchange(cell, (LONG)state, seen) == seen)
            return;
    }
}

}  // namespace

// The first thing a run does: every register to its start value.
void LptKernel::ResetRegisters() {
    testFlag = 0;
    nextDelay = 10;
    width = 32;
    widthMask = 0xFFFFFFFFu;
    remapper.SetWidth(32);
    remapper.Clear();
    remapped = 0;
    value = 0;
    transformed = 0;
    program.Seek(0);
    program.SetLimit(kProgramRunLimit);
    currentLine = 0;
    stopCount = 0;
    repeatCounter = 0;
    repOutputs = 0;
    repNesting = 0;
    unit = 10;
    speed = 10;
    livelock = 0;
    defaultDelay = speed * unit;
    nextDelay = defaultDelay;
    noDelay = 0;
    shift = 0;
    randomBudget = 0;
    stackOverflow = false;
    lastOpcode = OP_NOP;
    wallTarget = clock->Now();
}

// Waits up to kDeviceWaitTries tries for the output device (a raw output
// plug-in may be busy); reports the countdown every 100 tries. True when it
// had to wait (the first try waits 0 ms).
bool LptKernel::WaitDevice() {
    for (uint32_t left = kDeviceWaitTries; left > 0; --left) {
        const bool first = left == kDeviceWaitTries;
        if (clock->Wait(stateEvent, first ? 0 : 10) == WAIT_OBJECT_0)
            return !first;
        if (stopCount != 0)
            return !first;
        if (io->WaitRaw() == 0)
            return !first;
        if (left % 100 == 0)
            Report(KERNEL_WAIT_DEVICE, left / 100);
    }
    return true;
}

// Runs the program from word 0 until it ends; returns 0.
uint32_t LptKernel::RunProgram() {
    bool livelocked = false;
    bool restarted = false;
    periodHeld = 0;
    for (;;) {
        // A restart is not a wait: the instructions since the last wait go
        // on counting, so a script that restarts without waiting livelocks.
        const uint32_t sinceWait = livelock;
        srand(clock->RandomSeed());
        ResetRegisters();
        if (restarted)
            livelock = sinceWait;
        LetStack frames;
        if (!periodHeld) {
            clock->BeginPeriod();
            periodHeld = 1;
        }
        if (requestedState == STATE_TERMINATE)
            break;
        lastOutputTime = clock->Now();
        lastOutputTick = clock->Ticks();
        wallTarget = lastOutputTime;
        if (requestedState == STATE_RUN)
            SetState(REPORTED_PLAY);
        else if (requestedState == STATE_BREAK)
            SetState(REPORTED_PAUSE);
        if (WaitDevice())
            livelock = 0;
        Report(KERNEL_EXECUTED, 0);
        RunEnd end = MainLoop(frames);
        restarted = end == END_RESTART;
        if (restarted)
            continue;
        livelocked = end == END_LIVELOCK;
        break;
    }
    EndOfRun(livelocked, lastOpcode == OP_EXIT);
    return 0;
}

// The end of every run: the last report, the clock, the flags, the state,
// the timer resolution and the output device.
void LptKernel::EndOfRun(bool livelocked, bool closeProgram) {
    if (!livelocked)
        Report(KERNEL_STOPPED, currentLine | kLineArgFlag);
    clock_.Stop();
    musicByScript = 0;
    running = 0;
    SetState(REPORTED_STOP);
    requestedState = STATE_RUN;
    if (periodHeld) {
        clock->EndPeriod();
        periodHeld = 0;
    }
    io->WaitReady();
    io->RawStop(1);
    io->WaitReady();
    // The program is not run again: the next run compiles anew.
    ClearProgram();
    if (closeProgram && shell->HasMainWindow())
        shell->PostMain(WM_COMMAND, CMD_EXIT_PROGRAM, 0);
}

// A word the machine cannot execute: the main window shows the box, one
// last output is made.
void LptKernel::Fault(uint32_t point) {
    shell->PostMain(WM_KERNEL_FAULT, point, 0);
    noDelay = 0;
    nextDelay = 0;
    Tick(TICK_OUTPUT);
}

// Pushes a three-word frame; a refused push ends the run with KERNEL_STACK_CORRUPTION.
bool LptKernel::PushFrame(LetStack& frames, uint32_t a, uint32_t b, uint32_t marker) {
    if (frames.Push3(a, b, marker))
        return true;
    stackOverflow = true;
    return false;
}

void LptKernel::SetWidthRegisters(uint32_t m) {
    width = m;
    widthMask = m >= 32 ? 0xFFFFFFFFu : ((1u << m) - 1);
    remapper.SetWidth(m);
}

// After every statement but a line word: count down the innermost repeat;
// while it runs out, pop its frame and count down the enclosing one.
void LptKernel::ApplyRepeatRule(LetStack& frames) {
    while ((repeatCounter & kRepeatCountMask) != 0 && frames.Count() >= 3) {
        uint32_t marker = FrameWord(frames, 0);
        if (!ScriptFrame::IsRepeat(marker))
            return;
        repeatCounter = repeatCounter - 1;
        if ((repeatCounter & kRepeatCountMask) != 0) {
            program.Seek(FrameWord(frames, 1));
            return;
        }
        if (marker == ScriptFrame::kRep) {
            if (repNesting)
                repNesting = repNesting - 1;
            if (repNesting == 0)
                repOutputs = 0;
        }
        frames.Pop();
        frames.Pop();
        repeatCounter = frames.Pop();
    }
}

// One jump triple (the opcode word is read); false when the run ends.
bool LptKernel::DoJump(uint32_t op) {
    uint32_t targetPos = program.Cursor();
    uint32_t target = program.Fetch(1);
    uint32_t left = program.Fetch(1);
    if ((op == OP_JNZ || op == OP_JNE) && testFlag == 0)
        return true;
    if ((op == OP_JZ || op == OP_JEQ) && testFlag != 0)
        return true;
    if (left != 0 && randomBudget != 0) {
        randomBudget = randomBudget - 1;
        int r = rand() % (int)(left + 1) - 1;
        program.Seek(targetPos + kJumpStride * (uint32_t)(r + 1));
        target = program.Fetch(1);
        left = program.Fetch(1);
    }
    if (target == kNoTarget) {
        if (op == OP_GOTO)
            return true;
        Report(KERNEL_NO_LABEL, currentLine | kLineArgFlag);
        return false;
    }
    program.Seek(target);
    return true;
}

// One call group (line word and opcode are read); false when the run ends.
bool LptKernel::DoCall(uint32_t op, LetStack& frames) {
    uint32_t targetPos = program.Cursor();
    uint32_t target = program.Fetch(1);
    uint32_t left = program.Fetch(1);
    if (target == kNoTarget) {
        if (op == OP_GOSUB)
            return true;
        Report(KERNEL_NO_FUNCTION, currentLine | kLineArgFlag);
        return false;
    }
    if ((op == OP_CALLNZ || op == OP_CALLNE) && testFlag == 0)
        return true;
    if ((op == OP_CALLZ || op == OP_CALLEQ) && testFlag != 0)
        return true;
    uint32_t returnTo = program.Cursor();
    if (randomBudget != 0 && left != 0) {
        randomBudget = randomBudget - 1;
        uint32_t r = (uint32_t)rand() % (left + 1);
        if (r >= 1) {
            // The opcode word of group r further on, then its target and count.
            program.Seek(targetPos - 1 + kCallStride * r);
            program.Fetch(1);
            target = program.Fetch(1);
            left = program.Fetch(1);
        }
        returnTo = program.Cursor() + kCallStride * left + 2;
        // A chosen group without a definition is treated like the first.
        if (target == kNoTarget) {
            if (op == OP_GOSUB)
                return true;
            Report(KERNEL_NO_FUNCTION, currentLine | kLineArgFlag);
            return false;
        }
    }
    if (!frames.Push2(returnTo, ScriptFrame::kCall)) {
        stackOverflow = true;
        return false;
    }
    program.Seek(target);
    return true;
}

// The trace stop at a line word: waits until the control side wakes the
// machine, re-checking the requested state after the reset and on every
// time-out so that a change signalled in between is not lost.
void LptKernel::TraceStop(uint32_t line) {
    Report(KERNEL_BREAK, line | kLineArgFlag);
    SetState(REPORTED_PAUSE);
    ResetEvent(stateEvent);
    while (requestedState == STATE_TRACE && stopCount == 0) {
        if (clock->Wait(stateEvent, 100) == WAIT_OBJECT_0) {
            ResetEvent(stateEvent);
            break;
        }
    }
    livelock = 0;
    nextDelay = 0;
    noDelay = 0;
}

// The cmd statement (the opcode word is read). Sets *restart for the restart
// option and *endRun for switch_to_music.
bool LptKernel::DoOption(bool* restart, bool* endRun) {
    uint32_t k = program.Fetch(1) - kOptionBase;
    bool windowKnown = shell->HasMainWindow();
    switch (k) {
    case OPT_PORT_ADDRESS: {
        uint32_t a = program.Fetch(1);
        if (a != 0) {
            io->SetBase(a);
        } else {
            io->SetBase(0);
            io->SetWidth(LPT_MAX_WIDTH);
        }
        break;
    }
    case OPT_REMAP: {
        Tick(TICK_TRANSFORM);
        uint32_t c = program.Fetch(1);
        if (c > 32)
            break;
        remapper.Clear();
        for (uint32_t i = 0; i < c; ++i)
            remapper.Append(program.Fetch(1));
        break;
    }
    case OPT_COUNT: {
        Tick(TICK_TRANSFORM);
        uint32_t n = program.Fetch(1);
        if (n >= 1 && n <= 32)
            SetWidthRegisters(n);
        break;
    }
    case OPT_PRIORITY: {
        uint32_t p = program.Fetch(1);
        SetThreadPriority(GetCurrentThread(), kPriorities[p > 6 ? 6 : p]);
        break;
    }
    case OPT_RESTART:
        *restart = true;
        break;
    case OPT_SHOW:
        if (windowKnown)
            shell->PostMain(WM_COMMAND, CMD_SHOW, 0);
        break;
    case OPT_HIDE:
    case OPT_BKGND:
        if (windowKnown)
            shell->PostMain(WM_COMMAND, CMD_HIDE, 0);
        break;
    case OPT_MS:
        unit = program.Fetch(1);
        defaultDelay = ClampDelay((uint64_t)speed * unit);
        break;
    case OPT_SWITCH_TO_MUSIC:
        shell->SetMusicTabByScript();
        if (windowKnown)
            shell->PostMain(WM_MUSIC_TAB, 0, kMusicTabArg);
        *endRun = true;
        break;
    case OPT_ENABLE_MUSIC: {
        uint32_t v = program.Fetch(1);
        if (windowKnown) {
            musicByScript = v != 0;
            shell->PostMain(WM_MUSIC_VIS, 0, v);
        }
        break;
    }
    case OPT_MUSIC_PRESET: {
        uint32_t mode = program.Fetch(1);
        uint32_t v = program.Fetch(1);
        if (windowKnown) {
            uint32_t vis = mode == 0 ? v : shell->VisMode() + v;
            shell->SetVisMode(vis & 3);
        }
        break;
    }
    case OPT_ENABLE_CLOCK: {
        uint32_t v = program.Fetch(1);
        if (windowKnown) {
            if (v == 0) {
                clock_.Stop();
            } else {
                clock_.SetMode(v);
                clock_.Start();
            }
        }
        break;
    }
    case OPT_CLOCK_TIMINGS: {
        uint32_t marker = program.Fetch(1);
        uint32_t top = marker >> 8;
        uint32_t n = marker & 0xFF;
        if ((top == (kTimingsMarker >> 8) || top == (kTimingsDefault >> 8)) &&
            n <= kMaxClockTimings) {
            for (uint32_t i = 0; i < n; ++i)
                clock_.SetTiming(i, program.Fetch(1));
        }
        break;
    }
    default:
        break;  // the next word is taken as an opcode
    }
    return true;
}

// The main loop of one run (after the run start).
LptKernel::RunEnd LptKernel::MainLoop(LetStack& frames) {
    for (;;) {
        if (stopCount != 0)
            return END_NORMAL;
        livelock = livelock + 1;
        if (livelock > kLivelockLimit) {
            Report(KERNEL_LIVELOCK, currentLine | kLineArgFlag);
            return END_LIVELOCK;
        }
        ++instructionCount;
        uint32_t word = program.Fetch(1);
        if (!IsOpWord(word)) {
            Fault(1);
            return END_NORMAL;
        }
        uint32_t op = OpOf(word);
        if (op >= kOpcodeCount || (op >= OP_MASK && op <= OP_FUNC) ||
            (op >= OP_FIX && op <= OP_POP)) {
            Fault(2);
            return END_NORMAL;
        }
        lastOpcode = op;
        const uint32_t w = width;
        const uint32_t m = widthMask;
        switch (op) {
        case OP_NOP:
            Tick(TICK_WAIT);
            break;
        case OP_ROL:
            value = RotateLeft(value, 1 % w, w, m);
            Tick(TICK_OUTPUT);
            break;
        case OP_ROR:
            value = RotateLeft(value, (w - 1) % w, w, m);
            Tick(TICK_OUTPUT);
            break;
        case OP_LSL:
        case OP_ASL:
            value = (value * 2) & m;
            Tick(TICK_OUTPUT);
            break;
        case OP_LSR:
            value = (value & m) >> 1;
            Tick(TICK_OUTPUT);
            break;
        case OP_SSL: {
            uint32_t old = value;
            value = RotateLeft(old, 1 % w, w, m) | old;
            Tick(TICK_OUTPUT);
            break;
        }
        case OP_SSR: {
            uint32_t old = value;
            value = RotateLeft(old, (w - 1) % w, w, m) | old;
            Tick(TICK_OUTPUT);
            break;
        }
        case OP_NSL: {
            uint32_t old = value;
            value = RotateLeft(old, 1 % w, w, m) & old;
            Tick(TICK_OUTPUT);
            break;
        }
        case OP_NSR: {
            uint32_t old = value;
            value = RotateLeft(old, (w - 1) % w, w, m) & old;
            Tick(TICK_OUTPUT);
            break;
        }
        case OP_ASR: {
            uint32_t v = value & m;
            uint32_t top = v & (1u << (w - 1));
            value = (v >> 1) | top;
            Tick(TICK_OUTPUT);
            break;
        }
        case OP_ON:
            value = 0xFFFFFFFFu;
            Tick(TICK_OUTPUT);
            break;
        case OP_OFF:
            value = 0;
            Tick(TICK_OUTPUT);
            break;
        case OP_NOT:
            value = ~value;
            Tick(TICK_OUTPUT);
            break;
        case OP_DO:
        case OP_DOQ: {
            uint32_t count = program.Fetch(1);
            if (!PushFrame(frames, program.Cursor(), count, ScriptFrame::kLoop))
                break;
            break;
        }
        case OP_WHILE:
        case OP_FOR:
        case OP_TRY: {
            uint32_t count = program.Fetch(1);
            if (!PushFrame(frames, repeatCounter, program.Cursor(), ScriptFrame::kRepeat))
                break;
            repeatCounter = count + 1;
            break;
        }
        case OP_REP:
        case OP_REPZ: {
            uint32_t count = program.Fetch(1);
            if (!PushFrame(frames, repeatCounter, program.Cursor(), ScriptFrame::kRep))
                break;
            repeatCounter = count + 1;
            repNesting = repNesting + 1;
            break;
        }
        case OP_NOP_EX:
            break;
        case OP_INC:
            value = value + program.Fetch(1);
            Tick(TICK_OUTPUT);
            break;
        case OP_DEC:
            value = value - program.Fetch(1);
            Tick(TICK_OUTPUT);
            break;
        case OP_MUL:
            value = value * program.Fetch(1);
            Tick(TICK_OUTPUT);
            break;
        case OP_DIV: {
            uint32_t d = program.Fetch(1);
            if (d != 0)
                value = value / d;
            Tick(TICK_OUTPUT);
            break;
        }
        case OP_SPEED:
            speed = program.Fetch(1);
            defaultDelay = ClampDelay((uint64_t)speed * unit);
            nextDelay = defaultDelay;
            break;
        case OP_ROLS: {
            uint32_t k = program.Fetch(1);
            uint32_t d = (k & 0xFFFF) % w;
            value = RotateLeft(value, d, w, m);
            if (k < kRolsNoOutput)
                Tick(TICK_OUTPUT);
            break;
        }
        case OP_AND:
            value = value & program.Fetch(1);
            Tick(TICK_OUTPUT);
            break;
        case OP_OR:
            value = value | program.Fetch(1);
            Tick(TICK_OUTPUT);
            break;
        case OP_XOR:
        case OP_EOR:
        case OP_INV:
            value = value ^ program.Fetch(1);
            Tick(TICK_OUTPUT);
            break;
        case OP_SET:
            value = program.Fetch(1);
            Tick(TICK_OUTPUT);
            break;
        case OP_CLR:
            value = value & ~program.Fetch(1);
            Tick(TICK_OUTPUT);
            break;
        case OP_RND:
            value = ApplyMaskRandom(value, 0xFFFFFFFFu, 0, program.Fetch(1));
            Tick(TICK_OUTPUT);
            break;
        case OP_MSK: {
            uint32_t a = program.Fetch(1);
            uint32_t b = program.Fetch(1);
            uint32_t r = program.Fetch(1);
            value = ApplyMaskRandom(value, a, b, r);
            Tick(TICK_OUTPUT);
            break;
        }
        case OP_JUMP:
        case OP_JMP:
        case OP_JEQ:
        case OP_JNE:
        case OP_JZ:
        case OP_JNZ:
        case OP_GOTO:
            if (!DoJump(op))
                return END_NORMAL;
            break;
        case OP_CALL:
        case OP_CALLZ:
        case OP_CALLNZ:
        case OP_CALLEQ:
        case OP_CALLNE:
        case OP_GOSUB:
            if (!DoCall(op, frames)) {
                if (!stackOverflow)
                    return END_NORMAL;
            }
            break;
        case OP_LOOP:
        case OP_LOOPQ:
            if (frames.Count() >= 3 && ScriptFrame::IsLoop(FrameWord(frames, 0))) {
                uint32_t count = FrameWord(frames, 1);
                if (count >= 2) {
                    frames.Pop();
                    frames.Pop();
                    frames.Push(count - 1);
                    frames.Push(ScriptFrame::kLoop);
                    program.Seek(FrameWord(frames, 2));
                } else {
                    frames.Pop();
                    frames.Pop();
                    frames.Pop();
                }
            }
            break;
        case OP_RET:
        case OP_RETURN: {
            uint32_t marker = frames.Pop();
            if (marker != ScriptFrame::kCall) {
                Report(KERNEL_RET_WITHOUT_CALL, currentLine | kLineArgFlag);
                return END_NORMAL;
            }
            program.Seek(frames.Pop());
            break;
        }
        case OP_STOP:
        case OP_EXIT:
            noDelay = 0;
            nextDelay = 0;
            Tick(TICK_OUTPUT);
            return END_NORMAL;
        case OP_UNREP:
            if (repeatCounter != 0)
                repeatCounter = 1;
            break;
        case OP_SKIP:
            nextDelay = 0;
            noDelay = noDelay + 1;
            break;
        case OP_DEBUG:
            shell->PostMain(debugMsg37, 0, 0);
            break;
        case OP_STEP:
        case OP_PAUSE:
            if (op == OP_STEP)
                shell->PostMain(debugMsg37, 0, 0);
            noDelay = 0;
            nextDelay = 1;
            RequestUnlessTerminating(requestedState, STATE_STEP);
            SetEvent(stateEvent);
            Tick(TICK_OUTPUT);
            break;
        case OP_LINE: {
            uint32_t line = program.Fetch(1);
            currentLine = line;
            if (shell->DebugMode())
                Report(KERNEL_EXECUTED_LINE, line);
            if (shell->HasDebuggerView())
                shell->PostDebugger(debugMsg39, DBGCMD_LINE, line);
            if (requestedState == STATE_TRACE)
                TraceStop(line);
            break;
        }
        case OP_CMD: {
            bool restart = false, endRun = false;
            DoOption(&restart, &endRun);
            if (restart)
                return END_RESTART;
            if (endRun)
                return END_NORMAL;
            break;
        }
        case OP_SLEEP:
            nextDelay = ClampDelay(program.Fetch(1));
            break;
        case OP_SLEEPS:
            defaultDelay = ClampDelay(program.Fetch(1));
            nextDelay = defaultDelay;
            break;
        case OP_DELAY:
            nextDelay = ClampDelay(program.Fetch(1));
            noDelay = 0;
            Tick(TICK_WAIT);
            nextDelay = 0;
            noDelay = noDelay + 1;
            break;
        case OP_WAIT: {
            uint32_t t = ClampDelay(program.Fetch(1));
            SYSTEMTIME st;
            clock->LocalTime(&st);
            st.wHour = 0;
            st.wMinute = 0;
            st.wSecond = 0;
            st.wMilliseconds = 0;
            wallTarget = FileTimeOf(st) + (uint64_t)t * kFileTimePerMs;
            nextDelay = kWaitWallTarget;
            break;
        }
        case OP_LEDS:
        case OP_COUNT: {
            program.Fetch(1);  // kLedsMarker
            uint32_t n = program.Fetch(1);
            uint32_t mm = program.Fetch(1);
            if (n == 0 || n > 32)
                break;
            if (op == OP_LEDS)
                shell->SetRunLedCount(n);
            else
                mm = n;
            Tick(TICK_TRANSFORM);
            if (mm >= 1 && mm <= 32)
                SetWidthRegisters(mm);
            break;
        }
        case OP_SHIFT: {
            uint32_t mode = program.Fetch(1);
            int32_t n = (int32_t)program.Fetch(1);
            int32_t s = mode == 0 ? n : (int32_t)((uint32_t)shift + (uint32_t)n);
            shift = s % (int32_t)w;
            Tick(TICK_OUTPUT);
            break;
        }
        case OP_TEST: {
            uint32_t kind = program.Fetch(1);
            uint32_t n = program.Fetch(1);
            uint32_t flag = 0;
            if (kind == 1 && n >= 1 && n <= 5)
                flag = io->GetInput(n - 1) ? 1 : 0;
            else if (kind == 2 && n >= 1 && n <= 12)
                flag = io->GetOutputBit(n - 1) ? 1 : 0;
            else if (kind == 3)
                flag = io->GetPin(n & 0xFF) ? 1 : 0;
            testFlag = flag;
            break;
        }
        case OP_RANDOM: {
            uint32_t n = program.Fetch(1);
            if (n != 0) {
                uint32_t b = randomBudget + n;
                randomBudget = b > kRandomBudgetMax ? kRandomBudgetMax : b;
            } else {
                randomBudget = 0;
            }
            break;
        }
        case OP_JUMPXXX: {
            uint32_t d = program.Fetch(1);
            if (d != kNoJump)
                program.Seek(program.Cursor() + d);
            break;
        }
        default:
            Fault(2);
            return END_NORMAL;
        }
        if (stackOverflow) {
            Report(KERNEL_STACK_CORRUPTION, currentLine | kLineArgFlag);
            return END_NORMAL;
        }
        if (op != OP_LINE)
            ApplyRepeatRule(frames);
    }
}
