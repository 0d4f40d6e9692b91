// lettextstream.h: LetTextStream, the line splitter over a byte stream.
//
// Reads an attached stream byte by byte (a plain memory stream in place,
// with the same results and positions) and keeps one StrPlace per line: the
// line's offset and its length without the line-end bytes. CR, LF, CR LF and
// LF CR each end one line; two equal line-end bytes in a row make an empty
// line between them; a stream that ends with CR LF (or LF CR) gets an extra
// empty last line. Lines are not copied: GetLine makes a line's text on
// demand from the bytes of an attached memory stream. A small writer and
// number reader work over the same stream.
#pragma once

#include "letbuffer.h"
#include "letstream.h"
#include "letstringw.h"

class LetString;
class LetStringA;

struct StrPlace {
    unsigned start;   // byte offset of the line's first byte (low 32 bits)
    unsigned length;  // bytes of the line, line-end bytes excluded
};

class LetTextStream {
public:
    static const unsigned kGatherSize = 128;  // bytes of the ReadLine buffer
    static const unsigned kMaxDigits = 8;     // digits ReadNumber accepts

    LetTextStream();
    ~LetTextStream();
    LetTextStream(const LetTextStream&) = delete;
    LetTextStream& operator=(const LetTextStream&) = delete;

    // Binds the stream (not owned); false and nothing changed for null. A
    // new stream also restarts the line-end rules, so the first line end of
    // the new stream is not taken as the second half of the last one.
    bool Attach(LetStream* s);
    LetStream* Stream() const { return stream; }

    // Reads the next line and appends its StrPlace; false when the stream
    // had no byte left (nothing appended).
    bool ScanLine();
    // As ScanLine; the line's bytes, converted from the ANSI code page, go
    // into out (emptied first).
    bool ReadLine(LetStringW& out);
    // Line i as a wide string made from the attached memory stream's bytes,
    // converted from the ANSI code page. An index at or beyond the count,
    // or a stream that is not a memory stream, gives an empty string. An
    // ASCII line goes into out's own buffer when it has room for it.
    LetStringW& GetLine(LetStringW& out, unsigned i) const;
    void AddPlace();
    // Reads the two-byte mark at the position: encoding 1 for FE FF, 2 for
    // FF FE, else 0 (and the position goes back).
    void DetectBom();
    bool ReadByte(char& b);
    bool ReadNumber(unsigned& out, bool isSigned);
    unsigned ReadUnsigned();
    int ReadSigned();

    bool Write(const LetString& text);
    bool WriteLine(const LetString& text);
    bool Write(const char* text);
    bool WriteLine(const char* text);
    bool WriteNumber(int value);
    bool WriteBytes(const void* data, unsigned n);
    bool WriteFirstByte(const LetString& text);
    bool WriteByteAt(const char* byte);
    bool WriteChar(char c);
    bool WriteNewline();

    // The line table.
    unsigned LineCount() const { return lines.count; }
    const StrPlace& Place(unsigned i) const { return lines.data[i]; }
    void ClearLines() {
        lines.count = 0;
        linesLost = false;
    }
    // True when a line scanned since ClearLines found no room in the line
    // table (memory ran out): the table then lacks that line.
    bool LinesLost() const { return linesLost; }
    unsigned Encoding() const { return encoding; }

private:
    bool EndLine(unsigned char b);
    bool ScanMemoryLine();
    bool ReadLineBytes(LetStringA* bytes);

protected:
    unsigned encoding;      // 0 none, 1 FE FF, 2 FF FE
    char* gather;           // kGatherSize bytes, owned
    unsigned char lastEnd;  // last line-end byte met (13 or 10), 0 none
    unsigned char prevEnd;  // the one before it
    LetStream* stream;      // not owned
    unsigned lineStart;
    unsigned lineLength;
    LetBuffer<StrPlace> lines;
    bool linesLost;
};
