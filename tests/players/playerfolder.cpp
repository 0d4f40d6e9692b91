#include "playerfolder.h"

#include <windows.h>

#include "simport.h"
#include "testfiles.h"
#include "testregistry.h"

namespace {

const wchar_t* const kBesidePlayer[] = {L"WinRing0.dll", L"inpout32.dll", L"bass.dll"};

std::wstring BinFolder() {
    std::wstring own = ExeFolder();
    own.pop_back();
    return own.substr(0, own.find_last_of(L"\\/") + 1);
}

}  // namespace

std::wstring StagePlayerFolder(const wchar_t* plugins) {
    const std::wstring bin = BinFolder();
    const std::wstring own = ExeFolder();
    for (const wchar_t* name : kBesidePlayer)
        if (!CopyFileW((bin + name).c_str(), (own + name).c_str(), FALSE))
            return std::wstring();
    const std::wstring folder = own + plugins + L"\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring dll = folder + L"vis_brisel.dll";
    if (!CopyFileW((bin + L"vis_brisel.dll").c_str(), dll.c_str(), FALSE))
        return std::wstring();
    SetCurrentDirectoryW(own.c_str());
    return dll;
}

unsigned PortOutputs() {
    DWORD base = 888, type = 0, size = sizeof base;
    if (!GetRegValue(HKEY_LOCAL_MACHINE, L"Software\\Qeltor\\LPT_port", L"addr", &type, &base, &size) ||
        type != REG_DWORD)
        base = 888;
    const unsigned data = SimPortRead(static_cast<uint16_t>(base));
    const unsigned control = SimPortRead(static_cast<uint16_t>(base + 2));
    return data | (((control ^ 0x0B) & 0x0F) << 8);
}
