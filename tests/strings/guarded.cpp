#include "guarded.h"

#include <windows.h>

GuardedBlock::GuardedBlock(size_t bytes) : base(nullptr), data(nullptr) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    size_t page = info.dwPageSize;
    size_t pages = (bytes + page - 1) / page;
    base = VirtualAlloc(nullptr, (pages + 1) * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!base)
        return;
    DWORD old;
    char* guard = static_cast<char*>(base) + pages * page;
    VirtualProtect(guard, page, PAGE_NOACCESS, &old);
    data = guard - bytes;
}

GuardedBlock::~GuardedBlock() {
    if (base)
        VirtualFree(base, 0, MEM_RELEASE);
}
