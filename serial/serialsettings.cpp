// The serial plug-in's settings: reading them from the registry, the byte
// lists, and building the packets.
#include "serialsettings.h"

#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "letstringw.h"
#include "lettokenizer.h"
#include "registrykey.h"

const uint32_t kSerialBaudRates[SERIAL_BAUD_COUNT] = {9600, 19200, 38400, 57600, 115200};
const wchar_t kSerialSubkey[] = L"GenericSerial";
const wchar_t kSerialKeyClass[] = L"brisel";

void SerialSettingsDefaults(SerialSettings& out) {
    memset(&out, 0, sizeof(out));
    out.portNumber = 1;
    wcscpy(out.portText, L"1");
    out.baudRate = SERIAL_DEFAULT_BAUD;
    out.dataBytes = SERIAL_DEFAULT_DATABYTES;
}

bool SerialSettingsPath(const wchar_t* hostKeyPath, LetStringW& out) {
    out.Empty();
    if (!hostKeyPath || !hostKeyPath[0])
        return false;
    out.Assign(hostKeyPath);
    if (out.Length() == 0)
        return false;
    if (out.LastChar() != L'\\')
        out.Append(L"\\");
    out.Append(kSerialSubkey);
    return true;
}

uint32_t ClampBaudRate(uint32_t rate) {
    for (uint32_t i = 0; i < SERIAL_BAUD_COUNT; i++)
        if (kSerialBaudRates[i] == rate)
            return rate;
    return SERIAL_DEFAULT_BAUD;
}

uint32_t ClampDataBytes(uint32_t count) {
    if (count < 1)
        return 1;
    return count > SERIAL_DATA_MAX ? (uint32_t)SERIAL_DATA_MAX : count;
}

uint32_t ClampMinDelay(uint32_t ms) {
    return ms > SERIAL_MINDELAY_MAX ? (uint32_t)SERIAL_MINDELAY_MAX : ms;
}

uint32_t ParsePortNumber(const wchar_t* text) {
    if (!text)
        return 0;
    const wchar_t* p = text;
    while (*p == L' ' || *p == L'\t')
        p++;
    uint32_t value = 0;
    uint32_t digits = 0;
    while (*p >= L'0' && *p <= L'9') {
        value = value * 10 + (uint32_t)(*p - L'0');
        if (++digits > 5 || value > SERIAL_PORT_MAX)
            return 0;
        p++;
    }
    while (*p == L' ' || *p == L'\t')
        p++;
    if (*p || digits == 0 || value < SERIAL_PORT_MIN)
        return 0;
    return value;
}

uint32_t ParseByteList(const wchar_t* text, uint8_t* bytes, uint32_t max, LetStringW* normalized) {
    if (normalized)
        normalized->Empty();
    if (!bytes)
        max = 0;
    if (!text)
        return 0;

    // The constructor's default character classes, digits 0 to 9.
    LetTokenizer tok;
    tok.Assign(text);
    if (tok.Length())
        CharLowerBuffW(tok.Buffer(), tok.Length());
    tok.CutComment();
    tok.Split();

    uint32_t stored = 0;
    LetStringW token;
    wchar_t number[16];
    for (unsigned i = 0; tok.GetToken(token, i == 0 ? 0u : LetTokenizer::kNextToken); i++) {
        long v = _wtol(token.CStr());
        if (v < 0 || v > 255)
            continue;
        if (stored < max)
            bytes[stored++] = (uint8_t)v;
        if (normalized) {
            if (normalized->Length())
                normalized->Append(L" ");
            _snwprintf(number, 16, L"%ld", v);
            number[15] = 0;
            normalized->Append(number);
        }
    }
    return stored;
}

bool ReadSerialSettings(const wchar_t* hostKeyPath, SerialSettings& out) {
    SerialSettingsDefaults(out);
    LetStringW path;
    if (!SerialSettingsPath(hostKeyPath, path))
        return false;

    RegistryKey key;
    key.Setup(HKEY_CURRENT_USER, path.CStr(), kSerialKeyClass, KEY_READ);
    if (!key.Open())
        return false;

    LetStringW text;
    key.GetString(L"port", L"1", text);
    wcsncpy(out.portText, text.CStr(), SERIAL_PORT_TEXT_MAX);
    out.portText[SERIAL_PORT_TEXT_MAX] = 0;
    out.portNumber = ParsePortNumber(text.CStr());

    out.baudRate = ClampBaudRate(key.GetDword(L"baudrate", SERIAL_DEFAULT_BAUD));
    out.dataBytes = ClampDataBytes(key.GetDword(L"databytes", SERIAL_DEFAULT_DATABYTES));
    out.minDelay = ClampMinDelay(key.GetDword(L"mindelay", 0));
    out.bitsMode = key.GetDword(L"bitsmode", 0);
    out.skipDups = key.GetDword(L"skipdups", 0);

    key.GetString(L"header", L"", text);
    out.headerCount = ParseByteList(text.CStr(), out.header, SERIAL_HEADER_MAX, nullptr);
    key.GetString(L"footer", L"", text);
    out.footerCount = ParseByteList(text.CStr(), out.footer, SERIAL_FOOTER_MAX, nullptr);
    key.GetString(L"dataonstop", L"", text);
    out.stopCount = ParseByteList(text.CStr(), out.stop, SERIAL_STOP_MAX, nullptr);
    key.Close();
    return true;
}

uint32_t BuildPacketData(const SerialSettings& s, uint32_t value, uint8_t* out) {
    uint32_t n = ClampDataBytes(s.dataBytes);
    if (s.bitsMode) {
        uint8_t block[SERIAL_DATA_MAX] = {0};
        block[0] = (uint8_t)(value & 0xFF);
        block[1] = (uint8_t)((value >> 8) & 0xFF);
        block[2] = (uint8_t)((value >> 16) & 0xFF);
        block[3] = (uint8_t)((value >> 24) & 0xFF);
        memcpy(out, block, n);
    } else {
        for (uint32_t i = 0; i < n; i++)
            out[i] = ((value >> i) & 1u) ? 0xFF : 0x00;
    }
    return n;
}

uint32_t BuildSerialPacket(const SerialSettings& s, uint32_t value, uint8_t* out) {
    uint32_t n = 0;
    uint32_t h = s.headerCount > SERIAL_HEADER_MAX ? (uint32_t)SERIAL_HEADER_MAX : s.headerCount;
    uint32_t f = s.footerCount > SERIAL_FOOTER_MAX ? (uint32_t)SERIAL_FOOTER_MAX : s.footerCount;
    memcpy(out, s.header, h);
    n += h;
    n += BuildPacketData(s, value, out + n);
    memcpy(out + n, s.footer, f);
    n += f;
    return n;
}
