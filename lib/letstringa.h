// letstringa.h: LetStringA, the library's byte string.
//
// A buffer of bytes with a length in bytes, holding 8-bit text in the ANSI
// code page or raw bytes of any kind. The width label says whether the bytes
// are meant as UTF-16 (1) or ANSI (0); it is a label only, and no operation
// converts between widths except Assign(const wchar_t*), WideToAnsi and
// ConvertUnicode, which produce ANSI text. Room for n bytes is a buffer of
// exactly n + 2 bytes (at least 4): CStr() writes two terminator bytes, so
// the content ends correctly as ANSI and as UTF-16 text.
#pragma once

#include <windows.h>

#include "letstringw.h"

namespace letstr {
struct RoomRule;
template <class S>
struct StrOps;
}  // namespace letstr

// Base of the byte string: one word that no operation reads or writes.
template <class T>
class LetStrBase {
protected:
    T reserved = 0;
};

class LetStringA : public LetStrBase<unsigned long> {
public:
    // ANSI sources are measured up to kAnsiBound bytes (taken at the bound,
    // with an assertion report); UTF-16 sources up to kWideBound units (a
    // longer or null source counts as empty).
    static const unsigned kAnsiBound = 16u * 1024u * 1024u;
    static const unsigned kWideBound = 65536;
    static const unsigned kMaxRoom = 0x7FFFFFF0u;  // bytes

    // --- construction and destruction ---
    LetStringA();
    LetStringA(const char* ansi);     // width 0
    LetStringA(const wchar_t* text);  // width 1, bytes unconverted
    LetStringA(const LetStringA& other);
    explicit LetStringA(const LetStringA* other);
    LetStringA(const void* bytes, unsigned n);  // raw bytes, width 0
    explicit LetStringA(unsigned room);
    ~LetStringA();

    // --- size and storage (sizes in bytes) ---
    bool Realloc(unsigned n, bool keep);
    bool ReserveKeep(unsigned n);
    void Reserve(unsigned n) { ReserveKeep(n); }
    void ReserveDiscard(unsigned n);
    bool FitKeep();
    bool FitDiscard();
    bool ShrinkToFit();
    void Empty();
    void SetLength(unsigned n);  // clamped to capacity - 2
    // Width 0: bytes before the first NUL within capacity - 1 bytes.
    // Width 1: 2 x the UTF-16 units before the first NUL unit (at most
    // 65536 units). Returns the new length in bytes.
    unsigned UpdateLength();
    void Swap(LetStringA& other);
    bool Exchange(LetStringA* other);
    void TakeOver(LetStringA* heapString);
    void Init();

    // --- assignment ---
    LetStringA& Assign(const LetStringA& other);  // takes the other's width
    LetStringA& operator=(const LetStringA& other) { return Assign(other); }
    LetStringA& Assign(const char* ansi);  // width 0
    LetStringA& operator=(const char* ansi) { return Assign(ansi); }
    // UTF-16 text converted to ANSI: the result has width 0.
    LetStringA& Assign(const wchar_t* text);
    LetStringA& operator=(const wchar_t* text) { return Assign(text); }
    LetStringA& Assign(const LetStringW& text) { return Assign(text.CStr()); }
    // UTF-16 text's bytes unconverted: width 1, length = 2 x units.
    LetStringA& AssignWide(const wchar_t* text);
    LetStringA& AssignRaw(const void* bytes, unsigned n);      // width unchanged
    LetStringA& AssignRawAnsi(const void* bytes, unsigned n);  // width 0
    LetStringA& AssignRawWide(const void* bytes, unsigned n);  // width 1
    LetStringA& FromInt(int value);                            // "%d" in the string's width
    bool WideToAnsi();                                         // UTF-16 content to ANSI, width 0
    void ConvertUnicode();  // UTF-16 with a byte-order mark to ANSI

    // --- appending (bytes as they are, width ignored) ---
    LetStringA& Append(const LetStringA& other);
    LetStringA& operator+=(const LetStringA& other) { return Append(other); }
    LetStringA& Append(const char* ansi);
    LetStringA& operator+=(const char* ansi) { return Append(ansi); }
    LetStringA& Append(const wchar_t* text);  // the text's bytes
    LetStringA& operator+=(const wchar_t* text) { return Append(text); }
    LetStringA& AppendBytes(const void* bytes, unsigned n);
    LetStringA Concat(const LetStringA& other) const;

    // --- access ---
    const char* CStr() const;
    char* Buffer();
    const wchar_t* WStr() const { return reinterpret_cast<const wchar_t*>(CStr()); }
    const char& CharAt(unsigned i) const;
    char FirstChar() const;
    char LastChar() const;
    void SetFirstChar(const char* byte);
    void DropLast();
    unsigned Length() const { return length; }
    unsigned Capacity() const { return capacity; }
    unsigned State() const;
    int ToInt() const;
    unsigned GetWidth() const { return width; }
    void SetWidth(unsigned w) { width = static_cast<unsigned short>(w ? 1 : 0); }
    unsigned GetConvert() const { return convert; }
    unsigned SetConvert(unsigned c);

    // --- substrings (in bytes; results keep this string's width) ---
    LetStringA Mid(unsigned pos, unsigned count) const;
    LetStringA Left(unsigned n) const;
    LetStringA Right(unsigned n) const;
    unsigned KeepMid(unsigned pos, unsigned count);
    void KeepLeft(unsigned n);
    void KeepRight(unsigned n);
    unsigned Delete(unsigned pos, unsigned count);
    unsigned DeleteLeft(unsigned n);
    unsigned DeleteRight(unsigned n);
    unsigned CommonPrefix(const LetStringA& other) const;

    // --- blanks: the byte 32 at width 0, the unit 32 at width 1 ---
    void TrimLeft();
    void TrimRight();
    void Trim();
    void RemoveSpaces();
    void CollapseSpaces();
    void RemoveChar(char c);
    void BlankControls();

    // --- comparison ---
    int CompareNoCase(const LetStringA& other) const;  // 1, 2, 3; 0 failure
    int CompareI(const LetStringA& other) const;       // -1, 0, 1; 2 failure
    int CompareI(const char* ansi) const;
    int CompareI(const wchar_t* text) const;
    int Compare(const LetStringA& other) const;  // length first

    // --- paths ---
    bool StripFileName();
    bool StripToSeparator();
    bool KeepFileName();
    bool KeepExtension();
    bool RemoveExtension();
    bool FileTitle(LetStringA& out, bool keepExtension) const;

    // --- resources ---
    unsigned LoadString(unsigned id, HINSTANCE module = nullptr);

private:
    template <class>
    friend struct letstr::StrOps;
    static const letstr::RoomRule& Rule();
    bool HasRoom(unsigned n) const { return buffer && capacity >= n + 2; }
    // The hooks of the shared operations (letstrops.h): the length counts
    // bytes; the text's units are bytes at width 0 and UTF-16 units at
    // width 1 (an odd last byte is not part of the text's units).
    unsigned Step() const { return width ? 2 : 1; }
    template <class Op>
    unsigned OnUnits(Op op) const {
        return width ? op(reinterpret_cast<wchar_t*>(buffer), length / 2) : op(buffer, length);
    }
    template <class Op>
    unsigned OnMeasure(Op op) const {
        return op(buffer, length);
    }
    unsigned UnitAt(unsigned i) const { return static_cast<unsigned char>(buffer[i]); }
    int CodeAt(unsigned i) const { return static_cast<signed char>(buffer[i]); }
    void CopyPart(LetStringA& out, unsigned pos, unsigned n) const {
        out.AssignRaw(buffer + pos, n);
        out.width = width;
    }
    void Keep(LetStringA& part) { Swap(part); }
    LetStringA EmptyLike() const { return LetStringA(); }

    unsigned capacity;      // size of the buffer in bytes
    unsigned length;        // bytes of content
    char* buffer;           // owned; never null after construction
    unsigned char convert;  // 1 after construction; stored and reported only
    unsigned short width;   // 0 ANSI text, 1 UTF-16 text
};

// The text of a byte string that may be missing: the fixed error text for null.
const char* CStrOf(const LetStringA* s);
