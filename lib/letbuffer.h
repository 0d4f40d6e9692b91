// letbuffer.h: LetBuffer, the library's growable array of plain elements.
//
// The buffer owns its array. Elements are copied bytewise and new places are
// zero-filled, so T must be trivially copyable and "all bytes zero" must be a
// valid, empty element (pointers, words, plain records).
//
// Growth: when full, Grow asks Resize for count + (capacity AND 0xFFFF) + 100
// places, and Resize adds half of the request again. An empty buffer thus gets
// 150 places on its first append, then 600, 1950, 6000, 18150, 54600, 163950.
// The buffer only shrinks when Trim or Resize with a small number is called,
// and never while the fixed flag is set.
//
// Nothing here locks: a buffer belongs to one thread at a time.
#pragma once

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <type_traits>

#include "letmemory.h"

// Index answered by searches that find nothing (all bits set).
const uint32_t kLetNotFound = 0xFFFFFFFFu;

template <class T>
class LetBuffer {
    static_assert(std::is_trivially_copyable<T>::value, "LetBuffer holds plain elements only");

public:
    // Largest number of places a buffer may hold: the byte size of the array
    // must stay representable on a 32-bit address space.
    static constexpr uint32_t kMaxPlaces = (uint32_t)(0x7FFFFFFFu / sizeof(T));

    uint32_t capacity;  // places allocated
    uint32_t count;     // places in use, from index 0
    T* data;            // the places, owned; null while capacity is 0
    bool fixed;         // never-shrink flag

    LetBuffer() : capacity(0), count(0), data(nullptr), fixed(false) {}
    ~LetBuffer() {
        // Non-virtual on purpose: a derived list's Free would delete items.
        LetBuffer::Free();
        LetBuffer::Init();
    }

    LetBuffer(const LetBuffer&) = delete;
    LetBuffer& operator=(const LetBuffer&) = delete;

    // Makes room for one more element when the array is full. On an
    // allocation failure the array stays as it was (count == capacity).
    virtual void Grow() {
        if (count < capacity)
            return;
        uint64_t want = (uint64_t)count + (capacity & 0xFFFFu) + 100u;
        Resize(want > kMaxPlaces ? kMaxPlaces : (uint32_t)want);
    }

    // Gives back spare places of a large array (65536 places or more).
    virtual void Trim() {
        uint32_t c = capacity & 0xFFFFu;
        if ((uint64_t)count + c + c / 4 < capacity)
            Resize(count + c / 4);
    }

    // Sets the capacity from a requested element number n: a request above
    // the capacity grows to n + n/2; one below half the capacity shrinks to
    // n + n/2 unless the buffer is fixed; anything else changes nothing. The
    // result is at least (capacity >> 16) | 4 places and never fewer than
    // count. Returns false only when the allocation failed (nothing changed).
    virtual bool Resize(uint32_t n) {
        uint64_t target;
        if (n > capacity)
            target = (uint64_t)n + n / 2;
        else if (!fixed && n < capacity / 2)
            target = (uint64_t)n + n / 2;
        else
            return true;
        if (target == 0)
            return true;
        uint32_t least = (capacity >> 16) | 4u;
        if (target < least)
            target = least;
        if (target < count)
            target = count;
        if (target > kMaxPlaces)
            target = kMaxPlaces;
        uint32_t places = (uint32_t)target;
        if (places == capacity)
            return true;
        if (places < count)
            return false;
        T* fresh = (T*)LetAllocZeroed(places, sizeof(T));
        if (!fresh)
            return false;
        if (count)
            memcpy((void*)fresh, (const void*)data, (size_t)count * sizeof(T));
        free(data);
        data = fresh;
        capacity = places;
        return true;
    }

    // Releases the array; capacity, count and data become 0.
    virtual void Free() {
        free(data);
        LetBuffer::Init();
    }

    // Sets capacity, count and data to 0 without releasing anything.
    virtual void Init() {
        capacity = 0;
        count = 0;
        data = nullptr;
    }

    // Sets the never-shrink flag; returns the previous value.
    virtual bool SetFixed(bool flag) {
        bool was = fixed;
        fixed = flag;
        return was;
    }
};
