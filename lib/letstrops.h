// letstrops.h: unit-level text algorithms shared by the string classes.
//
// Each works on a buffer of n units of type T in place and returns the new
// number of units; none allocates. The space is the unit 32 only.
#pragma once

#include <string.h>

namespace letstr {

const unsigned kNone = 0xFFFFFFFFu;

template <class T>
unsigned TrimLeftUnits(T* b, unsigned n) {
    unsigned i = 0;
    while (i < n && b[i] == (T)32)
        i++;
    if (i)
        memmove(b, b + i, (size_t)(n - i) * sizeof(T));
    return n - i;
}

template <class T>
unsigned TrimRightUnits(T* b, unsigned n) {
    while (n && b[n - 1] == (T)32)
        n--;
    return n;
}

template <class T>
unsigned RemoveUnits(T* b, unsigned n, T unit) {
    unsigned w = 0;
    for (unsigned r = 0; r < n; r++) {
        if (b[r] != unit)
            b[w++] = b[r];
    }
    return w;
}

// Trims, then turns every run of spaces into one space.
template <class T>
unsigned CollapseUnits(T* b, unsigned n) {
    n = TrimRightUnits(b, TrimLeftUnits(b, n));
    unsigned w = 0;
    for (unsigned r = 0; r < n; r++) {
        if (b[r] == (T)32 && w && b[w - 1] == (T)32)
            continue;
        b[w++] = b[r];
    }
    return w;
}

// Index of the last unit that is in set (NUL-terminated), kNone when none.
template <class T>
unsigned LastInSet(const T* b, unsigned n, const T* set) {
    for (unsigned i = n; i-- > 0;) {
        for (const T* s = set; *s; s++) {
            if (b[i] == *s)
                return i;
        }
    }
    return kNone;
}

template <class T>
unsigned CommonUnits(const T* a, unsigned na, const T* b, unsigned nb) {
    unsigned n = na < nb ? na : nb;
    unsigned i = 0;
    while (i < n && a[i] == b[i])
        i++;
    return i;
}

// Removes count units at pos (fewer at the end); returns the new length.
template <class T>
unsigned DeleteUnits(T* b, unsigned n, unsigned pos, unsigned count) {
    if (pos >= n)
        return n;
    if (count > n - pos)
        count = n - pos;
    memmove(b + pos, b + pos + count, (size_t)(n - pos - count) * sizeof(T));
    return n - count;
}

}  // namespace letstr
