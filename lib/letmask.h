// letmask.h: per-bit output masks.
//
// A LetMask gives each of the 32 bit positions one of five modes, encoded in
// the pair (if-one bit, if-zero bit) and a random bit:
//   zero (0): 0 0   one (1): 1 1   invert (2): 0 1   pass (3): 1 0
//   random (4): the random mask bit is set (the pair plays no part)
// and applies them to a word with a few bitwise operations. LetSuperMask
// holds sixteen stored masks for the compiler.
#pragma once

#include <stdint.h>

// Number of bit positions of a mask and of an output word.
const uint32_t kMaskBits = 32;
// Number of channel values a mask stores.
const uint32_t kMaskValues = 12;
// Number of masks a LetSuperMask stores.
const uint32_t kSuperMasks = 16;

enum LetMaskMode {
    MASK_ZERO = 0,
    MASK_ONE = 1,
    MASK_INVERT = 2,
    MASK_PASS = 3,
    MASK_RANDOM = 4,
};

// (x AND ifOne) OR (NOT x AND ifZero).
uint32_t ApplyMask(uint32_t x, uint32_t ifOne, uint32_t ifZero);

// ApplyMask outside the random mask; inside it the bits of a fresh 32-bit
// random number, drawn at every call from the standard generator.
uint32_t ApplyMaskRandom(uint32_t x, uint32_t ifOne, uint32_t ifZero, uint32_t random);

// ((x AND a) OR b) XOR c.
uint32_t ApplyMaskXor(uint32_t x, uint32_t a, uint32_t b, uint32_t c);

// 32 random bits composed from the standard generator's 15-bit results.
uint32_t RandomWord();

class LetMask {
public:
    uint32_t ifOne;                // output bits for input bits that are 1
    uint32_t ifZero;               // output bits for input bits that are 0
    uint32_t random;               // bits that take a random value
    uint32_t values[kMaskValues];  // channel values stored by SetValue
    bool valuesSet;                // the values have been zeroed once

    LetMask();
    virtual ~LetMask();

    // Every bit pass: if-one all ones, if-zero 0, random 0.
    void Reset();

    // The mode setters take bit i below 32; a larger i changes nothing. The
    // four fixed modes leave the random bit as it is: a bit once made random
    // stays random until Reset.
    void SetZero(uint32_t i);
    void SetOne(uint32_t i);
    void SetInvert(uint32_t i);
    void SetPass(uint32_t i);
    void SetRandom(uint32_t i);
    // Modes 0 to 4 call the setters above; any other mode is ignored.
    void SetMode(uint32_t i, uint32_t mode);
    // The mode of bit i (taken modulo 32).
    uint32_t GetMode(uint32_t i) const;

    // SetOne (i), then SetValue (i, value).
    void SetOneWithValue(uint32_t i, uint32_t value);
    // For i below 12: on first use zeroes all 12 values, then stores value i.
    void SetValue(uint32_t i, uint32_t value);
    void SetMasks(uint32_t one, uint32_t zero) {
        ifOne = one;
        ifZero = zero;
    }

    // ApplyMask of x with the two masks (no random bits).
    uint32_t Apply(uint32_t x) const { return ApplyMask(x, ifOne, ifZero); }

    uint32_t IfOneMask() const { return ifOne; }
    uint32_t IfZeroMask() const { return ifZero; }
    uint32_t RandomMask() const { return random; }
    // Bits that can be 1.
    uint32_t CanBeOneMask() const { return ifOne | ifZero; }
    // Bits always 1.
    uint32_t ForcedOneMask() const { return ifOne & ifZero; }
    // Inverted bits.
    uint32_t InvertMask() const { return ifZero & ~ifOne; }
    // Bits not passed unchanged.
    uint32_t NotPassMask() const { return ~ifOne | ifZero | random; }
    // Bits passed unchanged.
    uint32_t PassMask() const { return ~NotPassMask(); }
};

class LetSuperMask {
public:
    uint32_t masks[kSuperMasks];  // read directly by the owner

    LetSuperMask();
    virtual ~LetSuperMask();

    // Stores mask i; i at or above 16 is refused.
    void Set(uint32_t i, uint32_t mask);
};
