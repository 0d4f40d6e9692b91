// inpout32 and the WinRing0 kit loader.
#include "portlibs.h"

#include "iolayer.h"

namespace {

// The calling convention must match the library's exports, because on 32-bit Windows a mismatch
// unbalances the stack.
typedef BOOL(WINAPI* InitializeOlsFn)();
typedef void(WINAPI* DeinitializeOlsFn)();
typedef BYTE(WINAPI* ReadIoPortByteFn)(WORD port);
typedef void(WINAPI* WriteIoPortByteFn)(WORD port, BYTE value);

// The kit's state: the module and the functions the layer calls.
HMODULE g_winRing0;
// These three pointers are filled before g_winRing0 is set, so a non-null module means they can be
// called.
DeinitializeOlsFn g_deinitializeOls;
ReadIoPortByteFn g_readIoPortByte;
WriteIoPortByteFn g_writeIoPortByte;

short WINAPI WinRing0Read(unsigned short port) {
    // Widening through unsigned keeps the byte positive: 0xFF comes back as 255, not -1.
    return static_cast<short>(static_cast<unsigned>(g_readIoPortByte(port)));
}

uint32_t WINAPI WinRing0Write(unsigned short port, unsigned short value) {
    // Only the low byte reaches the port, so 0x1FF is written as 0xFF.
    g_writeIoPortByte(port, static_cast<BYTE>(value & 0xFF));
    return 0;
}

}  // namespace

// The loader calls just four of these but requires all. Removing a name without lowering
// WINRING0_EXPORT_COUNT would leave a null entry for GetProcAddress.
const char* const g_WinRing0Exports[WINRING0_EXPORT_COUNT] = {
    "GetDllStatus",
    "GetDllVersion",
    "GetDriverVersion",
    "GetDriverType",
    "InitializeOls",
    "DeinitializeOls",
    "IsCpuid",
    "IsMsr",
    "IsTsc",
    "Hlt",
    "Rdmsr",
    "Wrmsr",
    "Rdpmc",
    "Cpuid",
    "Tsc",
    "HltTx",
    "RdmsrTx",
    "WrmsrTx",
    "RdpmcTx",
    "CpuidTx",
    "TscTx",
    "ReadIoPortByte",
    "ReadIoPortWord",
    "ReadIoPortDword",
    "ReadIoPortByteEx",
    "ReadIoPortWordEx",
    "ReadIoPortDwordEx",
    "WriteIoPortByte",
    "WriteIoPortWord",
    "WriteIoPortDword",
    "WriteIoPortByteEx",
    "WriteIoPortWordEx",
    "WriteIoPortDwordEx",
    "SetPciMaxBusIndex",
    "ReadPciConfigByte",
    "ReadPciConfigWord",
    "ReadPciConfigDword",
    "ReadPciConfigByteEx",
    "ReadPciConfigWordEx",
    "ReadPciConfigDwordEx",
    "WritePciConfigByte",
    "WritePciConfigWord",
    "WritePciConfigDword",
    "WritePciConfigByteEx",
    "WritePciConfigWordEx",
    "WritePciConfigDwordEx",
    "FindPciDeviceById",
    "FindPciDeviceByClass",
    "ReadDmiMemory",
};

PortLibResult OpenInpout32(uint32_t loadFlags) {
    // A repeated call returns before touching g_IoTable, so it doesn't take the entries back if
    // WinRing0 has replaced them since.
    if (g_IoLayer.inpout32)
        return PORTLIB_OPEN;
    HMODULE module = LoadLibraryNearModule(L"inpout32.dll", loadFlags);
    if (!module)
        return PORTLIB_MISSING;
    IoInp32Fn inp = LookUpProc<IoInp32Fn>(module, "Inp32");
    IoOut32Fn out = LookUpProc<IoOut32Fn>(module, "Out32");
    // Both exports are checked before anything is stored, so a failure leaves the table and the
    // handle as they were.
    if (!inp || !out) {
        FreeLibrary(module);
        return PORTLIB_INCOMPLETE;
    }
    g_IoLayer.inpout32 = module;
    g_IoTable.Inp32 = inp;
    g_IoTable.Out32 = out;
    return PORTLIB_OPEN;
}

bool IsInpout32Open() { return g_IoLayer.inpout32 != nullptr; }

bool OpenWinRing0() {
    if (g_winRing0)
        return true;
    HMODULE module = LoadLibraryW(L"WinRing0.dll");
    if (!module)
        return false;
    for (const char* name : g_WinRing0Exports) {
        if (!GetProcAddress(module, name)) {
            FreeLibrary(module);
            return false;
        }
    }
    // This needs no null check, since the loop above has already found the name in the module.
    InitializeOlsFn initialize = LookUpProc<InitializeOlsFn>(module, "InitializeOls");
    if (!initialize()) {
        FreeLibrary(module);
        return false;
    }
    // The adapters call through these pointers unchecked, so they must be filled before the
    // adapters enter the table.
    g_deinitializeOls = LookUpProc<DeinitializeOlsFn>(module, "DeinitializeOls");
    g_readIoPortByte = LookUpProc<ReadIoPortByteFn>(module, "ReadIoPortByte");
    g_writeIoPortByte = LookUpProc<WriteIoPortByteFn>(module, "WriteIoPortByte");
    g_winRing0 = module;
    // The adapters replace whatever entries were there, including those of an inpout32 that stays
    // loaded.
    g_IoTable.Inp32 = WinRing0Read;
    g_IoTable.Out32 = WinRing0Write;
    return true;
}

bool IsWinRing0Open() { return g_winRing0 != nullptr; }

void ClosePortLibraries() {
    // The entries leave the libraries before the libraries leave the process.
    RestoreEmulation();
    if (g_winRing0) {
        HMODULE module = g_winRing0;
        // Clearing the handle first makes IsWinRing0Open answer false during the teardown and a
        // second close skip this block.
        g_winRing0 = nullptr;
        // DeinitializeOls lives in the module, so it has to run before FreeLibrary.
        g_deinitializeOls();
        FreeLibrary(module);
    }
    // This is tested separately because both libraries can be loaded at once.
    if (g_IoLayer.inpout32) {
        HMODULE module = g_IoLayer.inpout32;
        g_IoLayer.inpout32 = nullptr;
        FreeLibrary(module);
    }
}
