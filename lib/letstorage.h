// letstorage.h: LetStorage, a growable array of words whose reads out of
// range answer a default value.
//
// Growth: 32 words on the first append, then 64, 128, 256 and so on (32 more
// while below 64, else twice). Growth happens when only one free word is
// left, so the last word of the array is used only after the next growth.
// New words hold the default value.
#pragma once

#include <stdint.h>

class LetStorage {
public:
    // Largest number of words a storage may hold (the byte size of the array
    // must stay representable on a 32-bit address space).
    static constexpr uint32_t kMaxWords = 0x1FFFFFFFu;
    // Index answered when a word could not be stored.
    static constexpr uint32_t kNoIndex = 0xFFFFFFFFu;

    uint32_t* data;         // the words, owned; null while capacity is 0
    uint32_t defaultValue;  // answer of reads out of range, fill of new words
    uint32_t capacity;      // words allocated
    uint32_t count;         // words in use

    LetStorage();
    ~LetStorage();

    LetStorage(const LetStorage&) = delete;
    LetStorage& operator=(const LetStorage&) = delete;

    // Appends the value through Append and returns its index.
    virtual uint32_t Add(uint32_t value);

    // Appends the value, growing first when at most one free word is left;
    // returns its index, or kNoIndex when the storage could not grow.
    uint32_t Append(uint32_t value);

    // Grows the array (capacity + 32 below 64, else twice); new words get the
    // default value. False when the limit or the allocation stops it.
    bool Grow();

    // Removes and returns the last word; the default value when empty.
    uint32_t Pop();

    // Word i. Out of range, a scratch cell holding the default value: writes
    // through it are dropped at the next out-of-range read and change neither
    // the words nor the default value.
    uint32_t& Ref(uint32_t i);

    // Word i, or the default value when i is not below the count.
    uint32_t At(uint32_t i) const { return i < count ? data[i] : defaultValue; }

    // Releases the array; count and capacity 0; the default value stays.
    void Clear();

    uint32_t Count() const { return count; }
    uint32_t Default() const { return defaultValue; }
    void SetDefault(uint32_t value) { defaultValue = value; }

private:
    uint32_t outOfRange;  // the cell Ref hands out for indexes out of range
};
