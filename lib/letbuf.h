// letbuf.h: LetBuf, an array of non-zero words in which 0 marks a free slot.
//
// The array is allocated zero-filled. Adding finds the first free slot and
// grows the array by 4 slots when there is none. Slot operations take
// indexes below the size; an index out of range is refused.
#pragma once

#include <stdint.h>

class LetBuf {
public:
    // Largest number of slots (the byte size stays representable).
    static constexpr uint32_t kMaxSize = 0x1FFFFFFFu;
    // Index answered when a value could not be placed.
    static constexpr uint32_t kNoIndex = 0xFFFFFFFFu;

    uint32_t size;   // number of slots
    uint32_t* data;  // the slots, owned, zero-filled on allocation

    LetBuf();
    virtual ~LetBuf();

    LetBuf(const LetBuf&) = delete;
    LetBuf& operator=(const LetBuf&) = delete;

    // SetSize with twice the size, at least 2.
    virtual bool Grow();
    // When a free slot exists, the size becomes the index of the first one
    // (nothing is released).
    virtual void CutAtFree();
    // A new zeroed array of n slots takes the first min(n, size) values; the
    // old array is released. False when the allocation failed (unchanged).
    virtual bool Resize(uint32_t n);
    // The same as Resize.
    virtual bool SetSize(uint32_t n);
    // Releases the array; size 0.
    virtual void Free();
    // Size 0, no array, nothing released.
    virtual void Init();
    // Puts the value into the first free slot (8 slots are made first when
    // there is no array; 4 more when none is free). Adding 0 only makes sure
    // the array exists. False only when the array could not grow.
    virtual bool Add(const uint32_t& value);
    // Opens a free slot at i and stores the value there; returns i, or
    // kNoIndex when i is out of range (nothing changes).
    virtual uint32_t InsertAt(uint32_t i, const uint32_t& value);
    // Opens a free slot at i: the values from i to the second-last slot move
    // one slot up (the array doubles first when the last slot is in use; an
    // absent array is made with i + 2 slots). False when i is out of range.
    virtual bool OpenAt(uint32_t i);
    // Frees slot i when it exists.
    virtual void ClearAt(uint32_t i);
    // Moves the values to the front in their order; free slots go to the back.
    virtual void Pack();
    // Selection sort, ascending as unsigned numbers (free slots first).
    virtual void Sort();
    // Linear search: true and the first matching index, else false and the
    // size.
    virtual bool Find(const uint32_t& value, uint32_t& index) const;
    // Search by halving over an array sorted ascending (as Sort leaves it),
    // answering as Find; below 8 slots it is Find.
    virtual bool SortedFind(const uint32_t& value, uint32_t& index) const;
    // Resizes to the other's size and copies all its values.
    virtual bool CopyFrom(const LetBuf& other);
    // The size; 0 without an array.
    virtual uint32_t Size() const;

    // Value of slot i, 0 when out of range.
    uint32_t At(uint32_t i) const { return (data && i < size) ? data[i] : 0; }
};
