// letstringw.cpp: LetStringW (see letstringw.h).
#include "letstringw.h"

#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "cmnfuncs.h"
#include "letmemory.h"
#include "letstring.h"
#include "letstringa.h"
#include "letstrops.h"

const wchar_t kMissingStringTextW[] = L"Error! If you see this string then programm is buggy! :)";
// A const object has internal linkage in C++ unless an extern declaration comes first.
// letstringa.cpp uses this array too, so that declaration must stay visible here.
const char kMissingStringTextA[] = "Error! If you see this string then programm is buggy! :)";

namespace {

const unsigned kLoadStringRoom = 256;  // units, terminator included
// The longest value, "-2147483648", takes 11 characters plus a terminator, so 15 leaves a little
// to spare.
const unsigned kIntRoom = 15;          // characters for "%d"

// One default for the whole program, used when a load names no module. It is read and written
// without a lock, so set it before other threads load strings.
HINSTANCE g_resourceModule = nullptr;

// Room for n characters: (n + 1) * 2 bytes, at least 4.
const letstr::RoomRule kRule = {2, 2, LetStringW::kMaxRoom, LetAlloc};

typedef letstr::StrOps<LetStringW> Ops;

unsigned MeasureWide(const wchar_t* text) {
    return letstr::MeasureUnits(text, LetStringW::kSourceBound);
}
unsigned MeasureAnsi(const char* text) {
    return letstr::MeasureUnits(text, LetStringW::kSourceBound);
}

}  // namespace

const letstr::RoomRule& LetStringW::Rule() { return kRule; }

// --- construction ---

LetStringW::LetStringW() {
    Init();
    // Even an empty string gets a buffer, 4 bytes, so CStr has a place for its terminator.
    Realloc(0, false);
}

LetStringW::LetStringW(const char* ansi) : LetStringW() { Assign(ansi); }
LetStringW::LetStringW(const wchar_t* text) : LetStringW() { Assign(text); }
LetStringW::LetStringW(const LetStringW& other) : LetStringW() { Assign(other); }

LetStringW::LetStringW(const LetStringW* other) : LetStringW() {
    if (other)
        Assign(*other);
}

// The encoding is guessed from the bytes; see FromBytes.
LetStringW::LetStringW(const void* bytes, unsigned n) : LetStringW() { FromBytes(bytes, n); }

LetStringW::LetStringW(unsigned room) { Ops::Open(*this, room); }

LetStringW::~LetStringW() {
    letstr::ReleaseBuffer(buffer, capacity, length, "letstringw", __LINE__);
}

// Forgets the buffer without releasing it, so it suits only an object that does not own one yet.
void LetStringW::Init() {
    buffer = nullptr;
    capacity = 0;
    length = 0;
}

// --- size and storage ---

// A buffer of exactly (n + 1) * 2 bytes (at least 4). The same size changes
// nothing. Without keep the new contents are undefined and the length is 0.
bool LetStringW::Realloc(unsigned n, bool keep) {
    return letstr::ResizeBuffer(kRule, buffer, capacity, length, n, keep);
}

bool LetStringW::ReserveKeep(unsigned n) { return Realloc(n, true); }
void LetStringW::Reserve(unsigned n) { Realloc(n, true); }
void LetStringW::ReserveDiscard(unsigned n) { Realloc(n, false); }
bool LetStringW::FitKeep() { return Realloc(length, true); }
// The length is passed by value, so Realloc can reset it to 0 without changing the size asked for.
bool LetStringW::FitDiscard() { return Realloc(length, false); }

bool LetStringW::ShrinkToFit() { return Ops::ShrinkToFit(*this); }
void LetStringW::Empty() { letstr::FreshBuffer(kRule, buffer, capacity, length); }
void LetStringW::SetLength(unsigned n) { Ops::SetLength(*this, n); }

unsigned LetStringW::UpdateLength() {
    length = 0;
    if (!buffer)
        return 0;
    // The capacity goes in as bytes and the result comes back in units, which is already this
    // class's length. Without a NUL the string counts as empty, not as full.
    unsigned i = letstr::FindWideNul(buffer, capacity, kSourceBound);
    length = i == letstr::kNone ? 0 : i;
    return length;
}

void LetStringW::Swap(LetStringW& other) { Ops::SwapStorage(*this, other); }

bool LetStringW::Exchange(LetStringW* other) { return Ops::Exchange(*this, other); }
void LetStringW::TakeOver(LetStringW* heapString) { Ops::TakeOver(*this, heapString); }

// --- assignment ---

LetStringW& LetStringW::Assign(const LetStringW& other) {
    if (&other == this)
        return *this;
    unsigned n = other.length;
    if (!other.buffer)
        n = 0;
    // Doubles the room so that later appends may fit: 10 characters get room for 20, which is 42
    // bytes. Above half of kMaxRoom only n is asked for, so the doubling cannot pass the limit.
    Realloc(n <= kMaxRoom / 2 ? 2 * n : n, false);
    if (!HasRoom(n))
        return *this;
    if (n)
        memcpy(buffer, other.buffer, (size_t)n * 2);
    length = n;
    return *this;
}

LetStringW& LetStringW::Set(const LetStringW* other) {
    // The copy turns a null pointer into an empty string, so null clears this one.
    LetStringW copy(other);
    return Assign(copy);
}

LetStringW& LetStringW::Assign(const wchar_t* text) { return FromUtf16(text, MeasureWide(text)); }

LetStringW& LetStringW::Assign(const char* ansi) {
    unsigned n = MeasureAnsi(ansi);
    // Asks for no spare room, unlike SetAnsi: for "abc" this requests 3 characters, SetAnsi 10.
    return FromAnsiRoom(ansi, n, n);
}

LetStringW& LetStringW::SetAnsi(const char* ansi) { return FromAnsi(ansi, MeasureAnsi(ansi)); }

LetStringW& LetStringW::FromUtf16(const void* units, unsigned n) {
    Ops::CopyIn(*this, units, n);
    return *this;
}

LetStringW& LetStringW::FromAnsi(const char* bytes, unsigned n) {
    // The bound guarantees that 2 * n + 4 stays within kMaxRoom; larger input gets room for
    // exactly n.
    unsigned room = n <= (kMaxRoom - 4) / 2 ? 2 * n + 4 : n;
    return FromAnsiRoom(bytes, n, room);
}

// Converts n ANSI bytes into a buffer with room for at least `room`
// characters. The needed size comes from a first conversion call, so a
// double-byte code page can neither truncate nor overrun; the length is the
// number of UTF-16 units produced (one per byte on single-byte code pages).
LetStringW& LetStringW::FromAnsiRoom(const char* bytes, unsigned n, unsigned room) {
    // The API takes the length as an int. A larger n would turn negative there, and -1 would mean
    // "up to the NUL", so such input counts as empty.
    if (!bytes || n > 0x7FFFFFFFu)
        n = 0;
    // Source bytes inside this string's own buffer would be lost in the Realloc below, so the work
    // is done in a second string and swapped in. The recursion ends there, because that string has
    // a buffer of its own.
    if (n && letstr::Holds(buffer, capacity, bytes)) {
        LetStringW copy;
        copy.FromAnsiRoom(bytes, n, room);
        Swap(copy);
        return *this;
    }
    int need = n ? MultiByteToWideChar(CP_ACP, 0, bytes, (int)n, nullptr, 0) : 0;
    if (need < 0)
        need = 0;
    if ((unsigned)need > room)
        room = (unsigned)need;
    // Text that is too long empties the string; it is not cut short.
    if (room > kMaxRoom) {
        Empty();
        return *this;
    }
    Realloc(room, false);
    // Realloc changes nothing when the size is the same, so the old length could otherwise survive
    // a return or a failed conversion.
    length = 0;
    if (!HasRoom((unsigned)need))
        return *this;
    // Passing need as the output size bounds the write to what HasRoom has just confirmed. A
    // failed call returns 0 and leaves the string empty.
    int got = need ? MultiByteToWideChar(CP_ACP, 0, bytes, (int)n, buffer, need) : 0;
    length = got > 0 ? (unsigned)got : 0;
    return *this;
}

// The statistical test looks at the n bytes; as UTF-16 they are n / 2
// units, so no more than n bytes are ever read.
LetStringW& LetStringW::FromBytes(const void* bytes, unsigned n) {
    if (!bytes || n == 0)
        return FromUtf16(nullptr, 0);
    // Goes in as the test to run and comes back as the tests passed, which is why it is checked
    // again after the call.
    int flags = IS_TEXT_UNICODE_STATISTICS;
    // The outcome is a guess from statistics and least reliable for short input; where the
    // encoding is known, FromUtf16 or FromAnsi is the better call. An odd last byte is dropped: 7
    // bytes taken as UTF-16 give 3 units.
    if (n >= 2 && n <= 0x7FFFFFFFu && IsTextUnicode(bytes, (int)n, &flags) &&
        (flags & IS_TEXT_UNICODE_STATISTICS))
        return FromUtf16(bytes, n / 2);
    return FromAnsi(static_cast<const char*>(bytes), n);
}

LetStringW& LetStringW::FromInt(int value) {
    if (Ops::StartOver(*this, kIntRoom))
        length = letstr::FormatInt(buffer, kIntRoom, value);
    return *this;
}

// n counts units when wide is set and bytes otherwise, so callers must convert their length first.
LetStringW& LetStringW::FromWidth(const void* p, unsigned n, bool wide) {
    if (wide)
        return FromUtf16(p, n);
    return FromAnsiRoom(static_cast<const char*>(p), n, n);
}

LetStringW& LetStringW::Assign(const LetStringA& bytes) {
    // The byte string counts bytes, so a UTF-16 one of length 6 is passed on as 3 units.
    bool wide = bytes.GetWidth() == 1;
    return FromWidth(bytes.CStr(), wide ? bytes.Length() / 2 : bytes.Length(), wide);
}

LetStringW& LetStringW::Assign(const LetString& dual) {
    // No halving here, since the dual string already counts characters. RawBuffer leaves its width
    // alone, which a const source requires.
    return FromWidth(dual.RawBuffer(), dual.Length(), dual.GetWidth() == 1);
}

// --- appending ---

// Copies exactly the other's length of units to position length.
LetStringW& LetStringW::Append(const LetStringW& other) {
    Ops::AppendIn(*this, other.buffer, other.buffer ? other.length : 0);
    return *this;
}

// The text forms go through a temporary string.
LetStringW& LetStringW::Append(const wchar_t* text) { return Append(LetStringW(text)); }
// The temporary is complete before this string grows, so the text may come from this string's own
// buffer.
LetStringW& LetStringW::Append(const char* ansi) { return Append(LetStringW(ansi)); }
// Unlike the byte string's method of the same name, this converts: each piece goes through the
// encoding guess of FromBytes on its own.
LetStringW& LetStringW::AppendBytes(const void* bytes, unsigned n) {
    return Append(LetStringW(bytes, n));
}
LetStringW LetStringW::Concat(const LetStringW& other) const { return Ops::Concat(*this, other); }

// --- access ---

const wchar_t* LetStringW::CStr() const {
    if (!buffer)
        return letstr::Missing(kMissingStringTextW, "letstringw", __LINE__, "buffer");
    // Needs one unit beyond the content, which the + 1 in the room rule provides. The length must
    // therefore stay below capacity / 2.
    buffer[length] = 0;
    return buffer;
}

// A missing buffer gives null, so callers have to check before they write.
wchar_t* LetStringW::Buffer() {
    if (!buffer)
        return letstr::Missing<wchar_t>(nullptr, "letstringw", __LINE__, "buffer");
    CStr();
    return buffer;
}

const wchar_t* CStrOf(const LetStringW* s) {
    return s ? s->CStr() : letstr::Missing(kMissingStringTextW, "letstringw", __LINE__, "string");
}

const wchar_t& LetStringW::CharAt(unsigned i) const { return Ops::CharAt(*this, i); }
wchar_t LetStringW::FirstChar() const { return Ops::FirstChar(*this); }
wchar_t LetStringW::LastChar() const { return Ops::LastChar(*this); }
void LetStringW::SetFirstChar(const wchar_t* unit) { Ops::SetFirstChar(*this, unit); }
void LetStringW::DropLast() { Ops::DropLast(*this); }
unsigned LetStringW::State() const { return Ops::State(*this); }
int LetStringW::ToInt() const { return length ? letstr::TextToInt(CStr(), true) : 0; }

// --- substrings ---

LetStringW LetStringW::Mid(unsigned pos, unsigned count) const {
    return Ops::Mid(*this, pos, count);
}
LetStringW LetStringW::Left(unsigned n) const { return Mid(0, n); }
LetStringW LetStringW::Right(unsigned n) const { return Ops::Right(*this, n); }
unsigned LetStringW::KeepMid(unsigned pos, unsigned count) {
    return Ops::KeepMid(*this, pos, count);
}
void LetStringW::KeepLeft(unsigned n) { Ops::KeepMid(*this, 0, n); }
void LetStringW::KeepRight(unsigned n) { Ops::KeepRight(*this, n); }
unsigned LetStringW::Delete(unsigned pos, unsigned count) { return Ops::Delete(*this, pos, count); }
unsigned LetStringW::DeleteLeft(unsigned n) { return Delete(0, n); }
unsigned LetStringW::DeleteRight(unsigned n) { return Ops::DeleteRight(*this, n); }
unsigned LetStringW::CommonPrefix(const LetStringW& other) const {
    return Ops::CommonPrefix(*this, other);
}

// --- blanks ---

void LetStringW::TrimLeft() { Ops::TrimLeft(*this); }
void LetStringW::TrimRight() { Ops::TrimRight(*this); }
void LetStringW::Trim() { Ops::Trim(*this); }
// Removes only the unit 32; tabs and no-break spaces stay.
void LetStringW::RemoveSpaces() { RemoveChar(L' '); }
void LetStringW::CollapseSpaces() { Ops::CollapseSpaces(*this); }
void LetStringW::RemoveChar(wchar_t unit) { Ops::RemoveUnit(*this, unit); }

void LetStringW::BlankNonAlnum() {
    // Works in place and keeps the length: "a-b" becomes "a b". Each UTF-16 unit is tested alone,
    // so the halves of a surrogate pair are judged separately.
    for (unsigned i = 0; i < length; i++) {
        if (!IsCharAlphaNumericW(buffer[i]))
            buffer[i] = L' ';
    }
}

// --- comparison ---

int LetStringW::CompareNoCase(const LetStringW& other) const {
    // The order follows the user's locale, so the same two strings may sort differently on another
    // machine.
    int r = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, CStr(), -1, other.CStr(), -1);
    return letstr::CheckCompare(r, "letstringw", __LINE__, "CompareStringW");
}

int LetStringW::CompareI(const LetStringW& other) const {
    return letstr::ScaleCompare(CompareNoCase(other));
}

// A null text is measured as 0 units and so compares like an empty string.
int LetStringW::CompareI(const wchar_t* text) const { return CompareI(LetStringW(text)); }
int LetStringW::CompareI(const char* ansi) const { return CompareI(LetStringW(ansi)); }

int LetStringW::Compare(const LetStringW& other) const { return Ops::Compare(*this, other); }

// --- paths ---

bool LetStringW::StripFileName() { return Ops::StripFileName(*this); }
bool LetStringW::StripToSeparator() { return StripFileName(); }
bool LetStringW::KeepFileName() { return Ops::KeepAfterLast(*this, "\\/", L"\\/"); }
bool LetStringW::KeepExtension() { return Ops::KeepAfterLast(*this, ".", L"."); }
bool LetStringW::RemoveExtension() { return Ops::RemoveExtension(*this); }

bool LetStringW::FileTitle(LetStringW& out, bool keepExtension) const {
    return Ops::FileTitle(*this, out, keepExtension);
}

// --- resources ---

void LetStringW::SetResourceModule(HINSTANCE module) { g_resourceModule = module; }
HINSTANCE LetStringW::ResourceModule() { return g_resourceModule; }

HINSTANCE letstr::ResourceModuleOr(HINSTANCE module) {
    // The caller's module wins, then the program-wide default, then the executable. Strings kept
    // in a DLL are therefore found only if the DLL's handle is given in one of the first two ways.
    return module ? module : (g_resourceModule ? g_resourceModule : GetModuleHandleW(nullptr));
}

unsigned LetStringW::LoadString(unsigned id, HINSTANCE module) {
    return Ops::LoadResource(*this, id, module, kLoadStringRoom);
}
