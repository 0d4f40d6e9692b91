// letstream.h: LetStream, the abstract byte stream, and LetMemoryStream, a
// stream whose bytes live in a byte string.
#pragma once

#include "letstringa.h"

class LetStream {
public:
    LetStream() : streamCapacity(0), streamSize(0), position(0), flag(0) {}
    virtual ~LetStream() {
        streamCapacity = streamSize = position = 0;
        flag = 0;
    }

    virtual bool IsValid(unsigned what) = 0;
    virtual unsigned Write(const void* data, unsigned n) = 0;  // bytes written
    virtual unsigned Read(void* data, unsigned n) = 0;         // bytes read
    virtual void Reset() = 0;
    virtual long long Seek(long long pos) = 0;
    virtual long long Skip(int delta) = 0;  // new position
    virtual long long Tell() = 0;

    long long Rewind() { return Seek(0); }
    long long SeekToSize() { return Seek(streamSize); }
    long long GetSize() const { return streamSize; }
    long long GetCapacity() const { return streamCapacity; }
    long long GetPosition() const { return position; }
    void SetSize(long long n) { streamSize = n; }
    void SetCapacity(long long n) { streamCapacity = n; }
    void SetFlag() { flag = 1; }
    void ClearFlag() { flag = 0; }
    bool GetFlag() const { return flag != 0; }

protected:
    long long streamCapacity;  // bytes available, set by the owner
    long long streamSize;      // bytes of content, set by the owner
    long long position;        // current read/write offset
    unsigned char flag;
};

// A stream over memory: the bytes are the LetStringA base's buffer and its
// length is the content length. Positions stay within 0..length.
class LetMemoryStream : public LetStream, public LetStringA {
public:
    LetMemoryStream();
    ~LetMemoryStream() override;

    bool IsValid(unsigned what) override;  // false
    // Appends at the end of the memory whatever the position; position += n.
    unsigned Write(const void* data, unsigned n) override;
    unsigned Read(void* data, unsigned n) override;
    void Reset() override;  // position 0, memory emptied
    // Moves the position, clamped to 0..length; returns it.
    long long Seek(long long pos) override;
    long long Skip(int delta) override;  // clamped as Seek
    long long Tell() override;

    // Appends the whole content of another stream (its size, low 32 bits),
    // read from its start; the memory grows by the count actually read.
    bool Load(LetStream& other);
    // UTF-16 with a byte-order mark becomes ANSI; size and capacity follow
    // the memory; the position is kept within the new length.
    void ConvertUnicode();

    // The memory as a byte string.
    LetStringA& Memory() { return *this; }
    const LetStringA& Memory() const { return *this; }
};
