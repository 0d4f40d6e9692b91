// letremapper.cpp: the logical-to-physical bit table.
#include "letremapper.h"

#include "letmask.h"

LetBitRemapper::LetBitRemapper() : lastInverse(0), lastRemap(0), width(0) {}

LetBitRemapper::~LetBitRemapper() {}

uint32_t LetBitRemapper::MappedBits() const {
    uint32_t n = width < count ? width : count;
    return n < kMaskBits ? n : kMaskBits;
}

uint32_t LetBitRemapper::RemapInto(uint32_t x, uint32_t& target) {
    if (count == 0) {
        target = x;
        lastRemap = x;
        return x;
    }
    uint32_t t = target;
    uint32_t n = MappedBits();
    for (uint32_t i = 0; i < n; i++) {
        uint32_t m = 1u << (data[i] % kMaskBits);
        if (x & (1u << i))
            t |= m;
        else
            t &= ~m;
    }
    target = t;
    lastRemap = t;
    return t;
}

uint32_t LetBitRemapper::Remap(uint32_t x) {
    if (count == 0) {
        lastRemap = x;
        return x;
    }
    uint32_t r = 0;
    uint32_t n = MappedBits();
    for (uint32_t i = 0; i < n; i++) {
        if (x & (1u << i))
            r |= 1u << (data[i] % kMaskBits);
    }
    lastRemap = r;
    return r;
}

uint32_t LetBitRemapper::Inverse(uint32_t x) {
    if (count == 0) {
        lastInverse = x;
        return x;
    }
    uint32_t v = 0;
    uint32_t n = MappedBits();
    for (uint32_t i = 0; i < n; i++)
        v = (v << 1) | ((x >> (data[i] % kMaskBits)) & 1u);
    lastInverse = v;
    return v;
}
