// WinRing0 stand-in over the simulated parallel port (test and demonstration
// part; on a real PC the user provides the real WinRing0.dll and its driver).
// Only the open and close steps and the byte and word I/O port functions do
// anything; the processor, PCI and memory functions answer 0.
//
// LUMORA_WINRING0_INIT=0 in the environment makes InitializeOls fail, as it
// does when the driver cannot be installed. With LUMORA_WINRING0_LOG set,
// every DeinitializeOls appends a line to that file: "DeinitializeOls", or
// "DeinitializeOls after detach" when it comes after the library has been
// told that the process ends (the real driver's handle is gone by then).
#include <windows.h>

#include "simport.h"

namespace {

volatile LONG g_initialised;
volatile LONG g_detached;

void NoteDeinitialize() {
    wchar_t path[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"LUMORA_WINRING0_LOG", path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return;
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const char* line = g_detached ? "DeinitializeOls after detach\n" : "DeinitializeOls\n";
    DWORD written = 0;
    WriteFile(file, line, lstrlenA(line), &written, nullptr);
    CloseHandle(file);
}

}  // namespace

#define STUB(name, args) \
    DWORD WINAPI name args { return 0; }

extern "C" {

DWORD WINAPI GetDllStatus() { return g_initialised ? 0 : 9; }

DWORD WINAPI GetDllVersion(PBYTE major, PBYTE minor, PBYTE revision, PBYTE release) {
    if (major)
        *major = 1;
    if (minor)
        *minor = 3;
    if (revision)
        *revision = 0;
    if (release)
        *release = 0;
    return 0x01030000;
}

DWORD WINAPI GetDriverVersion(PBYTE major, PBYTE minor, PBYTE revision, PBYTE release) {
    return GetDllVersion(major, minor, revision, release);
}

DWORD WINAPI GetDriverType() { return 1; }

BOOL WINAPI InitializeOls() {
    wchar_t flag[8] = L"";
    DWORD n = GetEnvironmentVariableW(L"LUMORA_WINRING0_INIT", flag, 8);
    if (n > 0 && n < 8 && flag[0] == L'0')
        return FALSE;
    InterlockedExchange(&g_initialised, 1);
    return TRUE;
}

void WINAPI DeinitializeOls() {
    NoteDeinitialize();
    InterlockedExchange(&g_initialised, 0);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void*) {
    if (reason == DLL_PROCESS_DETACH)
        InterlockedExchange(&g_detached, 1);
    return TRUE;
}

STUB(IsCpuid, ())
STUB(IsMsr, ())
STUB(IsTsc, ())
STUB(Hlt, ())
STUB(Rdmsr, (DWORD, PDWORD, PDWORD))
STUB(Wrmsr, (DWORD, DWORD, DWORD))
STUB(Rdpmc, (DWORD, PDWORD, PDWORD))
STUB(Cpuid, (DWORD, PDWORD, PDWORD, PDWORD, PDWORD))
STUB(Tsc, (PDWORD, PDWORD))
STUB(HltTx, (DWORD_PTR))
STUB(RdmsrTx, (DWORD, PDWORD, PDWORD, DWORD_PTR))
STUB(WrmsrTx, (DWORD, DWORD, DWORD, DWORD_PTR))
STUB(RdpmcTx, (DWORD, PDWORD, PDWORD, DWORD_PTR))
STUB(CpuidTx, (DWORD, PDWORD, PDWORD, PDWORD, PDWORD, DWORD_PTR))
STUB(TscTx, (PDWORD, PDWORD, DWORD_PTR))

BYTE WINAPI ReadIoPortByte(WORD port) { return SimPortRead(port); }

WORD WINAPI ReadIoPortWord(WORD port) {
    return static_cast<WORD>(SimPortRead(port) | SimPortRead(static_cast<WORD>(port + 1)) << 8);
}

DWORD WINAPI ReadIoPortDword(WORD port) {
    return ReadIoPortWord(port) | static_cast<DWORD>(ReadIoPortWord(static_cast<WORD>(port + 2)))
                                      << 16;
}

BOOL WINAPI ReadIoPortByteEx(WORD port, PBYTE value) {
    if (!value)
        return FALSE;
    *value = ReadIoPortByte(port);
    return TRUE;
}

BOOL WINAPI ReadIoPortWordEx(WORD port, PWORD value) {
    if (!value)
        return FALSE;
    *value = ReadIoPortWord(port);
    return TRUE;
}

BOOL WINAPI ReadIoPortDwordEx(WORD port, PDWORD value) {
    if (!value)
        return FALSE;
    *value = ReadIoPortDword(port);
    return TRUE;
}

void WINAPI WriteIoPortByte(WORD port, BYTE value) { SimPortWrite(port, value); }

void WINAPI WriteIoPortWord(WORD port, WORD value) {
    SimPortWrite(port, static_cast<BYTE>(value));
    SimPortWrite(static_cast<WORD>(port + 1), static_cast<BYTE>(value >> 8));
}

void WINAPI WriteIoPortDword(WORD port, DWORD value) {
    WriteIoPortWord(port, static_cast<WORD>(value));
    WriteIoPortWord(static_cast<WORD>(port + 2), static_cast<WORD>(value >> 16));
}

BOOL WINAPI WriteIoPortByteEx(WORD port, BYTE value) {
    WriteIoPortByte(port, value);
    return TRUE;
}

BOOL WINAPI WriteIoPortWordEx(WORD port, WORD value) {
    WriteIoPortWord(port, value);
    return TRUE;
}

BOOL WINAPI WriteIoPortDwordEx(WORD port, DWORD value) {
    WriteIoPortDword(port, value);
    return TRUE;
}

STUB(SetPciMaxBusIndex, (DWORD))
STUB(ReadPciConfigByte, (DWORD, DWORD))
STUB(ReadPciConfigWord, (DWORD, DWORD))
STUB(ReadPciConfigDword, (DWORD, DWORD))
STUB(ReadPciConfigByteEx, (DWORD, DWORD, PBYTE))
STUB(ReadPciConfigWordEx, (DWORD, DWORD, PWORD))
STUB(ReadPciConfigDwordEx, (DWORD, DWORD, PDWORD))
STUB(WritePciConfigByte, (DWORD, DWORD, DWORD))
STUB(WritePciConfigWord, (DWORD, DWORD, DWORD))
STUB(WritePciConfigDword, (DWORD, DWORD, DWORD))
STUB(WritePciConfigByteEx, (DWORD, DWORD, DWORD))
STUB(WritePciConfigWordEx, (DWORD, DWORD, DWORD))
STUB(WritePciConfigDwordEx, (DWORD, DWORD, DWORD))
STUB(FindPciDeviceById, (DWORD, DWORD, DWORD))
STUB(FindPciDeviceByClass, (DWORD, DWORD, DWORD, DWORD))
#ifndef WINRING0_WITHOUT_DMI
STUB(ReadDmiMemory, (PBYTE, DWORD, DWORD))
#endif

// Sets a register from outside (an input line), e.g. the status register.
void WINAPI SimPortSetStatus(short port, short value) {
    SimPortSet(static_cast<uint16_t>(port), static_cast<uint8_t>(value & 0xFF));
}

short WINAPI SimPortGet(short port) {
    return static_cast<short>(SimPortRead(static_cast<uint16_t>(port)));
}

}  // extern "C"
