// parvex's port layer; see parvexport.h.
#include "parvexport.h"

#include "iolayer.h"
#include "portlibs.h"

namespace {

enum : uint32_t { DATA_BITS = 8, WINDOWS_MAJOR_INPOUT32 = 6 };

unsigned short PortNumber(uint32_t address) {
    return static_cast<unsigned short>(address & 0xFFFF);
}

}  // namespace

bool OpenParvexPort() {
    if (IsWinRing0Open() || IsInpout32Open())
        return true;
    uint32_t major = GetWindowsMajor();
    if (major >= PARVEX_WINDOWS_MAJOR_LIMIT) {
        SetLastError(IOERR_WINDOWS_VERSION);
        return false;
    }
    uint32_t pending = IOERR_WINRING0;
    if (major < WINDOWS_MAJOR_INPOUT32 && !IsWow64() && !IsNative64()) {
        if (OpenInpout32(NEAR_MODULE_SEARCH_PATH) == PORTLIB_OPEN)
            return true;
        pending = IOERR_INPOUT32;
    }
    if (OpenWinRing0())
        return true;
    SetLastError(pending);
    return false;
}

void ReleaseParvexPort() { ClosePortLibraries(); }

void ParvexPort::Write(uint32_t value) {
    uint32_t base = lpt.GetBase();
    uint32_t width = lpt.GetWidth();
    // Base 0 means no port: ports 0 and 2 belong to other hardware.
    if (base != 0) {
        g_IoTable.Out32(PortNumber(base), static_cast<unsigned short>(value & 0xFF));
        if (width > DATA_BITS) {
            uint32_t lines = (1u << (width - DATA_BITS)) - 1;
            uint32_t control = (((value >> 8) & 0x0F) ^ LPT_CONTROL_XOR) & lines;
            g_IoTable.Out32(PortNumber(base + 2), static_cast<unsigned short>(control));
        }
    }
    lastValue = value;
}

uint32_t ParvexPort::Read() {
    uint32_t base = lpt.GetBase();
    uint32_t data = static_cast<uint8_t>(g_IoTable.Inp32(PortNumber(base)));
    uint32_t control = static_cast<uint8_t>(g_IoTable.Inp32(PortNumber(base + 2)));
    return data | ((control ^ LPT_CONTROL_XOR) << 8);
}

uint32_t ParvexPort::ReadInputs() {
    uint32_t status = static_cast<uint8_t>(g_IoTable.Inp32(PortNumber(lpt.GetBase() + 1)));
    uint32_t s = (status & 0xF8) ^ LPT_STATUS_BUSY;
    uint32_t inputs = 0;
    for (uint32_t i = 0; i < LPT_INPUTS; ++i)
        if (s & (1u << g_IoTable.inputBits[i]))
            inputs |= 1u << i;
    return inputs;
}
