/*
 * Passes C and C++ heap requests through one counter and refuses those a test has chosen. Arm or
 * Count resets the shared counters, after which Refuse numbers each request as it arrives and
 * decides its fate. The wrappers and operator new forms ask Refuse first and go to the real
 * allocator only when it agrees.
 */
#include "failingalloc.h"

#include <windows.h>
#include <stdlib.h>

#include <new>

extern "C" {
// With the linker's wrap option these names reach the original functions, while ordinary calls
// land in the __wrap_ versions below.
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* block, size_t size);
}

namespace failingalloc {
namespace {

volatile LONG g_armed = 0;  // 0 off, 1 counting, 2 counting and failing
volatile LONG g_count = 0;
volatile LONG g_failures = 0;
LONG g_failAt = 0;
Mode g_mode = FAIL_ONCE;

// True when this allocation is to fail.
bool Refuse() {
    LONG armed = g_armed;
    if (armed == 0)
        return false;
    // The increment returns the new value, so subtracting one gives the 0-based number that Arm
    // takes.
    LONG n = InterlockedIncrement(&g_count) - 1;
    if (armed != 2)
        return false;
    bool refuse = g_mode == FAIL_ONCE ? n == g_failAt : n >= g_failAt;
    if (refuse)
        InterlockedIncrement(&g_failures);
    return refuse;
}

}  // namespace

void Arm(size_t n, Mode mode) {
    // Switched off first and on last, so no request is judged against half-set values.
    g_armed = 0;
    g_count = 0;
    g_failures = 0;
    g_failAt = static_cast<LONG>(n);
    g_mode = mode;
    g_armed = 2;
}

void Count() {
    g_armed = 0;
    g_count = 0;
    g_failures = 0;
    g_armed = 1;
}

// The counters keep their values and can still be read afterwards.
void Disarm() { g_armed = 0; }
size_t Allocations() { return static_cast<size_t>(g_count); }
size_t Failures() { return static_cast<size_t>(g_failures); }

}  // namespace failingalloc

using failingalloc::Refuse;

extern "C" {
void* __wrap_malloc(size_t size) { return Refuse() ? nullptr : __real_malloc(size); }
void* __wrap_calloc(size_t count, size_t size) {
    return Refuse() ? nullptr : __real_calloc(count, size);
}
void* __wrap_realloc(void* block, size_t size) {
    // A size of zero asks for no memory, so it is neither counted nor refused.
    if (size != 0 && Refuse())
        return nullptr;  // the block stays as it was
    return __real_realloc(block, size);
}
}

// The replaced allocation functions: the throwing forms throw as the
// standard ones do, the nothrow forms answer null.
void* operator new(size_t size) {
    // Calling the real function directly keeps one new from being counted twice. Zero bytes are
    // asked for as one because malloc(0) may return null, which would look like a failure.
    void* p = Refuse() ? nullptr : __real_malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return Refuse() ? nullptr : __real_malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
// Plain free fits because every form of new above takes its block from malloc.
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }
void operator delete[](void* p, size_t) noexcept { free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { free(p); }
