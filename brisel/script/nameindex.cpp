// nameindex.cpp - keyed hash chains with a sorted table as the fallback.
#include "nameindex.h"

#include <windows.h>
#include <string.h>

#include <algorithm>
#include <new>

namespace {

// b must lie between 1 and 63: a shift by 64, as b = 0 would cause, is undefined.
uint64_t Rotl(uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

// Hash state of four words. Stored and looked-up names go through the same rounds, so the order of
// the steps must stay the same for both.
struct SipState {
    uint64_t v0, v1, v2, v3;
    void Round() {
        v0 += v1;
        v1 = Rotl(v1, 13);
        v1 ^= v0;
        v0 = Rotl(v0, 32);
        v2 += v3;
        v3 = Rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = Rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = Rotl(v1, 17);
        v1 ^= v2;
        v2 = Rotl(v2, 32);
    }
};

// splitmix64: spreads the bits of a seed over a whole word.
uint64_t Mix(uint64_t z) {
    // The addition keeps a seed of 0 from staying 0; the steps after it can each be undone, so
    // different seeds give different results.
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A key nobody outside the process can guess: the counter, the times, the
// ids and an address, mixed.
void DrawKey(const void* self, uint64_t* k0, uint64_t* k1) {
    // Shared by all indexes, so two successive draws get different seeds even when all the other
    // parts are equal.
    static volatile LONG drawn = 0;
    LARGE_INTEGER qpc;
    if (!QueryPerformanceCounter(&qpc))
        qpc.QuadPart = 0;
    uint64_t seed = (uint64_t)qpc.QuadPart ^ ((uint64_t)GetTickCount() << 32) ^
                    ((uint64_t)GetCurrentProcessId() << 16) ^ (uint64_t)GetCurrentThreadId() ^
                    ((uint64_t)(uintptr_t)self << 24) ^
                    ((uint64_t)InterlockedIncrement(&drawn) << 48);
    *k0 = Mix(seed);
    *k1 = Mix(*k0 ^ seed);
}

// Shorter names come first, whatever their letters: "z" sorts before "ab". Units are compared
// exactly, so case matters. The order only has to be consistent for sorting and searching.
int CompareUnits(const wchar_t* a, uint32_t an, const wchar_t* b, uint32_t bn) {
    if (an != bn)
        return an < bn ? -1 : 1;
    for (uint32_t i = 0; i < an; i++) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

}  // namespace

NameIndex::NameIndex(uint32_t longChain)
    : entries(nullptr),
      room(0),
      count(0),
      heads(nullptr),
      mask(0),
      longChain(longChain),
      sorted(false) {
    // Drawn once per index; the hashes stored by Add are only comparable with those of Find while
    // the key stays the same.
    DrawKey(this, &key0, &key1);
}

NameIndex::~NameIndex() {
    delete[] entries;
    delete[] heads;
}

// Drops the entries held so far and does not grow the table; n is the most names that Add will
// then accept.
bool NameIndex::Reserve(uint32_t n) {
    delete[] entries;
    entries = nullptr;
    room = count = 0;
    if (n == 0)
        return true;
    // Keeps the size of the array in bytes below 2 GB, so the multiplication cannot overflow.
    if (n > 0x7FFFFFFFu / sizeof(Entry))
        return false;
    entries = new (std::nothrow) Entry[n];
    if (!entries)
        return false;
    room = n;
    return true;
}

// Only the pointer is kept, so the text must stay in place and unchanged as long as the index is
// used. Duplicates are accepted here and dealt with in Build, which must run after the last Add
// and before Find.
bool NameIndex::Add(const wchar_t* text, uint32_t n, uint32_t value) {
    if (count >= room)
        return false;
    Entry& e = entries[count];
    e.text = text;
    e.length = n;
    e.value = value;
    e.link = 0;
    e.hash = Hash(text, n);
    count++;
    return true;
}

// SipHash-1-3 over the units as little-endian bytes.
uint64_t NameIndex::Hash(const wchar_t* text, uint32_t n) const {
    SipState s = {0x736F6D6570736575ull ^ key0, 0x646F72616E646F6Dull ^ key1,
                  0x6C7967656E657261ull ^ key0, 0x7465646279746573ull ^ key1};
    const uint32_t bytes = n * 2;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    uint32_t whole = bytes & ~7u;
    for (uint32_t i = 0; i < whole; i += 8) {
        // memcpy, because the text is only aligned for wchar_t and not for an 8-byte read.
        uint64_t m;
        memcpy(&m, p + i, 8);
        s.v3 ^= m;
        s.Round();
        s.v0 ^= m;
    }
    // The last word holds the remaining bytes with the length on top. Five units are 10 bytes: 8
    // go through the loop, then p[8] and p[9] fill the low bytes and 10 the highest.
    uint64_t last = (uint64_t)bytes << 56;
    for (uint32_t i = whole; i < bytes; i++)
        last |= (uint64_t)p[i] << (8 * (i - whole));
    s.v3 ^= last;
    s.Round();
    s.v0 ^= last;
    s.v2 ^= 0xFF;
    s.Round();
    s.Round();
    s.Round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

bool NameIndex::Before(const Entry& a, const Entry& b) {
    if (a.hash != b.hash)
        return a.hash < b.hash;
    int c = CompareUnits(a.text, a.length, b.text, b.length);
    if (c != 0)
        return c < 0;
    // In the sorted table link is the position at which the entry was added, so equal names stay
    // in that order.
    return a.link < b.link;
}

void NameIndex::SortEntries() {
    delete[] heads;
    heads = nullptr;
    mask = 0;
    // From here on link no longer chains entries, so the table may only be searched through the
    // sorted branch of Find.
    for (uint32_t i = 0; i < count; i++)
        entries[i].link = i;
    std::sort(entries, entries + count, Before);
    sorted = true;
}

// One bucket per entry (a power of two); every entry goes to the end of its
// chain unless an equal name is there already.
bool NameIndex::Build() {
    delete[] heads;
    heads = nullptr;
    sorted = false;
    if (count == 0)
        return true;
    uint32_t buckets = 16;
    // With 100 entries this gives 128 buckets; the upper bound stops the doubling long before it
    // could overflow.
    while (buckets < count && buckets < 0x10000000u)
        buckets *= 2;
    // The parentheses zero the array. 0 marks the end of a chain, so links hold the entry's index
    // plus 1.
    heads = new (std::nothrow) uint32_t[buckets]();
    if (!heads)
        return false;
    mask = buckets - 1;
    for (uint32_t i = 0; i < count; i++) {
        Entry& e = entries[i];
        // Points at the slot to fill: first the bucket head, then the link of the last entry
        // passed, so appending needs no special case for an empty bucket.
        uint32_t* link = &heads[(uint32_t)e.hash & mask];
        uint32_t length = 0;
        bool known = false;
        while (*link != 0) {
            Entry& other = entries[*link - 1];
            if (other.hash == e.hash &&
                CompareUnits(other.text, other.length, e.text, e.length) == 0) {
                known = true;  // the first entry of the name keeps its value
                break;
            }
            link = &other.link;
            length++;
        }
        // The duplicate stays in entries but in no chain, so a chain search cannot reach it.
        if (known)
            continue;
        // With longChain at 8, an entry that finds 7 others ahead of it switches the whole index
        // to sorting. SortEntries covers all entries, also those not linked yet, so the loop can
        // end here.
        if (length + 1 >= longChain) {
            SortEntries();
            return true;
        }
        *link = i + 1;
    }
    return true;
}

uint32_t NameIndex::Find(const wchar_t* text, uint32_t n) const {
    if (count == 0 || (!sorted && !heads))
        return kNotFound;  // nothing added, or not built
    Entry probe;
    probe.hash = Hash(text, n);
    probe.text = text;
    probe.length = n;
    // The lowest possible link puts the probe ahead of equal names. If a name was added at
    // positions 3 and 9, the search lands on 3, the same entry the chains would give.
    probe.link = 0;
    if (sorted) {
        const Entry* begin = entries;
        const Entry* end = begin + count;
        const Entry* at = std::lower_bound(begin, end, probe, Before);
        // lower_bound returns the next larger entry when the name is absent, so the match must be
        // checked.
        if (at != end && at->hash == probe.hash && CompareUnits(at->text, at->length, text, n) == 0)
            return at->value;
        return kNotFound;
    }
    for (uint32_t link = heads[(uint32_t)probe.hash & mask]; link != 0;) {
        const Entry& e = entries[link - 1];
        // The hashes are compared first, so the units are only read when they agree.
        if (e.hash == probe.hash && CompareUnits(e.text, e.length, text, n) == 0)
            return e.value;
        link = e.link;
    }
    return kNotFound;
}
