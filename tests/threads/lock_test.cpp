// Lock: levels, try-lock across threads, owner-checked release, the scoped
// holds.
#include "letlock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs one lock operation on a thread of its own and returns its result.
struct LockJob {
    CriticalLock* lock;
    int op;  // 0 TryLock, 1 Lock and hold until released, 2 Unlock, 3 Free(200)
    uint32_t result;
    // Only op 1 uses the two events: it sets taken once it has called Lock, and waits for release.
    HANDLE taken;
    HANDLE release;
};

DWORD WINAPI LockWorker(void* p) {
    LockJob* job = static_cast<LockJob*>(p);
    switch (job->op) {
    case 0:
        // A lock taken by the trial is given back on this thread, so it is left as it was found.
        job->result = job->lock->TryLock();
        if (job->result)
            job->lock->Unlock();
        break;
    case 1:
        job->lock->Lock();
        // The result is stored before the event is set, so the waiting thread can read it once the
        // event arrives. The unlock has to run on this thread, as only the holder can release.
        job->result = job->lock->IsHeld();
        SetEvent(job->taken);
        WaitForSingleObject(job->release, 10000);
        job->lock->Unlock();
        break;
    case 2:
        job->lock->Unlock();
        break;
    case 3:
        job->lock->Free(LOCK_LEVEL_OWNER);
        break;
    }
    return 0;
}

uint32_t RunOnOtherThread(CriticalLock& lock, int op) {
    // The job lives on this stack and the worker uses it, so the thread has to end before the
    // function returns. Ops 2 and 3 leave the result at 0.
    LockJob job = {&lock, op, 0, nullptr, nullptr};
    HANDLE t = CreateThread(nullptr, 0, LockWorker, &job, 0, nullptr);
    WaitForSingleObject(t, 10000);
    CloseHandle(t);
    return job.result;
}

// Holds the lock on another thread until Release.
class Holder {
public:
    explicit Holder(CriticalLock& lock) {
        // Both are manual-reset events, not set at the start. The constructor then waits up to 10
        // seconds for taken, so that the lock is held when it returns.
        job = {&lock, 1, 0, CreateEventW(nullptr, TRUE, FALSE, nullptr),
               CreateEventW(nullptr, TRUE, FALSE, nullptr)};
        thread = CreateThread(nullptr, 0, LockWorker, &job, 0, nullptr);
        WaitForSingleObject(job.taken, 10000);
    }
    void Release() {
        if (!thread)
            return;
        SetEvent(job.release);
        WaitForSingleObject(thread, 10000);
        CloseHandle(thread);
        thread = nullptr;
    }
    ~Holder() {
        // The thread must be done with the events before they are closed. After an earlier Release
        // the null thread makes this call do nothing.
        Release();
        CloseHandle(job.taken);
        CloseHandle(job.release);
    }
    LockJob job;
    HANDLE thread;
};

}  // namespace

TEST(CriticalLockTest, LevelsOfInitAndFree) {
    {
        CriticalLock lock(false);
        EXPECT_EQ(1u, lock.Init(100));
        // A second Init is refused with 0 and the level stays 100, so Free needs at least 100: 50
        // does nothing, 100 ends the lock.
        EXPECT_EQ(0u, lock.Init(50));
        EXPECT_EQ(100u, lock.Level());
        lock.Free(50);  // lower level: stays usable
        EXPECT_TRUE(lock.IsInitialised());
        EXPECT_EQ(1u, lock.TryLock());
        lock.Unlock();
        lock.Free(100);
        EXPECT_FALSE(lock.IsInitialised());
        EXPECT_EQ(1u, lock.Init(50));  // may run again
    }
    {
        CriticalLock lock(false);
        lock.Init(50);
        lock.Free(100);
        EXPECT_FALSE(lock.IsInitialised());
        EXPECT_EQ(0u, lock.TryLock());
        lock.Lock();  // nothing happens
        EXPECT_FALSE(lock.IsHeld());
        lock.Unlock();
    }
    {
        CriticalLock lock(true);
        EXPECT_TRUE(lock.IsInitialised());
        EXPECT_EQ(200u, lock.Level());
    }
}

TEST(CriticalLockTest, NotInitialisedDoesNothing) {
    CriticalLock lock;
    EXPECT_FALSE(lock.IsInitialised());
    EXPECT_EQ(0u, lock.TryLock());
    lock.Lock();
    lock.Unlock();
    lock.Free(200);
    EXPECT_FALSE(lock.IsHeld());
}

TEST(CriticalLockTest, EngineLockStandsUninitialised) {
    EXPECT_FALSE(EngineLock.IsInitialised());
    EXPECT_EQ(0u, EngineLock.TryLock());
    EXPECT_EQ(1u, EngineLock.Init(LOCK_LEVEL_LIBRARY));
    EXPECT_EQ(0u, EngineLock.Init(LOCK_LEVEL_OBJECT));
    EngineLock.Lock();
    EngineLock.Free(LOCK_LEVEL_OBJECT);  // releases the hold, keeps the lock
    EXPECT_TRUE(EngineLock.IsInitialised());
    EXPECT_FALSE(EngineLock.IsHeld());
    // EngineLock is not local to the test, so it is left uninitialised, as it was found.
    EngineLock.Free(LOCK_LEVEL_LIBRARY);
    EXPECT_FALSE(EngineLock.IsInitialised());
}

TEST(CriticalLockTest, TryLockFromAnotherThread) {
    CriticalLock lock(false);
    lock.Init(100);
    EXPECT_EQ(1u, RunOnOtherThread(lock, 0));
    {
        Holder holder(lock);
        ASSERT_EQ(1u, holder.job.result);
        DWORD start = GetTickCount();
        EXPECT_EQ(0u, lock.TryLock());
        // The unsigned subtraction stays right when the tick count wraps.
        EXPECT_LT(GetTickCount() - start, 1000u);  // never waits
        holder.Release();
    }
    EXPECT_EQ(1u, lock.TryLock());
    // The holder itself gets 0 from a second TryLock.
    EXPECT_EQ(0u, lock.TryLock());
    EXPECT_EQ(0u, RunOnOtherThread(lock, 0));
    lock.Unlock();
    EXPECT_EQ(1u, RunOnOtherThread(lock, 0));
}

TEST(CriticalLockTest, FreeByTheHolderReleasesFirst) {
    CriticalLock lock(false);
    lock.Init(100);
    lock.Lock();
    EXPECT_EQ(GetCurrentThreadId(), lock.Owner());
    // Level 50 is too low to end the lock, yet the caller's hold is released. Free(100) below
    // releases the hold and ends the lock.
    lock.Free(50);
    EXPECT_FALSE(lock.IsHeld());
    EXPECT_EQ(1u, RunOnOtherThread(lock, 0));
    lock.Lock();
    lock.Free(100);
    EXPECT_FALSE(lock.IsInitialised());
}

TEST(CriticalLockTest, OnlyTheHolderReleases) {
    CriticalLock lock(false);
    lock.Init(100);
    Holder holder(lock);
    // Neither another thread's Unlock nor its Free touches the hold.
    lock.Unlock();
    EXPECT_TRUE(lock.IsHeld());
    RunOnOtherThread(lock, 2);
    EXPECT_TRUE(lock.IsHeld());
    // Level 200 is high enough, but while another thread holds the lock a Free does nothing,
    // whether it comes from this thread or from a third one. It works after the holder's release.
    lock.Free(200);
    EXPECT_TRUE(lock.IsInitialised());
    EXPECT_TRUE(lock.IsHeld());
    RunOnOtherThread(lock, 3);
    EXPECT_TRUE(lock.IsInitialised());
    holder.Release();
    EXPECT_FALSE(lock.IsHeld());
    lock.Free(200);
    EXPECT_FALSE(lock.IsInitialised());
}

// The scoped holds: each mode takes what it says and gives back only what
// it took.
TEST(LockHoldTest, ModesTakeAndGiveBack) {
    CriticalLock lock(false);
    lock.Init(100);
    {
        LockHold hold(lock);
        EXPECT_TRUE(hold.Held());
        EXPECT_TRUE(lock.HeldByCaller());
        EXPECT_EQ(0u, RunOnOtherThread(lock, 0));
        // The caller's own hold stands; a nested hold neither takes nor
        // releases it.
        {
            LockHold nested(lock, LockHold::LOCK_UNLESS_CALLER);
            EXPECT_FALSE(nested.Held());
        }
        // The nested hold has ended by now and must not have released the outer one.
        EXPECT_TRUE(lock.HeldByCaller());
    }
    EXPECT_FALSE(lock.IsHeld());
    {
        LockHold hold(lock, LockHold::LOCK_UNLESS_CALLER);
        EXPECT_TRUE(hold.Held());
        EXPECT_TRUE(lock.HeldByCaller());
    }
    EXPECT_FALSE(lock.IsHeld());
    {
        Holder holder(lock);
        EXPECT_FALSE(lock.HeldByCaller());
        // This object goes out of scope before the holder and must leave the other thread's hold
        // alone.
        LockHold tried(lock, LockHold::LOCK_TRY);
        EXPECT_FALSE(tried.Held());
    }
    {
        LockHold tried(lock, LockHold::LOCK_TRY);
        EXPECT_TRUE(tried.Held());
    }
    EXPECT_EQ(1u, RunOnOtherThread(lock, 0));
    lock.Free(100);
    LockHold none(lock);  // not initialised: nothing held
    EXPECT_FALSE(none.Held());
}

TEST(LockLevelHoldTest, FreesOnlyWhatItSetUp) {
    CriticalLock lock(false);
    {
        LockLevelHold level(lock, LOCK_LEVEL_OBJECT);
        EXPECT_TRUE(lock.IsInitialised());
        EXPECT_EQ(static_cast<uint32_t>(LOCK_LEVEL_OBJECT), lock.Level());
    }
    EXPECT_FALSE(lock.IsInitialised());
    lock.Init(LOCK_LEVEL_LIBRARY);
    {
        // The lock is already set up at the higher level, so this object neither lowers the level
        // nor frees the lock at its end.
        LockLevelHold level(lock, LOCK_LEVEL_OBJECT);
        EXPECT_EQ(static_cast<uint32_t>(LOCK_LEVEL_LIBRARY), lock.Level());
    }
    EXPECT_TRUE(lock.IsInitialised());
    lock.Free(LOCK_LEVEL_LIBRARY);
}

TEST(LevelFlagTest, ChangesNeedALevelAtLeastTheRecordedOne) {
    // A change is accepted, with 1, if its level is at least the recorded one. After Set(5),
    // Clear(3) is refused and SetTo(0, 5) goes through; Toggle(7) raises the level to 7, so
    // Toggle(6) returns 0 and the flag stays set.
    LevelFlag f;
    EXPECT_EQ(0u, f.IsSet());
    EXPECT_EQ(1u, f.Set(5));
    EXPECT_EQ(0u, f.Clear(3));
    EXPECT_EQ(1u, f.IsSet());
    EXPECT_EQ(5u, f.GetLevel());
    EXPECT_EQ(1u, f.SetTo(0, 5));
    EXPECT_EQ(0u, f.IsSet());
    EXPECT_EQ(1u, f.Toggle(7));
    EXPECT_EQ(1u, f.IsSet());
    EXPECT_EQ(7u, f.GetLevel());
    EXPECT_EQ(0u, f.Toggle(6));
    EXPECT_EQ(1u, f.IsSet());
}

TEST(ErrorTextTest, FormatsTheNonZeroValues) {
    // Zeros at the end are left out, but a zero before a non-zero value is printed to keep the
    // places: 0, 2, 0 gives (00000000, 00000002). With three zeros the parentheses go too. Numbers
    // print as eight hex digits, so 10 becomes 0000000A.
    struct Case {
        uint32_t a, b, c;
        const wchar_t* prefix;
        const wchar_t* expected;
    } cases[] = {
        {1, 2, 3, nullptr, L"Error: 0000000A (00000001, 00000002, 00000003) [00000005]"},
        {1, 2, 0, nullptr, L"Error: 0000000A (00000001, 00000002) [00000005]"},
        {0, 2, 0, nullptr, L"Error: 0000000A (00000000, 00000002) [00000005]"},
        {1, 0, 0, L"Lumora ", L"Lumora Error: 0000000A (00000001) [00000005]"},
        {0, 0, 0, nullptr, L"Error: 0000000A [00000005]"},
    };
    for (const Case& c : cases) {
        wchar_t text[256];
        int n = FormatErrorText(text, 256, c.prefix, 10, c.a, c.b, c.c, 5);
        std::wstring expected =
            std::wstring(c.expected) + L"\r\nYou can report about this bug there: ";
        EXPECT_EQ(expected, std::wstring(text));
        EXPECT_EQ((int)expected.size(), n);
    }
    // Eight units hold 7 characters and the terminator, so a longer text is cut and still ends
    // properly.
    wchar_t small[8];
    FormatErrorText(small, 8, nullptr, 1, 0, 0, 0, 0);
    EXPECT_EQ(7u, wcslen(small));
}
