// Message ring: capacity, reads, several writers, abandoned mutex, drain.
#include "tmessager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "testwindow.h"

namespace {

// Checks a fifty-slot message ring by posting numbered payloads or trace records and taking them
// back with Read or DrainRing. Helper threads hold, abandon or compete for the ring's mutex, so
// that refusals for a full ring and for a busy mutex can be told apart. Read takes the capacity in
// its size argument and returns the bytes copied in it, so size is set again before another read.
// The drain tests register a local StatusLog with a shared sink and unregister it before the log
// goes away.
struct Payload {
    uint32_t writer;
    uint32_t index;
    // Derived as writer * 1000 + index, then XORed with a fixed mask: writer 2, index 5 gives 2005
    // before the mask. Indexes stay below 300 in the several-writer test, so no two writers share
    // a value there.
    uint32_t check;
};

uint32_t PostNumber(Tmessager& ring, uint32_t n) {
    Payload p = {0, n, n ^ 0x5A5A5A5A};
    return ring.Post(&p, sizeof(p));
}

// One reader at a time: a status sink that records what it was given.
struct StatusLog {
    std::vector<std::pair<uint32_t, std::wstring>> lines;
    bool present = true;
};

// The result tells the drain whether the text was shown; the window test relies on false to
// suppress the repaint. The context must be a StatusLog that is still alive.
bool TakeStatus(void* context, uint32_t level, const wchar_t* text, uint32_t chars) {
    StatusLog* log = static_cast<StatusLog*>(context);
    if (!log->present)
        return false;
    log->lines.emplace_back(level, std::wstring(text, chars));
    return true;
}

// Posts only the bytes BuildTraceRecord reports, not the whole TraceRecord, because the header
// length has to agree with the record's size. L"plain" goes out as 4 + 5 * 2 = 14 bytes.
uint32_t PostText(Tmessager& ring, uint32_t flags, const wchar_t* text) {
    TraceRecord record;
    uint32_t size = BuildTraceRecord(record, flags, text, (uint32_t)wcslen(text));
    return ring.Post(&record, size);
}

// Windows marks a mutex abandoned when its owner ends without releasing it; the next waiter gets
// ownership together with WAIT_ABANDONED instead of WAIT_OBJECT_0.
DWORD WINAPI TakeAndAbandon(void* p) {
    WaitForSingleObject(static_cast<Tmessager*>(p)->Mutex(), INFINITE);
    return 0;  // ends while holding the mutex
}

// Handshake with HoldMutex: taken is set once the thread owns the mutex, and release tells it to
// let go.
struct Holding {
    Tmessager* ring;
    HANDLE taken;
    HANDLE release;
};

DWORD WINAPI HoldMutex(void* p) {
    Holding* h = static_cast<Holding*>(p);
    WaitForSingleObject(h->ring->Mutex(), INFINITE);
    SetEvent(h->taken);
    WaitForSingleObject(h->release, 10000);
    ReleaseMutex(h->ring->Mutex());
    return 0;
}

struct Writer {
    Tmessager* ring;
    uint32_t id;
    uint32_t count;
    uint32_t accepted;
    uint32_t refused;
};

// Tries each payload up to 2000 times. refused grows per failed attempt, not per lost payload,
// which makes it comparable with the ring's drop counters. A payload that uses up its tries is
// skipped and leaves a gap in the indexes.
DWORD WINAPI WriteMany(void* p) {
    Writer* w = static_cast<Writer*>(p);
    for (uint32_t i = 0; i < w->count; ++i) {
        Payload pl = {w->id, i, (w->id * 1000 + i) ^ 0x5A5A5A5A};
        for (int tries = 0; tries < 2000; ++tries) {
            if (w->ring->Post(&pl, sizeof(pl))) {
                ++w->accepted;
                break;
            }
            ++w->refused;
            Sleep(0);
        }
    }
    return 0;
}

}  // namespace

TEST(TmessagerTest, FiftyStoredAndTheFiftyFirstRefused) {
    std::unique_ptr<Tmessager> ring(new Tmessager);
    EXPECT_EQ(1u, ring->Sequence());
    for (uint32_t i = 0; i < 50; ++i)
        ASSERT_EQ(1u, PostNumber(*ring, i)) << i;
    EXPECT_EQ(50u, ring->Used());
    EXPECT_EQ(0u, PostNumber(*ring, 50));
    EXPECT_EQ(50u, ring->Used());
    EXPECT_EQ(50u, ring->HighWater());
    // Numbers start at 1 and advance only for stored records: 1 + 50 = 51, with none used up by
    // the refused post.
    EXPECT_EQ(51u, ring->Sequence());
    EXPECT_EQ(1u, ring->FullDrops());
    EXPECT_EQ(0u, ring->BusyDrops());

    Payload p;
    uint32_t size = sizeof(p);
    ASSERT_EQ(1u, ring->Read(&p, size, 0));
    EXPECT_EQ(sizeof(p), size);
    EXPECT_EQ(0u, p.index);
    EXPECT_EQ(1u, PostNumber(*ring, 51));  // one slot free again
    EXPECT_EQ(0u, PostNumber(*ring, 52));
    EXPECT_EQ(2u, ring->FullDrops());
    for (uint32_t i = 1; i < 50; ++i) {
        size = sizeof(p);
        ASSERT_EQ(1u, ring->Read(&p, size, 0));
        EXPECT_EQ(i, p.index);
    }
    size = sizeof(p);
    ASSERT_EQ(1u, ring->Read(&p, size, 0));
    EXPECT_EQ(51u, p.index);
    size = sizeof(p);
    EXPECT_EQ(0u, ring->Read(&p, size, 0));
    EXPECT_EQ(0u, ring->Used());
    EXPECT_EQ(50u, ring->HighWater());
    EXPECT_EQ(2u, ring->FullDrops());
    EXPECT_EQ(0u, ring->BusyDrops());
}

TEST(TmessagerTest, SlotRecordsLengthTickAndSequence) {
    std::unique_ptr<Tmessager> ring(new Tmessager);
    EXPECT_EQ((uint32_t)TMSG_SLOT_BYTES, ring->Slot(0).length);
    std::vector<uint8_t> big(3000, 0x33);
    ASSERT_EQ(1u, ring->Post(big.data(), (uint32_t)big.size()));
    // An oversized post is cut, not refused: 3000 bytes become 2048.
    EXPECT_EQ(2048u, ring->Slot(0).length);
    EXPECT_EQ(1u, ring->Slot(0).sequence);
    EXPECT_NE(0u, ring->Slot(0).occupied);
    std::vector<uint8_t> out(4000, 0);
    uint32_t size = (uint32_t)out.size();
    ASSERT_EQ(1u, ring->Read(out.data(), size, 0));
    EXPECT_EQ(2048u, size);
    EXPECT_EQ(0u, ring->Slot(0).occupied);
}

TEST(TmessagerTest, SmallBufferGetsTheFirstBytes) {
    std::unique_ptr<Tmessager> ring(new Tmessager);
    const char text[] = "0123456789";
    ASSERT_EQ(1u, ring->Post(text, 10));
    char out[4] = {0};
    uint32_t size = 4;
    // The caller's capacity limits the copy: four of the ten bytes arrive and the other six are
    // lost, since the slot is freed.
    ASSERT_EQ(1u, ring->Read(out, size, 0));
    EXPECT_EQ(4u, size);
    EXPECT_EQ(0, memcmp(out, "0123", 4));
    EXPECT_EQ(0u, ring->Used());  // the record is taken all the same
}

TEST(TmessagerTest, EmptyReadReturnsAtOnce) {
    std::unique_ptr<Tmessager> ring(new Tmessager);
    // Even while another thread holds the mutex, an empty ring answers 0
    // without waiting.
    Holding h = {ring.get(), CreateEventW(nullptr, TRUE, FALSE, nullptr),
                 CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    HANDLE t = CreateThread(nullptr, 0, HoldMutex, &h, 0, nullptr);
    // Without this wait the checks below could run before the other thread owns the mutex.
    WaitForSingleObject(h.taken, 10000);
    char out[8];
    uint32_t size = 8;
    EXPECT_EQ(0u, ring->Read(out, size, 0));
    // A writer gives up within its bound while the mutex is held, and the
    // ring counts the record it refused.
    EXPECT_EQ(0u, PostNumber(*ring, 1));
    EXPECT_EQ(0u, ring->Used());
    // The ring is empty here, so the held mutex is the cause of the refusal and the full counter
    // stays at 0.
    EXPECT_EQ(1u, ring->BusyDrops());
    EXPECT_EQ(0u, ring->FullDrops());
    SetEvent(h.release);
    WaitForSingleObject(t, 10000);
    CloseHandle(t);
    CloseHandle(h.taken);
    CloseHandle(h.release);
    EXPECT_EQ(1u, PostNumber(*ring, 1));
}

TEST(TmessagerTest, AbandonedMutexCountsAsAcquired) {
    std::unique_ptr<Tmessager> ring(new Tmessager);
    HANDLE t = CreateThread(nullptr, 0, TakeAndAbandon, ring.get(), 0, nullptr);
    WaitForSingleObject(t, 10000);
    CloseHandle(t);
    EXPECT_EQ(1u, PostNumber(*ring, 7));
    EXPECT_EQ(1u, PostNumber(*ring, 8));  // released after the first post
    Payload p;
    uint32_t size = sizeof(p);
    ASSERT_EQ(1u, ring->Read(&p, size, 0));
    EXPECT_EQ(7u, p.index);
    // The mutex is free: another thread can take it at once.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ring->Mutex(), 0));
    ReleaseMutex(ring->Mutex());
}

TEST(TmessagerTest, SeveralWritersAndOneReader) {
    std::unique_ptr<Tmessager> ring(new Tmessager);
    const uint32_t writers = 6, count = 300;
    std::vector<Writer> jobs(writers);
    std::vector<HANDLE> threads;
    for (uint32_t i = 0; i < writers; ++i) {
        jobs[i] = {ring.get(), i + 1, count, 0, 0};
        threads.push_back(CreateThread(nullptr, 0, WriteMany, &jobs[i], 0, nullptr));
    }
    std::vector<uint32_t> next(writers + 1, 0);
    uint32_t read = 0, bad = 0;
    auto drain = [&]() {
        Payload p;
        uint32_t size = sizeof(p);
        while (ring->Read(&p, size, 0)) {
            ++read;
            // The range test on writer comes first because it guards the lookup in next. Indexes
            // may jump but not go back: after index 4, next is 5, so 7 passes and a second 4
            // counts as bad.
            if (size != sizeof(p) || p.writer < 1 || p.writer > writers ||
                p.check != ((p.writer * 1000 + p.index) ^ 0x5A5A5A5A) || p.index < next[p.writer])
                ++bad;
            else
                next[p.writer] = p.index + 1;  // each writer's records stay in order
            size = sizeof(p);
        }
    };
    // Polls with a zero timeout so that reading goes on while the writers run; 1800 payloads
    // cannot fit fifty slots, and without a reader the retries could run out.
    while (WaitForMultipleObjects((DWORD)threads.size(), threads.data(), TRUE, 0) == WAIT_TIMEOUT)
        drain();
    drain();
    uint32_t accepted = 0, refused = 0;
    for (uint32_t i = 0; i < writers; ++i) {
        accepted += jobs[i].accepted;
        refused += jobs[i].refused;
        CloseHandle(threads[i]);
    }
    EXPECT_EQ(0u, bad);
    EXPECT_EQ(accepted, read);
    EXPECT_EQ(refused, ring->BusyDrops() + ring->FullDrops()) << "every refusal is counted";
    EXPECT_GT(accepted, 0u);
    EXPECT_LE(ring->HighWater(), 50u);
}

TEST(TraceRecordTest, BuildAndCheck) {
    TraceRecord r;
    uint32_t size = BuildTraceRecord(r, TRACE_RECORD_ERROR, L"abc", 3);
    EXPECT_EQ(10u, size);
    // The low digits hold the text length in bytes, 3 * 2 = 6; the header's own four bytes are not
    // included, hence the size of 10.
    EXPECT_EQ(0xA0A08006u, r.header);
    EXPECT_TRUE(IsTraceRecordValid(&r, size));
    EXPECT_FALSE(IsTraceRecordValid(&r, size - 2));
    EXPECT_FALSE(IsTraceRecordValid(&r, 3));
    r.header ^= 0x20000000;
    EXPECT_FALSE(IsTraceRecordValid(&r, size));

    std::wstring longText(1500, L'z');
    size = BuildTraceRecord(r, TRACE_RECORD_LOG, longText.c_str(), 1500);
    // 1500 characters are cut to 1022, or 2044 bytes, which with the header make exactly the 2048
    // bytes a slot keeps.
    EXPECT_EQ(4u + 2044u, size);
    EXPECT_EQ(0xA0A01000u | 2044u, r.header);
    EXPECT_TRUE(IsTraceRecordValid(&r, size));
}

TEST(DrainTest, StatusRecordsReachTheSink) {
    std::unique_ptr<Tmessager> ring(new Tmessager);
    StatusLog log;
    SetRingStatusSink(TakeStatus, &log, nullptr);
    PostText(*ring, 0, L"plain");
    PostText(*ring, TRACE_RECORD_ERROR, L"failed");
    // Damaged records: a wrong mark, a length that differs from the size.
    uint32_t wrongMark[2] = {0x12340004u, 0x00410041u};
    ring->Post(wrongMark, 8);
    uint32_t wrongLength[2] = {0xA0A00006u, 0x00410041u};
    ring->Post(wrongLength, 8);
    uint32_t tiny = 0xA0A00000u;
    ring->Post(&tiny, 2);  // fewer than 4 bytes ends the drain
    PostText(*ring, 0, L"after");
    // Two good and two damaged records count. The short one is taken off the ring and stops the
    // pass, so "after" waits for the next call.
    EXPECT_EQ(4u, DrainRing(*ring));  // the short read is not counted
    ASSERT_EQ(2u, log.lines.size());
    EXPECT_EQ(1u, log.lines[0].first);
    EXPECT_EQ(L"plain", log.lines[0].second);
    EXPECT_EQ(2u, log.lines[1].first);
    EXPECT_EQ(L"failed", log.lines[1].second);
    EXPECT_EQ(1u, DrainRing(*ring));
    EXPECT_EQ(3u, log.lines.size());

    // No main object: status records are dropped.
    log.present = false;
    PostText(*ring, 0, L"lost");
    EXPECT_EQ(1u, DrainRing(*ring));
    EXPECT_EQ(3u, log.lines.size());
    SetRingStatusSink(nullptr, nullptr, nullptr);
}

TEST(DrainTest, AtMostFiftyRecordsPerDrain) {
    std::unique_ptr<Tmessager> ring(new Tmessager);
    StatusLog log;
    SetRingStatusSink(TakeStatus, &log, nullptr);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(1u, PostText(*ring, 0, L"line"));
    EXPECT_EQ(50u, DrainRing(*ring));
    for (int i = 0; i < 30; ++i)
        PostText(*ring, 0, L"line");
    EXPECT_EQ(30u, DrainRing(*ring));
    EXPECT_EQ(80u, log.lines.size());
    SetRingStatusSink(nullptr, nullptr, nullptr);
}

TEST(DrainTest, WindowIsInvalidatedWhenAStatusWasShown) {
    HWND window = MakeTestWindow(L"RingDrainTestWindow", PlainWindowProc, L"ring",
                                 WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 100, nullptr);
    ASSERT_NE(nullptr, window);
    std::unique_ptr<Tmessager> ring(new Tmessager);
    StatusLog log;
    SetRingStatusSink(TakeStatus, &log, window);
    ValidateRect(window, nullptr);
    RECT r;
    EXPECT_FALSE(GetUpdateRect(window, &r, FALSE));
    PostText(*ring, 0, L"one");
    PostText(*ring, 0, L"two");
    DrainRing(*ring);
    EXPECT_TRUE(GetUpdateRect(window, &r, FALSE));
    ValidateRect(window, nullptr);
    // Nothing shown (no main object): no repaint.
    log.present = false;
    PostText(*ring, 0, L"three");
    DrainRing(*ring);
    EXPECT_FALSE(GetUpdateRect(window, &r, FALSE));
    // The sink still refers to this window and log, so it is cleared before either goes away.
    SetRingStatusSink(nullptr, nullptr, nullptr);
    DestroyWindow(window);
}
