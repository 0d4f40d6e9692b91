// A replaceable allocator for tests of running out of memory. The test
// program replaces the global operator new and delete (every form) and wraps
// malloc, calloc and realloc (linked with -Wl,--wrap=...), so that every
// allocation of the code under test, the foundation's own included, passes
// through one counter. Armed, the allocations after the first n fail.
#pragma once

#include <stddef.h>

namespace failingalloc {

enum Mode {
    FAIL_ONCE,    // only allocation number n fails (a failure the code may retry past)
    FAIL_FROM_N,  // allocation n and every one after it fail
};

// Counts allocations from now on; allocation number n (0-based) fails, and
// with FAIL_FROM_N every later one too.
void Arm(size_t n, Mode mode);
// Counts allocations from now on and fails none.
void Count();
// Stops counting and failing.
void Disarm();

size_t Allocations();  // allocations asked for since Arm or Count
size_t Failures();     // allocations refused since Arm

// Arms on construction, disarms on destruction.
class Scope {
public:
    Scope(size_t n, Mode mode) { Arm(n, mode); }
    Scope() { Count(); }
    ~Scope() { Disarm(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

}  // namespace failingalloc
