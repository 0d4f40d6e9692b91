// letmask.cpp: mask modes and the mask arithmetic.
#include "letmask.h"

#include <stdlib.h>
#include <string.h>

uint32_t ApplyMask(uint32_t x, uint32_t ifOne, uint32_t ifZero) {
    return (x & ifOne) | (~x & ifZero);
}

uint32_t RandomWord() {
    // rand() gives 15 bits (0 to 32767): three draws cover all 32.
    uint32_t low = (uint32_t)rand() & 0x7FFFu;
    uint32_t mid = (uint32_t)rand() & 0x7FFFu;
    uint32_t top = (uint32_t)rand() & 0x3u;
    return low | (mid << 15) | (top << 30);
}

uint32_t ApplyMaskRandom(uint32_t x, uint32_t ifOne, uint32_t ifZero, uint32_t random) {
    uint32_t v = ApplyMask(x, ifOne, ifZero);
    if (random == 0)
        return v;
    return (v & ~random) | (RandomWord() & random);
}

uint32_t ApplyMaskXor(uint32_t x, uint32_t a, uint32_t b, uint32_t c) { return ((x & a) | b) ^ c; }

LetMask::LetMask() : valuesSet(false) {
    memset(values, 0, sizeof(values));
    Reset();
}

LetMask::~LetMask() { Reset(); }

void LetMask::Reset() {
    ifOne = 0xFFFFFFFFu;
    ifZero = 0;
    random = 0;
}

void LetMask::SetZero(uint32_t i) {
    if (i >= kMaskBits)
        return;
    ifOne &= ~(1u << i);
    ifZero &= ~(1u << i);
}

void LetMask::SetOne(uint32_t i) {
    if (i >= kMaskBits)
        return;
    ifOne |= 1u << i;
    ifZero |= 1u << i;
}

void LetMask::SetInvert(uint32_t i) {
    if (i >= kMaskBits)
        return;
    ifOne &= ~(1u << i);
    ifZero |= 1u << i;
}

void LetMask::SetPass(uint32_t i) {
    if (i >= kMaskBits)
        return;
    ifOne |= 1u << i;
    ifZero &= ~(1u << i);
}

void LetMask::SetRandom(uint32_t i) {
    if (i >= kMaskBits)
        return;
    random |= 1u << i;
}

void LetMask::SetMode(uint32_t i, uint32_t mode) {
    switch (mode) {
    case MASK_ZERO:
        SetZero(i);
        break;
    case MASK_ONE:
        SetOne(i);
        break;
    case MASK_INVERT:
        SetInvert(i);
        break;
    case MASK_PASS:
        SetPass(i);
        break;
    case MASK_RANDOM:
        SetRandom(i);
        break;
    default:
        break;
    }
}

uint32_t LetMask::GetMode(uint32_t i) const {
    uint32_t bit = 1u << (i % kMaskBits);
    if (random & bit)
        return MASK_RANDOM;
    if ((ifOne & bit) && (ifZero & bit))
        return MASK_ONE;
    if (ifZero & bit)
        return MASK_INVERT;
    if (NotPassMask() & bit)
        return MASK_ZERO;
    return MASK_PASS;
}

void LetMask::SetOneWithValue(uint32_t i, uint32_t value) {
    SetOne(i);
    SetValue(i, value);
}

void LetMask::SetValue(uint32_t i, uint32_t value) {
    if (i >= kMaskValues)
        return;
    if (!valuesSet) {
        memset(values, 0, sizeof(values));
        valuesSet = true;
    }
    values[i] = value;
}

LetSuperMask::LetSuperMask() { memset(masks, 0, sizeof(masks)); }

LetSuperMask::~LetSuperMask() {}

void LetSuperMask::Set(uint32_t i, uint32_t mask) {
    if (i < kSuperMasks)
        masks[i] = mask;
}
