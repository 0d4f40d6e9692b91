// letremapper.h: LetBitRemapper moves logical bit i of a word to the physical
// bit named by table word i (taken modulo 32). An empty table is the
// identity. Only the first min(width, table size) logical bits are moved.
#pragma once

#include "letstorage.h"

class LetBitRemapper : public LetStorage {
public:
    uint32_t lastInverse;  // result of the last Inverse
    uint32_t lastRemap;    // result of the last Remap or RemapInto
    uint32_t width;        // number of logical bits remapped

    LetBitRemapper();
    virtual ~LetBitRemapper();

    // The number of logical bits to remap.
    void SetWidth(uint32_t n) { width = n; }
    uint32_t Width() const { return width; }

    // Sets or clears the physical bit of each mapped logical bit of x in the
    // target; target bits that no table word names keep their value. With an
    // empty table the target becomes x. Returns the target.
    uint32_t RemapInto(uint32_t x, uint32_t& target);

    // A new word with the physical bit set for every set mapped bit of x; x
    // itself with an empty table.
    uint32_t Remap(uint32_t x);

    // The n-bit value (n = mapped bits) read from x through the table, the
    // bit named by the first table word ending up as bit n - 1; x itself with
    // an empty table.
    uint32_t Inverse(uint32_t x);

private:
    // Number of logical bits moved: min(width, table size, 32).
    uint32_t MappedBits() const;
};
