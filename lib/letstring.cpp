// letstring.cpp: LetString, the dual-width string (see letstring.h).
#include "letstring.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include <utility>

#include "cmnfuncs.h"
#include "letmemory.h"
#include "letstringa.h"
#include "letstringw.h"
#include "letstrops.h"

namespace {

// An allocation that fails is tried again a bounded number of times.
const unsigned kAllocTries = 50;
const DWORD kAllocRetryMs = 10;
const unsigned kIntRoom = 14;          // characters appended for "%d"
const unsigned kLoadStringRoom = 256;  // bytes, terminator included

void* AllocRetry(size_t n) {
    for (unsigned i = 0; i < kAllocTries; i++) {
        void* p = malloc(n);
        if (p)
            return p;
        Sleep(kAllocRetryMs);
    }
    LetNoteAllocationFailure();
    return nullptr;
}

unsigned MeasureWide(const wchar_t* text) {
    return letstr::MeasureUnits(text, LetString::kWideBound);
}

// Room for n characters: (n + 1) characters' bytes, at least 4.
const letstr::RoomRule kNarrowRule = {1, 1, LetString::kMaxRoom, AllocRetry};
const letstr::RoomRule kWideRule = {2, 2, LetString::kMaxRoom, AllocRetry};

typedef letstr::StrOps<LetString> Ops;

// The ANSI code page conversions between the two widths, flags 0 and no
// default character; a null out asks for the size.
int ConvertUnits(const char* text, int n, wchar_t* out, int room) {
    return MultiByteToWideChar(CP_ACP, 0, text, n, out, room);
}

int ConvertUnits(const wchar_t* text, int n, char* out, int room) {
    return WideCharToMultiByte(CP_ACP, 0, text, n, out, room, nullptr, nullptr);
}

// Replaces a buffer holding length + 1 units of From (the terminator
// included) by a new one holding their conversion, with room for at least
// length units of To. The size comes from a first conversion call; the
// length becomes the number of units produced. False, and nothing changes,
// when no buffer can be had.
template <class From, class To>
bool ConvertBuffer(char*& buffer, unsigned& capacity, unsigned& length) {
    const From* text = reinterpret_cast<const From*>(buffer);
    int need = ConvertUnits(text, (int)length + 1, static_cast<To*>(nullptr), 0);
    unsigned room = need > 0 && (unsigned)need > length + 1 ? (unsigned)need - 1 : length;
    unsigned bytes = (room + 1) * (unsigned)sizeof(To);
    if (bytes < 4)
        bytes = 4;
    To* out = static_cast<To*>(AllocRetry(bytes));
    if (!out)
        return false;
    int got = need > 0 ? ConvertUnits(text, (int)length + 1, out, (int)room + 1) : 0;
    letstr::AdoptBuffer(buffer, capacity, length, out, bytes, got > 0 ? (unsigned)got - 1 : 0);
    out[length] = 0;
    return true;
}

}  // namespace

const letstr::RoomRule& LetString::Rule() const { return width ? kWideRule : kNarrowRule; }

// --- construction ---

LetString::LetString() : buffer(nullptr), capacity(0), length(0), convert(1), width(0) {
    Realloc(0, false);
}

LetString::LetString(const char* ansi) : LetString() { Assign(ansi); }
LetString::LetString(const wchar_t* text) : LetString() { Assign(text); }
LetString::LetString(const LetString& other) : LetString() { Assign(other); }
LetString::LetString(const LetStringA& bytes) : LetString() { Assign(bytes); }
LetString::LetString(const LetStringW& text) : LetString() { Assign(text); }

LetString::~LetString() { letstr::ReleaseBuffer(buffer, capacity, length, "letstring", __LINE__); }

// --- size ---

unsigned LetString::RoomBytes(unsigned n) const { return Rule().Bytes(n); }

bool LetString::Realloc(unsigned n, bool keep) {
    return letstr::ResizeBuffer(Rule(), buffer, capacity, length, n, keep);
}

bool LetString::ReserveKeep(unsigned n) { return Realloc(n, true); }
void LetString::Empty() { letstr::FreshBuffer(Rule(), buffer, capacity, length); }
void LetString::SetLength(unsigned n) { Ops::SetLength(*this, n); }

void LetString::Swap(LetString& other) {
    Ops::SwapStorage(*this, other);
    std::swap(convert, other.convert);
    std::swap(width, other.width);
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
    bool done = w ? ConvertBuffer<char, wchar_t>(buffer, capacity, length)
                  : ConvertBuffer<wchar_t, char>(buffer, capacity, length);
    if (!done)
        return;
    width = static_cast<unsigned short>(w);
}

bool LetString::InWidth(unsigned w, int line) {
    if (!buffer) {
        AssertReport("letstring", line, "buffer");
        return false;
    }
    if (width != w) {
        if (convert >= 2)
            return false;
        SetWidth(w);
        if (width != w)
            return false;
    }
    Terminate();
    return true;
}

const char* LetString::NarrowBuffer() {
    return InWidth(0, __LINE__) ? buffer : kMissingStringTextA;
}

const wchar_t* LetString::WideBuffer() {
    return InWidth(1, __LINE__) ? reinterpret_cast<const wchar_t*>(buffer) : kMissingStringTextW;
}

const void* LetString::RawBuffer() const {
    if (!buffer) {
        const void* missing =
            width ? static_cast<const void*>(kMissingStringTextW) : kMissingStringTextA;
        return letstr::Missing(missing, "letstring", __LINE__, "buffer");
    }
    Terminate();
    return buffer;
}

const wchar_t* WideTextOf(LetString* s) {
    return s ? s->WideBuffer()
             : letstr::Missing(kMissingStringTextW, "letstring", __LINE__, "string");
}

const char* NarrowTextOf(LetString* s) {
    return s ? s->NarrowBuffer()
             : letstr::Missing(kMissingStringTextA, "letstring", __LINE__, "string");
}

// --- assignment and appending ---

// The text becomes the n characters of width w at p.
bool LetString::AssignUnits(const void* p, unsigned n, unsigned w) {
    width = static_cast<unsigned short>(w ? 1 : 0);
    return Ops::CopyIn(*this, p, n);
}

bool LetString::AppendUnits(const void* p, unsigned n) { return Ops::AppendIn(*this, p, n); }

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

// The text forms go through a temporary string.
LetString& LetString::Append(const char* ansi) { return Append(LetString(ansi)); }
LetString& LetString::Append(const wchar_t* text) { return Append(LetString(text)); }

bool LetString::AppendInt(int value) {
    if (width) {
        wchar_t text[kIntRoom + 2];
        unsigned n = letstr::FormatInt(text, kIntRoom, value);
        ReserveKeep(length + kIntRoom);
        return AppendUnits(text, n);
    }
    char text[kIntRoom + 2];
    unsigned n = letstr::FormatInt(text, kIntRoom, value);
    ReserveKeep(length + kIntRoom);
    return AppendUnits(text, n);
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
        r = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE,
                           static_cast<const wchar_t*>(RawBuffer()), -1,
                           static_cast<const wchar_t*>(b->RawBuffer()), -1);
    else
        r = CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE,
                           static_cast<const char*>(RawBuffer()), -1,
                           static_cast<const char*>(b->RawBuffer()), -1);
    return letstr::CheckCompare(r, "letstring", __LINE__, "CompareString");
}

int LetString::CompareI(const LetString& other) const {
    return letstr::ScaleCompare(CompareNoCase(other));
}

// --- substrings, blanks and paths ---

LetString LetString::Mid(unsigned pos, unsigned count) const { return Ops::Mid(*this, pos, count); }
LetString LetString::Left(unsigned n) const { return Mid(0, n); }
LetString LetString::Right(unsigned n) const { return Ops::Right(*this, n); }
unsigned LetString::Delete(unsigned pos, unsigned count) { return Ops::Delete(*this, pos, count); }
unsigned LetString::DeleteRight(unsigned n) { return Ops::DeleteRight(*this, n); }
void LetString::TrimLeft() { Ops::TrimLeft(*this); }
void LetString::TrimRight() { Ops::TrimRight(*this); }
void LetString::Trim() { Ops::Trim(*this); }
void LetString::RemoveSpaces() { Ops::RemoveUnit(*this, L' '); }
void LetString::CollapseSpaces() { Ops::CollapseSpaces(*this); }
bool LetString::StripFileName() { return Ops::StripFileName(*this); }
bool LetString::KeepFileName() { return Ops::KeepAfterLast(*this, "\\/", L"\\/"); }
bool LetString::KeepExtension() { return Ops::KeepAfterLast(*this, ".", L"."); }
bool LetString::RemoveExtension() { return Ops::RemoveExtension(*this); }

// --- the rest of the operation set ---

unsigned LetString::UnitAt(unsigned i) const {
    if (width)
        return reinterpret_cast<const wchar_t*>(buffer)[i];
    return static_cast<unsigned char>(buffer[i]);
}

bool LetString::Exchange(LetString* other) { return Ops::Exchange(*this, other); }
void LetString::TakeOver(LetString* heapString) { Ops::TakeOver(*this, heapString); }
bool LetString::ShrinkToFit() { return Ops::ShrinkToFit(*this); }

// Characters before the first NUL, within the buffer (and 65536 units wide).
unsigned LetString::UpdateLength() {
    length = 0;
    if (!buffer)
        return 0;
    unsigned i;
    if (width)
        i = letstr::FindWideNul(buffer, capacity, kWideBound);
    else
        i = letstr::FindNul(buffer, capacity);
    length = i == letstr::kNone ? 0 : i;
    return length;
}

int LetString::Compare(const LetString& other) const { return Ops::Compare(*this, other); }

wchar_t LetString::FirstChar() { return length ? CharAt(0) : 0; }
wchar_t LetString::LastChar() { return length ? CharAt(length - 1) : 0; }

void LetString::DropLast() { Ops::DropLast(*this); }

unsigned LetString::State() const { return Ops::State(*this); }
int LetString::ToInt() const { return length ? letstr::TextToInt(RawBuffer(), width != 0) : 0; }

LetString& LetString::FromInt(int value) {
    unsigned w = width;
    Empty();
    width = static_cast<unsigned short>(w);
    AppendInt(value);
    return *this;
}

unsigned LetString::LoadString(unsigned id, HINSTANCE module) {
    width = 0;
    return Ops::LoadResource(*this, id, module, kLoadStringRoom);
}

// The kept part keeps this string's convert flag.
unsigned LetString::KeepMid(unsigned pos, unsigned count) {
    return Ops::KeepMid(*this, pos, count);
}
void LetString::KeepLeft(unsigned n) { KeepMid(0, n); }
void LetString::KeepRight(unsigned n) { Ops::KeepRight(*this, n); }
unsigned LetString::CommonPrefix(const LetString& other) const {
    return Ops::CommonPrefix(*this, other);
}
void LetString::RemoveChar(wchar_t c) { Ops::RemoveUnit(*this, c); }
void LetString::BlankControls() { Ops::BlankControls(*this); }

bool LetString::FileTitle(LetString& out, bool keepExtension) const {
    return Ops::FileTitle(*this, out, keepExtension);
}
