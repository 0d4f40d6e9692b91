// letstring.h: LetString, the dual-width string.
//
// Holds text either narrow (8-bit ANSI) or wide (UTF-16) and converts itself
// between the two through the ANSI code page with flags 0. Room for n
// characters is (n + 1) x the character size bytes, at least 4. The length
// counts characters of the current width.
#pragma once

#include <windows.h>

class LetStringA;
class LetStringW;
namespace letstr {
struct RoomRule;
template <class S>
struct StrOps;
}  // namespace letstr

class LetString {
public:
    static const unsigned kNarrowBound = 16u * 1024u * 1024u;  // bytes
    static const unsigned kWideBound = 65536;                  // units
    static const unsigned kMaxRoom = 0x0FFFFFF0u;              // characters
    static const unsigned kFormatFirstRoom = 128;              // bytes
    static const unsigned kFormatStep = 512;                   // bytes
    static const unsigned kFormatLimit = 2048;                 // bytes

    // --- construction ---
    LetString();                     // narrow, empty
    LetString(const char* ansi);     // narrow
    LetString(const wchar_t* text);  // wide
    LetString(const LetString& other);
    explicit LetString(const LetStringA& bytes);  // width taken from the label
    explicit LetString(const LetStringW& text);   // wide
    ~LetString();

    // --- size (in characters of the current width) ---
    bool Realloc(unsigned n, bool keep);
    bool ReserveKeep(unsigned n);
    void Empty();
    void SetLength(unsigned n);
    unsigned Length() const { return length; }
    unsigned Capacity() const { return capacity; }
    void Swap(LetString& other);
    bool Exchange(LetString* other);
    void TakeOver(LetString* heapString);
    void ReserveDiscard(unsigned n) { Realloc(n, false); }
    bool FitKeep() { return Realloc(length, true); }
    bool FitDiscard() { return Realloc(length, false); }
    bool ShrinkToFit();
    // Characters before the first NUL of the current width (bounded by the
    // buffer and, for wide text, 65536 units).
    unsigned UpdateLength();

    // --- width ---
    unsigned GetWidth() const { return width; }
    // Converts the content when the width changes; the length stays.
    void SetWidth(unsigned w);
    unsigned GetConvert() const { return convert; }
    unsigned SetConvert(unsigned c);
    // The terminated text in the asked width; a string of the other width
    // converts itself first while convert is below 2, else the error text.
    const char* NarrowBuffer();
    const wchar_t* WideBuffer();
    // Terminated text in the current width (no conversion).
    const void* RawBuffer() const;

    // --- assignment and appending ---
    LetString& Assign(const LetString& other);
    LetString& operator=(const LetString& other) { return Assign(other); }
    LetString& Assign(const char* ansi);
    LetString& operator=(const char* ansi) { return Assign(ansi); }
    LetString& Assign(const wchar_t* text);
    LetString& operator=(const wchar_t* text) { return Assign(text); }
    LetString& Assign(const LetStringA& bytes);
    LetString& Assign(const LetStringW& text);
    LetString& Append(const LetString& other);  // characters as they are
    LetString& Append(const char* ansi);
    LetString& Append(const wchar_t* text);
    LetString& operator+=(const LetString& other) { return Append(other); }
    bool AppendInt(int value);
    // Narrow formatting into 128 bytes of room, growing by 512 while the
    // text does not fit; false when the room would reach 2048 bytes or the
    // format fails (the string is then empty).
    bool Format(const char* format, ...);
    // A UTF-16 list of NUL-separated strings ending in two NULs (searched
    // within 16 Mi units); the string becomes wide and holds the whole list.
    LetString& AssignList(const wchar_t* list);

    // --- access ---
    // UTF-16 character i (a narrow string converts itself to wide first);
    // beyond the length a shared zero.
    const wchar_t& CharAt(unsigned i);
    int CompareNoCase(const LetString& other) const;  // 1, 2, 3; 0 failure
    int CompareI(const LetString& other) const;       // -1, 0, 1; 2
    int Compare(const LetString& other) const;        // length first
    wchar_t FirstChar();
    wchar_t LastChar();
    void DropLast();
    unsigned State() const;
    int ToInt() const;
    LetString& FromInt(int value);                                 // "%d" in the current width
    unsigned LoadString(unsigned id, HINSTANCE module = nullptr);  // narrow

    // --- substrings, blanks and paths in characters of the current width ---
    LetString Mid(unsigned pos, unsigned count) const;
    LetString Left(unsigned n) const;
    LetString Right(unsigned n) const;
    unsigned KeepMid(unsigned pos, unsigned count);
    void KeepLeft(unsigned n);
    void KeepRight(unsigned n);
    unsigned Delete(unsigned pos, unsigned count);
    unsigned DeleteLeft(unsigned n) { return Delete(0, n); }
    unsigned DeleteRight(unsigned n);
    unsigned CommonPrefix(const LetString& other) const;
    void RemoveChar(wchar_t c);
    void BlankControls();
    void TrimLeft();
    void TrimRight();
    void Trim();
    void RemoveSpaces();
    void CollapseSpaces();
    bool StripFileName();
    bool StripToSeparator() { return StripFileName(); }
    bool KeepFileName();
    bool KeepExtension();
    bool RemoveExtension();
    bool FileTitle(LetString& out, bool keepExtension) const;

private:
    template <class>
    friend struct letstr::StrOps;
    const letstr::RoomRule& Rule() const;  // the room rule of the current width
    unsigned UnitAt(unsigned i) const;
    unsigned CharSize() const { return width ? 2 : 1; }
    // The hooks of the shared operations (letstrops.h): the length counts
    // characters of the current width, which are also the text's units.
    unsigned Step() const { return 1; }
    template <class Op>
    unsigned OnUnits(Op op) const {
        return width ? op(reinterpret_cast<wchar_t*>(buffer), length) : op(buffer, length);
    }
    template <class Op>
    unsigned OnMeasure(Op op) const {
        return OnUnits(op);
    }
    int CodeAt(unsigned i) const {
        return width ? (int)reinterpret_cast<const wchar_t*>(buffer)[i]
                     : (int)(signed char)buffer[i];
    }
    void CopyPart(LetString& out, unsigned pos, unsigned n) const {
        out.AssignUnits(buffer + (size_t)pos * CharSize(), n, width);
    }
    bool HasRoom(unsigned n) const { return buffer && capacity >= RoomBytes(n); }
    LetString EmptyLike() const {
        LetString r;
        r.width = width;
        return r;
    }
    void Keep(LetString& part) {
        part.convert = convert;
        Swap(part);
    }
    unsigned RoomBytes(unsigned n) const;
    void Terminate() const;
    // Brings the text to width w, converting it while convert is below 2,
    // and terminates it; false when it has no buffer (reported at line) or
    // stays in the other width.
    bool InWidth(unsigned w, int line);
    bool AssignUnits(const void* p, unsigned n, unsigned w);
    bool AppendUnits(const void* p, unsigned n);

    char* buffer;           // owned; never null after construction
    unsigned capacity;      // bytes
    unsigned length;        // characters of the current width
    unsigned char convert;  // 1 after construction
    unsigned short width;   // 0 narrow, 1 wide
};

// The text of a dual-width string that may be missing (fixed error text).
const wchar_t* WideTextOf(LetString* s);
const char* NarrowTextOf(LetString* s);
