// The message ring: 50 slots that carry TraceRecords from any thread to the
// user-interface thread. Writers wait at most 5 ms for the ring's mutex and
// never touch a window or a file; a full ring refuses new records. Every
// refused record is counted, by its cause, so that a loss can be told.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "windowmessages.h"

// The trace sink posts WM_TRACE_QUEUED to the notify window when the ring
// holds new records, with wParam and lParam TRACE_QUEUED_PARAM.
const UINT TRACE_QUEUED_PARAM = 100;

// Layout of a TraceRecord: a u32 header, then UTF-16 text without a
// terminator. Header bits 31-16 hold the mark, bit 15 the error flag of a
// status record, bit 12 the log flag, bits 10-0 the text's byte length.
enum : uint32_t {
    TRACE_RECORD_MARK = 0xA0A00000u,
    TRACE_RECORD_MARK_MASK = 0xAAAA0000u,
    TRACE_RECORD_ERROR = 0x8000u,
    TRACE_RECORD_LOG = 0x1000u,
    TRACE_RECORD_LENGTH_MASK = 0x7FFu,
    TRACE_RECORD_CHECK_MASK = 0xFFFu,
    TRACE_RECORD_BYTES = 2048,     // largest record, header included
    TRACE_RECORD_MAX_CHARS = 1022  // largest text of a record
};

// One record in the form that goes through the ring.
struct TraceRecord {
    uint32_t header;
    wchar_t text[TRACE_RECORD_MAX_CHARS];
};

// Builds a record from chars units of text (cut to 1022) and the header
// flags (TRACE_RECORD_ERROR, TRACE_RECORD_LOG); returns its size in bytes.
uint32_t BuildTraceRecord(TraceRecord& record, uint32_t flags, const wchar_t* text, uint32_t chars);
// True when a received record of size bytes passes the mark and length test.
bool IsTraceRecordValid(const void* record, uint32_t size);

enum { TMSG_SLOTS = 50, TMSG_SLOT_BYTES = 2048, TMSG_WAIT_MS = 5, TMSG_DRAIN_BUFFER = 4116 };

// One slot of the ring.
struct TmsgSlot {
    uint8_t data[TMSG_SLOT_BYTES];
    uint32_t length;
    uint32_t tick;
    uint32_t occupied;
    uint32_t sequence;
};

class Tmessager {
public:
    // An empty ring with its own unnamed mutex; sequence 1.
    Tmessager();
    // Closes the mutex.
    virtual ~Tmessager();

    // 1 stored, 0 dropped (ring full, or the mutex not got within 5 ms).
    // At most 2048 bytes of the record are stored.
    uint32_t Post(const void* record, uint32_t size);
    // 1 read, 0 nothing read. On entry size is the room of buffer in bytes,
    // on return the bytes copied; flags play no part.
    uint32_t Read(void* buffer, uint32_t& size, uint32_t flags);

    // Records held now (read atomically, without the mutex).
    uint32_t Used() const;
    uint32_t HighWater() const { return highWater; }
    // Records refused since construction because the mutex was not got
    // within 5 ms (busy) or because all 50 slots were held (full).
    uint32_t BusyDrops() const;
    uint32_t FullDrops() const;
    uint32_t Sequence() const { return sequence; }
    uint32_t ReadIndex() const { return readIndex; }
    uint32_t WriteIndex() const { return writeIndex; }
    const TmsgSlot& Slot(uint32_t index) const { return slots[index % TMSG_SLOTS]; }
    HANDLE Mutex() const { return mutex; }

private:
    void FillSlot(const void* record, uint32_t size);
    void ReadSlot(void* buffer, uint32_t& size);

    HANDLE mutex;
    TmsgSlot slots[TMSG_SLOTS];
    uint32_t sequence;
    uint32_t readIndex;
    uint32_t writeIndex;
    volatile LONG used;
    uint32_t highWater;
    volatile LONG busyDrops;
    volatile LONG fullDrops;

    Tmessager(const Tmessager&) = delete;
    Tmessager& operator=(const Tmessager&) = delete;
};

// The process-wide ring, built on first use (so tracing works before other
// global constructors have run) and destroyed when the module unloads.
Tmessager& MessageRing();

// Takes over a status record's text for the main object: level 1, or 2
// for an error record. Returns false when no main object exists (the
// record is then dropped).
typedef bool (*RingStatusSink)(void* context, uint32_t errorLevel, const wchar_t* text,
                               uint32_t chars);

// Sets where DrainMessageRing delivers status records and which window it
// invalidates after taking one over; null sink: status records are dropped.
void SetRingStatusSink(RingStatusSink sink, void* context, HWND window);

// Empties up to 50 records of the process-wide ring: log records go to the
// log file (verbatim), status records to the status sink. Runs on the
// user-interface thread, or on the thread that tears the engine down.
void DrainMessageRing();
// The same over a given ring; returns the number of records taken.
uint32_t DrainRing(Tmessager& ring);

// The second trace front end: code PRINT_FRONT_INSTALL installs the
// function given as a (when non-null); any other code calls the installed
// function with (code, a, b).
const uint32_t PRINT_FRONT_INSTALL = 0xAA55AA55u;
void PrintFront(uint32_t code, uintptr_t a, uintptr_t b);

// A static holder whose construction installs TraceCallback into
// PrintFront; its address goes into the raw plug-in block.
class PrintCallbackHolder {
public:
    PrintCallbackHolder();
};
