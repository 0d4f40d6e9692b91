// Test controls of the bass.dll stand-in. The seven recording functions the
// engine binds are those of the audio library; the BASS_Lumora_ functions
// below exist only in the stand-in, for tests and benchmarks.
//
// Signal (LUMORA_BASS_SOURCE or "source=" of BASS_Lumora_Configure):
//   tone:HZ,AMP                    sine, AMP as a fraction of full scale
//   noise:AMP                      white noise, independent per channel
//   silence
//   beat:PERIOD_MS,BURST_MS,HZ[,AMP]  a square-wave burst of HZ at the start of
//                                  each period (AMP 0.9 when not given)
//   wav:PATH                       16-bit PCM file, looped
// Other settings (environment or Configure keys):
//   LUMORA_BASS_MANUAL / manual=1  the stream advances only in BASS_Lumora_Advance
//   LUMORA_BASS_DEVICES / devices=N   recording devices (default 1)
//   LUMORA_BASS_INPUTS / inputs=N     inputs per device (default 3)
//   LUMORA_BASS_FAIL / fail=init,start,data,level,setinput  make calls fail
//   endless=1                      BASS_RecordSetInput accepts every input number
//   reset=1                        restart the signal and empty the ring
#pragma once

#include <windows.h>
#include <stdint.h>

struct LumoraBassState {
    uint32_t size;            // sizeof(LumoraBassState), set by the caller
    int32_t device;           // initialised device, -2 when none
    uint32_t initCalls;       // successful BASS_RecordInit calls
    uint32_t freeCalls;       // successful BASS_RecordFree calls
    uint32_t recording;       // 1 while a recording runs
    uint32_t channels;        // channels of the recording
    uint32_t inputsOn;        // bit i: input i switched on
    float volume[8];          // volumes of inputs 0..7
    float masterVolume;       // volume of input -1
    uint32_t callbacks;       // blocks delivered to the record callback
    uint64_t frames;          // frames generated since the recording started
    uint32_t callbackThread;  // id of the thread that delivered the last block
    uint32_t startTime;       // timeGetTime() when the recording started; frame k
                              // of a real-time recording is due k / 44.1 ms later
    uint32_t setInputCalls;   // BASS_RecordSetInput calls so far
};

typedef BOOL(WINAPI* LumoraBassConfigureFn)(const char* text);
typedef DWORD(WINAPI* LumoraBassAdvanceFn)(DWORD frames);
typedef BOOL(WINAPI* LumoraBassGetStateFn)(LumoraBassState* state);
