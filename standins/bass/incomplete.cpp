// A bass.dll that lacks most of the recording functions, for the test of a
// library that loads but cannot be bound.
#include <windows.h>

extern "C" BOOL WINAPI BASS_RecordInit(int device) { return FALSE; }
extern "C" BOOL WINAPI BASS_RecordFree(void) { return FALSE; }
