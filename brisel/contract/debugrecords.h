// debugrecords.h - the words and records the engine and the debugger
// program brisel_dw exchange. Both programs include this header; it holds
// every message name, command code and record kind of the link, the layout
// of the paths record, and the checks a receiver runs on each record before
// it touches the data.
//
// The link: four registered window messages (names below, numbers from
// RegisterWindowMessageW in each process) and WM_COPYDATA records whose kind
// is the copy-data structure's dwData. The sender passes its own window as
// wParam (the engine its main window, the debugger its view window). Records
// are sent with SendMessageTimeoutW(SMTO_ABORTIFHUNG) so that a hung peer
// cannot hang the sender; commands are posted, never sent.
#pragma once

#include <windows.h>
#include <stddef.h>
#include <stdint.h>

// ---- the registered messages ----
// Engine to its own main window: start or show the debugger (lParam 1 forces
// a new process). Engine to the started debugger's thread: the greeting
// (wParam engine window, lParam engine thread id).
const wchar_t* const kDebugMsg37Name = L"BRISEL_DEBUG_MSG37";
// An 8-bit debugger attaches: wParam its frame, lParam its view.
const wchar_t* const kDebugMsg38Name = L"BRISEL_DEBUG_MSG38";
// The command channel, both ways: wParam a DBGCMD_ code, lParam its argument.
const wchar_t* const kDebugMsg39Name = L"BRISEL_DEBUG_MSG39";
// brisel_dw attaches: wParam its frame, lParam its view.
const wchar_t* const kDebugMsg40Name = L"BRISEL_DEBUG_MSG40";

// ---- commands carried by BRISEL_DEBUG_MSG39 (all posted) ----
// A code, or a code with an argument other than the one listed, that the
// receiver does not know is ignored.
const WPARAM DBGCMD_CONTROL = 10;  // debugger to engine: lParam a DBGCTL_ value (Play tab only)
const WPARAM DBGCMD_QUIT = 11;     // engine to view: 0 engine ended, 1 another script started
const WPARAM DBGCMD_DETACH = 12;   // debugger to engine: lParam the view window
const WPARAM DBGCMD_RESTART = 13;  // engine to its own main window: lParam 6 (Play tab only)
const WPARAM DBGCMD_SAVE_RESTART = 14;  // engine to view: lParam 0, do what the debugger's F6 does
const WPARAM DBGCMD_SAVED = 17;         // debugger to engine: lParam 1, the file was saved
const WPARAM DBGCMD_QUERY_LINE =
    18;                          // any sender to engine: lParam 1, post DBGCMD_LINE to the view
const WPARAM DBGCMD_LINE = 222;  // engine to view: the current line from 1, 0 none

// Arguments of DBGCMD_CONTROL (the play keys' numbers).
const LPARAM DBGCTL_STOP = 3;
const LPARAM DBGCTL_PAUSE = 4;
const LPARAM DBGCTL_CONTINUE = 5;
const LPARAM DBGCTL_RESTART = 6;
const LPARAM DBGCTL_STEP = 8;
const LPARAM DBGCTL_TRACE = 11;
// The argument of DBGCMD_RESTART, DBGCMD_SAVED and DBGCMD_QUERY_LINE.
const LPARAM DBGARG_RESTART = 6;
const LPARAM DBGARG_ONE = 1;

// ---- WM_COPYDATA record kinds ----
const ULONG_PTR COPY_PATHS = 777;        // engine to view: CopyPathsRecord
const ULONG_PTR COPY_SCRIPT_TEXT = 778;  // view to engine: the editor's text, UTF-16, no terminator
const ULONG_PTR COPY_SCRIPT_VIEW = 779;  // engine to view: the in-memory text and two zero bytes
const ULONG_PTR COPY_PATH_W_EARLY =
    781;  // to engine: UTF-16 path, the engine replies before loading
const ULONG_PTR COPY_PATH_A_LATE = 783;  // to engine: 8-bit path, reply after loading
const ULONG_PTR COPY_PATH_W_LATE = 784;  // to engine: UTF-16 path, reply after loading
const ULONG_PTR COPY_PATH_A = 785;       // to engine: 8-bit path, early reply
const ULONG_PTR COPY_PATH_W = 786;       // view to engine after "Save As": UTF-16 path, early reply

// ---- limits ----
// The engine takes a record only below this many bytes.
const uint32_t kEngineRecordLimit = 65530;
// The debugger takes a COPY_SCRIPT_VIEW of at most this many bytes.
const uint32_t kScriptViewMaxBytes = 65531;
// Longest path a CopyPathsRecord carries, in UTF-16 code units.
const uint32_t kCopyPathsMaxLength = 1023;
// How long a sender waits for a record's reply (ms).
const UINT kRecordSendTimeoutMs = 5000;

// ---- the paths record (777), little-endian, 3080 bytes ----
const uint32_t kCopyPathsAnsiBytes = 1024;
const uint32_t kCopyPathsWideUnits = 1024;
struct CopyPathsRecord {
    char ansiPath[kCopyPathsAnsiBytes];     // ANSI code page, no terminator, rest zero
    wchar_t widePath[kCopyPathsWideUnits];  // UTF-16 code units, no terminator, rest zero
    uint32_t ansiLength;                    // bytes of ansiPath in use
    uint32_t wideLength;                    // code units of widePath in use
};
static_assert(sizeof(wchar_t) == 2, "UTF-16 code units");
static_assert(sizeof(CopyPathsRecord) == 3080, "paths record size");
static_assert(offsetof(CopyPathsRecord, ansiPath) == 0, "ansiPath offset");
static_assert(offsetof(CopyPathsRecord, widePath) == 1024, "widePath offset");
static_assert(offsetof(CopyPathsRecord, ansiLength) == 3072, "ansiLength offset");
static_assert(offsetof(CopyPathsRecord, wideLength) == 3076, "wideLength offset");

// Fills *out for a path of length code units. False (record not to be sent)
// for an empty path, a null path or one longer than kCopyPathsMaxLength.
// The 8-bit field takes the path through the ANSI code page, bounded to its
// 1024 bytes: when the converted path does not fit, that field stays empty
// with ansiLength 0 (the UTF-16 field always carries the whole path).
inline bool EncodeCopyPaths(const wchar_t* path, uint32_t length, CopyPathsRecord* out) {
    ZeroMemory(out, sizeof(*out));
    if (!path || length == 0 || length > kCopyPathsMaxLength)
        return false;
    CopyMemory(out->widePath, path, length * sizeof(wchar_t));
    out->wideLength = length;
    int need = WideCharToMultiByte(CP_ACP, 0, path, (int)length, nullptr, 0, nullptr, nullptr);
    if (need > 0 && need <= (int)kCopyPathsAnsiBytes) {
        int made = WideCharToMultiByte(CP_ACP, 0, path, (int)length, out->ansiPath,
                                       (int)kCopyPathsAnsiBytes, nullptr, nullptr);
        out->ansiLength = made > 0 ? (uint32_t)made : 0;
    }
    return true;
}

// Takes the UTF-16 path out of a received paths record: exactly 3080 bytes,
// a length below 1024, the path cut at its first zero unit. Writes the path
// and a terminator to out (room for kCopyPathsWideUnits units) and its
// length to *length. False for a null, short, long or malformed record, and
// for a path that is empty after the cut.
inline bool DecodeCopyPaths(const void* data, uint32_t size, wchar_t* out, uint32_t* length) {
    out[0] = 0;
    *length = 0;
    if (!data || size != sizeof(CopyPathsRecord))
        return false;
    const CopyPathsRecord* r = static_cast<const CopyPathsRecord*>(data);
    uint32_t n = r->wideLength;
    if (n > kCopyPathsMaxLength)
        return false;
    uint32_t used = 0;
    while (used < n && r->widePath[used] != 0)
        ++used;
    if (used == 0)
        return false;
    CopyMemory(out, r->widePath, used * sizeof(wchar_t));
    out[used] = 0;
    *length = used;
    return true;
}

// ---- what the engine does with a record ----
enum RecordAction {
    RECORD_REFUSE = 0,   // result 0, nothing changes
    RECORD_SCRIPT_TEXT,  // keep the text in memory and restart from it
    RECORD_PATH_EARLY,   // reply 1 at once, then load the path
    RECORD_PATH_LATE     // load the path, then reply 1
};

struct RecordCheck {
    RecordAction action;
    bool ansi;       // the path is 8-bit text (else UTF-16)
    uint32_t units;  // text: its whole code units; path: characters (bytes or code
                     // units) before the first zero
};

// The engine's checks on a record of kind with size bytes at data. A record
// is taken only from the attached view (fromAttachedView: a view is attached
// and the sender is that window), below kEngineRecordLimit bytes, and with
// data unless it is empty. Of a UTF-16 record an odd last byte is not part
// of the text. An empty text is a script of no lines; a path is cut at its
// first zero character and may be empty (a script that cannot be opened).
inline RecordCheck CheckEngineRecord(ULONG_PTR kind, const void* data, uint32_t size,
                                     bool fromAttachedView) {
    RecordCheck refuse = {RECORD_REFUSE, false, 0};
    if (!fromAttachedView || (size > 0 && !data) || size >= kEngineRecordLimit)
        return refuse;
    bool ansi = kind == COPY_PATH_A || kind == COPY_PATH_A_LATE;
    bool wide = kind == COPY_PATH_W || kind == COPY_PATH_W_EARLY || kind == COPY_PATH_W_LATE;
    if (kind == COPY_SCRIPT_TEXT) {
        RecordCheck r = {RECORD_SCRIPT_TEXT, false, size / 2};
        return r;
    }
    if (!ansi && !wide)
        return refuse;
    uint32_t units = 0;
    if (ansi) {
        const char* p = static_cast<const char*>(data);
        while (units < size && p[units] != 0)
            ++units;
    } else {
        const wchar_t* p = static_cast<const wchar_t*>(data);
        while (units < size / 2 && p[units] != 0)
            ++units;
    }
    bool late = kind == COPY_PATH_A_LATE || kind == COPY_PATH_W_LATE;
    RecordCheck r = {late ? RECORD_PATH_LATE : RECORD_PATH_EARLY, ansi, units};
    return r;
}

// Sends a record to a window of the other program; true only when the
// receiver answered with a non-zero result in time.
inline bool SendDebugRecord(HWND to, HWND from, ULONG_PTR kind, const void* data, uint32_t size) {
    if (!to)
        return false;
    COPYDATASTRUCT cd;
    cd.dwData = kind;
    cd.cbData = size;
    cd.lpData = const_cast<void*>(data);
    DWORD_PTR result = 0;
    LRESULT ok = SendMessageTimeoutW(to, WM_COPYDATA, (WPARAM)from, (LPARAM)&cd, SMTO_ABORTIFHUNG,
                                     kRecordSendTimeoutMs, &result);
    return ok != 0 && result != 0;
}

// Posts a message to a window of the other program; nothing is posted to
// window 0 (which would land in this thread's own queue).
inline bool PostDebugMessage(HWND to, UINT message, WPARAM w, LPARAM l) {
    return to && PostMessageW(to, message, w, l);
}
