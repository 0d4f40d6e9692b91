// Lock: critical section with owner level, markers and the holding thread.
#include "letlock.h"

#include <stdio.h>
#include <wchar.h>

CriticalLock::CriticalLock(bool init) : section(), level(0), initialised(0), held(0), owner(0) {
    if (init)
        Init(LOCK_LEVEL_OWNER);
}

CriticalLock::~CriticalLock() { Free(LOCK_LEVEL_OWNER); }

// Init: initialises the section once; a later Init changes nothing, not even
// the recorded level.
uint32_t CriticalLock::Init(uint32_t ownerLevel) {
    if (initialised == LOCK_MARKER)
        return 0;
    InitializeCriticalSection(&section);
    level = ownerLevel;
    held = 0;
    owner = 0;
    initialised = LOCK_MARKER;
    return 1;
}

// Free: the caller's own hold is released first. The section is deleted
// only with a sufficient level and when no other thread holds it: deleting
// a section another thread is inside would leave that thread's Unlock on
// freed system state.
void CriticalLock::Free(uint32_t ownerLevel) {
    if (initialised != LOCK_MARKER)
        return;
    if (held == LOCK_MARKER && owner == GetCurrentThreadId())
        Unlock();
    if (ownerLevel < level)
        return;
    if (!TryEnterCriticalSection(&section))
        return;                        // another thread is inside
    if (section.RecursionCount > 1) {  // the caller entered it by other means
        LeaveCriticalSection(&section);
        return;
    }
    initialised = 0;
    LeaveCriticalSection(&section);
    DeleteCriticalSection(&section);
    level = 0;
    held = 0;
    owner = 0;
}

void CriticalLock::Lock() {
    if (initialised != LOCK_MARKER)
        return;
    EnterCriticalSection(&section);
    owner = GetCurrentThreadId();
    held = LOCK_MARKER;
}

// TryLock: never waits; a lock held by any thread (the caller included)
// gives 0.
uint32_t CriticalLock::TryLock() {
    if (initialised != LOCK_MARKER || held == LOCK_MARKER)
        return 0;
    if (!TryEnterCriticalSection(&section))
        return 0;
    if (held == LOCK_MARKER) {  // the caller held it already
        LeaveCriticalSection(&section);
        return 0;
    }
    owner = GetCurrentThreadId();
    held = LOCK_MARKER;
    return 1;
}

// Unlock: only the holding thread releases its hold.
void CriticalLock::Unlock() {
    if (initialised != LOCK_MARKER || held != LOCK_MARKER)
        return;
    if (owner != GetCurrentThreadId())
        return;
    held = 0;
    owner = 0;
    LeaveCriticalSection(&section);
}

uint32_t LevelFlag::Set(uint32_t ownerLevel) { return SetTo(1, ownerLevel); }

uint32_t LevelFlag::Clear(uint32_t ownerLevel) { return SetTo(0, ownerLevel); }

uint32_t LevelFlag::SetTo(uint32_t value, uint32_t ownerLevel) {
    if (ownerLevel < level)
        return 0;
    flag = value;
    level = ownerLevel;
    return 1;
}

uint32_t LevelFlag::Toggle(uint32_t ownerLevel) { return SetTo(!flag, ownerLevel); }

// FormatErrorText: the code, the extra values down to the last non-zero one
// and the system error, all as eight hexadecimal digits.
int FormatErrorText(wchar_t* buffer, int bufferChars, const wchar_t* prefix, uint32_t code,
                    uint32_t a, uint32_t b, uint32_t c, uint32_t lastError) {
    if (!buffer || bufferChars <= 0)
        return 0;
    if (!prefix)
        prefix = L"";
    int n;
    if (c)
        n = _snwprintf(buffer, bufferChars, L"%sError: %08X (%08X, %08X, %08X) [%08X]", prefix,
                       code, a, b, c, lastError);
    else if (b)
        n = _snwprintf(buffer, bufferChars, L"%sError: %08X (%08X, %08X) [%08X]", prefix, code, a,
                       b, lastError);
    else if (a)
        n = _snwprintf(buffer, bufferChars, L"%sError: %08X (%08X) [%08X]", prefix, code, a,
                       lastError);
    else
        n = _snwprintf(buffer, bufferChars, L"%sError: %08X [%08X]", prefix, code, lastError);
    if (n < 0 || n >= bufferChars) {
        buffer[bufferChars - 1] = 0;
        return bufferChars - 1;
    }
    int m = _snwprintf(buffer + n, bufferChars - n, L"\r\nYou can report about this bug there: ");
    if (m < 0 || m >= bufferChars - n) {
        buffer[bufferChars - 1] = 0;
        return bufferChars - 1;
    }
    return n + m;
}

void ShowErrorBox(uint32_t code, uint32_t a, uint32_t b, uint32_t c) {
    DWORD lastError = GetLastError();
    wchar_t text[512];
    FormatErrorText(text, 512, nullptr, code, a, b, c, lastError);
    MessageBoxW(nullptr, text, L"Lumora: Error - Send ", MB_OK | MB_ICONERROR);
}

void DebugErrorText(uint32_t code, uint32_t a, uint32_t b, uint32_t c) {
    DWORD lastError = GetLastError();
    wchar_t text[512];
    FormatErrorText(text, 512, L"Lumora ", code, a, b, c, lastError);
    OutputDebugStringW(text);
}
