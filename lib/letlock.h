// Lock: a critical section with an owner level and marker words.
//
// The lock can be initialised and released from several places in a fixed
// order: Init does nothing when the section already stands, and only a Free
// with a level at least the recorded one deletes it. Every operation on a
// lock that is not initialised does nothing (TryLock gives 0).
#pragma once

#include <windows.h>
#include <stdint.h>

// Marker value of the initialised and held markers.
const uint32_t LOCK_MARKER = 0xA55A5AA5u;

// Owner levels in use.
enum : uint32_t {
    LOCK_LEVEL_OBJECT = 50,    // main-object creation and destruction
    LOCK_LEVEL_LIBRARY = 100,  // library attach/detach, stand-alone run
    LOCK_LEVEL_OWNER = 200     // construction with init, destructor
};

class CriticalLock {
public:
    // Markers and level 0, not initialised; usable for static objects that
    // must stand before any constructor runs.
    constexpr CriticalLock() : section(), level(0), initialised(0), held(0), owner(0) {}
    // As above; with init set, Init(LOCK_LEVEL_OWNER).
    explicit CriticalLock(bool init);
    // Free(LOCK_LEVEL_OWNER).
    ~CriticalLock();

    // 0 when already initialised (nothing changes); otherwise initialises
    // the section, records the level and returns 1.
    uint32_t Init(uint32_t ownerLevel);
    // Releases the caller's own hold first; then, when ownerLevel is at
    // least the recorded level and no other thread holds the lock, deletes
    // the section. A lower level leaves the lock standing and usable.
    void Free(uint32_t ownerLevel);
    // Enters the section (waits as long as needed); nothing when not
    // initialised. Not re-entrant.
    void Lock();
    // 1 when the lock was taken without waiting; 0 when not initialised or
    // already held by any thread (the caller included).
    uint32_t TryLock();
    // Leaves the section when the calling thread holds it; otherwise nothing.
    void Unlock();

    bool IsInitialised() const { return initialised == LOCK_MARKER; }
    bool IsHeld() const { return held == LOCK_MARKER; }
    // True when the calling thread holds the lock.
    bool HeldByCaller() const { return IsHeld() && owner == GetCurrentThreadId(); }
    uint32_t Level() const { return level; }
    // Id of the thread that holds the lock; 0 when free.
    DWORD Owner() const { return owner; }

private:
    CRITICAL_SECTION section;
    uint32_t level;
    volatile uint32_t initialised;
    volatile uint32_t held;
    volatile DWORD owner;

    CriticalLock(const CriticalLock&) = delete;
    CriticalLock& operator=(const CriticalLock&) = delete;
};

// The process-wide lock that guards the life of the main object.
extern CriticalLock EngineLock;

// Holds a CriticalLock for a scope. LOCK_WAIT takes it (waiting as long as
// needed); LOCK_TRY takes it only when it is free at once (Held tells);
// LOCK_UNLESS_CALLER waits for it unless the calling thread holds it already,
// which then keeps its own hold (the lock is not re-entrant). The end of the
// scope releases a lock that was taken here.
class LockHold {
public:
    enum Mode { LOCK_WAIT, LOCK_TRY, LOCK_UNLESS_CALLER };
    explicit LockHold(CriticalLock& lock, Mode mode = LOCK_WAIT) : lock(lock), held(false) {
        if (mode == LOCK_TRY) {
            held = lock.TryLock() != 0;
        } else if (mode == LOCK_UNLESS_CALLER && lock.HeldByCaller()) {
            held = false;
        } else {
            lock.Lock();
            held = lock.IsInitialised();
        }
    }
    ~LockHold() {
        if (held)
            lock.Unlock();
    }
    bool Held() const { return held; }
    LockHold(const LockHold&) = delete;
    LockHold& operator=(const LockHold&) = delete;

private:
    CriticalLock& lock;
    bool held;
};

// Holds a plain critical section (one its owner initialises and deletes)
// for a scope: entered at the start (waiting as long as needed), left at
// the end.
class SectionHold {
public:
    explicit SectionHold(CRITICAL_SECTION& section) : section(section) {
        EnterCriticalSection(&section);
    }
    ~SectionHold() { LeaveCriticalSection(&section); }
    SectionHold(const SectionHold&) = delete;
    SectionHold& operator=(const SectionHold&) = delete;

private:
    CRITICAL_SECTION& section;
};

// Holds a mutex for a scope: waits for it up to waitMs on construction (an
// abandoned mutex, whose last owner ended while holding it, counts as had)
// and releases it at the end of the scope when it was had. A null mutex is
// never had.
class MutexHold {
public:
    MutexHold(HANDLE mutex, DWORD waitMs) : mutex(mutex), held(Wait(mutex, waitMs)) {}
    ~MutexHold() {
        if (held)
            ReleaseMutex(mutex);
    }
    bool Held() const { return held; }
    MutexHold(const MutexHold&) = delete;
    MutexHold& operator=(const MutexHold&) = delete;

private:
    static bool Wait(HANDLE mutex, DWORD waitMs) {
        if (!mutex)
            return false;
        const DWORD r = WaitForSingleObject(mutex, waitMs);
        return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
    }
    HANDLE mutex;
    const bool held;
};

// Initialises a CriticalLock at an owner level for a scope when nobody has
// yet; the end of the scope frees it at that level only then, so a lock
// that an owner of a higher level set up stays.
class LockLevelHold {
public:
    LockLevelHold(CriticalLock& lock, uint32_t ownerLevel)
        : lock(lock), level(ownerLevel), initialisedHere(lock.Init(ownerLevel) == 1) {}
    ~LockLevelHold() {
        if (initialisedHere)
            lock.Free(level);
    }
    LockLevelHold(const LockLevelHold&) = delete;
    LockLevelHold& operator=(const LockLevelHold&) = delete;

private:
    CriticalLock& lock;
    uint32_t level;
    bool initialisedHere;
};

// A flag with an owner level: a change succeeds (1) only with a level at
// least the recorded one, which it then records; otherwise 0.
class LevelFlag {
public:
    LevelFlag() : level(0), flag(0) {}
    ~LevelFlag() {
        level = 0;
        flag = 0;
    }
    uint32_t Set(uint32_t ownerLevel);
    uint32_t Clear(uint32_t ownerLevel);
    uint32_t SetTo(uint32_t value, uint32_t ownerLevel);
    uint32_t Toggle(uint32_t ownerLevel);
    uint32_t IsSet() const { return flag; }
    uint32_t GetLevel() const { return level; }

private:
    uint32_t level;
    uint32_t flag;
};

// Formats "Error: %08X (...) [%08X]" with the non-zero extra values and the
// given system error, then "\r\nYou can report about this bug there: ".
// prefix (may be null) goes in front. Returns the characters written.
int FormatErrorText(wchar_t* buffer, int bufferChars, const wchar_t* prefix, uint32_t code,
                    uint32_t a, uint32_t b, uint32_t c, uint32_t lastError);
// Shows the error text (with the last Windows error) in a message box.
void ShowErrorBox(uint32_t code, uint32_t a, uint32_t b, uint32_t c);
// Writes "Lumora " and the error text to the debugger output.
void DebugErrorText(uint32_t code, uint32_t a, uint32_t b, uint32_t c);
