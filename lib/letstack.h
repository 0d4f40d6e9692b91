// letstack.h: LetStack, a word storage with a cursor and a size limit; it
// holds the compiled script program and the machine's run-time stack.
//
// A push is refused only when the count is already above the limit, so with
// the limit L the stack holds at most L + 1 words (1001 by default).
#pragma once

#include "letstorage.h"

class LetStack : public LetStorage {
public:
    static constexpr uint32_t kDefaultLimit = 1000;

    uint32_t limit;   // largest count at which a further push is accepted
    uint32_t cursor;  // index of the current word

    LetStack();

    // Appends the value and puts the cursor on it; false (nothing stored,
    // cursor unchanged) when the count is above the limit or the storage
    // cannot grow.
    bool Push(uint32_t value);
    // Push of each word in order; false at the first refused push (the words
    // already pushed stay).
    bool Push2(uint32_t a, uint32_t b);
    bool Push3(uint32_t a, uint32_t b, uint32_t c);

    // Removes and returns the last word, the cursor going to the word before
    // it (all bits set when the stack becomes empty); 0 when empty.
    uint32_t Pop();

    // The word n places before / after the cursor (the storage's out-of-range
    // cell when there is none).
    uint32_t& PeekBack(uint32_t n) { return Ref(cursor - n); }
    uint32_t& PeekAhead(uint32_t n) { return Ref(cursor + n); }

    // Advances the cursor by n, then reads the word under it.
    uint32_t Skip(uint32_t n);
    // Reads the word under the cursor, then advances the cursor by n.
    uint32_t Fetch(uint32_t n);
    // Puts the cursor on word i and returns true when i is below the count;
    // otherwise puts it at 0 and returns false.
    bool Seek(uint32_t i);

    // Releases the words; the cursor stays where it was.
    void Clear() { LetStorage::Clear(); }

    uint32_t Limit() const { return limit; }
    void SetLimit(uint32_t n) { limit = n; }
    uint32_t Cursor() const { return cursor; }
};
