// letstringw.h: LetStringW, the library's UTF-16 string.
//
// A plain value class with an exactly sized heap buffer: room for n
// characters is a buffer of (n + 1) * 2 bytes, never less than 4. There is
// no growth factor; every change of size allocates exactly what is needed.
// The text is not kept terminated between operations: CStr() writes the
// terminator and returns the buffer. Conversions to and from 8-bit text use
// the ANSI code page (CP_ACP) with flags 0.
#pragma once

#include <windows.h>

class LetStringA;
class LetString;
namespace letstr {
struct RoomRule;
template <class S>
struct StrOps;
}  // namespace letstr

class LetStringW {
public:
    // A NUL-terminated source with no NUL within its first kSourceBound units
    // (bytes for an ANSI source) counts as empty, like a null pointer.
    static const unsigned kSourceBound = 65536;
    // Largest room a string accepts, in characters; larger requests fail.
    static const unsigned kMaxRoom = 0x0FFFFFF0u;

    // --- construction and destruction ---
    LetStringW();
    LetStringW(const char* ansi);
    LetStringW(const wchar_t* text);
    LetStringW(const LetStringW& other);
    explicit LetStringW(const LetStringW* other);
    LetStringW(const void* bytes, unsigned n);  // as FromBytes
    explicit LetStringW(unsigned room);         // empty, room for n characters
    ~LetStringW();

    // --- size and storage (sizes in characters) ---
    // Core of every size change: a buffer of exactly (n + 1) * 2 bytes (at
    // least 4). False when the size is already that (nothing changes, not
    // even the length) or when the buffer cannot be had (nothing changes).
    bool Realloc(unsigned n, bool keep);
    bool ReserveKeep(unsigned n);
    void Reserve(unsigned n);
    void ReserveDiscard(unsigned n);
    bool FitKeep();
    bool FitDiscard();
    bool ShrinkToFit();
    void Empty();                // length 0 and a fresh 4-byte buffer
    void SetLength(unsigned n);  // clamped to capacity / 2 - 1
    unsigned UpdateLength();     // units before the first NUL in the buffer
    void Swap(LetStringW& other);
    bool Exchange(LetStringW* other);
    void TakeOver(LetStringW* heapString);  // swaps, then deletes heapString
    void Init();                            // zero the fields without freeing

    // --- assignment ---
    LetStringW& Assign(const LetStringW& other);
    LetStringW& operator=(const LetStringW& other) { return Assign(other); }
    LetStringW& Set(const LetStringW* other);
    LetStringW& Assign(const wchar_t* text);
    LetStringW& operator=(const wchar_t* text) { return Assign(text); }
    LetStringW& SetText(const wchar_t* text) { return Assign(text); }
    LetStringW& Assign(const char* ansi);
    LetStringW& operator=(const char* ansi) { return Assign(ansi); }
    LetStringW& SetAnsi(const char* ansi);
    LetStringW& FromUtf16(const void* units, unsigned n);
    LetStringW& FromAnsi(const char* bytes, unsigned n);
    // Text of either width in at most n bytes: IsTextUnicode's statistical
    // test decides between n / 2 UTF-16 units and n ANSI bytes.
    LetStringW& FromBytes(const void* bytes, unsigned n);
    LetStringW& FromInt(int value);
    LetStringW& Assign(const LetStringA& bytes);
    LetStringW& operator=(const LetStringA& bytes) { return Assign(bytes); }
    LetStringW& Assign(const LetString& dual);
    LetStringW& operator=(const LetString& dual) { return Assign(dual); }

    // --- appending ---
    LetStringW& Append(const LetStringW& other);
    LetStringW& operator+=(const LetStringW& other) { return Append(other); }
    LetStringW& Append(const wchar_t* text);
    LetStringW& operator+=(const wchar_t* text) { return Append(text); }
    LetStringW& Append(const char* ansi);
    LetStringW& operator+=(const char* ansi) { return Append(ansi); }
    LetStringW& AppendBytes(const void* bytes, unsigned n);
    LetStringW Concat(const LetStringW& other) const;

    // --- access ---
    // The terminated text; on a string without a buffer, the fixed error text.
    const wchar_t* CStr() const;
    // The terminated buffer for writing (at most capacity / 2 - 1 units
    // plus the terminator); null when the string has no buffer.
    wchar_t* Buffer();
    // Unit i for i up to the length (length is the terminator place, which
    // reads 0); beyond it a shared read-only zero.
    const wchar_t& CharAt(unsigned i) const;
    wchar_t FirstChar() const;
    wchar_t LastChar() const;
    void SetFirstChar(const wchar_t* unit);
    void DropLast();
    unsigned Length() const { return length; }
    unsigned Capacity() const { return capacity; }  // in bytes
    unsigned State() const;                         // 0 no buffer, 1 empty, 3 holds text
    int ToInt() const;

    // --- substrings ---
    LetStringW Mid(unsigned pos, unsigned count) const;
    LetStringW Left(unsigned n) const;
    LetStringW Right(unsigned n) const;
    unsigned KeepMid(unsigned pos, unsigned count);
    void KeepLeft(unsigned n);
    void KeepRight(unsigned n);
    unsigned Delete(unsigned pos, unsigned count);
    unsigned DeleteLeft(unsigned n);
    unsigned DeleteRight(unsigned n);
    unsigned CommonPrefix(const LetStringW& other) const;

    // --- blanks (space is the character 32 only) ---
    void TrimLeft();
    void TrimRight();
    void Trim();
    void RemoveSpaces();
    void CollapseSpaces();
    void RemoveChar(wchar_t unit);
    void BlankNonAlnum();

    // --- comparison ---
    // Locale comparison ignoring case: 1 less, 2 equal, 3 greater, 0 failure.
    int CompareNoCase(const LetStringW& other) const;
    // CompareNoCase mapped to -1, 0, 1 (2 on failure).
    int CompareI(const LetStringW& other) const;
    int CompareI(const wchar_t* text) const;
    int CompareI(const char* ansi) const;
    // Ordinal order, length first: -1, 0, 1.
    int Compare(const LetStringW& other) const;

    // --- paths (separators "\\/") ---
    bool StripFileName();
    bool StripToSeparator();
    bool KeepFileName();
    bool KeepExtension();
    bool RemoveExtension();
    bool FileTitle(LetStringW& out, bool keepExtension) const;

    // --- resources ---
    // String-table entry id (at most 255 characters) from module, else from
    // the module recorded with SetResourceModule, else from the main module.
    unsigned LoadString(unsigned id, HINSTANCE module = nullptr);
    static void SetResourceModule(HINSTANCE module);
    static HINSTANCE ResourceModule();

private:
    template <class>
    friend struct letstr::StrOps;
    static const letstr::RoomRule& Rule();
    bool HasRoom(unsigned n) const { return buffer && capacity >= (n + 1) * 2; }
    LetStringW& FromAnsiRoom(const char* bytes, unsigned n, unsigned room);
    // n UTF-16 units (wide) or n ANSI bytes at p, room for n characters.
    LetStringW& FromWidth(const void* p, unsigned n, bool wide);
    // The hooks of the shared operations (letstrops.h): the length counts
    // UTF-16 units, which are also the units of the text.
    unsigned Step() const { return 1; }
    template <class Op>
    unsigned OnUnits(Op op) const {
        return op(buffer, length);
    }
    template <class Op>
    unsigned OnMeasure(Op op) const {
        return op(buffer, length);
    }
    unsigned UnitAt(unsigned i) const { return buffer[i]; }
    int CodeAt(unsigned i) const { return buffer[i]; }
    void CopyPart(LetStringW& out, unsigned pos, unsigned n) const {
        out.FromUtf16(buffer + pos, n);
    }
    LetStringW EmptyLike() const { return LetStringW(); }
    void Keep(LetStringW& part) { Swap(part); }

    wchar_t* buffer;    // owned; never null after construction
    unsigned capacity;  // size of the buffer in bytes
    unsigned length;    // UTF-16 units of text, terminator not counted
};

// The text of a string that may be missing: the fixed error text for null.
const wchar_t* CStrOf(const LetStringW* s);

// The fixed text handed out for a missing string.
extern const wchar_t kMissingStringTextW[];
extern const char kMissingStringTextA[];
