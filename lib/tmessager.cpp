// The message ring and its drain.
#include "tmessager.h"

#include "letlock.h"
#include "tracelog.h"

#include <string.h>

uint32_t BuildTraceRecord(TraceRecord& record, uint32_t flags, const wchar_t* text,
                          uint32_t chars) {
    if (!text)
        chars = 0;
    if (chars > TRACE_RECORD_MAX_CHARS)
        chars = TRACE_RECORD_MAX_CHARS;
    uint32_t bytes = chars * sizeof(wchar_t);
    record.header = TRACE_RECORD_MARK | (flags & (TRACE_RECORD_ERROR | TRACE_RECORD_LOG)) |
                    (bytes & TRACE_RECORD_LENGTH_MASK);
    if (chars)
        memcpy(record.text, text, bytes);
    return bytes + sizeof(uint32_t);
}

bool IsTraceRecordValid(const void* record, uint32_t size) {
    if (!record || size < sizeof(uint32_t))
        return false;
    uint32_t header;
    memcpy(&header, record, sizeof(header));
    return (header & TRACE_RECORD_MARK_MASK) == TRACE_RECORD_MARK &&
           (header & TRACE_RECORD_CHECK_MASK) + sizeof(uint32_t) == size;
}

Tmessager::Tmessager()
    : mutex(nullptr),
      sequence(1),
      readIndex(0),
      writeIndex(0),
      used(0),
      highWater(0),
      busyDrops(0),
      fullDrops(0) {
    memset(slots, 0, sizeof(slots));
    for (uint32_t i = 0; i < TMSG_SLOTS; ++i)
        slots[i].length = TMSG_SLOT_BYTES;
    mutex = CreateMutexW(nullptr, FALSE, nullptr);
}

Tmessager::~Tmessager() {
    HANDLE h = mutex;
    mutex = nullptr;
    if (h)
        CloseHandle(h);
}

uint32_t Tmessager::Used() const {
    return (uint32_t)InterlockedCompareExchange(const_cast<volatile LONG*>(&used), 0, 0);
}

uint32_t Tmessager::BusyDrops() const {
    return (uint32_t)InterlockedCompareExchange(const_cast<volatile LONG*>(&busyDrops), 0, 0);
}

uint32_t Tmessager::FullDrops() const {
    return (uint32_t)InterlockedCompareExchange(const_cast<volatile LONG*>(&fullDrops), 0, 0);
}

void Tmessager::FillSlot(const void* record, uint32_t size) {
    TmsgSlot& slot = slots[writeIndex];
    uint32_t n = size < (uint32_t)TMSG_SLOT_BYTES ? size : (uint32_t)TMSG_SLOT_BYTES;
    if (n && record)
        memcpy(slot.data, record, n);
    else
        n = 0;
    slot.length = n;
    slot.tick = GetTickCount();
    slot.sequence = sequence;
    slot.occupied = 1;
}

uint32_t Tmessager::Post(const void* record, uint32_t size) {
    // An abandoned mutex (its last owner ended while holding it) is ours
    // now, so that tracing goes on.
    MutexHold hold(mutex, TMSG_WAIT_MS);
    if (!hold.Held()) {
        InterlockedIncrement(&busyDrops);
        OutputDebugStringW(L"Tmsg Post WaitForSingleObject NOK");
        return 0;
    }
    if (Used() >= TMSG_SLOTS || (readIndex == writeIndex && slots[writeIndex].occupied)) {
        InterlockedIncrement(&fullDrops);
        return 0;
    }
    FillSlot(record, size);
    writeIndex = (writeIndex + 1) % TMSG_SLOTS;
    ++sequence;
    LONG now = InterlockedIncrement(&used);
    if ((uint32_t)now > highWater)
        highWater = (uint32_t)now;
    return 1;
}

void Tmessager::ReadSlot(void* buffer, uint32_t& size) {
    TmsgSlot& slot = slots[readIndex];
    uint32_t n = size < slot.length ? size : slot.length;
    if (n && buffer)
        memcpy(buffer, slot.data, n);
    else
        n = 0;
    size = n;
    slot.occupied = 0;
}

uint32_t Tmessager::Read(void* buffer, uint32_t& size, uint32_t flags) {
    if (Used() == 0)
        return 0;
    MutexHold hold(mutex, TMSG_WAIT_MS);
    if (!hold.Held()) {
        OutputDebugStringW(L"Tmsg Read WaitForSingleObject NOK");
        return 0;
    }
    if (Used() == 0)
        return 0;
    ReadSlot(buffer, size);
    InterlockedDecrement(&used);
    readIndex = (readIndex + 1) % TMSG_SLOTS;
    return 1;
}

Tmessager& MessageRing() {
    static Tmessager ring;
    return ring;
}

namespace {

RingStatusSink g_statusSink = nullptr;
void* g_statusContext = nullptr;
HWND g_statusWindow = nullptr;

TraceSink volatile g_printSink = nullptr;

}  // namespace

void SetRingStatusSink(RingStatusSink sink, void* context, HWND window) {
    g_statusSink = sink;
    g_statusContext = context;
    g_statusWindow = window;
}

// DrainRing: at most TMSG_SLOTS records per call, so a flood cannot hold
// the calling thread longer than that; records posted meanwhile wait for
// the next drain.
uint32_t DrainRing(Tmessager& ring) {
    // One spare character behind the largest record for the terminator.
    static_assert(TMSG_DRAIN_BUFFER >= TRACE_RECORD_BYTES + sizeof(wchar_t), "drain buffer");
    uint32_t taken = 0;
    uint32_t shown = 0;
    for (int i = 0; i < TMSG_SLOTS; ++i) {
        alignas(4) uint8_t buffer[TMSG_DRAIN_BUFFER];
        uint32_t size = TMSG_DRAIN_BUFFER - sizeof(wchar_t);
        if (!ring.Read(buffer, size, 0) || size < sizeof(uint32_t))
            break;
        ++taken;
        if (!IsTraceRecordValid(buffer, size))
            continue;
        uint32_t header;
        memcpy(&header, buffer, sizeof(header));
        wchar_t* text = reinterpret_cast<wchar_t*>(buffer + sizeof(uint32_t));
        uint32_t chars = (size - sizeof(uint32_t)) / sizeof(wchar_t);
        text[chars] = 0;
        if (header & TRACE_RECORD_LOG) {
            if (OpenLogFile() == 0)
                WriteLogText(text, chars);
        } else if (g_statusSink) {
            uint32_t level = (header & TRACE_RECORD_ERROR) ? 2 : 1;
            if (g_statusSink(g_statusContext, level, text, chars))
                ++shown;
        }
    }
    if (shown && g_statusWindow)
        InvalidateRect(g_statusWindow, nullptr, FALSE);
    return taken;
}

void DrainMessageRing() { DrainRing(MessageRing()); }

void PrintFront(uint32_t code, uintptr_t a, uintptr_t b) {
    if (code == PRINT_FRONT_INSTALL) {
        if (a)
            g_printSink = reinterpret_cast<TraceSink>(a);
        return;
    }
    TraceSink sink = g_printSink;
    if (sink)
        sink(code, reinterpret_cast<const wchar_t*>(a), reinterpret_cast<va_list>(b));
}

PrintCallbackHolder::PrintCallbackHolder() {
    PrintFront(PRINT_FRONT_INSTALL, reinterpret_cast<uintptr_t>(&TraceCallback), 0);
}
