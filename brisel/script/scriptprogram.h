// scriptprogram.h - the compiled script: word layout shared by the compiler
// and the virtual machine.
//
// A compiled script is one flat array of 32-bit words held in a LetStack and
// executed from word 0. A word read where an instruction is expected is an
// opcode word: bit 31 set, bits 0-30 the opcode number (the index of its
// keyword in kScriptKeywords). Operand words follow the opcode word directly
// and are plain 32-bit values (they may have bit 31 set too).
//
// Nothing else is stored: no header, no length word, no symbol table.
#pragma once

#include <stdint.h>

class LetStack;

// The program store. The compiler writes it, the virtual machine reads it
// with Fetch/PeekAhead/Seek.
typedef LetStack ScriptProgram;

// ---------------------------------------------------------------------------
// Limits
// ---------------------------------------------------------------------------

// Largest program the compiler writes, in words. A script whose program would
// be longer is refused as a whole (see LptCompiler::Overflowed).
const uint32_t kProgramMaxWords = 0x800000;
// Limit of the program store while a program runs (it is only read then).
const uint32_t kProgramRunLimit = 1000;
// Limit of the run-time frame stack (a LetStack holds limit + 1 words).
const uint32_t kFrameStackLimit = 1000;
// Largest operand of the random statement.
const uint32_t kRandomMaxCount = 32000;
// Most timing words of the clock_timings option.
const uint32_t kMaxClockTimings = 20;
// Number of opcodes (and keywords).
const uint32_t kOpcodeCount = 83;

// ---------------------------------------------------------------------------
// Opcodes: the index of the keyword in the keyword table.
// ---------------------------------------------------------------------------

enum ScriptOpcode {
    OP_NOP = 0,
    OP_DO = 1,     // count
    OP_DOQ = 2,    // count
    OP_WHILE = 3,  // count
    OP_FOR = 4,    // count
    OP_ROL = 5,
    OP_ROR = 6,
    OP_LSL = 7,
    OP_LSR = 8,
    OP_SSL = 9,
    OP_SSR = 10,
    OP_NSL = 11,
    OP_NSR = 12,
    OP_ASL = 13,
    OP_ASR = 14,
    OP_ON = 15,
    OP_OFF = 16,
    OP_NOT = 17,
    OP_TRY = 18,     // count
    OP_REP = 19,     // count
    OP_REPZ = 20,    // count
    OP_NOP_EX = 21,  // ".nop_ex"
    OP_INC = 22,     // number
    OP_DEC = 23,     // number
    OP_MUL = 24,     // number
    OP_DIV = 25,     // number
    OP_SPEED = 26,   // number
    OP_ROLS = 27,    // rotate word (bits 0-15 distance; +kRolsNoOutput: no output)
    OP_AND = 28,     // mask
    OP_OR = 29,      // mask
    OP_XOR = 30,     // mask
    OP_EOR = 31,     // mask
    OP_INV = 32,     // mask
    OP_SET = 33,     // value
    OP_CLR = 34,     // mask
    OP_RND = 35,     // mask
    OP_MSK = 36,     // if-one mask, if-zero mask, random mask
    OP_MASK = 37,    // never written
    OP_INS = 38,     // never written
    OP_LABEL = 39,   // never written
    OP_SUB = 40,     // never written
    OP_PSUB = 41,    // never written
    OP_FUNC = 42,    // never written
    OP_JUMP = 43,    // target, alternatives left
    OP_JMP = 44,
    OP_JEQ = 45,
    OP_JNE = 46,
    OP_JZ = 47,
    OP_JNZ = 48,
    OP_GOTO = 49,
    OP_CALL = 50,  // target, alternatives left
    OP_CALLZ = 51,
    OP_CALLNZ = 52,
    OP_CALLEQ = 53,
    OP_CALLNE = 54,
    OP_GOSUB = 55,
    OP_LOOP = 56,
    OP_RET = 57,
    OP_RETURN = 58,
    OP_STOP = 59,
    OP_EXIT = 60,
    OP_UNREP = 61,
    OP_SKIP = 62,
    OP_LOOPQ = 63,
    OP_DEBUG = 64,
    OP_STEP = 65,
    OP_PAUSE = 66,
    OP_FIX = 67,      // never written
    OP_DISABLE = 68,  // never written
    OP_PUSH = 69,     // never written
    OP_POP = 70,      // never written
    OP_LINE = 71,     // source line number
    OP_CMD = 72,      // option word, then the option's operands
    OP_SLEEP = 73,    // milliseconds
    OP_SLEEPS = 74,   // milliseconds
    OP_DELAY = 75,    // milliseconds
    OP_WAIT = 76,     // milliseconds after local midnight
    OP_LEDS = 77,     // kLedsMarker, n, m
    OP_COUNT = 78,    // kLedsMarker, n, m
    OP_SHIFT = 79,    // mode (0 absolute, 1 relative), signed amount
    OP_TEST = 80,     // kind, number
    OP_RANDOM = 81,   // number 0..kRandomMaxCount
    OP_JUMPXXX = 82   // ".jumpxxx": relative offset (kNoJump: none)
};

// Bit 31 marks an opcode word.
const uint32_t kOpcodeFlag = 0x80000000u;

// The opcode word of opcode op.
inline uint32_t OpWord(uint32_t op) { return kOpcodeFlag | op; }
// True when w is an opcode word.
inline bool IsOpWord(uint32_t w) { return (w & kOpcodeFlag) != 0; }
// The opcode number of an opcode word.
inline uint32_t OpOf(uint32_t w) { return w & ~kOpcodeFlag; }
// True for the jump opcodes (jump .. goto): triples (op, target, left).
inline bool IsJumpOp(uint32_t op) { return op >= OP_JUMP && op <= OP_GOTO; }
// True for the call opcodes (call .. gosub): groups (line, op, target, left).
inline bool IsCallOp(uint32_t op) { return op >= OP_CALL && op <= OP_GOSUB; }

// Words per alternative of a jump statement (opcode, target, left) and of a
// call statement (line, L, opcode, target, left).
const uint32_t kJumpStride = 3;
const uint32_t kCallStride = 5;

// The keyword of every opcode, in opcode order (kOpcodeCount entries,
// lower case).
extern const wchar_t* const kScriptKeywords[kOpcodeCount];

// ---------------------------------------------------------------------------
// In-band marker values
// ---------------------------------------------------------------------------

// First word after the cmd opcode: kOptionBase + option number.
const uint32_t kOptionBase = 0x05A5A5F0u;
// First operand of leds and count; n and m follow.
const uint32_t kLedsMarker = 0x05A4A3A2u;
// Added to the rols distance: rotate without output (written for ins).
const uint32_t kRolsNoOutput = 0x01000000u;
// clock_timings operand: kTimingsMarker + n, then n timing words.
const uint32_t kTimingsMarker = 0xFABCAB00u;
// clock_timings operand for the bare option: five default timings follow.
// Any word whose top 24 bits are those of this one announces as many words
// as its low byte says.
const uint32_t kTimingsDefault = 0xABCDEF05u;
// Target word of a jump or call whose name is not defined.
const uint32_t kNoTarget = 0xFFFFFFFFu;
// .jumpxxx operand: no jump.
const uint32_t kNoJump = 0xFFFFFFFFu;

// Options of cmd (the option word is kOptionBase + k).
enum ScriptOption {
    OPT_PORT_ADDRESS = 0,  // set_lpt_port_addr_in_decimal_at_owners_risk: address (0: stored)
    OPT_REMAP = 1,         // count c (<= 32), then c physical bit numbers
    OPT_COUNT = 2,         // width 1-32
    OPT_PRIORITY = 3,      // priority step 0-6
    OPT_RESTART = 4,
    OPT_SHOW = 5,
    OPT_HIDE = 6,
    OPT_BKGND = 7,
    OPT_MS = 8,  // time unit in ms (10-500)
    OPT_SWITCH_TO_MUSIC = 9,
    OPT_ENABLE_MUSIC = 10,   // on/off number
    OPT_MUSIC_PRESET = 11,   // mode (0 absolute, 1 relative), value
    OPT_ENABLE_CLOCK = 12,   // clock mode (0 stops the clock)
    OPT_CLOCK_TIMINGS = 13,  // marker with count n, then n timings
    OPT_UNFOLDING = 18       // handled while compiling; never written
};

// ---------------------------------------------------------------------------
// Run-time stack frames (pushed bottom to top; the marker is on top)
// ---------------------------------------------------------------------------

struct ScriptFrame {
    // do, doq: body address, count, kLoop.
    static const uint32_t kLoop = 0x80000001u;
    // Accepted as a loop frame marker as well.
    static const uint32_t kLoopQ = 0x80000002u;
    // while, for, try: saved repeat counter, resume address, kRepeat.
    static const uint32_t kRepeat = 0x80000012u;
    // rep, repz: saved repeat counter, resume address, kRep.
    static const uint32_t kRep = 0x80000013u;
    // call group: return address, kCall.
    static const uint32_t kCall = 0x80000032u;

    static const uint32_t kLoopWords = 3;
    static const uint32_t kRepeatWords = 3;
    static const uint32_t kCallWords = 2;

    static bool IsLoop(uint32_t marker) { return marker == kLoop || marker == kLoopQ; }
    static bool IsRepeat(uint32_t marker) { return marker == kRepeat || marker == kRep; }
};

// ---------------------------------------------------------------------------
// Compiler status reports (posted as WM_KERNEL_REPORT wParam; text 150 + k)
// ---------------------------------------------------------------------------

enum CompilerStatus {
    COMPILER_WARNING = 0x40000000,       // "Compiler warning in line %d" (never sent)
    COMPILER_COMPILED = 0x40000001,      // "Compiled %d lines", argument lines | 0x80000000
    COMPILER_NOT_PROCESSED = 0x40000002  // "Not processed" (sent by the user interface)
};
