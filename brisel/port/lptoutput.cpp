// The port object: output words to the LPT data and control registers (or to
// the raw output plug-in), read-back, status inputs and connector pins.
#include "lptoutput.h"

#include "iolayer.h"

#include "registrykey.h"

namespace {

const wchar_t* const LPT_KEY_PATH = L"Software\\Qeltor\\LPT_port";
const wchar_t* const LPT_KEY_CLASS = L"qelLptHW";
const wchar_t* const LPT_ADDR_VALUE = L"addr";

enum : uint32_t {
    DATA_BITS = 8,
    STATUS_OFFSET = 1,
    CONTROL_OFFSET = 2,
    EXTENDED_CONTROL_OFFSET = 0x402,
    CONTROL_DATA_INPUT = 0x20,
    ECP_STANDARD = 0x14,
    ECP_PS2 = 0x34,
    ECP_EPP = 0x94,
    ECP_BUSY_BITS = 0xC0,
    PRESENCE_PATTERN = 0x55
};

bool RawMode() { return g_IoTable.outputMode != IO_MODE_PORT; }

unsigned short PortNumber(uint32_t address) {
    return static_cast<unsigned short>(address & 0xFFFF);
}

}  // namespace

LptOutput::LptOutput() { Reset(); }

LptOutput::LptOutput(RawHostInfo* hostBlock) {
    g_IoLayer.hostBlock = hostBlock;
    Reset();
}

LptOutput::~LptOutput() { Reset(); }

void LptOutput::Reset() {
    base = 0;
    registerOffset = 0;
    width = 0;
    keyPath = nullptr;
    lastValue = 0;
}

bool LptOutput::Init() {
    LoadBase();
    return base != 0;
}

bool LptOutput::SetWidth(uint32_t newWidth) {
    if (newWidth < 1 || newWidth > LPT_MAX_WIDTH)
        return false;
    width = newWidth;
    return Init();
}

void LptOutput::SetBase(uint32_t newBase) { base = newBase; }

uint32_t LptOutput::SetAddress(uint32_t newBase) {
    base = newBase;
    return newBase;
}

const wchar_t* LptOutput::GetKeyPath() const { return keyPath ? keyPath : LPT_KEY_PATH; }

bool LptOutput::LoadBase() {
    RegistryKey key;
    key.Setup(HKEY_LOCAL_MACHINE, GetKeyPath(), LPT_KEY_CLASS, KEY_READ);
    uint32_t data = 0;
    if (key.Create() && key.Query(LPT_ADDR_VALUE, &data, sizeof data))
        base = data & kMaxPortBase;
    else
        base = LPT_DEFAULT_BASE;
    return true;
}

uint32_t LptOutput::StoreBase(uint32_t value) {
    RegistryKey key;
    key.Setup(HKEY_LOCAL_MACHINE, GetKeyPath(), LPT_KEY_CLASS, KEY_WRITE);
    if (!key.Create())
        return 1;
    if (!key.SetDword(LPT_ADDR_VALUE, value))
        return 1;
    key.Close();
    return 0;
}

void LptOutput::Write(uint32_t value) {
    if (g_IoLayer.remapOut)
        value = g_IoLayer.remapOut(value);
    if (RawMode()) {
        g_IoLayer.rawOutWord = value;
        lastValue = value;
        g_IoTable.RAW_SetValue32(value);
        return;
    }
    if (base == 0)
        return;
    uint32_t data = base + registerOffset;
    g_IoTable.Out32(PortNumber(data), static_cast<unsigned short>(value & 0xFF));
    if (width > DATA_BITS)
        g_IoTable.Out32(PortNumber(data + CONTROL_OFFSET),
                        static_cast<unsigned short>(((value >> 8) & 0x0F) ^ LPT_CONTROL_XOR));
    lastValue = value;
}

uint32_t LptOutput::WaitReady() { return RawMode() ? WaitRaw() : 0; }

uint32_t LptOutput::WaitRaw() { return g_IoLayer.waitFlag ? g_IoTable.RAW_WaitValue32() : 0; }

uint32_t LptOutput::Read() {
    if (RawMode())
        return g_IoLayer.rawOutWord;
    if (base == 0)
        return 0;
    uint32_t data = base + registerOffset;
    uint32_t v = static_cast<uint8_t>(g_IoTable.Inp32(PortNumber(data)));
    if (width > DATA_BITS) {
        uint32_t control = static_cast<uint8_t>(g_IoTable.Inp32(PortNumber(data + CONTROL_OFFSET)));
        v |= (control ^ LPT_CONTROL_XOR) << 8;
    }
    if (g_IoLayer.unremapOut)
        v = g_IoLayer.unremapOut(v);
    lastValue = v;
    return v;
}

bool LptOutput::GetOutputBit(uint32_t i) { return (Read() >> (i % 32)) & 1; }

uint32_t LptOutput::ReadStatus() {
    if (RawMode())
        return g_IoLayer.rawInWord;
    if (base == 0)
        return 0;
    return static_cast<uint8_t>(g_IoTable.Inp32(PortNumber(base + registerOffset + STATUS_OFFSET)));
}

uint32_t LptOutput::ReadInputs() {
    uint32_t s = (ReadStatus() ^ LPT_STATUS_BUSY) & 0xF8;
    uint32_t inputs = 0;
    for (uint32_t i = 0; i < LPT_INPUTS; ++i)
        if (s & (1u << g_IoTable.inputBits[i]))
            inputs |= 1u << i;
    if (g_IoLayer.remapIn)
        inputs = g_IoLayer.remapIn(inputs);
    return inputs;
}

bool LptOutput::GetInput(uint32_t i) {
    if (RawMode() || g_IoLayer.remapIn)
        return (ReadInputs() >> (i % 32)) & 1;
    uint32_t s = (ReadStatus() ^ LPT_STATUS_BUSY) & 0xF8;
    if (i >= LPT_INPUTS)
        return false;
    return (s >> g_IoTable.inputBits[i]) & 1;
}

bool LptOutput::GetPin(uint32_t pin) {
    if (pin < 1 || pin > LPT_PINS)
        return false;
    uint8_t entry = g_IoTable.pinTable[pin - 1];
    if (entry & LPT_PIN_INPUT)
        return GetInput(entry & 0x3F);
    if (entry & LPT_PIN_OUTPUT)
        return GetOutputBit(entry & 0x3F);
    return false;
}

int32_t LptOutput::ReadRegister(uint32_t offset) {
    if (base == 0)
        return 0;
    return static_cast<uint8_t>(g_IoTable.Inp32(PortNumber(base + offset)));
}

short LptOutput::InPort(unsigned short port) {
    if (RawMode())
        return static_cast<short>(g_IoLayer.rawInWord);
    return g_IoTable.Inp32(port);
}

void LptOutput::OutPort(unsigned short port, unsigned short value) { g_IoTable.Out32(port, value); }

// ---- less used operations ------------------------------------------------

bool LptOutput::SetBaseAndKey(uint32_t newBase, const wchar_t* newKeyPath) {
    base = newBase;
    keyPath = newKeyPath;
    return Init();
}

bool LptOutput::SetBaseAndWidth(uint32_t newBase, uint32_t newWidth) {
    base = newBase;
    width = newWidth;
    return true;
}

uint32_t LptOutput::SetRegisterOffset(uint32_t offset) {
    registerOffset = offset;
    return Read();
}

void LptOutput::OrMask(uint32_t mask) {
    Read();
    lastValue |= mask;
    Write(lastValue);
}

void LptOutput::AndNotMask(uint32_t mask) {
    Read();
    lastValue &= ~mask;
    Write(lastValue);
}

void LptOutput::XorMask(uint32_t mask) {
    Read();
    lastValue ^= mask;
    Write(lastValue);
}

void LptOutput::SetBit(uint32_t i) { OrMask(1u << (i % 32)); }

void LptOutput::ClearBit(uint32_t i) { AndNotMask(1u << (i % 32)); }

void LptOutput::ToggleBit(uint32_t i) { XorMask(1u << (i % 32)); }

void LptOutput::WriteWord(uint32_t offset, uint32_t value) {
    if (base == 0)
        return;
    g_IoTable.Out32(PortNumber(base + offset), static_cast<unsigned short>(value & 0xFFFF));
    if (offset == registerOffset)
        lastValue = value;
}

short LptOutput::ReadRegisterAt(uint32_t offset) { return InPort(PortNumber(base + offset)); }

void LptOutput::WriteRegisterAt(uint32_t offset, unsigned short value) {
    OutPort(PortNumber(base + offset), value);
}

uint32_t LptOutput::ReadStatusBusyFlipped() {
    uint32_t s = ReadStatus();
    return RawMode() ? s : s ^ LPT_STATUS_BUSY;
}

void LptOutput::SetDataInput(bool input) {
    unsigned short control = static_cast<unsigned short>(ReadControl() & 0xFF);
    bool isInput = (control & CONTROL_DATA_INPUT) != 0;
    if (isInput == input)
        return;
    WriteControl(static_cast<unsigned short>(control ^ CONTROL_DATA_INPUT));
}

void LptOutput::SetEcpStandardMode() { WriteExtendedControl(ECP_STANDARD); }

void LptOutput::SetEcpPs2Mode() { WriteExtendedControl(ECP_PS2); }

void LptOutput::SetEcpEppMode(int sleepMs) {
    unsigned short mode = static_cast<unsigned short>(ReadExtendedControl() & 0xFF);
    if (mode & ECP_BUSY_BITS) {
        WriteExtendedControl(ECP_PS2);
        if (sleepMs >= 0)
            Sleep(static_cast<DWORD>(sleepMs));
    }
    WriteExtendedControl(ECP_EPP);
}

bool LptOutput::PresenceTest(unsigned short port) {
    short saved = InPort(port);
    OutPort(port, PRESENCE_PATTERN);
    short back = InPort(port);
    OutPort(port, static_cast<unsigned short>(saved & 0xFF));
    lastValue = static_cast<uint8_t>(back);
    return static_cast<uint8_t>(back) == PRESENCE_PATTERN;
}

short LptOutput::ReadBaseData() { return InPort(PortNumber(base)); }

void LptOutput::WriteBaseData(unsigned short value) { OutPort(PortNumber(base), value); }
