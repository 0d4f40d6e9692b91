// letmemory.h: the foundation's allocation functions.
//
// The library runs inside other programs' processes and is compiled without
// exceptions, so nothing may throw when memory runs out: every allocation is
// checked. The foundation's strings, buffers and tables take their memory
// from LetAlloc and LetAllocZeroed (freed with free); the rest of the code
// uses new (std::nothrow) and checks the result.
//
// A failed allocation answers null and is counted. A caller that cannot tell
// every failure on its way (a failed string reads as a shorter one) compares
// the count before and after a piece of work: the compiler refuses a script
// whose compilation met a failure. The count is process-wide, so a failure on
// another thread at the same time refuses it too.
#pragma once

#include <stddef.h>
#include <stdint.h>

void* LetAlloc(size_t bytes);                     // malloc; null when out of memory
void* LetAllocZeroed(size_t count, size_t size);  // calloc; null when out of memory

// Counts a failure of an allocation made some other way (e.g. one retried
// before it is given up).
void LetNoteAllocationFailure();

// Allocations that failed since the process started.
uint32_t LetAllocationFailures();
