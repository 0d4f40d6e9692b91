// letstrops.h: the logic the string classes share.
//
// LetStringW, LetStringA and LetString differ in the width of their units
// and in the size of their terminator, not in what their operations do. The
// unit-level algorithms below work on a buffer of n units of type T in place
// and return the new number of units; none allocates. The space is the unit
// 32 only. StrOps<S> holds the operations whose flow is the same for every
// string class S; it reaches the class's fields through a few private hooks
// that each class defines (see StrOps).
#pragma once

#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include <type_traits>
#include <utility>

#include "cmnfuncs.h"

namespace letstr {

const unsigned kNone = 0xFFFFFFFFu;

// --- measuring ---

// Units before the first NUL, counting at most max (max when there is no
// NUL within them); 0 for null. Never reads the unit at max.
template <class T>
unsigned CountUnits(const T* text, unsigned max) {
    if (!text)
        return 0;
    unsigned n = 0;
    while (n < max && text[n])
        n++;
    return n;
}

// Units before the NUL of a terminated source; 0 for null and for a source
// with no NUL within the bound.
template <class T>
unsigned MeasureUnits(const T* text, unsigned bound) {
    unsigned n = CountUnits(text, bound);
    return n == bound ? 0 : n;
}

// 1-based position of the first occurrence of c in the NUL-terminated set;
// 0 when absent, for c = 0 and for a null set.
template <class T>
unsigned IndexInSet(T c, const T* set) {
    if (c == 0 || !set)
        return 0;
    for (unsigned i = 0; set[i]; i++) {
        if (set[i] == c)
            return i + 1;
    }
    return 0;
}

// Index of the first NUL among the first max units; kNone when there is none.
template <class T>
unsigned FindNul(const T* b, unsigned max) {
    for (unsigned i = 0; i < max; i++) {
        if (b[i] == 0)
            return i;
    }
    return kNone;
}

// Index of the first NUL unit of a UTF-16 text in a buffer of capacity
// bytes, looking at no more than bound units; kNone when there is none.
inline unsigned FindWideNul(const void* buffer, unsigned capacity, unsigned bound) {
    unsigned units = capacity / 2;
    return FindNul(static_cast<const wchar_t*>(buffer), units < bound ? units : bound);
}

// The text set of the unit type T, from its two spellings.
template <class T>
const T* SetOf(const char* narrow, const wchar_t* wide) {
    if constexpr (std::is_same<T, wchar_t>::value)
        return wide;
    else
        return narrow;
}

// --- unit algorithms ---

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

// Every unit below 16 (taken unsigned) becomes a space; returns n.
template <class T>
unsigned BlankControlUnits(T* b, unsigned n) {
    typedef typename std::make_unsigned<T>::type U;
    for (unsigned i = 0; i < n; i++) {
        if ((U)b[i] < 16)
            b[i] = (T)32;
    }
    return n;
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

// The title of a file name without its extension: the units before the last
// "." found at position 2 or later, less trailing dots and spaces. kNone
// when there is no such dot.
template <class T>
unsigned TitleUnits(const T* b, unsigned n) {
    unsigned dot = kNone;
    for (unsigned k = n; k-- > 2;) {
        if (b[k] == (T)'.') {
            dot = k;
            break;
        }
    }
    if (dot == kNone)
        return kNone;
    n = dot;
    while (n && (b[n - 1] == (T)'.' || b[n - 1] == (T)' '))
        n--;
    return n;
}

// The decimal text of value ("%d") in room units and a terminator at
// b[room]; returns the units written.
template <class T>
unsigned FormatInt(T* b, unsigned room, int value) {
    if constexpr (std::is_same<T, wchar_t>::value) {
        _snwprintf(b, room, L"%d", value);
        b[room] = 0;
        return (unsigned)wcslen(b);
    } else {
        _snprintf(b, room, "%d", value);
        b[room] = 0;
        return (unsigned)strlen(b);
    }
}

// The decimal value of a terminated text of either width; see ToInt.
inline int TextToInt(const void* text, bool wide) {
    if (wide)
        return _wtoi(static_cast<const wchar_t*>(text));
    return atoi(static_cast<const char*>(text));
}

// --- storage ---

// How a string class sizes its buffer: room for n characters is n * unit
// bytes plus tail terminator bytes, never less than 4.
struct RoomRule {
    unsigned unit;           // bytes per character
    unsigned tail;           // terminator bytes
    unsigned maxRoom;        // largest room accepted, in characters
    void* (*alloc)(size_t);  // where buffers come from (freed with free)

    unsigned Bytes(unsigned n) const {
        unsigned b = n * unit + tail;
        return b < 4 ? 4 : b;
    }
    // The longest text a buffer of capacity bytes holds with its terminator.
    unsigned MaxLength(unsigned capacity) const {
        return capacity < 4 ? 0 : (capacity - tail) / unit;
    }
};

// The core of every size change: a buffer of exactly rule.Bytes(n) bytes.
// False, and nothing changes (not even the length), when n is beyond the
// rule's room, when the size is already that, or when no buffer can be had.
// With keep the first min(n, length) characters move to the new buffer;
// without it the new contents are undefined and the length is 0.
template <class T>
bool ResizeBuffer(const RoomRule& rule, T*& buffer, unsigned& capacity, unsigned& length,
                  unsigned n, bool keep) {
    if (n > rule.maxRoom)
        return false;
    unsigned size = rule.Bytes(n);
    if (buffer && size == capacity)
        return false;
    T* fresh = static_cast<T*>(rule.alloc(size));
    if (!fresh)
        return false;
    unsigned kept = 0;
    if (buffer) {
        if (keep) {
            kept = n < length ? n : length;
            memcpy(fresh, buffer, (size_t)kept * rule.unit);
        }
        free(buffer);
    }
    buffer = fresh;
    length = kept;
    capacity = size;
    return true;
}

// Length 0 and a fresh 4-byte buffer in place of the old one (kept when the
// allocation fails).
template <class T>
void FreshBuffer(const RoomRule& rule, T*& buffer, unsigned& capacity, unsigned& length) {
    T* fresh = static_cast<T*>(rule.alloc(4));
    length = 0;
    if (!fresh)
        return;
    free(buffer);
    buffer = fresh;
    capacity = 4;
}

// The destructor's part: reports a missing buffer (source, line), frees the
// buffer and zeroes the three fields.
template <class T>
void ReleaseBuffer(T*& buffer, unsigned& capacity, unsigned& length, const char* source, int line) {
    if (!buffer)
        AssertReport(source, line, "buffer");
    free(buffer);
    buffer = nullptr;
    capacity = 0;
    length = 0;
}

// Puts a fresh buffer of the given size in bytes, holding n characters, in
// place of the old one, which is freed.
template <class T>
void AdoptBuffer(T*& buffer, unsigned& capacity, unsigned& length, void* fresh, unsigned bytes,
                 unsigned n) {
    free(buffer);
    buffer = static_cast<T*>(fresh);
    capacity = bytes;
    length = n;
}

// True when p points into the buffer.
inline bool Holds(const void* buffer, unsigned capacity, const void* p) {
    const char* b = static_cast<const char*>(buffer);
    const char* c = static_cast<const char*>(p);
    return b && c >= b && c < b + capacity;
}

// The answer for a missing string or buffer: an assertion report naming
// the source and line, then the given text (the fixed error text, or null).
template <class T>
T* Missing(T* text, const char* source, int line, const char* what) {
    AssertReport(source, line, what);
    return text;
}

// --- comparison ---

// A locale comparison's result (1, 2, 3; 0 for failure, which is reported
// with the source and line and the system's error text).
inline int CheckCompare(int r, const char* source, int line, const char* what) {
    if (r == 0) {
        AssertReport(source, line, what);
        ReportLastError();
    }
    return r;
}

// 1, 2, 3 mapped to -1, 0, 1; anything else (a failure) to 2.
inline int ScaleCompare(int r) {
    switch (r) {
    case CSTR_LESS_THAN:
        return -1;
    case CSTR_EQUAL:
        return 0;
    case CSTR_GREATER_THAN:
        return 1;
    default:
        return 2;
    }
}

// --- resources ---

// The module a string table is read from: the given one, else the one
// recorded for the library, else the process's main module.
HINSTANCE ResourceModuleOr(HINSTANCE module);

// String-table entry id, at most room units with the terminator, into b;
// returns the units loaded (0 when the entry is missing).
template <class T>
unsigned LoadResourceText(HINSTANCE module, unsigned id, T* b, unsigned room) {
    int n;
    if constexpr (std::is_same<T, wchar_t>::value)
        n = ::LoadStringW(ResourceModuleOr(module), id, b, (int)room);
    else
        n = ::LoadStringA(ResourceModuleOr(module), id, b, (int)room);
    return n > 0 ? (unsigned)n : 0;
}

// --- operations with one flow for every string class ---
//
// A string class S lets StrOps<S> in (friend) and defines these private
// hooks:
//   buffer, capacity, length  the storage fields
//   Rule(), Realloc, Init     the room rule, the size change, the zeroing
//   HasRoom(n)             the buffer holds n characters and a terminator
//   EmptyLike()            a new empty string of this string's width
//   Step()                 how much of the length one unit of text takes
//   OnUnits(op)            op(T* units, unsigned count) over the text as
//                          units of its width; returns what op returns
//   OnMeasure(op)          the same over the units that the length counts
//   UnitAt(i), CodeAt(i)   unit i of the length's units, unsigned and as
//                          ordered by Compare
//   CopyPart(out, pos, n)  out becomes the n length units at pos, in this
//                          string's width
//   Keep(part)             this string takes over part's text
template <class S>
struct StrOps {
    // The constructor with room for `room` characters (room for 0 when that
    // cannot be had).
    static void Open(S& s, unsigned room) {
        s.Init();
        if (!s.Realloc(room, false))
            s.Realloc(0, false);
    }

    // Empties the text and makes room for n characters; false when that
    // room cannot be had.
    static bool StartOver(S& s, unsigned room) {
        s.Realloc(room, false);
        s.length = 0;
        return s.HasRoom(room);
    }

    // The string-table entry id from the module (see ResourceModuleOr) in
    // room for `room` units with the terminator; returns the length.
    static unsigned LoadResource(S& s, unsigned id, HINSTANCE module, unsigned room) {
        if (!StartOver(s, room))
            return 0;
        s.length = LoadResourceText(module, id, s.buffer, room);
        return s.length;
    }

    // Exchanges the buffers, capacities and lengths, nothing else.
    static void SwapStorage(S& s, S& other) {
        std::swap(s.buffer, other.buffer);
        std::swap(s.capacity, other.capacity);
        std::swap(s.length, other.length);
    }

    // The text becomes the n characters at p, which may lie in the string's
    // own buffer; the width and flags stay. A null p or an n beyond the
    // room limit gives an empty text. False when the buffer cannot be had
    // (the string is then empty).
    static bool CopyIn(S& s, const void* p, unsigned n) {
        if (!p || n > S::kMaxRoom)
            n = 0;
        if (n && Holds(s.buffer, s.capacity, p)) {
            S copy = s.EmptyLike();
            CopyIn(copy, p, n);
            SwapStorage(s, copy);
            return true;
        }
        s.Realloc(n, false);
        s.length = 0;
        if (!s.HasRoom(n))
            return false;
        if (n)
            memcpy(s.buffer, p, (size_t)n * s.Rule().unit);
        s.length = n;
        return true;
    }

    // Appends the n characters at p (which may lie in the string's own
    // buffer). False, and nothing changes, when the sum passes the room
    // limit or the buffer cannot be had.
    static bool AppendIn(S& s, const void* p, unsigned n) {
        if (!p || n == 0)
            return true;
        if ((unsigned long long)s.length + n > S::kMaxRoom)
            return false;
        if (Holds(s.buffer, s.capacity, p)) {
            S copy = s.EmptyLike();
            CopyIn(copy, p, n);
            return AppendIn(s, copy.buffer, copy.length);
        }
        unsigned total = s.length + n;
        s.ReserveKeep(total);
        if (!s.HasRoom(total))
            return false;
        unsigned unit = s.Rule().unit;
        memcpy(reinterpret_cast<char*>(s.buffer) + (size_t)s.length * unit, p, (size_t)n * unit);
        s.length = total;
        return true;
    }

    static unsigned State(const S& s) {
        if (!s.buffer || s.capacity == 0)
            return 0;
        return s.length ? 3 : 1;
    }

    static bool ShrinkToFit(S& s) {
        if (!s.buffer || s.capacity <= s.Rule().Bytes(s.length))
            return false;
        return s.Realloc(s.length, true);
    }

    static void SetLength(S& s, unsigned n) {
        unsigned max = s.buffer ? s.Rule().MaxLength(s.capacity) : 0;
        s.length = n < max ? n : max;
    }

    static S Concat(const S& s, const S& other) {
        S r(s);
        r.Append(other);
        return r;
    }

    // --- access (the length's units) ---

    // Unit i up to the length (the terminator place at the length reads 0);
    // beyond it, or without a buffer, a shared read-only zero.
    static const auto& CharAt(const S& s, unsigned i) {
        typedef typename std::remove_pointer<decltype(s.buffer)>::type T;
        static const T kZero = 0;
        if (!s.buffer || i > s.length)
            return kZero;
        if (i == s.length)
            s.CStr();
        return s.buffer[i];
    }

    static auto FirstChar(const S& s) { return s.length ? s.buffer[0] : 0; }
    static auto LastChar(const S& s) { return s.length ? s.buffer[s.length - 1] : 0; }

    // Writes the unit pointed to into position 0; an empty string then has
    // length 1.
    template <class T>
    static void SetFirstChar(S& s, const T* unit) {
        if (!unit || !s.buffer)
            return;
        s.buffer[0] = *unit;
        if (s.length == 0)
            s.length = 1;
    }

    static void DropLast(S& s) {
        if (s.length)
            s.length--;
    }

    static bool Exchange(S& s, S* other) {
        if (!other)
            return false;
        s.Swap(*other);
        return true;
    }

    static void TakeOver(S& s, S* heapString) {
        if (!heapString || heapString == &s)
            return;
        s.Swap(*heapString);
        delete heapString;
    }

    // --- substrings ---

    static S Mid(const S& s, unsigned pos, unsigned count) {
        S r;
        unsigned n = 0;
        if (pos < s.length) {
            n = s.length - pos;
            if (count < n)
                n = count;
        }
        s.CopyPart(r, n ? pos : 0, n);
        return r;
    }

    static S Right(const S& s, unsigned n) {
        unsigned m = n < s.length ? n : s.length;
        return s.Mid(s.length - m, m);
    }

    static unsigned KeepMid(S& s, unsigned pos, unsigned count) {
        S part = s.Mid(pos, count);
        s.Keep(part);
        return s.length;
    }

    static void KeepRight(S& s, unsigned n) {
        unsigned m = n < s.length ? n : s.length;
        KeepMid(s, s.length - m, m);
    }

    static unsigned Delete(S& s, unsigned pos, unsigned count) {
        if (pos >= s.length)
            return 0;
        s.length = s.OnMeasure([&](auto* b, unsigned n) { return DeleteUnits(b, n, pos, count); });
        return s.length;
    }

    static unsigned DeleteRight(S& s, unsigned n) {
        s.length -= n < s.length ? n : s.length;
        return s.length;
    }

    static unsigned CommonPrefix(const S& s, const S& other) {
        if (!s.buffer || !other.buffer)
            return 0;
        unsigned n = s.length < other.length ? s.length : other.length;
        unsigned i = 0;
        while (i < n && s.UnitAt(i) == other.UnitAt(i))
            i++;
        return i;
    }

    // --- blanks: the unit routines over the text, the length in its measure ---

    static void TrimLeft(S& s) {
        s.length = s.OnUnits([](auto* b, unsigned n) { return TrimLeftUnits(b, n); }) * s.Step();
    }

    static void TrimRight(S& s) {
        s.length = s.OnUnits([](auto* b, unsigned n) { return TrimRightUnits(b, n); }) * s.Step();
    }

    static void Trim(S& s) {
        TrimRight(s);
        TrimLeft(s);
    }

    static void CollapseSpaces(S& s) {
        s.length = s.OnUnits([](auto* b, unsigned n) { return CollapseUnits(b, n); }) * s.Step();
    }

    // Removes every unit of the given code (cast to the text's unit type).
    static void RemoveUnit(S& s, unsigned code) {
        s.length = s.OnUnits([code](auto* b, unsigned n) {
            typedef typename std::remove_pointer<decltype(b)>::type T;
            return RemoveUnits(b, n, (T)code);
        }) * s.Step();
    }

    static void BlankControls(S& s) {
        s.OnUnits([](auto* b, unsigned n) { return BlankControlUnits(b, n); });
    }

    // --- comparison ---

    // Ordinal order, the longer string first, then the first differing code.
    static int Compare(const S& s, const S& other) {
        if (s.length != other.length)
            return s.length > other.length ? 1 : -1;
        for (unsigned i = 0; i < s.length; i++) {
            int a = s.CodeAt(i), b = other.CodeAt(i);
            if (a != b)
                return a > b ? 1 : -1;
        }
        return 0;
    }

    // --- paths ---

    // Position, in the length's measure, of the last unit of the text that
    // is in the set; kNone when none.
    static unsigned LastOf(const S& s, const char* narrow, const wchar_t* wide) {
        unsigned i = s.OnUnits([&](auto* b, unsigned n) {
            typedef
                typename std::remove_const<typename std::remove_pointer<decltype(b)>::type>::type T;
            return LastInSet<T>(b, n, SetOf<T>(narrow, wide));
        });
        return i == kNone ? i : i * s.Step();
    }

    static bool StripFileName(S& s) {
        unsigned i = LastOf(s, "\\/", L"\\/");
        if (i == kNone) {
            s.length = 0;
            return false;
        }
        s.length = i + s.Step();
        return true;
    }

    // Keeps what follows the last unit of the set; false (unchanged) when
    // there is none or nothing follows it.
    static bool KeepAfterLast(S& s, const char* narrow, const wchar_t* wide) {
        unsigned i = LastOf(s, narrow, wide);
        if (i == kNone || i + s.Step() >= s.length)
            return false;
        s.Delete(0, i + s.Step());
        return true;
    }

    static bool RemoveExtension(S& s) {
        s.KeepFileName();
        unsigned i = LastOf(s, ".", L".");
        if (i == kNone || i + s.Step() >= s.length)
            return false;
        s.length = i + s.Step();
        return true;
    }

    static bool FileTitle(const S& s, S& out, bool keepExtension) {
        unsigned u = s.Step();
        unsigned i = LastOf(s, "\\", L"\\");
        if (i == kNone || i + u >= s.length) {
            s.CopyPart(out, 0, 0);
            return false;
        }
        s.CopyPart(out, i + u, s.length - i - u);
        if (keepExtension)
            return false;
        unsigned n = out.OnUnits([](auto* b, unsigned count) { return TitleUnits(b, count); });
        if (n == kNone)
            return false;
        out.length = n * u;
        return out.length != 0;
    }
};

}  // namespace letstr
