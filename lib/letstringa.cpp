// letstringa.cpp: LetStringA (see letstringa.h).
#include "letstringa.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "cmnfuncs.h"
#include "letstrops.h"

namespace {

const unsigned kLoadStringRoom = 256;   // bytes, terminator included
const unsigned kIntRoomNarrow = 11;     // "-2147483648"
const unsigned kIntRoomWide = 24;       // the same in UTF-16 with room to spare
const char kSeparatorsA[] = "\\/";
const wchar_t kSeparatorsW[] = L"\\/";

// UTF-16 units before the NUL; 0 for null or no NUL within the bound.
unsigned MeasureWide(const wchar_t* text) {
    if (!text)
        return 0;
    unsigned n = 0;
    while (n < LetStringA::kWideBound && text[n])
        n++;
    return n == LetStringA::kWideBound ? 0 : n;
}

// The conversion of n UTF-16 units into a new malloc'd buffer with room
// for at least minRoom bytes plus two terminator bytes; the byte count in
// *produced. The size comes from a first conversion call.
char* WideToAnsiBuffer(const wchar_t* units, unsigned n, unsigned minRoom, const char* defaultChar,
                       unsigned* produced) {
    *produced = 0;
    int need = 0;
    if (n) {
        need = WideCharToMultiByte(CP_ACP, 0, units, (int)n, nullptr, 0, nullptr, nullptr);
        if (need < 0)
            need = 0;
    }
    unsigned room = (unsigned)need > minRoom ? (unsigned)need : minRoom;
    if (room > LetStringA::kMaxRoom)
        return nullptr;
    char* out = static_cast<char*>(malloc(room + 2 < 4 ? 4 : room + 2));
    if (!out)
        return nullptr;
    int got = 0;
    if (need) {
        BOOL usedDefault = FALSE;
        got = WideCharToMultiByte(CP_ACP, 0, units, (int)n, out, need, defaultChar,
                                  defaultChar ? &usedDefault : nullptr);
        if (got <= 0 && defaultChar)   // code pages that take no default character
            got = WideCharToMultiByte(CP_ACP, 0, units, (int)n, out, need, nullptr, nullptr);
    }
    *produced = got > 0 ? (unsigned)got : 0;
    out[*produced] = 0;
    out[*produced + 1] = 0;
    return out;
}

}  // namespace

// --- construction ---

LetStringA::LetStringA() {
    Init();
    Realloc(0, false);
}

LetStringA::LetStringA(const char* ansi) {
    Init();
    Realloc(0, false);
    Assign(ansi);
}

LetStringA::LetStringA(const wchar_t* text) {
    Init();
    Realloc(0, false);
    AssignWide(text);
}

LetStringA::LetStringA(const LetStringA& other) : LetStrBase<unsigned long>() {
    Init();
    Realloc(0, false);
    Assign(other);
}

LetStringA::LetStringA(const LetStringA* other) {
    Init();
    Realloc(0, false);
    if (other)
        Assign(*other);
}

LetStringA::LetStringA(const void* bytes, unsigned n) {
    Init();
    Realloc(0, false);
    AssignRawAnsi(bytes, n);
}

LetStringA::LetStringA(unsigned room) {
    Init();
    if (!Realloc(room, false))
        Realloc(0, false);
}

LetStringA::~LetStringA() {
    if (!buffer)
        AssertReport("letstringa", __LINE__, "buffer");
    free(buffer);
    capacity = 0;
    length = 0;
    buffer = nullptr;
}

void LetStringA::Init() {
    capacity = 0;
    length = 0;
    buffer = nullptr;
    convert = 1;
    width = 0;
}

bool LetStringA::Owns(const void* p) const {
    const char* c = static_cast<const char*>(p);
    return buffer && c >= buffer && c < buffer + capacity;
}

// --- size and storage ---

bool LetStringA::Realloc(unsigned n, bool keep) {
    if (n > kMaxRoom)
        return false;
    unsigned size = n + 2;
    if (size < 4)
        size = 4;
    if (buffer && size == capacity)
        return false;
    char* fresh = static_cast<char*>(malloc(size));
    if (!fresh)
        return false;
    unsigned kept = 0;
    if (buffer) {
        if (keep) {
            kept = n < length ? n : length;
            memcpy(fresh, buffer, kept);
        }
        free(buffer);
    }
    buffer = fresh;
    length = kept;
    capacity = size;
    return true;
}

bool LetStringA::ReserveKeep(unsigned n) { return Realloc(n, true); }
void LetStringA::ReserveDiscard(unsigned n) { Realloc(n, false); }
bool LetStringA::FitKeep() { return Realloc(length, true); }
bool LetStringA::FitDiscard() { return Realloc(length, false); }

bool LetStringA::ShrinkToFit() {
    if (!buffer || capacity <= length + 2 || capacity <= 4)
        return false;
    return Realloc(length, true);
}

void LetStringA::Empty() {
    char* fresh = static_cast<char*>(malloc(4));
    length = 0;
    if (!fresh)
        return;
    free(buffer);
    buffer = fresh;
    capacity = 4;
}

void LetStringA::SetLength(unsigned n) {
    if (!buffer || capacity < 4) {
        length = 0;
        return;
    }
    if ((unsigned long long)n + 2 >= capacity)
        length = capacity - 2;
    else
        length = n;
}

unsigned LetStringA::UpdateLength() {
    length = 0;
    if (!buffer || capacity < 4)
        return 0;
    if (width == 0) {
        for (unsigned i = 0; i < capacity - 1; i++) {
            if (buffer[i] == 0) {
                length = i;
                break;
            }
        }
        return length;
    }
    const wchar_t* units = reinterpret_cast<const wchar_t*>(buffer);
    unsigned max = capacity / 2;
    if (max > kWideBound)
        max = kWideBound;
    for (unsigned i = 0; i < max; i++) {
        if (units[i] == 0) {
            length = i * 2;
            break;
        }
    }
    return length;
}

void LetStringA::Swap(LetStringA& other) {
    unsigned c = capacity, l = length;
    char* b = buffer;
    unsigned char cv = convert;
    unsigned short w = width;
    capacity = other.capacity;
    length = other.length;
    buffer = other.buffer;
    convert = other.convert;
    width = other.width;
    other.capacity = c;
    other.length = l;
    other.buffer = b;
    other.convert = cv;
    other.width = w;
}

bool LetStringA::Exchange(LetStringA* other) {
    if (!other)
        return false;
    Swap(*other);
    return true;
}

void LetStringA::TakeOver(LetStringA* heapString) {
    if (!heapString || heapString == this)
        return;
    Swap(*heapString);
    delete heapString;
}

unsigned LetStringA::SetConvert(unsigned c) {
    unsigned old = convert;
    convert = static_cast<unsigned char>(c);
    return old;
}

// --- assignment ---

LetStringA& LetStringA::Assign(const LetStringA& other) {
    if (&other == this)
        return *this;
    unsigned n = other.buffer ? other.length : 0;
    unsigned room = other.capacity >= 4 ? other.capacity - 2 : 0;
    if (room < n)
        room = n;
    Realloc(room, false);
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
    if (!bytes || n > kMaxRoom)
        n = 0;
    if (n && Owns(bytes)) {
        LetStringA copy;
        copy.AssignRaw(bytes, n);
        unsigned short w = width;
        Swap(copy);
        width = w;
        convert = copy.convert;
        return *this;
    }
    Realloc(n, false);
    length = 0;
    if (!HasRoom(n))
        return *this;
    if (n)
        memcpy(buffer, bytes, n);
    length = n;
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
    Realloc(room, false);
    length = 0;
    if (!HasRoom(room))
        return *this;
    if (width) {
        wchar_t* units = reinterpret_cast<wchar_t*>(buffer);
        _snwprintf(units, room / 2, L"%d", value);
        units[room / 2] = 0;
        length = (unsigned)wcslen(units) * 2;
    } else {
        _snprintf(buffer, room, "%d", value);
        buffer[room] = 0;
        length = (unsigned)strlen(buffer);
    }
    return *this;
}

bool LetStringA::WideToAnsi() {
    if (length == 0 || !buffer) {
        Realloc(0, false);
        length = 0;
        width = 0;
        return true;
    }
    CStr();
    unsigned produced = 0;
    char* out = WideToAnsiBuffer(reinterpret_cast<const wchar_t*>(buffer), length / 2, length, nullptr,
                                 &produced);
    if (!out) {
        Empty();
        width = 0;
        return true;
    }
    unsigned need = produced > length ? produced : length;
    free(buffer);
    buffer = out;
    capacity = need + 2 < 4 ? 4 : need + 2;
    length = produced;
    width = 0;
    return true;
}

void LetStringA::ConvertUnicode() {
    CStr();
    if (length < 2)
        return;
    unsigned char b0 = static_cast<unsigned char>(buffer[0]);
    unsigned char b1 = static_cast<unsigned char>(buffer[1]);
    bool little = b0 == 0xFF && b1 == 0xFE;
    bool big = b0 == 0xFE && b1 == 0xFF;
    if (!little && !big)
        return;
    unsigned units = length / 2;
    if (big) {
        for (unsigned i = 0; i + 1 < units * 2; i += 2) {
            char t = buffer[i];
            buffer[i] = buffer[i + 1];
            buffer[i + 1] = t;
        }
    }
    unsigned produced = 0;
    char* out = WideToAnsiBuffer(reinterpret_cast<const wchar_t*>(buffer), units, 0, " ", &produced);
    if (!out) {
        Empty();
        return;
    }
    free(buffer);
    buffer = out;
    capacity = produced + 2 < 4 ? 4 : produced + 2;
    length = produced;
}

// --- appending ---

LetStringA& LetStringA::Append(const LetStringA& other) {
    if (&other == this) {
        LetStringA copy(other);
        return AppendBytes(copy.buffer, copy.length);
    }
    return AppendBytes(other.buffer, other.buffer ? other.length : 0);
}

LetStringA& LetStringA::Append(const char* ansi) {
    unsigned n = ansi ? BoundedLengthA(ansi, kAnsiBound) : 0;
    return AppendBytes(ansi, n);
}

LetStringA& LetStringA::Append(const wchar_t* text) {
    return AppendBytes(text, MeasureWide(text) * 2);
}

LetStringA& LetStringA::AppendBytes(const void* bytes, unsigned n) {
    if (!bytes || n == 0)
        return *this;
    if (Owns(bytes)) {
        LetStringA copy(bytes, n);
        return AppendBytes(copy.buffer, copy.length);
    }
    if ((unsigned long long)length + n > kMaxRoom)
        return *this;
    unsigned total = length + n;
    ReserveKeep(total);
    if (!HasRoom(total))
        return *this;
    memcpy(buffer + length, bytes, n);
    length = total;
    return *this;
}

LetStringA LetStringA::Concat(const LetStringA& other) const {
    LetStringA r(*this);
    r.Append(other);
    return r;
}

// --- access ---

const char* LetStringA::CStr() const {
    if (!buffer) {
        AssertReport("letstringa", __LINE__, "buffer");
        return kMissingStringTextA;
    }
    buffer[length] = 0;
    buffer[length + 1] = 0;
    return buffer;
}

char* LetStringA::Buffer() {
    if (!buffer) {
        AssertReport("letstringa", __LINE__, "buffer");
        return nullptr;
    }
    CStr();
    return buffer;
}

const char* CStrOf(const LetStringA* s) {
    if (!s) {
        AssertReport("letstringa", __LINE__, "string");
        return kMissingStringTextA;
    }
    return s->CStr();
}

const char& LetStringA::CharAt(unsigned i) const {
    static const char kZero = 0;
    if (!buffer || i > length)
        return kZero;
    if (i == length)
        CStr();
    return buffer[i];
}

char LetStringA::FirstChar() const { return length ? buffer[0] : 0; }
char LetStringA::LastChar() const { return length ? buffer[length - 1] : 0; }

void LetStringA::SetFirstChar(const char* byte) {
    if (!byte || !buffer)
        return;
    buffer[0] = *byte;
    if (length == 0)
        length = 1;
}

void LetStringA::DropLast() {
    if (length)
        length--;
}

unsigned LetStringA::State() const {
    if (!buffer || capacity == 0)
        return 0;
    return length ? 3 : 1;
}

int LetStringA::ToInt() const {
    if (!length)
        return 0;
    if (width)
        return _wtoi(WStr());
    return atoi(CStr());
}

// --- substrings ---

LetStringA LetStringA::Mid(unsigned pos, unsigned count) const {
    LetStringA r;
    r.width = width;
    if (pos >= length)
        return r;
    unsigned n = length - pos;
    if (count < n)
        n = count;
    r.AssignRaw(buffer + pos, n);
    return r;
}

LetStringA LetStringA::Left(unsigned n) const { return Mid(0, n); }

LetStringA LetStringA::Right(unsigned n) const {
    unsigned m = n < length ? n : length;
    return Mid(length - m, m);
}

unsigned LetStringA::KeepMid(unsigned pos, unsigned count) {
    LetStringA r = Mid(pos, count);
    Swap(r);
    return length;
}

void LetStringA::KeepLeft(unsigned n) {
    LetStringA r = Left(n);
    Swap(r);
}

void LetStringA::KeepRight(unsigned n) {
    LetStringA r = Right(n);
    Swap(r);
}

unsigned LetStringA::Delete(unsigned pos, unsigned count) {
    if (pos >= length)
        return 0;
    length = letstr::DeleteUnits(buffer, length, pos, count);
    return length;
}

unsigned LetStringA::DeleteLeft(unsigned n) { return Delete(0, n); }

unsigned LetStringA::DeleteRight(unsigned n) {
    length -= n < length ? n : length;
    return length;
}

unsigned LetStringA::CommonPrefix(const LetStringA& other) const {
    if (!buffer || !other.buffer)
        return 0;
    return letstr::CommonUnits(buffer, length, other.buffer, other.length);
}

// --- blanks: width 1 walks UTF-16 units; the length stays in bytes ---

void LetStringA::TrimLeft() {
    if (!length)
        return;
    if (width)
        length = 2 * letstr::TrimLeftUnits(reinterpret_cast<wchar_t*>(buffer), length / 2);
    else
        length = letstr::TrimLeftUnits(buffer, length);
}

void LetStringA::TrimRight() {
    if (!length)
        return;
    if (width)
        length = 2 * letstr::TrimRightUnits(reinterpret_cast<wchar_t*>(buffer), length / 2);
    else
        length = letstr::TrimRightUnits(buffer, length);
}

void LetStringA::Trim() {
    TrimRight();
    TrimLeft();
}

void LetStringA::RemoveSpaces() { RemoveChar(' '); }

void LetStringA::CollapseSpaces() {
    if (!length)
        return;
    if (width)
        length = 2 * letstr::CollapseUnits(reinterpret_cast<wchar_t*>(buffer), length / 2);
    else
        length = letstr::CollapseUnits(buffer, length);
}

void LetStringA::RemoveChar(char c) {
    if (!length)
        return;
    if (width)
        length = 2 * letstr::RemoveUnits(reinterpret_cast<wchar_t*>(buffer), length / 2,
                                         (wchar_t)(unsigned char)c);
    else
        length = letstr::RemoveUnits(buffer, length, c);
}

void LetStringA::BlankControls() {
    if (width) {
        wchar_t* u = reinterpret_cast<wchar_t*>(buffer);
        for (unsigned i = 0; i < length / 2; i++) {
            if (u[i] < 16)
                u[i] = L' ';
        }
        return;
    }
    for (unsigned i = 0; i < length; i++) {
        if (static_cast<unsigned char>(buffer[i]) < 16)
            buffer[i] = ' ';
    }
}

// --- comparison ---

int LetStringA::CompareNoCase(const LetStringA& other) const {
    int r;
    if (width == 0 && other.width == 0) {
        r = CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, CStr(), -1, other.CStr(), -1);
    } else {
        // A UTF-16 side is compared as UTF-16 text.
        LetStringW a, b;
        a.Assign(*this);
        b.Assign(other);
        r = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.CStr(), -1, b.CStr(), -1);
    }
    if (r == 0) {
        AssertReport("letstringa", __LINE__, "CompareString");
        ReportLastError();
    }
    return r;
}

int LetStringA::CompareI(const LetStringA& other) const {
    switch (CompareNoCase(other)) {
    case CSTR_LESS_THAN: return -1;
    case CSTR_EQUAL: return 0;
    case CSTR_GREATER_THAN: return 1;
    default: return 2;
    }
}

int LetStringA::CompareI(const char* ansi) const {
    LetStringA t(ansi);
    return CompareI(t);
}

int LetStringA::CompareI(const wchar_t* text) const {
    LetStringA t(text);
    return CompareI(t);
}

int LetStringA::Compare(const LetStringA& other) const {
    if (length != other.length)
        return length > other.length ? 1 : -1;
    for (unsigned i = 0; i < length; i++) {
        signed char a = static_cast<signed char>(buffer[i]);
        signed char b = static_cast<signed char>(other.buffer[i]);
        if (a != b)
            return a > b ? 1 : -1;
    }
    return 0;
}

// --- paths: positions in units of the string's width ---

namespace {

// Byte index of the last unit in set, kNone when none.
unsigned LastSeparator(const char* buffer, unsigned length, unsigned width, const char* setA,
                       const wchar_t* setW) {
    if (!length)
        return letstr::kNone;
    if (width) {
        unsigned i = letstr::LastInSet(reinterpret_cast<const wchar_t*>(buffer), length / 2, setW);
        return i == letstr::kNone ? i : i * 2;
    }
    return letstr::LastInSet(buffer, length, setA);
}

}  // namespace

bool LetStringA::StripFileName() {
    unsigned i = LastSeparator(buffer, length, width, kSeparatorsA, kSeparatorsW);
    if (i == letstr::kNone) {
        length = 0;
        return false;
    }
    length = i + UnitSize();
    return true;
}

bool LetStringA::StripToSeparator() { return StripFileName(); }

bool LetStringA::KeepFileName() {
    unsigned i = LastSeparator(buffer, length, width, kSeparatorsA, kSeparatorsW);
    if (i == letstr::kNone || i + UnitSize() >= length)
        return false;
    Delete(0, i + UnitSize());
    return true;
}

bool LetStringA::KeepExtension() {
    unsigned i = LastSeparator(buffer, length, width, ".", L".");
    if (i == letstr::kNone || i + UnitSize() >= length)
        return false;
    Delete(0, i + UnitSize());
    return true;
}

bool LetStringA::RemoveExtension() {
    KeepFileName();
    unsigned i = LastSeparator(buffer, length, width, ".", L".");
    if (i == letstr::kNone || i + UnitSize() >= length)
        return false;
    length = i + UnitSize();
    return true;
}

bool LetStringA::FileTitle(LetStringA& out, bool keepExtension) const {
    unsigned u = UnitSize();
    unsigned i = LastSeparator(buffer, length, width, "\\", L"\\");
    if (i == letstr::kNone || i + u >= length) {
        out.Empty();
        out.width = width;
        return false;
    }
    out.AssignRaw(buffer + i + u, length - i - u);
    out.width = width;
    if (keepExtension)
        return false;
    unsigned units = out.length / u;
    unsigned dot = letstr::kNone;
    for (unsigned k = units; k-- > 2;) {
        unsigned c = u == 2 ? reinterpret_cast<const wchar_t*>(out.buffer)[k]
                            : static_cast<unsigned char>(out.buffer[k]);
        if (c == '.') {
            dot = k;
            break;
        }
    }
    if (dot == letstr::kNone)
        return false;
    out.DeleteRight(out.length - dot * u);
    for (;;) {
        unsigned n = out.length / u;
        if (!n)
            break;
        unsigned c = u == 2 ? reinterpret_cast<const wchar_t*>(out.buffer)[n - 1]
                            : static_cast<unsigned char>(out.buffer[n - 1]);
        if (c != '.' && c != ' ')
            break;
        out.DeleteRight(u);
    }
    return out.length != 0;
}

// --- resources ---

unsigned LetStringA::LoadString(unsigned id, HINSTANCE module) {
    Realloc(kLoadStringRoom, false);
    length = 0;
    width = 0;
    if (!HasRoom(kLoadStringRoom))
        return 0;
    HINSTANCE r = LetStringW::ResourceModule();
    HINSTANCE m = module ? module : (r ? r : GetModuleHandleW(nullptr));
    int n = ::LoadStringA(m, id, buffer, (int)kLoadStringRoom);
    length = n > 0 ? (unsigned)n : 0;
    return length;
}
