// letmemory.cpp: the foundation's allocation functions (see letmemory.h).
#include "letmemory.h"

#include <windows.h>
#include <stdlib.h>

namespace {
volatile LONG g_failures = 0;
}

void LetNoteAllocationFailure() { InterlockedIncrement(&g_failures); }

uint32_t LetAllocationFailures() { return static_cast<uint32_t>(g_failures); }

void* LetAlloc(size_t bytes) {
    void* p = malloc(bytes);
    if (!p)
        LetNoteAllocationFailure();
    return p;
}

void* LetAllocZeroed(size_t count, size_t size) {
    void* p = calloc(count, size);
    if (!p)
        LetNoteAllocationFailure();
    return p;
}
