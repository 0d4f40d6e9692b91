// stringlist.h: StringList, a list of owned wide strings.
//
// Every string given to the list is copied into a heap LetStringW that the
// list owns; clearing or destroying the list deletes them. Holes (null
// entries left by the LetList operations) read as empty entries that never
// match a search. An entry that memory runs out for is not stored: every
// Add and InsertAt then answers kLetNotFound and the list is unchanged.
#pragma once

#include "letlist.h"
#include "letstringw.h"

class StringList : public LetList<LetStringW> {
public:
    static const unsigned kMaxFileSize = 16u * 1024u * 1024u;  // LoadLines
    static const unsigned kPieceSize = 255;                    // LoadLines

    StringList() {}
    virtual ~StringList();
    StringList(const StringList&) = delete;
    StringList& operator=(const StringList&) = delete;

    // Deletes every string below the count, then frees the array.
    void Free() override;
    void Init() override;

    using LetList<LetStringW>::Add;
    using LetList<LetStringW>::InsertAt;
    unsigned Add(const wchar_t* text);              // null gives an empty string
    unsigned Add(const wchar_t* text, unsigned n);  // the n units at text
    unsigned AddText(const wchar_t* text) { return Add(text); }
    unsigned Add(const LetStringW& s);
    unsigned Add(const LetStringW* s);
    unsigned InsertAt(unsigned i, const wchar_t* text);
    unsigned InsertAt(unsigned i, const LetStringW& s);
    unsigned InsertAt(unsigned i, const LetStringW* s);

    // Entry i; null when i is not below the count (or for a hole).
    LetStringW* At(unsigned i) const;
    // First entry with the same units; all bits set when none.
    unsigned Find(const LetStringW& s) const;
    // First entry equal ignoring case by the user's locale; all bits set
    // when none.
    unsigned FindNoCase(const LetStringW& s) const;
    // Appends a copy of every entry of other (holes are skipped); false when
    // memory ran out for one of them (the copies made so far stay).
    bool CopyFrom(const StringList& other);
    void RemoveDuplicatesNoCase();
    // Reads 8-bit text lines (CR LF reads as LF); false when the file
    // cannot be opened.
    bool LoadLines(const wchar_t* path);
    // Writes every string as UTF-16 followed by CR LF, without a mark.
    bool SaveLines(const wchar_t* path) const;
    // Mode 1: appends every run of the digits 0 to 9 in text; else false.
    bool SplitNumbers(const LetStringW& text, unsigned char mode);
};
