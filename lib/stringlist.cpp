// stringlist.cpp: StringList (see stringlist.h).
#include "stringlist.h"

#include <stdio.h>

#include <new>

#include "cmnfuncs.h"

StringList::~StringList() { StringList::Free(); }

void StringList::Free() {
    for (unsigned i = 0; i < count; i++) {
        delete data[i];
        data[i] = nullptr;
    }
    LetList<LetStringW>::Free();
}

void StringList::Init() { LetList<LetStringW>::Init(); }

namespace {

// Stores a new string of n units through the list's operation. A string
// that memory ran out for (no object, no buffer or fewer units) is not
// stored, nor one the list could not take; both answer kLetNotFound.
template <class Op>
unsigned Store(LetStringW* s, unsigned n, Op op) {
    if (!s)
        return kLetNotFound;
    if (s->State() == 0 || s->Length() != n) {
        delete s;
        return kLetNotFound;
    }
    unsigned i = op(s);
    if (i == kLetNotFound)
        delete s;
    return i;
}

// A copy of s on the heap (null when memory ran out for the object).
LetStringW* NewCopy(const LetStringW* s) { return new (std::nothrow) LetStringW(s); }
unsigned LengthOf(const LetStringW* s) { return s ? s->Length() : 0; }

// Units before the terminator, bounded as the string's own measure is: a
// text without a NUL in its first kSourceBound units, and null, count 0.
unsigned MeasureText(const wchar_t* text) {
    if (!text)
        return 0;
    for (unsigned i = 0; i < LetStringW::kSourceBound; i++) {
        if (text[i] == 0)
            return i;
    }
    return 0;
}

// A heap string of the n units at text, made in a buffer of exactly its size
// at once: the string the text constructor makes, with one allocation
// instead of two.
LetStringW* NewString(const wchar_t* text, unsigned n) {
    LetStringW* s = new (std::nothrow) LetStringW(n);
    if (s && n && s->State() != 0)
        s->FromUtf16(text, n);
    return s;
}

}  // namespace

unsigned StringList::Add(const wchar_t* text) { return Add(text, MeasureText(text)); }

unsigned StringList::Add(const wchar_t* text, unsigned n) {
    if (!text || n > LetStringW::kMaxRoom)
        n = 0;
    return Store(NewString(text, n), n,
                 [this](LetStringW* s) { return LetList<LetStringW>::Add(s); });
}

unsigned StringList::Add(const LetStringW& s) { return Add(&s); }

unsigned StringList::Add(const LetStringW* s) {
    return Store(NewCopy(s), LengthOf(s),
                 [this](LetStringW* p) { return LetList<LetStringW>::Add(p); });
}

unsigned StringList::InsertAt(unsigned i, const wchar_t* text) {
    unsigned n = MeasureText(text);
    return Store(NewString(text, n), n,
                 [this, i](LetStringW* p) { return LetList<LetStringW>::InsertAt(i, p); });
}

unsigned StringList::InsertAt(unsigned i, const LetStringW& s) { return InsertAt(i, &s); }

unsigned StringList::InsertAt(unsigned i, const LetStringW* s) {
    return Store(NewCopy(s), LengthOf(s),
                 [this, i](LetStringW* p) { return LetList<LetStringW>::InsertAt(i, p); });
}

LetStringW* StringList::At(unsigned i) const { return i < count ? data[i] : nullptr; }

// Length first, then the first unit, then all units.
unsigned StringList::Find(const LetStringW& s) const {
    unsigned n = s.Length();
    const wchar_t* t = s.CStr();
    for (unsigned i = 0; i < count; i++) {
        const LetStringW* e = data[i];
        if (!e || e->Length() != n)
            continue;
        if (n == 0)
            return i;
        const wchar_t* u = e->CStr();
        if (u[0] != t[0])
            continue;
        unsigned k = 1;
        while (k < n && u[k] == t[k])
            k++;
        if (k == n)
            return i;
    }
    return kLetNotFound;
}

unsigned StringList::FindNoCase(const LetStringW& s) const {
    for (unsigned i = 0; i < count; i++) {
        const LetStringW* e = data[i];
        if (e && e->CompareNoCase(s) == CSTR_EQUAL)
            return i;
    }
    return kLetNotFound;
}

bool StringList::CopyFrom(const StringList& other) {
    bool whole = true;
    unsigned n = other.count;  // a list copied onto itself copies its own entries once
    for (unsigned i = 0; i < n; i++) {
        if (other.data[i] && Add(*other.data[i]) == kLetNotFound)
            whole = false;  // out of memory: this entry is missing
    }
    return whole;
}

void StringList::RemoveDuplicatesNoCase() {
    for (unsigned i = 0; i < count; i++) {
        if (!data[i])
            continue;
        for (unsigned j = i + 1; j < count; j++) {
            if (data[j] && data[i]->CompareI(*data[j]) == 0)
                DeleteAt(j);
        }
    }
    Compact();
}

bool StringList::LoadLines(const wchar_t* path) {
    if (!path)
        return false;
    WIN32_FILE_ATTRIBUTE_DATA info;
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &info) || info.nFileSizeHigh != 0 ||
        info.nFileSizeLow >= kMaxFileSize || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        ReportLastError();
    FILE* f = _wfopen(path, L"rt");
    if (!f)
        return false;
    char piece[kPieceSize + 1];
    bool continues = false;
    while (fgets(piece, sizeof piece, f)) {
        unsigned n = (unsigned)strlen(piece);
        bool ended = n && piece[n - 1] == '\n';
        if (ended)
            piece[--n] = 0;
        LetStringW text;
        text.FromAnsi(piece, n);
        text.FitKeep();
        if (continues && count && data[count - 1])
            data[count - 1]->Append(text);
        else
            Add(text);
        continues = !ended;
    }
    fclose(f);
    return true;
}

bool StringList::SaveLines(const wchar_t* path) const {
    if (!path)
        return false;
    FILE* f = _wfopen(path, L"wb");
    if (!f)
        return false;
    for (unsigned i = 0; i < count; i++) {
        if (!data[i])
            continue;
        fwrite(data[i]->CStr(), 2, data[i]->Length(), f);
        fwrite(L"\r\n", 2, 2, f);
    }
    fclose(f);
    return true;
}

bool StringList::SplitNumbers(const LetStringW& text, unsigned char mode) {
    if (mode != 1)
        return false;
    const wchar_t* t = text.CStr();
    unsigned n = text.Length();
    unsigned i = 0;
    while (i < n) {
        if (t[i] < L'0' || t[i] > L'9') {
            i++;
            continue;
        }
        unsigned start = i;
        while (i < n && t[i] >= L'0' && t[i] <= L'9')
            i++;
        LetStringW run;
        run.FromUtf16(t + start, i - start);
        Add(run);
    }
    return true;
}
