// letpairs.cpp: the pair list and the triple array.
#include "letpairs.h"

#include <new>

LetPairs::LetPairs() : mode(kPairsAscending) {}

LetPairs::~LetPairs() {}

uint32_t LetPairs::Add(uint32_t first, uint32_t second) {
    LetPair* pair = new (std::nothrow) LetPair;
    if (!pair)
        return 0;  // out of memory: nothing stored (the count shows it)
    pair->first = first;
    pair->second = second;
    if (Add(pair) == kLetNotFound)
        delete pair;
    return 0;
}

int32_t LetPairs::Compare(LetPair* a, LetPair* b) {
    // Holes sort lowest whatever the direction, so a sort never reads null.
    if (!a || !b)
        return (a == b) ? 0 : (a ? 1 : -1);
    bool bySecond = (mode & kPairsBySecond) != 0;
    uint32_t x = bySecond ? a->second : a->first;
    uint32_t y = bySecond ? b->second : b->first;
    if (!(mode & kPairsAscending)) {
        uint32_t t = x;
        x = y;
        y = t;
    }
    return x < y ? -1 : (x > y ? 1 : 0);
}

LetEPairs::LetEPairs() {}

LetEPairs::~LetEPairs() {}

uint32_t LetEPairs::Add(uint32_t first, uint32_t second) {
    Grow();
    if (count >= capacity)
        return count;
    LetEPair& t = data[count];
    t.first = first;
    t.second = second;
    t.used = 1;
    return ++count;
}

void LetEPairs::ClearAt(uint32_t i) {
    if (i >= capacity)
        return;
    memset(&data[i], 0, sizeof(LetEPair));
}

void LetEPairs::Compact() {
    uint32_t write = 0;
    for (uint32_t read = 0; read < count; read++) {
        if (!data[read].used)
            continue;
        if (read != write)
            data[write] = data[read];
        write++;
    }
    if (write < count)
        memset((void*)&data[write], 0, (size_t)(count - write) * sizeof(LetEPair));
    count = write;
}
