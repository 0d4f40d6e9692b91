// kernelstatus.h - the kernel's status codes, its states and the window
// messages it posts to the main window and to the debugger's view.
//
// Every report leaves the kernel as a posted message: WM_KERNEL_REPORT with
// the code in wParam and the argument in lParam. Kernel codes are
// 0x80000000 | k (text: string 109 + k), compiler codes 0x40000000 | k
// (text: string 150 + k, see scriptprogram.h). For most codes the argument is
// a line number with bit 31 set; the receiver formats the low 24 bits.
#pragma once

#include <windows.h>

#include <stdint.h>
#include "enginewindow.h"
#include "windowmessages.h"

enum KernelStatus {
    KERNEL_EXECUTED = 0x80000000,          // "Executed"
    KERNEL_NO_FILE = 0x80000001,           // "Couldn't find the file"
    KERNEL_FILE_TOO_SMALL = 0x80000002,    // "File size is too small"
    KERNEL_FILE_TOO_LARGE = 0x80000003,    // "File size is too much"
    KERNEL_BAD_FORMAT = 0x80000004,        // "Unsupported format of the file" (never sent)
    KERNEL_COMPILER_ERROR = 0x80000005,    // "Compiler error"
    KERNEL_STOPPED = 0x80000006,           // "Stopped at line %d"
    KERNEL_BREAK = 0x80000007,             // "Break in line %d"
    KERNEL_RET_WITHOUT_CALL = 0x80000008,  // "STOP - ret/return without call/gosub at line %d"
    KERNEL_NO_LABEL = 0x80000009,          // "STOP at line %d: label not found"
    KERNEL_NO_FUNCTION = 0x8000000A,       // "STOP at line %d: function not found"
    KERNEL_INACTIVE = 0x8000000B,          // "Inactive" (sent by the user interface)
    KERNEL_STACK_CORRUPTION = 0x8000000C,  // "Script stack corruption"
    KERNEL_LIVELOCK = 0x8000000D,          // "Livelock detected in line %d"
    KERNEL_EXECUTED_LINE = 0x8000000E,     // "Executed line %d" (argument without bit 31)
    KERNEL_WAIT_DEVICE = 0x8000000F        // "Waiting when the output device is ready (%d)"
};

// Number of kernel status codes (0x80000000 + 0 .. 15).
const uint32_t kKernelStatusCount = 16;
// Bit 31 of an argument marks a line number.
const uint32_t kLineArgFlag = 0x80000000u;
// Bit 31 of a code marks a kernel code, bit 30 a compiler code; the low 24
// bits of a kernel code are its status number k, of an argument the line.
const uint32_t kKernelCodeFlag = 0x80000000u;
const uint32_t kCompilerCodeFlag = 0x40000000u;
const uint32_t kReportNumberMask = 0x00FFFFFFu;
// The status number k of a kernel code.
constexpr uint32_t KernelStatusNumber(uint32_t code) { return code & kReportNumberMask; }

// English text of kernel status k (0..15), or null. The user interface takes
// its texts from the localized string tables; this table serves tools.
const wchar_t* KernelStatusText(uint32_t k);

// Requested state: what the control side asks the machine to do.
enum KernelState {
    STATE_RUN = 0,
    STATE_STEP = 1,
    STATE_TRACE = 2,
    STATE_BREAK = 3,
    STATE_TERMINATE = 4
};

// Reported state: what the machine tells the main window.
enum ReportedState { REPORTED_NONE = 0, REPORTED_PLAY = 1, REPORTED_PAUSE = 2, REPORTED_STOP = 3 };

// Name of a reported state for trace lines ("none", "play", "pause", "stop").
const wchar_t* ReportedStateName(uint32_t state);

// Messages to the main window: lib/windowmessages.h.

const WPARAM kScriptStateTag = 719;
const LPARAM kMusicTabArg = 17;

// WM_COMMAND identifiers the kernel posts to the main window: its menu's.
const WPARAM CMD_SHOW = IDM_SHOW;
const WPARAM CMD_HIDE = IDM_HIDE;
const WPARAM CMD_EXIT_PROGRAM = IDM_EXIT;

// Debugger commands carried by BRISEL_DEBUG_MSG39 (DBGCMD_QUIT, DBGCMD_LINE)
// and the records of the link: the one header both programs share.
#include "debugrecords.h"

// Text (of the point, wParam) and caption of the box that the main window
// shows for WM_KERNEL_FAULT.
const wchar_t* const kFaultTextFormat = L"Script stack corruption: point %u";
const wchar_t* const kFaultCaption = L"Lumora Debug";
