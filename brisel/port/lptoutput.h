// The port object LptOutput through which the engine sets and reads its
// outputs: the LPT registers at its base address through the port access
// layer's entries, or the raw output plug-in in raw mode.
#pragma once

#include <stdint.h>

#include "portaccess.h"

// ---- port object ------------------------------------------------------------

// The highest base address a port can have: the I/O address space ends at
// 0xFFFF.
const uint32_t kMaxPortBase = 0xFFFF;

class LptOutput {
public:
    LptOutput();
    explicit LptOutput(RawHostInfo* hostBlock);  // the process-wide object
    ~LptOutput();

    void Reset();
    bool Init();
    bool SetWidth(uint32_t width);
    uint32_t GetWidth() const { return width; }
    void SetBase(uint32_t newBase);
    uint32_t SetAddress(uint32_t newBase);
    uint32_t GetBase() const { return base; }
    bool LoadBase();
    uint32_t StoreBase(uint32_t value);  // 0 stored, 1 failed
    const wchar_t* GetKeyPath() const;
    uint32_t GetLastValue() const { return lastValue; }

    // Output.
    void Write(uint32_t value);
    uint32_t WaitReady();
    uint32_t WaitRaw();
    uint32_t Read();
    bool GetOutputBit(uint32_t i);

    // Input.
    uint32_t ReadStatus();
    uint32_t ReadInputs();
    bool GetInput(uint32_t i);
    bool GetPin(uint32_t pin);
    int32_t ReadRegister(uint32_t offset);
    short InPort(unsigned short port);
    void OutPort(unsigned short port, unsigned short value);

    // Less used operations, each over the ones above.
    bool SetBaseAndKey(uint32_t newBase, const wchar_t* newKeyPath);
    bool SetBaseAndWidth(uint32_t newBase, uint32_t newWidth);
    uint32_t SetRegisterOffset(uint32_t offset);
    void OrMask(uint32_t mask);
    void AndNotMask(uint32_t mask);
    void XorMask(uint32_t mask);
    void SetBit(uint32_t i);
    void ClearBit(uint32_t i);
    void ToggleBit(uint32_t i);
    void WriteWord(uint32_t offset, uint32_t value);
    void WriteDataWord(uint32_t value) { WriteWord(0, value); }
    int32_t ReadData() { return ReadRegister(0); }
    short ReadRegisterAt(uint32_t offset);
    void WriteRegisterAt(uint32_t offset, unsigned short value);
    short ReadControl() { return ReadRegisterAt(2); }
    void WriteControl(unsigned short v) { WriteRegisterAt(2, v); }
    short ReadEppAddress() { return ReadRegisterAt(3); }
    void WriteEppAddress(unsigned short v) { WriteRegisterAt(3, v); }
    short ReadEppData() { return ReadRegisterAt(4); }
    void WriteEppData(unsigned short v) { WriteRegisterAt(4, v); }
    short ReadExtendedControl() { return ReadRegisterAt(0x402); }
    void WriteExtendedControl(unsigned short v) { WriteRegisterAt(0x402, v); }
    uint32_t ReadStatusBusyFlipped();
    void SetDataInput(bool input);  // control bit 5
    void SetEcpStandardMode();      // 0x14
    void SetEcpPs2Mode();           // 0x34
    void SetEcpEppMode(int sleepMs);
    bool PresenceTest(unsigned short port);
    short ReadBaseData();
    void WriteBaseData(unsigned short value);

private:
    uint32_t base;            // I/O base of the LPT port; 0 = no port
    uint32_t registerOffset;  // added to base for the data register; always 0
    uint32_t width;           // outputs 1..12; 0 after a reset
    const wchar_t* keyPath;   // under HKLM; null = "Software\Qeltor\LPT_port"
    uint32_t lastValue;       // last word written or read back in port mode
};

static_assert(sizeof(LptOutput) == 20, "LptOutput holds five words");
