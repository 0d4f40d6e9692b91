// heapusage.cpp - busy heap blocks of the process.
#include "heapusage.h"

#include <windows.h>

#include <vector>

uint64_t HeapBytesInUse() {
    std::vector<HANDLE> heaps(64);
    DWORD n = GetProcessHeaps((DWORD)heaps.size(), heaps.data());
    if (n > heaps.size()) {
        heaps.resize(n + 16);
        n = GetProcessHeaps((DWORD)heaps.size(), heaps.data());
    }
    uint64_t total = 0;
    for (DWORD i = 0; i < n && i < heaps.size(); i++) {
        if (!HeapLock(heaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry;
        entry.lpData = nullptr;
        while (HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                total += entry.cbData;
        }
        HeapUnlock(heaps[i]);
    }
    return total;
}
