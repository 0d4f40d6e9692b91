// letstring.cpp: LetString, the dual-width string (see letstring.h).
#include "letstring.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "cmnfuncs.h"
#include "letstringa.h"
#include "letstringw.h"
#include "letstrops.h"

namespace {

// An allocation that fails is tried again a bounded number of times.
const unsigned kAllocTries = 50;
const DWORD kAllocRetryMs = 10;
const unsigned kIntRoom = 14;   // characters appended for "%d"

void* AllocRetry(size_t n) {
    for (unsigned i = 0; i < kAllocTries; i++) {
        void* p = malloc(n);
        if (p)
            return p;
        Sleep(kAllocRetryMs);
    }
    return nullptr;
}

unsigned MeasureWide(const wchar_t* text) {
    if (!text)
        return 0;
    unsigned n = 0;
    while (n < LetString::kWideBound && text[n])
        n++;
    return n == LetString::kWideBound ? 0 : n;
}

template <class T>
unsigned LastOf(const void* b, unsigned n, const T* set) {
    return n ? letstr::LastInSet(static_cast<const T*>(b), n, set) : letstr::kNone;
}

}  // namespace

// --- construction ---

LetString::LetString() : buffer(nullptr), capacity(0), length(0), convert(1), width(0) {
    Realloc(0, false);
}

LetString::LetString(const char* ansi) : LetString() { Assign(ansi); }
LetString::LetString(const wchar_t* text) : LetString() { Assign(text); }
LetString::LetString(const LetString& other) : LetString() { Assign(other); }
LetString::LetString(const LetStringA& bytes) : LetString() { Assign(bytes); }
LetString::LetString(const LetStringW& text) : LetString() { Assign(text); }

LetString::~LetString() {
    if (!buffer)
        AssertReport("letstring", __LINE__, "buffer");
    free(buffer);
    buffer = nullptr;
    capacity = length = 0;
}

// --- size ---

unsigned LetString::RoomBytes(unsigned n) const {
    unsigned bytes = (n + 1) * CharSize();
    return bytes < 4 ? 4 : bytes;
}

bool LetString::Realloc(unsigned n, bool keep) {
    if (n > kMaxRoom)
        return false;
    unsigned size = RoomBytes(n);
    if (buffer && size == capacity)
        return false;
    char* fresh = static_cast<char*>(AllocRetry(size));
    if (!fresh)
        return false;
    unsigned kept = 0;
    if (buffer) {
        if (keep) {
            kept = n < length ? n : length;
            memcpy(fresh, buffer, (size_t)kept * CharSize());
        }
        free(buffer);
    }
    buffer = fresh;
    length = kept;
    capacity = size;
    return true;
}

bool LetString::ReserveKeep(unsigned n) { return Realloc(n, true); }

void LetString::Empty() {
    char* fresh = static_cast<char*>(AllocRetry(4));
    length = 0;
    if (!fresh)
        return;
    free(buffer);
    buffer = fresh;
    capacity = 4;
}

void LetString::SetLength(unsigned n) {
    unsigned max = capacity >= 4 ? capacity / CharSize() - 1 : 0;
    length = n < max ? n : max;
}

void LetString::Swap(LetString& other) {
    char* b = buffer;
    unsigned c = capacity, l = length;
    unsigned char cv = convert;
    unsigned short w = width;
    buffer = other.buffer;
    capacity = other.capacity;
    length = other.length;
    convert = other.convert;
    width = other.width;
    other.buffer = b;
    other.capacity = c;
    other.length = l;
    other.convert = cv;
    other.width = w;
}

unsigned LetString::SetConvert(unsigned c) {
    unsigned old = convert;
    convert = static_cast<unsigned char>(c);
    return old;
}

void LetString::Terminate() const {
    if (!buffer)
        return;
    if (width)
        reinterpret_cast<wchar_t*>(buffer)[length] = 0;
    else
        buffer[length] = 0;
}

// --- width ---

// Converts over length + 1 characters (the terminator included). The size
// of the result comes from a first conversion call; the length becomes the
// number of characters produced (the same on single-byte code pages).
void LetString::SetWidth(unsigned w) {
    w = w ? 1 : 0;
    if (w == width || !buffer)
        return;
    if (length == 0) {
        width = static_cast<unsigned short>(w);
        Realloc(0, false);
        return;
    }
    Terminate();
    if (w == 1) {
        int need = MultiByteToWideChar(CP_ACP, 0, buffer, (int)length + 1, nullptr, 0);
        unsigned room = need > 0 && (unsigned)need > length + 1 ? (unsigned)need - 1 : length;
        wchar_t* out = static_cast<wchar_t*>(AllocRetry(((size_t)room + 1) * 2 < 4 ? 4 : ((size_t)room + 1) * 2));
        if (!out)
            return;
        int got = need > 0 ? MultiByteToWideChar(CP_ACP, 0, buffer, (int)length + 1, out, (int)room + 1) : 0;
        free(buffer);
        buffer = reinterpret_cast<char*>(out);
        capacity = (room + 1) * 2 < 4 ? 4 : (room + 1) * 2;
        length = got > 0 ? (unsigned)got - 1 : 0;
        out[length] = 0;
    } else {
        const wchar_t* units = reinterpret_cast<const wchar_t*>(buffer);
        int need = WideCharToMultiByte(CP_ACP, 0, units, (int)length + 1, nullptr, 0, nullptr, nullptr);
        unsigned room = need > 0 && (unsigned)need > length + 1 ? (unsigned)need - 1 : length;
        char* out = static_cast<char*>(AllocRetry(room + 1 < 4 ? 4 : room + 1));
        if (!out)
            return;
        int got = need > 0 ? WideCharToMultiByte(CP_ACP, 0, units, (int)length + 1, out, (int)room + 1,
                                                 nullptr, nullptr)
                           : 0;
        free(buffer);
        buffer = out;
        capacity = room + 1 < 4 ? 4 : room + 1;
        length = got > 0 ? (unsigned)got - 1 : 0;
        out[length] = 0;
    }
    width = static_cast<unsigned short>(w);
}

const char* LetString::NarrowBuffer() {
    if (!buffer) {
        AssertReport("letstring", __LINE__, "buffer");
        return kMissingStringTextA;
    }
    if (width != 0) {
        if (convert >= 2)
            return kMissingStringTextA;
        SetWidth(0);
        if (width != 0)
            return kMissingStringTextA;
    }
    Terminate();
    return buffer;
}

const wchar_t* LetString::WideBuffer() {
    if (!buffer) {
        AssertReport("letstring", __LINE__, "buffer");
        return kMissingStringTextW;
    }
    if (width != 1) {
        if (convert >= 2)
            return kMissingStringTextW;
        SetWidth(1);
        if (width != 1)
            return kMissingStringTextW;
    }
    Terminate();
    return reinterpret_cast<const wchar_t*>(buffer);
}

const void* LetString::RawBuffer() const {
    if (!buffer) {
        AssertReport("letstring", __LINE__, "buffer");
        if (width)
            return kMissingStringTextW;
        return kMissingStringTextA;
    }
    Terminate();
    return buffer;
}

const wchar_t* WideTextOf(LetString* s) {
    if (!s) {
        AssertReport("letstring", __LINE__, "string");
        return kMissingStringTextW;
    }
    return s->WideBuffer();
}

const char* NarrowTextOf(LetString* s) {
    if (!s) {
        AssertReport("letstring", __LINE__, "string");
        return kMissingStringTextA;
    }
    return s->NarrowBuffer();
}

// --- assignment and appending ---

bool LetString::AssignUnits(const void* p, unsigned n, unsigned w) {
    if (!p || n > kMaxRoom)
        n = 0;
    const char* c = static_cast<const char*>(p);
    if (n && buffer && c >= buffer && c < buffer + capacity) {
        LetString copy;
        copy.AssignUnits(p, n, w);
        unsigned char cv = convert;
        Swap(copy);
        convert = cv;
        return true;
    }
    width = static_cast<unsigned short>(w ? 1 : 0);
    Realloc(n, false);
    length = 0;
    if (!buffer || capacity < RoomBytes(n))
        return false;
    if (n)
        memcpy(buffer, p, (size_t)n * CharSize());
    length = n;
    return true;
}

bool LetString::AppendUnits(const void* p, unsigned n) {
    if (!p || n == 0)
        return true;
    if ((unsigned long long)length + n > kMaxRoom)
        return false;
    const char* c = static_cast<const char*>(p);
    if (buffer && c >= buffer && c < buffer + capacity) {
        LetString copy;
        copy.AssignUnits(p, n, width);
        return AppendUnits(copy.buffer, copy.length);
    }
    unsigned total = length + n;
    ReserveKeep(total);
    if (!buffer || capacity < RoomBytes(total))
        return false;
    memcpy(buffer + (size_t)length * CharSize(), p, (size_t)n * CharSize());
    length = total;
    return true;
}

LetString& LetString::Assign(const LetString& other) {
    if (&other != this)
        AssignUnits(other.buffer, other.buffer ? other.length : 0, other.width);
    return *this;
}

LetString& LetString::Assign(const char* ansi) {
    AssignUnits(ansi, ansi ? BoundedLengthA(ansi, kNarrowBound) : 0, 0);
    return *this;
}

LetString& LetString::Assign(const wchar_t* text) {
    AssignUnits(text, MeasureWide(text), 1);
    return *this;
}

LetString& LetString::Assign(const LetStringA& bytes) {
    unsigned w = bytes.GetWidth();
    AssignUnits(bytes.CStr(), w ? bytes.Length() / 2 : bytes.Length(), w);
    return *this;
}

LetString& LetString::Assign(const LetStringW& text) {
    AssignUnits(text.CStr(), text.Length(), 1);
    return *this;
}

// A string of the other width is converted to this width first.
LetString& LetString::Append(const LetString& other) {
    if (&other == this || other.width != width) {
        LetString copy(other);
        copy.SetWidth(width);
        AppendUnits(copy.buffer, copy.length);
        return *this;
    }
    AppendUnits(other.buffer, other.length);
    return *this;
}

LetString& LetString::Append(const char* ansi) {
    LetString t(ansi);
    return Append(t);
}

LetString& LetString::Append(const wchar_t* text) {
    LetString t(text);
    return Append(t);
}

bool LetString::AppendInt(int value) {
    if (width) {
        wchar_t text[kIntRoom + 2];
        _snwprintf(text, kIntRoom, L"%d", value);
        text[kIntRoom] = 0;
        ReserveKeep(length + kIntRoom);
        return AppendUnits(text, (unsigned)wcslen(text));
    }
    char text[kIntRoom + 2];
    _snprintf(text, kIntRoom, "%d", value);
    text[kIntRoom] = 0;
    ReserveKeep(length + kIntRoom);
    return AppendUnits(text, (unsigned)strlen(text));
}

bool LetString::Format(const char* format, ...) {
    Empty();
    width = 0;
    if (!format)
        return false;
    for (unsigned room = kFormatFirstRoom; room < kFormatLimit; room += kFormatStep) {
        if (!buffer || capacity < room)
            Realloc(room - 1, false);
        if (!buffer || capacity < room) {
            Empty();
            return false;
        }
        va_list args;
        va_start(args, format);
        int n = __mingw_vsnprintf(buffer, room, format, args);
        va_end(args);
        if (n < 0) {
            Empty();
            return false;
        }
        if ((unsigned)n < room) {
            length = (unsigned)n;
            Realloc(length, true);
            return true;
        }
    }
    Empty();
    return false;
}

LetString& LetString::AssignList(const wchar_t* list) {
    if (!list) {
        AssignUnits(nullptr, 0, 1);
        return *this;
    }
    for (unsigned i = 0; i + 1 < kNarrowBound; i++) {
        if (list[i] == 0 && list[i + 1] == 0) {
            AssignUnits(list, i + 2, 1);
            return *this;
        }
    }
    AssertReport("letstring", __LINE__, "no closing pair of NULs");
    AssignUnits(nullptr, 0, 1);
    return *this;
}

// --- access ---

const wchar_t& LetString::CharAt(unsigned i) {
    static const wchar_t kZero = 0;
    if (width == 0 && convert < 2)
        SetWidth(1);
    if (!buffer || width == 0 || i > length)
        return kZero;
    Terminate();
    return reinterpret_cast<const wchar_t*>(buffer)[i];
}

int LetString::CompareNoCase(const LetString& other) const {
    int r;
    const LetString* b = &other;
    LetString copy;
    if (other.width != width) {
        copy.Assign(other);
        copy.SetWidth(width);
        b = &copy;
    }
    if (width)
        r = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, static_cast<const wchar_t*>(RawBuffer()), -1,
                           static_cast<const wchar_t*>(b->RawBuffer()), -1);
    else
        r = CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, static_cast<const char*>(RawBuffer()), -1,
                           static_cast<const char*>(b->RawBuffer()), -1);
    if (r == 0) {
        AssertReport("letstring", __LINE__, "CompareString");
        ReportLastError();
    }
    return r;
}

int LetString::CompareI(const LetString& other) const {
    switch (CompareNoCase(other)) {
    case CSTR_LESS_THAN: return -1;
    case CSTR_EQUAL: return 0;
    case CSTR_GREATER_THAN: return 1;
    default: return 2;
    }
}

// --- substrings, blanks and paths ---

LetString LetString::Mid(unsigned pos, unsigned count) const {
    LetString r;
    r.width = width;
    if (pos >= length) {
        r.Realloc(0, false);
        return r;
    }
    unsigned n = length - pos;
    if (count < n)
        n = count;
    r.AssignUnits(buffer + (size_t)pos * CharSize(), n, width);
    return r;
}

LetString LetString::Left(unsigned n) const { return Mid(0, n); }

LetString LetString::Right(unsigned n) const {
    unsigned m = n < length ? n : length;
    return Mid(length - m, m);
}

unsigned LetString::Delete(unsigned pos, unsigned count) {
    if (pos >= length)
        return 0;
    if (width)
        length = letstr::DeleteUnits(reinterpret_cast<wchar_t*>(buffer), length, pos, count);
    else
        length = letstr::DeleteUnits(buffer, length, pos, count);
    return length;
}

unsigned LetString::DeleteRight(unsigned n) {
    length -= n < length ? n : length;
    return length;
}

void LetString::TrimLeft() {
    if (!length)
        return;
    length = width ? letstr::TrimLeftUnits(reinterpret_cast<wchar_t*>(buffer), length)
                   : letstr::TrimLeftUnits(buffer, length);
}

void LetString::TrimRight() {
    if (!length)
        return;
    length = width ? letstr::TrimRightUnits(reinterpret_cast<wchar_t*>(buffer), length)
                   : letstr::TrimRightUnits(buffer, length);
}

void LetString::Trim() {
    TrimRight();
    TrimLeft();
}

void LetString::RemoveSpaces() {
    if (!length)
        return;
    length = width ? letstr::RemoveUnits(reinterpret_cast<wchar_t*>(buffer), length, L' ')
                   : letstr::RemoveUnits(buffer, length, ' ');
}

void LetString::CollapseSpaces() {
    if (!length)
        return;
    length = width ? letstr::CollapseUnits(reinterpret_cast<wchar_t*>(buffer), length)
                   : letstr::CollapseUnits(buffer, length);
}

bool LetString::StripFileName() {
    unsigned i = width ? LastOf<wchar_t>(buffer, length, L"\\/") : LastOf<char>(buffer, length, "\\/");
    if (i == letstr::kNone) {
        length = 0;
        return false;
    }
    length = i + 1;
    return true;
}

bool LetString::KeepFileName() {
    unsigned i = width ? LastOf<wchar_t>(buffer, length, L"\\/") : LastOf<char>(buffer, length, "\\/");
    if (i == letstr::kNone || i + 1 >= length)
        return false;
    Delete(0, i + 1);
    return true;
}

bool LetString::KeepExtension() {
    unsigned i = width ? LastOf<wchar_t>(buffer, length, L".") : LastOf<char>(buffer, length, ".");
    if (i == letstr::kNone || i + 1 >= length)
        return false;
    Delete(0, i + 1);
    return true;
}

bool LetString::RemoveExtension() {
    KeepFileName();
    unsigned i = width ? LastOf<wchar_t>(buffer, length, L".") : LastOf<char>(buffer, length, ".");
    if (i == letstr::kNone || i + 1 >= length)
        return false;
    length = i + 1;
    return true;
}

// --- the rest of the operation set ---

unsigned LetString::UnitAt(unsigned i) const {
    if (width)
        return reinterpret_cast<const wchar_t*>(buffer)[i];
    return static_cast<unsigned char>(buffer[i]);
}

bool LetString::Exchange(LetString* other) {
    if (!other)
        return false;
    Swap(*other);
    return true;
}

void LetString::TakeOver(LetString* heapString) {
    if (!heapString || heapString == this)
        return;
    Swap(*heapString);
    delete heapString;
}

bool LetString::ShrinkToFit() {
    if (!buffer || capacity <= RoomBytes(length))
        return false;
    return Realloc(length, true);
}

unsigned LetString::UpdateLength() {
    length = 0;
    if (!buffer)
        return 0;
    unsigned units = capacity / CharSize();
    if (width && units > kWideBound)
        units = kWideBound;
    for (unsigned i = 0; i < units; i++) {
        if (UnitAt(i) == 0) {
            length = i;
            break;
        }
    }
    return length;
}

int LetString::Compare(const LetString& other) const {
    if (length != other.length)
        return length > other.length ? 1 : -1;
    for (unsigned i = 0; i < length; i++) {
        int a = width ? (int)reinterpret_cast<const wchar_t*>(buffer)[i] : (int)(signed char)buffer[i];
        int b = other.width ? (int)reinterpret_cast<const wchar_t*>(other.buffer)[i]
                            : (int)(signed char)other.buffer[i];
        if (a != b)
            return a > b ? 1 : -1;
    }
    return 0;
}

wchar_t LetString::FirstChar() { return length ? CharAt(0) : 0; }
wchar_t LetString::LastChar() { return length ? CharAt(length - 1) : 0; }

void LetString::DropLast() {
    if (length)
        length--;
}

unsigned LetString::State() const {
    if (!buffer || capacity == 0)
        return 0;
    return length ? 3 : 1;
}

int LetString::ToInt() const {
    if (!length)
        return 0;
    if (width)
        return _wtoi(static_cast<const wchar_t*>(RawBuffer()));
    return atoi(static_cast<const char*>(RawBuffer()));
}

LetString& LetString::FromInt(int value) {
    unsigned w = width;
    Empty();
    width = static_cast<unsigned short>(w);
    AppendInt(value);
    return *this;
}

unsigned LetString::LoadString(unsigned id, HINSTANCE module) {
    const unsigned room = 256;
    width = 0;
    Realloc(room, false);
    length = 0;
    if (!buffer || capacity < room + 1)
        return 0;
    HINSTANCE r = LetStringW::ResourceModule();
    HINSTANCE m = module ? module : (r ? r : GetModuleHandleW(nullptr));
    int n = ::LoadStringA(m, id, buffer, (int)room);
    length = n > 0 ? (unsigned)n : 0;
    return length;
}

unsigned LetString::KeepMid(unsigned pos, unsigned count) {
    LetString r = Mid(pos, count);
    r.convert = convert;
    Swap(r);
    return length;
}

void LetString::KeepLeft(unsigned n) { KeepMid(0, n); }

void LetString::KeepRight(unsigned n) {
    unsigned m = n < length ? n : length;
    KeepMid(length - m, m);
}

unsigned LetString::CommonPrefix(const LetString& other) const {
    if (!buffer || !other.buffer)
        return 0;
    unsigned n = length < other.length ? length : other.length;
    unsigned i = 0;
    while (i < n && UnitAt(i) == other.UnitAt(i))
        i++;
    return i;
}

void LetString::RemoveChar(wchar_t c) {
    if (!length)
        return;
    length = width ? letstr::RemoveUnits(reinterpret_cast<wchar_t*>(buffer), length, c)
                   : letstr::RemoveUnits(buffer, length, (char)c);
}

void LetString::BlankControls() {
    for (unsigned i = 0; i < length; i++) {
        if (UnitAt(i) < 16) {
            if (width)
                reinterpret_cast<wchar_t*>(buffer)[i] = L' ';
            else
                buffer[i] = ' ';
        }
    }
}

bool LetString::FileTitle(LetString& out, bool keepExtension) const {
    unsigned i = width ? LastOf<wchar_t>(buffer, length, L"\\") : LastOf<char>(buffer, length, "\\");
    if (i == letstr::kNone || i + 1 >= length) {
        out.AssignUnits(nullptr, 0, width);
        return false;
    }
    out.AssignUnits(buffer + (size_t)(i + 1) * CharSize(), length - i - 1, width);
    if (keepExtension)
        return false;
    unsigned dot = letstr::kNone;
    for (unsigned k = out.length; k-- > 2;) {
        if (out.UnitAt(k) == '.') {
            dot = k;
            break;
        }
    }
    if (dot == letstr::kNone)
        return false;
    out.length = dot;
    while (out.length && (out.UnitAt(out.length - 1) == '.' || out.UnitAt(out.length - 1) == ' '))
        out.length--;
    return out.length != 0;
}
