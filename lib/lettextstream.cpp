// lettextstream.cpp: LetTextStream (see lettextstream.h).
#include "lettextstream.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <typeinfo>

#include "letmemory.h"
#include "letstring.h"
#include "letstringa.h"

namespace {

const unsigned char kCR = 13;
const unsigned char kLF = 10;

bool IsLineEnd(unsigned char b) { return b == kCR || b == kLF; }

// The stream as a plain memory stream, whose bytes can be read in place;
// null for any other stream (a derived one too, which may read otherwise).
const LetMemoryStream* PlainMemory(const LetStream* s) {
    if (!s || typeid(*s) != typeid(LetMemoryStream))
        return nullptr;
    return static_cast<const LetMemoryStream*>(s);
}

// Widens n ASCII bytes into to (room for n units); false at the first byte
// above 0x7F, the units written so far being of no use then. Every ANSI code
// page maps the ASCII bytes to the same UTF-16 units.
bool WidenAscii(const unsigned char* p, unsigned n, wchar_t* to) {
    for (unsigned i = 0; i < n; i++) {
        if (p[i] & 0x80)
            return false;
        to[i] = (wchar_t)p[i];
    }
    return true;
}

}  // namespace

LetTextStream::LetTextStream()
    : encoding(0),
      gather(static_cast<char*>(LetAlloc(kGatherSize))),
      lastEnd(0),
      prevEnd(0),
      stream(nullptr),
      lineStart(0),
      lineLength(0),
      linesLost(false) {}

LetTextStream::~LetTextStream() {
    free(gather);
    gather = nullptr;
    lines.Free();
}

bool LetTextStream::Attach(LetStream* s) {
    if (!s)
        return false;
    stream = s;
    lastEnd = 0;
    prevEnd = 0;
    return true;
}

void LetTextStream::AddPlace() {
    lines.Grow();
    if (lines.count >= lines.capacity) {
        linesLost = true;
        return;
    }
    StrPlace& p = lines.data[lines.count++];
    p.start = lineStart;
    p.length = lineLength;
}

bool LetTextStream::ReadByte(char& b) {
    if (!stream)
        return false;
    return stream->Read(&b, 1) == 1;
}

bool LetTextStream::EndLine(unsigned char b) {
    // Called with the first byte of a scan when it is a line end. True when
    // that byte ended an empty line (which is then recorded).
    lineStart = (unsigned)(stream->Tell() & 0xFFFFFFFFu);
    prevEnd = lastEnd;
    lastEnd = b;
    if ((prevEnd == kCR && lastEnd == kLF) || (prevEnd == kLF && lastEnd == kCR)) {
        prevEnd = 0;
        lastEnd = 0;
        return false;
    }
    lineLength = 0;
    AddPlace();
    return true;
}

bool LetTextStream::ScanLine() {
    if (PlainMemory(stream))
        return ScanMemoryLine();
    return ReadLineBytes(nullptr);
}

// ScanLine over the bytes of a memory stream, read in place instead of one
// virtual read per byte. The rules, the line table and the position after
// the scan are those of ReadLineBytes.
bool LetTextStream::ScanMemoryLine() {
    const LetMemoryStream* memory = PlainMemory(stream);
    long long at = stream->Tell();
    long long length = memory->Length();
    lineLength = 0;
    lineStart = (unsigned)(at & 0xFFFFFFFFu);
    if (at < 0 || at >= length)
        return false;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(memory->CStr());
    unsigned long long pos = (unsigned long long)at;
    const unsigned long long end = (unsigned long long)length;
    unsigned char b = bytes[pos++];
    unsigned count = 0;
    if (IsLineEnd(b)) {
        lineStart = (unsigned)(pos & 0xFFFFFFFFu);
        prevEnd = lastEnd;
        lastEnd = b;
        if ((prevEnd == kCR && lastEnd == kLF) || (prevEnd == kLF && lastEnd == kCR)) {
            // b completes the previous line end; the line starts behind it.
            prevEnd = 0;
            lastEnd = 0;
        } else {
            lineLength = 0;
            AddPlace();
            stream->Seek((long long)pos);
            return true;
        }
    } else {
        count = 1;
    }
    while (pos < end) {
        b = bytes[pos++];
        if (IsLineEnd(b)) {
            lastEnd = b;
            break;
        }
        count++;
    }
    lineLength = count;
    AddPlace();
    stream->Seek((long long)pos);
    return true;
}

bool LetTextStream::ReadLine(LetStringW& out) {
    out.SetLength(0);
    LetStringA bytes;
    if (!ReadLineBytes(&bytes))
        return false;
    out.Assign(bytes);
    return true;
}

// One line by the line-end rules; its bytes go to `bytes` when given. The
// pair (prevEnd, lastEnd) tells whether a line-end byte completes the line
// end of the previous line (CR LF, LF CR) or ends an empty line.
bool LetTextStream::ReadLineBytes(LetStringA* bytes) {
    if (!stream)
        return false;
    lineLength = 0;
    lineStart = (unsigned)(stream->Tell() & 0xFFFFFFFFu);
    char c;
    if (!ReadByte(c))
        return false;
    unsigned char b = static_cast<unsigned char>(c);
    unsigned count = 0;
    unsigned gathered = 0;
    if (IsLineEnd(b)) {
        if (EndLine(b))
            return true;
    } else {
        count = 1;
        if (bytes && gather)
            gather[gathered++] = c;
    }
    for (;;) {
        if (!ReadByte(c))
            break;
        b = static_cast<unsigned char>(c);
        if (IsLineEnd(b)) {
            lastEnd = b;
            break;
        }
        count++;
        if (bytes && gather) {
            if (gathered == kGatherSize) {
                bytes->AppendBytes(gather, gathered);
                gathered = 0;
            }
            gather[gathered++] = c;
        }
    }
    if (bytes && gathered)
        bytes->AppendBytes(gather, gathered);
    lineLength = count;
    AddPlace();
    return true;
}

LetStringW& LetTextStream::GetLine(LetStringW& out, unsigned i) const {
    out.SetLength(0);
    if (i >= lines.count)
        return out;
    const LetMemoryStream* memory = PlainMemory(stream);
    if (!memory)
        memory = dynamic_cast<const LetMemoryStream*>(stream);
    if (!memory)
        return out;
    const StrPlace& p = lines.data[i];
    unsigned len = memory->Length();
    unsigned start = p.start < len ? p.start : len;
    unsigned n = p.length < len - start ? p.length : len - start;
    const char* bytes = memory->CStr() + start;
    // ASCII text into a string with room: widened in place, no allocation
    // and no conversion call per line.
    if (n < out.Capacity() / 2) {
        wchar_t* to = out.Buffer();
        if (to && WidenAscii(reinterpret_cast<const unsigned char*>(bytes), n, to)) {
            out.SetLength(n);
            return out;
        }
    }
    out.FromAnsi(bytes, n);
    return out;
}

void LetTextStream::DetectBom() {
    encoding = 0;
    if (!stream)
        return;
    long long at = stream->Tell();
    unsigned char mark[2] = {0, 0};
    unsigned n = stream->Read(mark, 2);
    if (n == 2 && mark[0] == 0xFE && mark[1] == 0xFF)
        encoding = 1;
    else if (n == 2 && mark[0] == 0xFF && mark[1] == 0xFE)
        encoding = 2;
    else
        stream->Seek(at);
}

bool LetTextStream::ReadNumber(unsigned& out, bool isSigned) {
    out = 0;
    if (!stream)
        return false;
    bool negative = false;
    char c;
    for (;;) {
        if (!ReadByte(c))
            return false;
        if (c >= '0' && c <= '9')
            break;
        negative = c == '-';
    }
    unsigned value = (unsigned)(c - '0');
    unsigned digits = 1;
    while (ReadByte(c)) {
        if (c < '0' || c > '9')
            break;
        if (digits == kMaxDigits)
            return false;
        value = value * 10u + (unsigned)(c - '0');
        digits++;
    }
    out = isSigned && negative ? 0u - value : value;
    return true;
}

unsigned LetTextStream::ReadUnsigned() {
    unsigned v;
    return ReadNumber(v, false) ? v : 0xFFFFFFFFu;
}

int LetTextStream::ReadSigned() {
    unsigned v;
    return ReadNumber(v, true) ? (int)v : -1;
}

// --- writing ---

bool LetTextStream::WriteBytes(const void* data, unsigned n) {
    if (!stream || !data || n == 0)
        return false;
    return stream->Write(data, n) > 0;
}

bool LetTextStream::Write(const LetString& text) {
    LetString narrow(text);
    const char* p = narrow.NarrowBuffer();
    return WriteBytes(p, narrow.Length());
}

bool LetTextStream::WriteLine(const LetString& text) {
    Write(text);
    return WriteNewline();
}

bool LetTextStream::Write(const char* text) {
    LetString t(text);
    return Write(t);
}

bool LetTextStream::WriteLine(const char* text) {
    LetString t(text);
    return WriteLine(t);
}

bool LetTextStream::WriteNumber(int value) {
    char text[16];
    _snprintf(text, sizeof text - 1, "%d", value);
    text[sizeof text - 1] = 0;
    return Write(text);
}

bool LetTextStream::WriteFirstByte(const LetString& text) {
    LetString narrow(text);
    const char* p = narrow.NarrowBuffer();
    if (narrow.Length() == 0)
        return false;
    return WriteBytes(p, 1);
}

bool LetTextStream::WriteByteAt(const char* byte) { return byte ? WriteBytes(byte, 1) : false; }

bool LetTextStream::WriteChar(char c) { return WriteBytes(&c, 1); }

bool LetTextStream::WriteNewline() { return WriteBytes("\r\n", 2); }
