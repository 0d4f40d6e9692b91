// nameindex.h - NameIndex: the value of the first entry of each name among
// many, found in time linear in the number of names whatever the names are.
//
// Names are hashed with a keyed hash (SipHash-1-3 under a key drawn for each
// index), so a script cannot choose names that collide. Entries of a bucket
// are chained and told apart by the full 64-bit hash before their text is
// compared. Should a chain still reach kLongChain entries, the index becomes
// a table sorted by (hash, text, order) searched by halving, so no set of
// names costs more than n log n steps.
//
// Use: Reserve, Add every entry, Build, then Find. The index keeps pointers
// to the texts it was given; they must stay valid while it is used.
#pragma once

#include <stdint.h>

class NameIndex {
public:
    // Find's answer for a name that has no entry.
    static const uint32_t kNotFound = 0xFFFFFFFFu;
    // Chain length at which Build turns to the sorted table.
    static const uint32_t kLongChain = 32;

    // longChain: the chain length that makes Build sort (tests pass a small
    // one to reach the sorted table).
    explicit NameIndex(uint32_t longChain = kLongChain);
    ~NameIndex();
    NameIndex(const NameIndex&) = delete;
    NameIndex& operator=(const NameIndex&) = delete;

    // Room for n entries; false when memory runs out (the index stays empty).
    bool Reserve(uint32_t n);
    // Appends an entry: the n units at text and its value. False when the
    // reserved room is full.
    bool Add(const wchar_t* text, uint32_t n, uint32_t value);
    // Makes the index over the entries added; false when memory runs out.
    bool Build();
    // The value of the first entry added with exactly these n units, or
    // kNotFound.
    uint32_t Find(const wchar_t* text, uint32_t n) const;

    // True when Build had to make the sorted table.
    bool IsSorted() const { return sorted; }
    uint32_t Count() const { return count; }

private:
    struct Entry {
        uint64_t hash;
        const wchar_t* text;
        uint32_t length;
        uint32_t value;
        uint32_t link;  // chained: next entry + 1 (0 none); sorted: order added
    };
    static bool Before(const Entry& a, const Entry& b);
    uint64_t Hash(const wchar_t* text, uint32_t n) const;
    void SortEntries();

    Entry* entries;  // owned; count used of room
    uint32_t room;
    uint32_t count;
    uint32_t* heads;  // owned; bucket heads: entry + 1 (0 empty)
    uint32_t mask;    // buckets - 1
    uint32_t longChain;
    bool sorted;
    uint64_t key0, key1;
};
