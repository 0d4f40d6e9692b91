// letlist.h: LetList, an indexed list of item pointers over LetBuffer.
//
// A null entry is a hole: TakeAt, Remove and DeleteAt null an entry and keep
// the count, so holes count as entries until Compact closes them. Places from
// count to capacity - 1 always hold null.
//
// The list owns its pointer array always and its items only where an
// operation says it deletes them (Free, Clear with deletion, Delete,
// DeleteAt). Destroying a list frees the array and deletes no item.
//
// Every operation is virtual so that a derived list (the scroll list, the pair
// table, the string list) can take any of them over. Out-of-range indexes are
// clamped where the operation says so and refused (nothing happens) elsewhere.
#pragma once

#include <new>

#include "letbuffer.h"

template <class T>
class LetList : public LetBuffer<T*> {
public:
    typedef LetBuffer<T*> Base;
    using Base::capacity;
    using Base::count;
    using Base::data;

    LetList() {}

    // Deletes every non-null entry of the whole capacity through DeleteAt,
    // then releases the array.
    void Free() override {
        for (uint32_t i = 0; i < capacity; i++) {
            if (data[i])
                DeleteAt(i);
        }
        Base::Free();
    }

    // Nothing to do beyond the base state.
    void Init() override { Base::Init(); }

    // Creates a default item, appends it through Add and returns it; null
    // when memory ran out for the item or its place (nothing stored).
    virtual T* AddNew() {
        T* item = new (std::nothrow) T;
        if (item && Add(item) == kLetNotFound) {
            delete item;
            item = nullptr;
        }
        return item;
    }

    // Appends the item (null is stored like any item) and returns its index;
    // kLetNotFound when no place could be allocated (nothing stored).
    virtual uint32_t Add(T* item) {
        Base::Grow();
        if (count >= capacity)
            return kLetNotFound;
        data[count] = item;
        return count++;
    }

    // Nulls every place of the capacity, deleting the items first when
    // deleteItems is set; count becomes 0, the array stays allocated.
    virtual LetList& Clear(bool deleteItems) {
        for (uint32_t i = 0; i < capacity; i++) {
            T* item = data[i];
            data[i] = nullptr;
            if (deleteItems && item)
                delete item;
        }
        count = 0;
        return *this;
    }

    // Removes the first entry of the item (a hole), then deletes the item.
    virtual void Delete(T* item) {
        Remove(item);
        if (item)
            delete item;
    }

    // Deletes the item at i and leaves a hole; i at or above the capacity is
    // refused.
    virtual void DeleteAt(uint32_t i) {
        if (i >= capacity)
            return;
        T* item = data[i];
        data[i] = nullptr;
        if (item)
            delete item;
    }

    // Replaces the entry at i (clamped to count - 1) and returns the old one;
    // on an empty list nothing is stored and null is returned.
    virtual T* SetAt(uint32_t i, T* item) {
        if (count == 0)
            return nullptr;
        if (i >= count)
            i = count - 1;
        T* old = data[i];
        data[i] = item;
        return old;
    }

    // Exchanges entries i and j and returns the entry that was at i. Both
    // must be below the count; otherwise nothing changes and null is returned.
    virtual T* Swap(uint32_t i, uint32_t j) {
        if (i >= count || j >= count)
            return nullptr;
        T* at = data[i];
        data[i] = data[j];
        data[j] = at;
        return at;
    }

    // Entry 0, null on an empty list.
    virtual T* First() { return count ? data[0] : nullptr; }

    // The same as First; the argument plays no part.
    virtual T* FirstOf(uint32_t ignored) { return First(); }

    // Index of the first place of the capacity equal to the pointer (so null
    // finds the first hole or free place); kLetNotFound when absent.
    virtual uint32_t IndexOf(T* item) {
        for (uint32_t i = 0; i < capacity; i++) {
            if (data[i] == item)
                return i;
        }
        return kLetNotFound;
    }

    // Inserts the item at i when i is below the count (the entries from i
    // move one place up) and returns i; otherwise appends it and returns the
    // new index. kLetNotFound when no place could be allocated.
    virtual uint32_t InsertAt(uint32_t i, T* item) {
        if (i >= count)
            return Add(item);
        if (Add(nullptr) == kLetNotFound)
            return kLetNotFound;
        OpenGap(i);
        data[i] = item;
        return i;
    }

    // The same as First.
    virtual T* Front() { return First(); }

    // Takes the entry at from out and puts it at to (both clamped to
    // count - 1); the entries between move one place towards from. Returns
    // the moved entry; with fewer than 2 entries nothing happens (null).
    virtual T* Move(uint32_t from, uint32_t to) {
        if (count < 2)
            return nullptr;
        if (from >= count)
            from = count - 1;
        if (to >= count)
            to = count - 1;
        T* moved = data[from];
        if (from < to)
            memmove((void*)(data + from), (const void*)(data + from + 1),
                    (size_t)(to - from) * sizeof(T*));
        else if (from > to)
            memmove((void*)(data + to + 1), (const void*)(data + to),
                    (size_t)(from - to) * sizeof(T*));
        data[to] = moved;
        return moved;
    }

    // Closes the holes: the non-null entries move to the front in their
    // order, the places left behind are nulled, count becomes their number.
    virtual LetList& Compact() {
        uint32_t write = 0;
        for (uint32_t read = 0; read < count; read++) {
            T* item = data[read];
            if (!item)
                continue;
            data[read] = nullptr;
            data[write++] = item;
        }
        count = write;
        return *this;
    }

    // Nulls the entry at i (clamped to count - 1) and returns it, not
    // deleted; null on an empty list.
    virtual T* TakeAt(uint32_t i) {
        if (count == 0)
            return nullptr;
        if (i >= count)
            i = count - 1;
        T* item = data[i];
        data[i] = nullptr;
        return item;
    }

    // Nulls the first place of the capacity equal to the pointer (a hole);
    // false when absent. The item is not deleted.
    virtual bool Remove(T* item) {
        uint32_t i = LetList::IndexOf(item);
        if (i == kLetNotFound)
            return false;
        data[i] = nullptr;
        return true;
    }

    // Bubble sort, ascending by Compare, stable. Returns the number of
    // passes, or the count when it is below 2.
    virtual uint32_t Sort() {
        uint32_t n = Count();
        if (n < 2)
            return n;
        uint32_t passes = 0;
        for (;;) {
            uint32_t exchanges = 0;
            for (uint32_t i = 1; i + passes < n; i++) {
                if (Compare(data[i], data[i - 1]) < 0) {
                    Swap(i, i - 1);
                    exchanges++;
                }
            }
            passes++;
            if (exchanges == 0 || passes >= n)
                return passes;
        }
    }

    // Orders by the pointer values as unsigned numbers: -1, 0 or 1.
    virtual int32_t Compare(T* a, T* b) {
        uintptr_t x = (uintptr_t)a, y = (uintptr_t)b;
        return x < y ? -1 : (x > y ? 1 : 0);
    }

    // The count, holes included.
    virtual uint32_t Count() { return count; }

    // Entry i (clamped to count - 1); null on an empty list.
    T* GetAt(uint32_t i) const {
        if (count == 0)
            return nullptr;
        return data[i < count ? i : count - 1];
    }

protected:
    // Moves the entries from i to count - 2 one place up, leaving the place
    // at i free for a new entry. The caller has appended the last place.
    void OpenGap(uint32_t i) {
        memmove((void*)(data + i + 1), (const void*)(data + i),
                (size_t)(count - 1 - i) * sizeof(T*));
        data[i] = nullptr;
    }
};
