// The bytes a process holds in its heaps: the sum of the busy blocks of
// every heap (the C run-time's included), walked with HeapWalk.
#pragma once

#include <stdint.h>

uint64_t HeapBytesInUse();
