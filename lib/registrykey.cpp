// Registry key wrapper.
#include "registrykey.h"

#include "letstringw.h"

#include <string.h>

RegistryKey::RegistryKey()
    : open(false),
      root(nullptr),
      path(nullptr),
      keyClass(nullptr),
      access(0),
      options(0),
      handle(nullptr),
      disposition(0),
      lastType(0),
      lastSize(0) {}

RegistryKey::~RegistryKey() { Close(); }

void RegistryKey::Setup(HKEY rootKey, const wchar_t* keyPath, const wchar_t* className,
                        REGSAM rights) {
    root = rootKey;
    path = keyPath;
    keyClass = className;
    access = rights;
    options = 0;
}

bool RegistryKey::Create() {
    if (open)
        Close();
    HKEY key = nullptr;
    DWORD how = 0;
    LONG rc = RegCreateKeyExW(root, path, 0, const_cast<LPWSTR>(keyClass), options, access, nullptr,
                              &key, &how);
    if (rc != ERROR_SUCCESS)
        return false;
    handle = key;
    disposition = how;
    open = true;
    return true;
}

bool RegistryKey::Open() {
    if (open)
        Close();
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    handle = key;
    open = true;
    return true;
}

bool RegistryKey::Close() {
    if (!open)
        return false;
    if (RegCloseKey(handle) != ERROR_SUCCESS)
        return false;
    handle = nullptr;
    open = false;
    return true;
}

// Query: a key that is not open fails like a missing value.
bool RegistryKey::Query(const wchar_t* name, void* data, uint32_t size) {
    lastSize = size;
    if (!open)
        return false;
    DWORD type = 0;
    DWORD bytes = size;
    LONG rc = RegQueryValueExW(handle, name, nullptr, &type, static_cast<BYTE*>(data), &bytes);
    if (rc != ERROR_SUCCESS)
        return false;
    lastType = type;
    lastSize = bytes;
    return true;
}

uint32_t RegistryKey::QuerySize(const wchar_t* name) {
    if (!open)
        return 0;
    DWORD type = 0;
    DWORD bytes = 0;
    if (RegQueryValueExW(handle, name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS)
        return 0;
    return bytes;
}

bool RegistryKey::SetValue(const wchar_t* name, const void* data, uint32_t size, uint32_t type) {
    lastType = type;
    lastSize = size;
    if (!open)
        return false;
    return RegSetValueExW(handle, name, 0, type, static_cast<const BYTE*>(data), size) ==
           ERROR_SUCCESS;
}

uint32_t RegistryKey::GetDword(const wchar_t* name, uint32_t defaultValue) {
    uint32_t value = 0;
    if (!Query(name, &value, sizeof(value)) || lastType != REG_DWORD || lastSize != sizeof(value))
        return defaultValue;
    return value;
}

bool RegistryKey::SetDword(const wchar_t* name, uint32_t value) {
    return SetValue(name, &value, sizeof(value), REG_DWORD);
}

uint8_t RegistryKey::GetByte(const wchar_t* name, uint8_t defaultValue) {
    uint8_t value = 0;
    if (!Query(name, &value, sizeof(value)) || lastType != REG_BINARY || lastSize != sizeof(value))
        return defaultValue;
    return value;
}

bool RegistryKey::SetByte(const wchar_t* name, uint8_t value) {
    return SetValue(name, &value, sizeof(value), REG_BINARY);
}

// GetString: the value is read into a string of its own and taken as text
// up to its first zero or its byte count (an odd last byte is left out),
// so a value stored without a terminator ends where it ends.
bool RegistryKey::GetString(const wchar_t* name, const wchar_t* defaultText, LetStringW& out) {
    uint32_t bytes = QuerySize(name);
    lastSize = bytes;
    bool read = false;
    if (open) {
        uint32_t chars = bytes / 2 + 8;
        LetStringW text(chars);
        uint32_t room = text.Capacity();
        wchar_t* buffer = text.Buffer();
        if (room > 4 && Query(name, buffer, room - 4)) {
            uint32_t got = lastSize / 2;
            uint32_t limit = (room - 4) / 2;
            if (got > limit)
                got = limit;
            buffer[got] = 0;
            text.SetLength(got);
            text.UpdateLength();
            out.Swap(text);
            read = true;
        }
    }
    if (!read) {
        // Through a copy: the default may be out's own text.
        LetStringW fallback(defaultText);
        out.Swap(fallback);
    }
    return read;
}

bool RegistryKey::SetString(const wchar_t* name, const wchar_t* text, uint32_t byteSize) {
    return SetValue(name, text, byteSize, REG_SZ);
}

// Copies at most REGISTRY_TEXT_MAX characters of text and a terminator into
// a buffer of bufferBytes.
static bool CopyDefaultText(const wchar_t* text, wchar_t* buffer, uint32_t bufferBytes) {
    uint32_t room = bufferBytes / 2;
    if (room == 0)
        return false;
    uint32_t n = 0;
    while (n < REGISTRY_TEXT_MAX && n + 1 < room && text[n])
        ++n;
    memmove(buffer, text, n * sizeof(wchar_t));
    buffer[n] = 0;
    return true;
}

// GetText: the value is read into a buffer of our own and copied out only
// when it is a REG_SZ that fits with its terminator, so a failed or
// wrong-typed read leaves the caller's buffer (and a default in it) as it
// was.
bool RegistryKey::GetText(const wchar_t* name, const wchar_t* defaultText, wchar_t* buffer,
                          uint32_t bufferBytes) {
    if (!buffer)
        return false;
    uint32_t room = bufferBytes / 2;  // characters, the terminator included
    if (room > 0) {
        wchar_t local[REGISTRY_TEXT_MAX + 2];
        wchar_t* work = local;
        wchar_t* heap = nullptr;
        if (room > REGISTRY_TEXT_MAX + 2) {
            heap = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, room * sizeof(wchar_t)));
            work = heap;
        }
        bool ok = false;
        if (work && Query(name, work, room * sizeof(wchar_t)) && lastType == REG_SZ) {
            uint32_t got = lastSize / 2;
            uint32_t n = 0;
            while (n < got && work[n])
                ++n;
            if (n < room) {
                memcpy(buffer, work, n * sizeof(wchar_t));
                buffer[n] = 0;
                ok = true;
            }
        }
        if (heap)
            HeapFree(GetProcessHeap(), 0, heap);
        if (ok)
            return true;
    }
    if (defaultText && defaultText != buffer && CopyDefaultText(defaultText, buffer, bufferBytes)) {
        lastType = REG_SZ;
        return true;
    }
    return false;
}

bool RegistryKey::GetTextInPlace(const wchar_t* name, wchar_t* buffer) {
    if (!buffer)
        return false;
    uint32_t n = 0;
    while (n < REGISTRY_TEXT_MAX && buffer[n])
        ++n;
    return GetText(name, buffer, buffer, 2 * (n + 1));
}

bool RegistryKey::SetText(const wchar_t* name, const wchar_t* text) {
    wchar_t local[REGISTRY_TEXT_MAX + 1];
    uint32_t n = 0;
    if (text) {
        while (n < REGISTRY_TEXT_MAX && text[n]) {
            local[n] = text[n];
            ++n;
        }
    }
    local[n] = 0;
    return SetValue(name, local, 2 * (n + 1), REG_SZ);
}

bool RegistryKey::GetDwordInto(const wchar_t* name, uint32_t& value) {
    value = GetDword(name, value);
    return true;
}

bool RegistryKey::GetByteInto(const wchar_t* name, uint8_t& value) {
    value = GetByte(name, value);
    return true;
}
