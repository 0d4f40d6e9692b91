/* Imports two functions Windows XP SP3 lacks, for the test of the XP import
   check. The XP headers hide both, so they are declared here. */
#include <windows.h>
#include <stddef.h>

__declspec(dllimport) ULONGLONG WINAPI GetTickCount64(void);
__declspec(dllimport) int __cdecl strcpy_s(char* dest, size_t size, const char* source);

__declspec(dllexport) unsigned PlantedImports(char* dest) {
    strcpy_s(dest, 4, "ab");
    return (unsigned)GetTickCount64();
}
