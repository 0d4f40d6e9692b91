// letstringw.cpp: LetStringW (see letstringw.h).
#include "letstringw.h"

#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "cmnfuncs.h"
#include "letstring.h"
#include "letstringa.h"
#include "letstrops.h"

const wchar_t kMissingStringTextW[] = L"Error! If you see this string then programm is buggy! :)";
const char kMissingStringTextA[] = "Error! If you see this string then programm is buggy! :)";

namespace {

const wchar_t kSeparators[] = L"\\/";
const unsigned kLoadStringRoom = 256;   // units, terminator included
const unsigned kIntRoom = 15;           // characters for "%d"

HINSTANCE g_resourceModule = nullptr;

// Units before the NUL of a terminated source; 0 for null and for a source
// with no NUL within the bound. Never reads the unit at the bound.
unsigned MeasureWide(const wchar_t* text) {
    if (!text)
        return 0;
    unsigned n = 0;
    while (n < LetStringW::kSourceBound && text[n])
        n++;
    return n == LetStringW::kSourceBound ? 0 : n;
}

unsigned MeasureAnsi(const char* text) {
    if (!text)
        return 0;
    unsigned n = 0;
    while (n < LetStringW::kSourceBound && text[n])
        n++;
    return n == LetStringW::kSourceBound ? 0 : n;
}

}  // namespace

// --- construction ---

LetStringW::LetStringW() {
    Init();
    Realloc(0, false);
}

LetStringW::LetStringW(const char* ansi) {
    Init();
    Realloc(0, false);
    Assign(ansi);
}

LetStringW::LetStringW(const wchar_t* text) {
    Init();
    Realloc(0, false);
    Assign(text);
}

LetStringW::LetStringW(const LetStringW& other) {
    Init();
    Realloc(0, false);
    Assign(other);
}

LetStringW::LetStringW(const LetStringW* other) {
    Init();
    Realloc(0, false);
    if (other)
        Assign(*other);
}

LetStringW::LetStringW(const void* bytes, unsigned n) {
    Init();
    Realloc(0, false);
    FromBytes(bytes, n);
}

LetStringW::LetStringW(unsigned room) {
    Init();
    if (!Realloc(room, false))
        Realloc(0, false);
}

LetStringW::~LetStringW() {
    if (!buffer)
        AssertReport("letstringw", __LINE__, "buffer");
    free(buffer);
    Init();
}

void LetStringW::Init() {
    buffer = nullptr;
    capacity = 0;
    length = 0;
}

// --- size and storage ---

// A buffer of exactly (n + 1) * 2 bytes (at least 4). The same size changes
// nothing. Without keep the new contents are undefined and the length is 0.
bool LetStringW::Realloc(unsigned n, bool keep) {
    if (n > kMaxRoom)
        return false;
    unsigned size = (n + 1) * 2;
    if (size < 4)
        size = 4;
    if (buffer && size == capacity)
        return false;
    wchar_t* fresh = static_cast<wchar_t*>(malloc(size));
    if (!fresh)
        return false;
    unsigned kept = 0;
    if (buffer) {
        if (keep) {
            kept = n < length ? n : length;
            memcpy(fresh, buffer, (size_t)kept * 2);
        }
        free(buffer);
    }
    buffer = fresh;
    length = kept;
    capacity = size;
    return true;
}

bool LetStringW::ReserveKeep(unsigned n) { return Realloc(n, true); }
void LetStringW::Reserve(unsigned n) { Realloc(n, true); }
void LetStringW::ReserveDiscard(unsigned n) { Realloc(n, false); }
bool LetStringW::FitKeep() { return Realloc(length, true); }
bool LetStringW::FitDiscard() { return Realloc(length, false); }

bool LetStringW::ShrinkToFit() {
    if (!buffer || capacity <= (length + 1) * 2)
        return false;
    return Realloc(length, true);
}

void LetStringW::Empty() {
    wchar_t* fresh = static_cast<wchar_t*>(malloc(4));
    length = 0;
    if (!fresh)
        return;
    free(buffer);
    buffer = fresh;
    capacity = 4;
}

void LetStringW::SetLength(unsigned n) {
    if (!buffer || capacity < 4) {
        length = 0;
        return;
    }
    if (((unsigned long long)n + 1) * 2 >= capacity)
        length = capacity / 2 - 1;
    else
        length = n;
}

unsigned LetStringW::UpdateLength() {
    length = 0;
    if (!buffer)
        return 0;
    unsigned units = capacity / 2;
    if (units > kSourceBound)
        units = kSourceBound;
    for (unsigned i = 0; i < units; i++) {
        if (buffer[i] == 0) {
            length = i;
            return length;
        }
    }
    return 0;
}

void LetStringW::Swap(LetStringW& other) {
    wchar_t* b = buffer;
    unsigned c = capacity, l = length;
    buffer = other.buffer;
    capacity = other.capacity;
    length = other.length;
    other.buffer = b;
    other.capacity = c;
    other.length = l;
}

bool LetStringW::Exchange(LetStringW* other) {
    if (!other)
        return false;
    Swap(*other);
    return true;
}

void LetStringW::TakeOver(LetStringW* heapString) {
    if (!heapString || heapString == this)
        return;
    Swap(*heapString);
    delete heapString;
}

bool LetStringW::Owns(const void* p) const {
    const char* c = static_cast<const char*>(p);
    const char* b = reinterpret_cast<const char*>(buffer);
    return buffer && c >= b && c < b + capacity;
}

// --- assignment ---

LetStringW& LetStringW::Assign(const LetStringW& other) {
    if (&other == this)
        return *this;
    unsigned n = other.length;
    if (!other.buffer)
        n = 0;
    Realloc(n <= kMaxRoom / 2 ? 2 * n : n, false);
    if (!HasRoom(n))
        return *this;
    if (n)
        memcpy(buffer, other.buffer, (size_t)n * 2);
    length = n;
    return *this;
}

LetStringW& LetStringW::Set(const LetStringW* other) {
    LetStringW copy(other);
    return Assign(copy);
}

LetStringW& LetStringW::Assign(const wchar_t* text) {
    return FromUtf16(text, MeasureWide(text));
}

LetStringW& LetStringW::Assign(const char* ansi) {
    unsigned n = MeasureAnsi(ansi);
    return FromAnsiRoom(ansi, n, n);
}

LetStringW& LetStringW::SetAnsi(const char* ansi) {
    return FromAnsi(ansi, MeasureAnsi(ansi));
}

LetStringW& LetStringW::FromUtf16(const void* units, unsigned n) {
    if (!units || n > kMaxRoom)
        n = 0;
    if (n && Owns(units)) {
        LetStringW copy;
        copy.FromUtf16(units, n);
        Swap(copy);
        return *this;
    }
    Realloc(n, false);
    length = 0;
    if (!HasRoom(n))
        return *this;
    if (n)
        memcpy(buffer, units, (size_t)n * 2);
    length = n;
    return *this;
}

LetStringW& LetStringW::FromAnsi(const char* bytes, unsigned n) {
    unsigned room = n <= (kMaxRoom - 4) / 2 ? 2 * n + 4 : n;
    return FromAnsiRoom(bytes, n, room);
}

// Converts n ANSI bytes into a buffer with room for at least `room`
// characters. The needed size comes from a first conversion call, so a
// double-byte code page can neither truncate nor overrun; the length is the
// number of UTF-16 units produced (one per byte on single-byte code pages).
LetStringW& LetStringW::FromAnsiRoom(const char* bytes, unsigned n, unsigned room) {
    if (!bytes || n > 0x7FFFFFFFu)
        n = 0;
    if (n && Owns(bytes)) {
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
    if (room > kMaxRoom) {
        Empty();
        return *this;
    }
    Realloc(room, false);
    length = 0;
    if (!HasRoom((unsigned)need))
        return *this;
    int got = need ? MultiByteToWideChar(CP_ACP, 0, bytes, (int)n, buffer, need) : 0;
    length = got > 0 ? (unsigned)got : 0;
    return *this;
}

// The statistical test looks at the n bytes; as UTF-16 they are n / 2
// units, so no more than n bytes are ever read.
LetStringW& LetStringW::FromBytes(const void* bytes, unsigned n) {
    if (!bytes || n == 0)
        return FromUtf16(nullptr, 0);
    int flags = IS_TEXT_UNICODE_STATISTICS;
    if (n >= 2 && n <= 0x7FFFFFFFu && IsTextUnicode(bytes, (int)n, &flags) &&
        (flags & IS_TEXT_UNICODE_STATISTICS))
        return FromUtf16(bytes, n / 2);
    return FromAnsi(static_cast<const char*>(bytes), n);
}

LetStringW& LetStringW::FromInt(int value) {
    Realloc(kIntRoom, false);
    length = 0;
    if (!HasRoom(kIntRoom))
        return *this;
    _snwprintf(buffer, kIntRoom, L"%d", value);
    buffer[kIntRoom] = 0;
    length = (unsigned)wcslen(buffer);
    return *this;
}

LetStringW& LetStringW::Assign(const LetStringA& bytes) {
    const char* p = bytes.CStr();
    if (bytes.GetWidth() == 1)
        return FromUtf16(p, bytes.Length() / 2);
    return FromAnsiRoom(p, bytes.Length(), bytes.Length());
}

LetStringW& LetStringW::Assign(const LetString& dual) {
    const void* p = dual.RawBuffer();
    if (dual.GetWidth() == 1)
        return FromUtf16(p, dual.Length());
    return FromAnsiRoom(static_cast<const char*>(p), dual.Length(), dual.Length());
}

// --- appending ---

// Copies exactly the other's length of units to position length.
LetStringW& LetStringW::Append(const LetStringW& other) {
    if (&other == this) {
        LetStringW copy(other);
        return Append(copy);
    }
    unsigned add = other.buffer ? other.length : 0;
    if (add == 0)
        return *this;
    if ((unsigned long long)length + add > kMaxRoom)
        return *this;
    unsigned n = length + add;
    ReserveKeep(n);
    if (!HasRoom(n))
        return *this;
    memcpy(buffer + length, other.buffer, (size_t)add * 2);
    length = n;
    return *this;
}

LetStringW& LetStringW::Append(const wchar_t* text) {
    LetStringW t(text);
    return Append(t);
}

LetStringW& LetStringW::Append(const char* ansi) {
    LetStringW t(ansi);
    return Append(t);
}

LetStringW& LetStringW::AppendBytes(const void* bytes, unsigned n) {
    LetStringW t(bytes, n);
    return Append(t);
}

LetStringW LetStringW::Concat(const LetStringW& other) const {
    LetStringW r(*this);
    r.Append(other);
    return r;
}

// --- access ---

const wchar_t* LetStringW::CStr() const {
    if (!buffer) {
        AssertReport("letstringw", __LINE__, "buffer");
        return kMissingStringTextW;
    }
    buffer[length] = 0;
    return buffer;
}

wchar_t* LetStringW::Buffer() {
    if (!buffer) {
        AssertReport("letstringw", __LINE__, "buffer");
        return nullptr;
    }
    buffer[length] = 0;
    return buffer;
}

const wchar_t* CStrOf(const LetStringW* s) {
    if (!s) {
        AssertReport("letstringw", __LINE__, "string");
        return kMissingStringTextW;
    }
    return s->CStr();
}

const wchar_t& LetStringW::CharAt(unsigned i) const {
    static const wchar_t kZero = 0;
    if (!buffer || i > length)
        return kZero;
    if (i == length)
        buffer[length] = 0;
    return buffer[i];
}

wchar_t LetStringW::FirstChar() const { return length ? buffer[0] : 0; }
wchar_t LetStringW::LastChar() const { return length ? buffer[length - 1] : 0; }

void LetStringW::SetFirstChar(const wchar_t* unit) {
    if (!unit || !buffer)
        return;
    buffer[0] = *unit;
    if (length == 0)
        length = 1;
}

void LetStringW::DropLast() {
    if (length)
        length--;
}

unsigned LetStringW::State() const {
    if (!buffer || capacity == 0)
        return 0;
    return length ? 3 : 1;
}

int LetStringW::ToInt() const {
    if (!length)
        return 0;
    return _wtoi(CStr());
}

// --- substrings ---

LetStringW LetStringW::Mid(unsigned pos, unsigned count) const {
    LetStringW r;
    if (pos >= length)
        return r;
    unsigned n = length - pos;
    if (count < n)
        n = count;
    r.FromUtf16(buffer + pos, n);
    return r;
}

LetStringW LetStringW::Left(unsigned n) const { return Mid(0, n); }

LetStringW LetStringW::Right(unsigned n) const {
    unsigned m = n < length ? n : length;
    return Mid(length - m, m);
}

unsigned LetStringW::KeepMid(unsigned pos, unsigned count) {
    LetStringW r = Mid(pos, count);
    Swap(r);
    return length;
}

void LetStringW::KeepLeft(unsigned n) {
    LetStringW r = Left(n);
    Swap(r);
}

void LetStringW::KeepRight(unsigned n) {
    LetStringW r = Right(n);
    Swap(r);
}

unsigned LetStringW::Delete(unsigned pos, unsigned count) {
    if (pos >= length)
        return 0;
    length = letstr::DeleteUnits(buffer, length, pos, count);
    return length;
}

unsigned LetStringW::DeleteLeft(unsigned n) { return Delete(0, n); }

unsigned LetStringW::DeleteRight(unsigned n) {
    length -= n < length ? n : length;
    return length;
}

unsigned LetStringW::CommonPrefix(const LetStringW& other) const {
    if (!buffer || !other.buffer)
        return 0;
    return letstr::CommonUnits(buffer, length, other.buffer, other.length);
}

// --- blanks ---

void LetStringW::TrimLeft() {
    if (length)
        length = letstr::TrimLeftUnits(buffer, length);
}

void LetStringW::TrimRight() {
    if (length)
        length = letstr::TrimRightUnits(buffer, length);
}

void LetStringW::Trim() {
    TrimRight();
    TrimLeft();
}

void LetStringW::RemoveSpaces() { RemoveChar(L' '); }

void LetStringW::CollapseSpaces() {
    if (length)
        length = letstr::CollapseUnits(buffer, length);
}

void LetStringW::RemoveChar(wchar_t unit) {
    if (length)
        length = letstr::RemoveUnits(buffer, length, unit);
}

void LetStringW::BlankNonAlnum() {
    for (unsigned i = 0; i < length; i++) {
        if (!IsCharAlphaNumericW(buffer[i]))
            buffer[i] = L' ';
    }
}

// --- comparison ---

int LetStringW::CompareNoCase(const LetStringW& other) const {
    int r = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, CStr(), -1, other.CStr(), -1);
    if (r == 0) {
        AssertReport("letstringw", __LINE__, "CompareStringW");
        ReportLastError();
    }
    return r;
}

int LetStringW::CompareI(const LetStringW& other) const {
    switch (CompareNoCase(other)) {
    case CSTR_LESS_THAN: return -1;
    case CSTR_EQUAL: return 0;
    case CSTR_GREATER_THAN: return 1;
    default: return 2;
    }
}

int LetStringW::CompareI(const wchar_t* text) const {
    LetStringW t(text);
    return CompareI(t);
}

int LetStringW::CompareI(const char* ansi) const {
    LetStringW t(ansi);
    return CompareI(t);
}

int LetStringW::Compare(const LetStringW& other) const {
    if (length != other.length)
        return length > other.length ? 1 : -1;
    for (unsigned i = 0; i < length; i++) {
        if (buffer[i] != other.buffer[i])
            return buffer[i] > other.buffer[i] ? 1 : -1;
    }
    return 0;
}

// --- paths ---

bool LetStringW::StripFileName() {
    unsigned i = length ? letstr::LastInSet(buffer, length, kSeparators) : letstr::kNone;
    if (i == letstr::kNone) {
        length = 0;
        return false;
    }
    length = i + 1;
    return true;
}

bool LetStringW::StripToSeparator() { return StripFileName(); }

bool LetStringW::KeepFileName() {
    unsigned i = length ? letstr::LastInSet(buffer, length, kSeparators) : letstr::kNone;
    if (i == letstr::kNone || i + 1 >= length)
        return false;
    Delete(0, i + 1);
    return true;
}

bool LetStringW::KeepExtension() {
    unsigned i = length ? letstr::LastInSet(buffer, length, L".") : letstr::kNone;
    if (i == letstr::kNone || i + 1 >= length)
        return false;
    Delete(0, i + 1);
    return true;
}

bool LetStringW::RemoveExtension() {
    KeepFileName();
    unsigned i = length ? letstr::LastInSet(buffer, length, L".") : letstr::kNone;
    if (i == letstr::kNone || i + 1 >= length)
        return false;
    length = i + 1;
    return true;
}

bool LetStringW::FileTitle(LetStringW& out, bool keepExtension) const {
    unsigned i = length ? letstr::LastInSet(buffer, length, L"\\") : letstr::kNone;
    if (i == letstr::kNone || i + 1 >= length) {
        out.Empty();
        return false;
    }
    out.FromUtf16(buffer + i + 1, length - i - 1);
    if (keepExtension)
        return false;
    unsigned dot = letstr::kNone;
    for (unsigned k = out.length; k-- > 2;) {
        if (out.buffer[k] == L'.') {
            dot = k;
            break;
        }
    }
    if (dot == letstr::kNone)
        return false;
    out.length = dot;
    while (out.length && (out.buffer[out.length - 1] == L'.' || out.buffer[out.length - 1] == L' '))
        out.length--;
    return out.length != 0;
}

// --- resources ---

void LetStringW::SetResourceModule(HINSTANCE module) { g_resourceModule = module; }
HINSTANCE LetStringW::ResourceModule() { return g_resourceModule; }

unsigned LetStringW::LoadString(unsigned id, HINSTANCE module) {
    Realloc(kLoadStringRoom, false);
    length = 0;
    if (!HasRoom(kLoadStringRoom))
        return 0;
    HINSTANCE m = module ? module : (g_resourceModule ? g_resourceModule : GetModuleHandleW(nullptr));
    int n = ::LoadStringW(m, id, buffer, (int)kLoadStringRoom);
    length = n > 0 ? (unsigned)n : 0;
    return length;
}
