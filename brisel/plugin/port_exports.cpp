// The port exports of vis_brisel: Inp32 and Out32 (used like inpout32's),
// GetValue, SetValue and Check. They act on the engine's port object when the
// engine runs in this process, otherwise on the process-wide one.
#include <windows.h>

#include "portexports.h"

extern "C" {

short WINAPI Inp32(short port) {
    return GetExportPort(false).InPort(static_cast<unsigned short>(port));
}

void WINAPI Out32(short port, short value) {
    GetExportPort(false).OutPort(static_cast<unsigned short>(port),
                                 static_cast<unsigned short>(value));
}

uint32_t WINAPI GetValue() { return GetExportPort(false).Read() & 0xFFF; }

void WINAPI SetValue(uint32_t value) { GetExportPort(false).Write(value); }

int WINAPI Check(uint32_t what) { return CheckExportPort(what); }

}  // extern "C"
