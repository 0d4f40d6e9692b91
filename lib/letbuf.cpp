// letbuf.cpp: the slot array of non-zero words.
#include "letbuf.h"

#include "letmemory.h"

#include <stdlib.h>
#include <string.h>

// Slots made by the first Add and added when no slot is free.
static const uint32_t kFirstSlots = 8;
static const uint32_t kGrowSlots = 4;
// Below this size SortedFind searches linearly.
static const uint32_t kHalvingFrom = 8;

LetBuf::LetBuf() { LetBuf::Init(); }

LetBuf::~LetBuf() { LetBuf::Free(); }

bool LetBuf::Grow() {
    uint32_t n = size < kMaxSize / 2 ? size * 2 : kMaxSize;
    if (n < 2)
        n = 2;
    return SetSize(n);
}

void LetBuf::CutAtFree() {
    if (!data)
        return;
    for (uint32_t i = 0; i < size; i++) {
        if (data[i] == 0) {
            size = i;
            return;
        }
    }
}

bool LetBuf::Resize(uint32_t n) {
    if (n > kMaxSize)
        return false;
    if (n == 0) {
        LetBuf::Free();
        return true;
    }
    uint32_t* fresh = (uint32_t*)LetAllocZeroed(n, sizeof(uint32_t));
    if (!fresh)
        return false;
    uint32_t keep = n < size ? n : size;
    if (data && keep)
        memcpy(fresh, data, (size_t)keep * sizeof(uint32_t));
    free(data);
    data = fresh;
    size = n;
    return true;
}

bool LetBuf::SetSize(uint32_t n) { return Resize(n); }

void LetBuf::Free() {
    free(data);
    LetBuf::Init();
}

void LetBuf::Init() {
    size = 0;
    data = nullptr;
}

bool LetBuf::Add(const uint32_t& value) {
    uint32_t v = value;  // the reference may point into the array
    if (!data && !Resize(kFirstSlots))
        return false;
    for (uint32_t i = 0; i < size; i++) {
        if (data[i] == 0) {
            data[i] = v;
            return true;
        }
    }
    uint32_t slot = size;
    if (size > kMaxSize - kGrowSlots || !Resize(size + kGrowSlots))
        return false;
    data[slot] = v;
    return true;
}

uint32_t LetBuf::InsertAt(uint32_t i, const uint32_t& value) {
    uint32_t v = value;
    if (!OpenAt(i))
        return kNoIndex;
    data[i] = v;
    return i;
}

bool LetBuf::OpenAt(uint32_t i) {
    if (!data) {
        if (i > kMaxSize - 2 || !Resize(i + 2))
            return false;
    }
    if (i >= size)
        return false;
    if (data[size - 1] != 0 && !Grow())
        return false;
    memmove(data + i + 1, data + i, (size_t)(size - 1 - i) * sizeof(uint32_t));
    data[i] = 0;
    return true;
}

void LetBuf::ClearAt(uint32_t i) {
    if (data && i < size)
        data[i] = 0;
}

void LetBuf::Pack() {
    if (!data)
        return;
    uint32_t write = 0;
    for (uint32_t read = 0; read < size; read++) {
        if (data[read])
            data[write++] = data[read];
    }
    for (; write < size; write++)
        data[write] = 0;
}

void LetBuf::Sort() {
    if (!data)
        return;
    for (uint32_t i = 0; i + 1 < size; i++) {
        uint32_t least = i;
        for (uint32_t j = i + 1; j < size; j++) {
            if (data[j] < data[least])
                least = j;
        }
        if (data[least] < data[i]) {
            uint32_t t = data[i];
            data[i] = data[least];
            data[least] = t;
        }
    }
}

bool LetBuf::Find(const uint32_t& value, uint32_t& index) const {
    uint32_t n = Size();
    for (uint32_t i = 0; i < n; i++) {
        if (data[i] == value) {
            index = i;
            return true;
        }
    }
    index = n;
    return false;
}

bool LetBuf::SortedFind(const uint32_t& value, uint32_t& index) const {
    uint32_t n = Size();
    if (n < kHalvingFrom)
        return Find(value, index);
    // The first slot not below the value.
    uint32_t lo = 0, hi = n;
    while (lo < hi) {
        uint32_t mid = lo + (hi - lo) / 2;
        if (data[mid] < value)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < n && data[lo] == value) {
        index = lo;
        return true;
    }
    index = n;
    return false;
}

bool LetBuf::CopyFrom(const LetBuf& other) {
    if (&other == this)
        return true;
    uint32_t n = other.Size();
    if (n == 0) {
        LetBuf::Free();
        return true;
    }
    if (!Resize(n))
        return false;
    memcpy(data, other.data, (size_t)n * sizeof(uint32_t));
    return true;
}

uint32_t LetBuf::Size() const { return data ? size : 0; }
