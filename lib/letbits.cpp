// letbits.cpp: the bit accumulator. Every shift is guarded: shifting a 32-bit
// word by 32 or more gives 0 here.
#include "letbits.h"

static uint32_t ShiftLeft(uint32_t v, uint32_t n) { return n < 32 ? v << n : 0; }

static uint32_t ShiftRight(uint32_t v, uint32_t n) { return n < 32 ? v >> n : 0; }

void LetBits::PushBit(uint8_t bit) { PushBit((uint32_t)bit); }

void LetBits::PushBit(uint32_t bit) {
    count++;
    value = value * 2 + (bit ? 1u : 0u);
}

uint32_t LetBits::PushBits(uint32_t bits, uint32_t n) {
    uint32_t low = n < 32 ? (1u << n) - 1u : 0xFFFFFFFFu;
    count += n;
    value = ShiftLeft(value, n) | (bits & low);
    return value;
}

bool LetBits::PushByte(uint8_t b) {
    if (count >= kByteRoom)
        return false;
    count += 8;
    value = (value << 8) | b;
    return true;
}

bool LetBits::PopByte(uint8_t& b) {
    if (count < 8)
        return false;
    b = (uint8_t)(ShiftRight(value, count - 8) & 0xFFu);
    count -= 8;
    return true;
}

uint8_t LetBits::PeekByte() const {
    if (count >= 8)
        return (uint8_t)(ShiftRight(value, count - 8) & 0xFFu);
    return (uint8_t)((value << (8 - count)) & 0xFFu);
}

void LetBits::Skip(uint32_t n) {
    if (count >= n) {
        count -= n;
        return;
    }
    count = 0;
    deficit = 0u - n;
}
