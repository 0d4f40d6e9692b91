// serialsettings.h: the serial plug-in's settings and the packets built
// from them.
//
// The settings live under HKEY_CURRENT_USER\<host key path>\GenericSerial
// and are read each time the com thread opens the port. A packet is the
// header bytes, exactly dataBytes data bytes and the footer bytes, with
// nothing around them; the stop packet is the dataonstop bytes alone.
#pragma once

#include <windows.h>
#include <stdint.h>

class LetStringW;

enum : uint32_t {
    SERIAL_HEADER_MAX = 16,  // header bytes used
    SERIAL_FOOTER_MAX = 16,  // footer bytes used
    SERIAL_STOP_MAX = 64,    // stop packet bytes used
    SERIAL_DATA_MAX = 32,    // data bytes per packet
    SERIAL_PACKET_MAX = SERIAL_HEADER_MAX + SERIAL_DATA_MAX + SERIAL_FOOTER_MAX,
    SERIAL_MINDELAY_MAX = 200,  // ms between the starts of two writes
    SERIAL_DEFAULT_BAUD = 9600,
    SERIAL_DEFAULT_DATABYTES = 12,
    SERIAL_PORT_MIN = 1,  // COM port numbers accepted
    SERIAL_PORT_MAX = 255,
    SERIAL_PORT_TEXT_MAX = 16,  // characters of the stored port text kept for messages
    SERIAL_BAUD_COUNT = 5,
};

// The baud rates offered and accepted, in the order the dialog lists them.
extern const uint32_t kSerialBaudRates[SERIAL_BAUD_COUNT];

// Name of the settings subkey below the host's key, and its class string.
extern const wchar_t kSerialSubkey[];
extern const wchar_t kSerialKeyClass[];

struct SerialSettings {
    uint32_t portNumber;  // 1..255; 0 when the stored text is no valid number
    wchar_t portText[SERIAL_PORT_TEXT_MAX + 1];  // the stored text, cut, for messages
    uint32_t baudRate;
    uint32_t dataBytes;  // 1..32
    uint32_t bitsMode;   // non-zero: packed bits
    uint32_t skipDups;   // non-zero: skip a value equal to the last one sent
    uint32_t minDelay;   // 0..200 ms
    uint8_t header[SERIAL_HEADER_MAX];
    uint32_t headerCount;
    uint8_t footer[SERIAL_FOOTER_MAX];
    uint32_t footerCount;
    uint8_t stop[SERIAL_STOP_MAX];
    uint32_t stopCount;
};

// Fills the defaults: port 1, 9600 baud, 12 data bytes, everything else 0.
void SerialSettingsDefaults(SerialSettings& out);

// The settings key path for a host key path: "<hostKey>\GenericSerial".
// False (out empty) when the host key path is null or empty.
bool SerialSettingsPath(const wchar_t* hostKeyPath, LetStringW& out);

// Reads every value, each missing one taking its default, and clamps them.
// Returns true when the key could be opened (out holds defaults otherwise).
bool ReadSerialSettings(const wchar_t* hostKeyPath, SerialSettings& out);

// Byte list: the text lower-cased, cut at its comment character, split by
// the tokenizer; each token read like wtol (no number gives 0); values
// outside 0..255 are dropped. The first max values go to bytes (may be null
// when max is 0); normalized (when given) receives every kept value joined
// by single spaces. Returns the number of bytes stored (at most max).
uint32_t ParseByteList(const wchar_t* text, uint8_t* bytes, uint32_t max, LetStringW* normalized);

// The COM port number in a stored text: decimal digits only (blanks around
// them allowed), 1..255. Returns 0 for anything else.
uint32_t ParsePortNumber(const wchar_t* text);

// Clamps as the settings do: any rate not offered gives 9600; 0 data bytes
// gives 1, more than 32 gives 32; a delay above 200 gives 200.
uint32_t ClampBaudRate(uint32_t rate);
uint32_t ClampDataBytes(uint32_t count);
uint32_t ClampMinDelay(uint32_t ms);

// Writes the dataBytes data bytes for value into out (room for
// SERIAL_DATA_MAX). Byte mode: byte i is 0xFF when bit i is set, else 0.
// Bit mode: value little-endian followed by zeros. Returns dataBytes.
uint32_t BuildPacketData(const SerialSettings& s, uint32_t value, uint8_t* out);

// Header + data + footer into out (room for SERIAL_PACKET_MAX). Returns the
// packet's length.
uint32_t BuildSerialPacket(const SerialSettings& s, uint32_t value, uint8_t* out);
