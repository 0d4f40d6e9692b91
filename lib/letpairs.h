// letpairs.h: the pair tables. LetPairs is a sortable list of heap word pairs;
// LetEPairs is a value array of word triples with a used mark.
#pragma once

#include "letlist.h"

// Two words; created on the heap by LetPairs::Add.
template <class A = uint32_t, class B = uint32_t>
struct x_pair {
    A first;
    B second;
};

// Two words and a used mark (1 in use, 0 free); held by value. An all-zero
// record is a free place.
template <class A = uint32_t, class B = uint32_t>
struct ex_pair {
    A first;
    B second;
    uint32_t used;
};

typedef x_pair<uint32_t, uint32_t> LetPair;
typedef ex_pair<uint32_t, uint32_t> LetEPair;

// Compare modes of LetPairs, combined by OR.
const uint32_t kPairsAscending = 1;  // clear: descending
const uint32_t kPairsBySecond = 2;   // clear: by first

// A list of heap pairs. Destroying the table releases the pointer array but
// not the records: the owner clears it with deletion (Clear(true) or Free).
class LetPairs : public LetList<LetPair> {
public:
    uint32_t mode;  // kPairsAscending | kPairsBySecond; ascending by first initially

    LetPairs();

    // Appends a new record (first, second). The result is always 0.
    uint32_t Add(uint32_t first, uint32_t second);
    using LetList<LetPair>::Add;

    // Record i, clamped to count - 1; null on an empty table.
    LetPair* GetAt(uint32_t i) const { return LetList<LetPair>::GetAt(i); }

    // Orders by the word the mode chooses, ascending or descending, as
    // unsigned numbers: -1, 0 or 1. A hole (null) orders below every record.
    int32_t Compare(LetPair* a, LetPair* b) override;

    virtual ~LetPairs();
};

// A value array of triples; the tokenizer's token table.
class LetEPairs : public LetBuffer<LetEPair> {
public:
    LetEPairs();
    virtual ~LetEPairs();

    // The number of places in use, free ones included.
    uint32_t Count() const { return count; }

    // Appends the used triple (first, second, 1); returns the new count (the
    // count unchanged when no place could be allocated).
    uint32_t Add(uint32_t first, uint32_t second);

    // Marks triple i free (all zero); i at or above the capacity is refused.
    void ClearAt(uint32_t i);

    // Moves the used triples to the front in their order, marks the places
    // left behind free and sets the count to the number of used triples.
    void Compact();

    // Triple i, or null when i is not below the count.
    LetEPair* At(uint32_t i) { return i < count ? &data[i] : nullptr; }
    const LetEPair* At(uint32_t i) const { return i < count ? &data[i] : nullptr; }
};
