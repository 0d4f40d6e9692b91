// letstringa.cpp: LetStringA (see letstringa.h).
#include "letstringa.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include <utility>

#include "cmnfuncs.h"
#include "letmemory.h"
#include "letstrops.h"

namespace {

const unsigned kLoadStringRoom = 256;  // bytes, terminator included
// Eleven is the sign plus ten digits, without a terminator; the terminator bytes come on top
// through the 2 in kRule.
const unsigned kIntRoomNarrow = 11;    // "-2147483648"
// In bytes: 24 bytes hold 12 UTF-16 units, one more than the longest value needs.
const unsigned kIntRoomWide = 24;      // the same in UTF-16 with room to spare

// Room for n bytes: n + 2 bytes, at least 4.
const letstr::RoomRule kRule = {1, 2, LetStringA::kMaxRoom, LetAlloc};

typedef letstr::StrOps<LetStringA> Ops;

// UTF-16 units before the NUL; 0 for null or no NUL within the bound.
unsigned MeasureWide(const wchar_t* text) {
    return letstr::MeasureUnits(text, LetStringA::kWideBound);
}

// The conversion of n UTF-16 units into a new malloc'd buffer with room
// for at least minRoom bytes plus two terminator bytes; the byte count in
// *produced. The size comes from a first conversion call.
char* WideToAnsiBuffer(const wchar_t* units, unsigned n, unsigned minRoom, const char* defaultChar,
                       unsigned* produced) {
    *produced = 0;
    // Stays 0 for empty input, because WideCharToMultiByte treats a source length of 0 as an
    // error. Both calls are then skipped and the result is a terminated empty buffer.
    int need = 0;
    if (n) {
        // With no output buffer the call returns the bytes needed. n cannot serve as the size,
        // since one UTF-16 unit may take two or more bytes in a multi-byte code page.
        need = WideCharToMultiByte(CP_ACP, 0, units, (int)n, nullptr, 0, nullptr, nullptr);
        if (need < 0)
            need = 0;
    }
    unsigned room = (unsigned)need > minRoom ? (unsigned)need : minRoom;
    if (room > LetStringA::kMaxRoom)
        return nullptr;
    // The two extra bytes are for the terminator and 4 is the smallest buffer: room 1 gives 4
    // bytes, room 5 gives 7.
    char* out = static_cast<char*>(LetAlloc(room + 2 < 4 ? 4 : room + 2));
    if (!out)
        return nullptr;
    int got = 0;
    if (need) {
        BOOL usedDefault = FALSE;
        got = WideCharToMultiByte(CP_ACP, 0, units, (int)n, out, need, defaultChar,
                                  defaultChar ? &usedDefault : nullptr);
        // UTF-8 as the ANSI code page is such a case: the call fails if either the default
        // character or the flag pointer is given, so the retry passes null for both.
        if (got <= 0 && defaultChar)  // code pages that take no default character
            got = WideCharToMultiByte(CP_ACP, 0, units, (int)n, out, need, nullptr, nullptr);
    }
    *produced = got > 0 ? (unsigned)got : 0;
    // At most need bytes are produced and need fits in room, so the second zero at produced + 1
    // still lies inside the room + 2 bytes.
    out[*produced] = 0;
    out[*produced + 1] = 0;
    return out;
}

}  // namespace

const letstr::RoomRule& LetStringA::Rule() { return kRule; }

// --- construction ---

LetStringA::LetStringA() {
    // Realloc works on buffer, capacity and length, so they must have defined values first.
    Init();
    Realloc(0, false);
}

LetStringA::LetStringA(const char* ansi) : LetStringA() { Assign(ansi); }
// Keeps the UTF-16 bytes, unlike Assign(const wchar_t*), which converts: L"ab" gives length 4 and
// width 1 here, but length 2 and width 0 there.
LetStringA::LetStringA(const wchar_t* text) : LetStringA() { AssignWide(text); }
LetStringA::LetStringA(const LetStringA& other) : LetStringA() { Assign(other); }

// A null pointer gives an empty string.
LetStringA::LetStringA(const LetStringA* other) : LetStringA() {
    if (other)
        Assign(*other);
}

LetStringA::LetStringA(const void* bytes, unsigned n) : LetStringA() { AssignRawAnsi(bytes, n); }

LetStringA::LetStringA(unsigned room) { Ops::Open(*this, room); }

LetStringA::~LetStringA() {
    letstr::ReleaseBuffer(buffer, capacity, length, "letstringa", __LINE__);
}

// Drops the buffer pointer without freeing it, so call this only on an object that owns no buffer;
// otherwise the memory leaks.
void LetStringA::Init() {
    capacity = 0;
    length = 0;
    buffer = nullptr;
    convert = 1;
    width = 0;
}

// --- size and storage ---

bool LetStringA::Realloc(unsigned n, bool keep) {
    return letstr::ResizeBuffer(kRule, buffer, capacity, length, n, keep);
}

bool LetStringA::ReserveKeep(unsigned n) { return Realloc(n, true); }
void LetStringA::ReserveDiscard(unsigned n) { Realloc(n, false); }
bool LetStringA::FitKeep() { return Realloc(length, true); }
bool LetStringA::FitDiscard() { return Realloc(length, false); }

bool LetStringA::ShrinkToFit() { return Ops::ShrinkToFit(*this); }
void LetStringA::Empty() { letstr::FreshBuffer(kRule, buffer, capacity, length); }
void LetStringA::SetLength(unsigned n) { Ops::SetLength(*this, n); }

unsigned LetStringA::UpdateLength() {
    length = 0;
    if (!buffer || capacity < 4)
        return 0;
    unsigned i;
    if (width == 0) {
        i = letstr::FindNul(buffer, capacity - 1);
    } else {
        i = letstr::FindWideNul(buffer, capacity, kWideBound);
        // The search counts units but the length counts bytes: a NUL at unit 3 gives length 6. The
        // "not found" value must not be doubled, or the test below would no longer recognise it.
        if (i != letstr::kNone)
            i *= 2;
    }
    length = i == letstr::kNone ? 0 : i;
    return length;
}

void LetStringA::Swap(LetStringA& other) {
    Ops::SwapStorage(*this, other);
    // The width has to travel with the buffer, since it decides how the bytes are read.
    std::swap(convert, other.convert);
    std::swap(width, other.width);
}

bool LetStringA::Exchange(LetStringA* other) { return Ops::Exchange(*this, other); }
void LetStringA::TakeOver(LetStringA* heapString) { Ops::TakeOver(*this, heapString); }

unsigned LetStringA::SetConvert(unsigned c) {
    unsigned old = convert;
    // Keeps the low 8 bits only: 256 is stored as 0.
    convert = static_cast<unsigned char>(c);
    return old;
}

// --- assignment ---

LetStringA& LetStringA::Assign(const LetStringA& other) {
    // Reallocating without keep would destroy the source if both were the same object.
    if (&other == this)
        return *this;
    unsigned n = other.buffer ? other.length : 0;
    // Takes over the other's room as well as its text: a capacity of 12 gives room 10, hence 12
    // bytes here too. The test for 4 keeps the subtraction from wrapping below zero.
    unsigned room = other.capacity >= 4 ? other.capacity - 2 : 0;
    if (room < n)
        room = n;
    Realloc(room, false);
    // Cleared before the room check, so that a failed allocation leaves an empty string. The old
    // width stays in that case.
    length = 0;
    if (!HasRoom(n))
        return *this;
    if (n)
        memcpy(buffer, other.buffer, n);
    length = n;
    width = other.width;
    return *this;
}

LetStringA& LetStringA::Assign(const char* ansi) {
    unsigned n = ansi ? BoundedLengthA(ansi, kAnsiBound) : 0;
    return AssignRawAnsi(ansi, n);
}

LetStringA& LetStringA::Assign(const wchar_t* text) {
    // The text is copied and converted in a temporary before this string changes, so it may point
    // into this string's own buffer.
    unsigned n = MeasureWide(text);
    LetStringA wide;
    wide.AssignRawWide(text, n * 2);
    wide.WideToAnsi();
    return AssignRawAnsi(wide.buffer, wide.length);
}

LetStringA& LetStringA::AssignWide(const wchar_t* text) {
    return AssignRawWide(text, MeasureWide(text) * 2);
}

LetStringA& LetStringA::AssignRaw(const void* bytes, unsigned n) {
    Ops::CopyIn(*this, bytes, n);
    return *this;
}

LetStringA& LetStringA::AssignRawAnsi(const void* bytes, unsigned n) {
    AssignRaw(bytes, n);
    width = 0;
    return *this;
}

LetStringA& LetStringA::AssignRawWide(const void* bytes, unsigned n) {
    AssignRaw(bytes, n);
    width = 1;
    return *this;
}

// Width 0 needs 11 bytes for "-2147483648"; width 1 needs 22 bytes for the
// same text in UTF-16, and gets 24. The length counts bytes in both.
LetStringA& LetStringA::FromInt(int value) {
    unsigned room = width ? kIntRoomWide : kIntRoomNarrow;
    // The old content is gone from here on; the width is kept, because it selects the format
    // below.
    if (!Ops::StartOver(*this, room))
        return *this;
    // FormatInt takes and returns units for wide text, so the room is halved and the result
    // doubled: -42 is 3 units and gives length 6.
    if (width)
        length = letstr::FormatInt(reinterpret_cast<wchar_t*>(buffer), room / 2, value) * 2;
    else
        length = letstr::FormatInt(buffer, room, value);
    return *this;
}

// Reads the bytes as UTF-16 whatever the width label says, so the caller must know that they are.
// If no output buffer can be had, the string ends up empty with width 0 and the result is still
// true.
bool LetStringA::WideToAnsi() {
    if (length == 0 || !buffer) {
        Realloc(0, false);
        length = 0;
        width = 0;
        return true;
    }
    CStr();
    unsigned produced = 0;
    // An odd last byte is left out: length 7 converts 3 units. Passing length as the minimum room
    // keeps the new buffer from being smaller than the old content needed.
    char* out = WideToAnsiBuffer(reinterpret_cast<const wchar_t*>(buffer), length / 2, length,
                                 nullptr, &produced);
    if (!out) {
        Empty();
        width = 0;
        return true;
    }
    // Repeats the room choice made in WideToAnsiBuffer, so that the recorded capacity fits the
    // allocation: L"abc" has length 6 and produces 3 bytes, which gives need 6 and a capacity of
    // 8.
    unsigned need = produced > length ? produced : length;
    letstr::AdoptBuffer(buffer, capacity, length, out, kRule.Bytes(need), produced);
    width = 0;
    return true;
}

void LetStringA::ConvertUnicode() {
    CStr();
    if (length < 2)
        return;
    unsigned char b0 = static_cast<unsigned char>(buffer[0]);
    unsigned char b1 = static_cast<unsigned char>(buffer[1]);
    // Only a byte-order mark triggers the conversion: FF FE is little-endian, FE FF big-endian.
    // Bytes without one stay as they are.
    bool little = b0 == 0xFF && b1 == 0xFE;
    bool big = b0 == 0xFE && b1 == 0xFF;
    if (!little && !big)
        return;
    unsigned units = length / 2;
    if (big) {
        // Swaps each pair in place, as the conversion expects little-endian units. Length 7 gives
        // 3 units, so the pairs at 0, 2 and 4 are swapped and the last byte is not touched.
        for (unsigned i = 0; i + 1 < units * 2; i += 2) {
            char t = buffer[i];
            buffer[i] = buffer[i + 1];
            buffer[i + 1] = t;
        }
    }
    unsigned produced = 0;
    // Characters the ANSI code page cannot express become spaces here, while WideToAnsi leaves the
    // choice to the system. The byte-order mark is among the converted units.
    char* out =
        WideToAnsiBuffer(reinterpret_cast<const wchar_t*>(buffer), units, 0, " ", &produced);
    if (!out) {
        Empty();
        return;
    }
    letstr::AdoptBuffer(buffer, capacity, length, out, kRule.Bytes(produced), produced);
}

// --- appending ---

// Appending a string to itself goes through a copy (see AppendBytes).
LetStringA& LetStringA::Append(const LetStringA& other) {
    return AppendBytes(other.buffer, other.buffer ? other.length : 0);
}

LetStringA& LetStringA::Append(const char* ansi) {
    unsigned n = ansi ? BoundedLengthA(ansi, kAnsiBound) : 0;
    return AppendBytes(ansi, n);
}

// Adds the UTF-16 bytes even to an ANSI string: L"ab" makes it 4 bytes longer.
LetStringA& LetStringA::Append(const wchar_t* text) {
    return AppendBytes(text, MeasureWide(text) * 2);
}

LetStringA& LetStringA::AppendBytes(const void* bytes, unsigned n) {
    Ops::AppendIn(*this, bytes, n);
    return *this;
}

LetStringA LetStringA::Concat(const LetStringA& other) const { return Ops::Concat(*this, other); }

// --- access ---

const char* LetStringA::CStr() const {
    if (!buffer)
        return letstr::Missing(kMissingStringTextA, "letstringa", __LINE__, "buffer");
    // Writes even though the method is const, so the terminator need not be kept up to date by the
    // methods that change the text. This relies on length staying at or below capacity - 2.
    buffer[length] = 0;
    buffer[length + 1] = 0;
    return buffer;
}

// Returns null for a missing buffer, not the error text, because the caller may write through the
// result. Writing does not update the length; SetLength or UpdateLength has to follow if the
// text's size changed.
char* LetStringA::Buffer() {
    if (!buffer)
        return letstr::Missing<char>(nullptr, "letstringa", __LINE__, "buffer");
    CStr();
    return buffer;
}

const char* CStrOf(const LetStringA* s) {
    return s ? s->CStr() : letstr::Missing(kMissingStringTextA, "letstringa", __LINE__, "string");
}

const char& LetStringA::CharAt(unsigned i) const { return Ops::CharAt(*this, i); }
char LetStringA::FirstChar() const { return Ops::FirstChar(*this); }
char LetStringA::LastChar() const { return Ops::LastChar(*this); }
void LetStringA::SetFirstChar(const char* byte) { Ops::SetFirstChar(*this, byte); }
void LetStringA::DropLast() { Ops::DropLast(*this); }
unsigned LetStringA::State() const { return Ops::State(*this); }
int LetStringA::ToInt() const { return length ? letstr::TextToInt(CStr(), width != 0) : 0; }

// --- substrings ---

LetStringA LetStringA::Mid(unsigned pos, unsigned count) const {
    // Positions are bytes even at width 1, where one unit takes two: in L"abc" the middle
    // character is Mid(2, 2).
    return Ops::Mid(*this, pos, count);
}
LetStringA LetStringA::Left(unsigned n) const { return Mid(0, n); }
LetStringA LetStringA::Right(unsigned n) const { return Ops::Right(*this, n); }
unsigned LetStringA::KeepMid(unsigned pos, unsigned count) {
    return Ops::KeepMid(*this, pos, count);
}
void LetStringA::KeepLeft(unsigned n) { Ops::KeepMid(*this, 0, n); }
void LetStringA::KeepRight(unsigned n) { Ops::KeepRight(*this, n); }
unsigned LetStringA::Delete(unsigned pos, unsigned count) { return Ops::Delete(*this, pos, count); }
unsigned LetStringA::DeleteLeft(unsigned n) { return Delete(0, n); }
unsigned LetStringA::DeleteRight(unsigned n) { return Ops::DeleteRight(*this, n); }
unsigned LetStringA::CommonPrefix(const LetStringA& other) const {
    return Ops::CommonPrefix(*this, other);
}

// --- blanks: width 1 walks UTF-16 units; the length stays in bytes ---

void LetStringA::TrimLeft() { Ops::TrimLeft(*this); }
void LetStringA::TrimRight() { Ops::TrimRight(*this); }
void LetStringA::Trim() { Ops::Trim(*this); }
void LetStringA::RemoveSpaces() { RemoveChar(' '); }
void LetStringA::CollapseSpaces() { Ops::CollapseSpaces(*this); }
// Where char is signed, the cast keeps byte 0xE9 at 233, the form UnitAt returns; without it the
// value would be negative.
void LetStringA::RemoveChar(char c) { Ops::RemoveUnit(*this, static_cast<unsigned char>(c)); }
void LetStringA::BlankControls() { Ops::BlankControls(*this); }

// --- comparison ---

int LetStringA::CompareNoCase(const LetStringA& other) const {
    int r;
    // The -1 lengths make the comparison stop at the first NUL, so bytes after an embedded NUL do
    // not count.
    if (width == 0 && other.width == 0) {
        r = CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, CStr(), -1, other.CStr(), -1);
    } else {
        // A UTF-16 side is compared as UTF-16 text.
        LetStringW a, b;
        // Assign follows each side's width: ANSI is converted, UTF-16 is copied. An ANSI "ab" of 2
        // bytes and a UTF-16 "ab" of 4 bytes both become 2 units and compare equal.
        a.Assign(*this);
        b.Assign(other);
        r = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.CStr(), -1, b.CStr(), -1);
    }
    return letstr::CheckCompare(r, "letstringa", __LINE__, "CompareString");
}

// Failure is 2, so a plain test for a positive result would take a failed comparison for
// "greater".
int LetStringA::CompareI(const LetStringA& other) const {
    return letstr::ScaleCompare(CompareNoCase(other));
}

// The text forms go through a temporary string.
int LetStringA::CompareI(const char* ansi) const { return CompareI(LetStringA(ansi)); }
// The temporary has width 1, so this form compares as UTF-16 even when this string is ANSI.
int LetStringA::CompareI(const wchar_t* text) const { return CompareI(LetStringA(text)); }

int LetStringA::Compare(const LetStringA& other) const { return Ops::Compare(*this, other); }

// --- paths: positions in units of the string's width ---

bool LetStringA::StripFileName() { return Ops::StripFileName(*this); }
bool LetStringA::StripToSeparator() { return StripFileName(); }
// Both spellings of the separators are passed, since the width is known only at run time.
bool LetStringA::KeepFileName() { return Ops::KeepAfterLast(*this, "\\/", L"\\/"); }
bool LetStringA::KeepExtension() { return Ops::KeepAfterLast(*this, ".", L"."); }
bool LetStringA::RemoveExtension() { return Ops::RemoveExtension(*this); }

// The extension step works on the byte string's own measure.
bool LetStringA::FileTitle(LetStringA& out, bool keepExtension) const {
    return Ops::FileTitle(*this, out, keepExtension);
}

// --- resources ---

unsigned LetStringA::LoadString(unsigned id, HINSTANCE module) {
    // Set before loading, so the string counts as ANSI even when nothing is loaded.
    width = 0;
    return Ops::LoadResource(*this, id, module, kLoadStringRoom);
}
