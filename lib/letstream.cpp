// letstream.cpp: LetMemoryStream (see letstream.h).
#include "letstream.h"

#include <string.h>

LetMemoryStream::LetMemoryStream() {}

LetMemoryStream::~LetMemoryStream() { LetMemoryStream::Reset(); }

bool LetMemoryStream::IsValid(unsigned what) { return false; }

unsigned LetMemoryStream::Write(const void* data, unsigned n) {
    if (!data || n == 0)
        return 0;
    unsigned before = Length();
    AppendBytes(data, n);
    unsigned written = Length() - before;
    position += written;
    return written;
}

// Copies the bytes from the position up to the end of the memory.
unsigned LetMemoryStream::Read(void* data, unsigned n) {
    long long len = Length();
    long long from = position < len ? position : len;
    long long to = position + (long long)n;
    if (to > len)
        to = len;
    if (to <= from || !data)
        return 0;
    unsigned count = (unsigned)(to - from);
    memcpy(data, CStr() + from, count);
    position += count;
    return count;
}

void LetMemoryStream::Reset() {
    position = 0;
    Empty();
}

long long LetMemoryStream::Seek(long long pos) {
    long long len = Length();
    position = pos < 0 ? 0 : (pos > len ? len : pos);
    return position;
}

long long LetMemoryStream::Skip(int delta) { return Seek(position + delta); }

long long LetMemoryStream::Tell() { return position; }

bool LetMemoryStream::Load(LetStream& other) {
    if (&other == static_cast<LetStream*>(this))
        return false;
    unsigned n = (unsigned)(other.GetSize() & 0xFFFFFFFFu);
    unsigned old = Length();
    if ((unsigned long long)old + n + 4 > LetStringA::kMaxRoom)
        return false;
    ReserveKeep(old + n + 4);
    if (Capacity() < old + n + 4 + 2)
        return false;
    SetLength(old + n);
    other.Rewind();
    unsigned got = n ? other.Read(Buffer() + old, n) : 0;
    if (got > n)
        got = n;
    SetLength(old + got);
    return got == n;
}

void LetMemoryStream::ConvertUnicode() {
    LetStringA::ConvertUnicode();
    streamSize = Length();
    streamCapacity = Capacity();
    if (position > (long long)Length())
        position = Length();
}
