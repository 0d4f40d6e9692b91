// Registry key wrapper: one key (root, path, class, access), whether it is
// open, and the type and size of the last value read or written.
//
// Typed reads fall back to the caller's default; every failure of the
// system is reported as false (or the default). Path and class are not
// owned and must stay valid while the object uses them.
#pragma once

#include <windows.h>
#include <stdint.h>

class LetStringW;

// Most characters GetText, GetTextInPlace and SetText handle.
enum { REGISTRY_TEXT_MAX = 254 };

class RegistryKey {
public:
    RegistryKey();
    // Close.
    ~RegistryKey();

    // Stores root, path, class and access; the options stay 0.
    void Setup(HKEY root, const wchar_t* path, const wchar_t* keyClass, REGSAM access);
    // Creates or opens the key with the stored access (closes an open key
    // first); records the disposition.
    bool Create();
    // Opens the key with KEY_READ (closes an open key first).
    bool Open();
    // False when not open or when the system refuses.
    bool Close();

    // Reads the value into data (size bytes), recording type and real size.
    bool Query(const wchar_t* name, void* data, uint32_t size);
    // The value's byte size; 0 when it cannot be queried.
    uint32_t QuerySize(const wchar_t* name);
    // Writes the value, recording type and size.
    bool SetValue(const wchar_t* name, const void* data, uint32_t size, uint32_t type);

    uint32_t GetDword(const wchar_t* name, uint32_t defaultValue);
    bool SetDword(const wchar_t* name, uint32_t value);
    // A REG_BINARY value of exactly 1 byte; otherwise the default.
    uint8_t GetByte(const wchar_t* name, uint8_t defaultValue);
    bool SetByte(const wchar_t* name, uint8_t value);
    // Any value that can be read, taken as text up to its first zero or its
    // byte count; true when read, false when out received defaultText.
    bool GetString(const wchar_t* name, const wchar_t* defaultText, LetStringW& out);
    // Writes text as REG_SZ with the caller's byte size (terminator
    // included: 2 * (characters + 1)).
    bool SetString(const wchar_t* name, const wchar_t* text, uint32_t byteSize);
    // A REG_SZ value into the caller's buffer (always terminated inside
    // bufferBytes); otherwise, when a default is given that is not the
    // buffer itself, at most 254 of its characters; else false and the
    // buffer unchanged.
    bool GetText(const wchar_t* name, const wchar_t* defaultText, wchar_t* buffer,
                 uint32_t bufferBytes);
    // The buffer's current text (at most 254 characters) is its default and
    // gives its room.
    bool GetTextInPlace(const wchar_t* name, wchar_t* buffer);
    // Writes at most 254 characters and the terminator as REG_SZ.
    bool SetText(const wchar_t* name, const wchar_t* text);
    // value = GetDword(name, value); always true.
    bool GetDwordInto(const wchar_t* name, uint32_t& value);
    // value = GetByte(name, value); always true.
    bool GetByteInto(const wchar_t* name, uint8_t& value);
    bool SetDwordValue(const wchar_t* name, uint32_t value) { return SetDword(name, value); }
    bool SetByteValue(const wchar_t* name, uint8_t value) { return SetByte(name, value); }

    bool IsOpen() const { return open; }
    HKEY Handle() const { return handle; }
    HKEY Root() const { return root; }
    const wchar_t* Path() const { return path; }
    DWORD Disposition() const { return disposition; }
    uint32_t LastType() const { return lastType; }
    uint32_t LastSize() const { return lastSize; }

private:
    bool open;
    HKEY root;
    const wchar_t* path;
    const wchar_t* keyClass;
    REGSAM access;
    DWORD options;
    HKEY handle;
    DWORD disposition;
    uint32_t lastType;
    uint32_t lastSize;

    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
};
