// letbits.h: LetBits, a small bit accumulator (newest bit in bit 0).
#pragma once

#include <stdint.h>

class LetBits {
public:
    // Bits held at most for PushByte to accept another byte.
    static constexpr uint32_t kByteRoom = 24;

    uint32_t count;    // bits held
    uint32_t value;    // the bits, newest in bit 0
    uint32_t deficit;  // minus the bits a Skip lacked (two's complement)

    LetBits() : count(0), value(0), deficit(0) {}
    virtual ~LetBits() {
        count = 0;
        value = 0;
    }

    // Appends one bit (1 when bit is non-zero).
    void PushBit(uint8_t bit);
    void PushBit(uint32_t bit);
    // Appends the low n bits of bits; returns the value.
    uint32_t PushBits(uint32_t bits, uint32_t n);
    // Appends a byte; false when 24 or more bits are held.
    bool PushByte(uint8_t b);
    // Takes the oldest 8 bits; false when fewer than 8 are held.
    bool PopByte(uint8_t& b);
    // The next 8 bits as PopByte would give them, not consumed; with fewer
    // than 8 held, the held bits shifted up to the top of the byte.
    uint8_t PeekByte() const;
    // Drops n bits; with fewer held, count 0 and the deficit becomes -n.
    void Skip(uint32_t n);
};
