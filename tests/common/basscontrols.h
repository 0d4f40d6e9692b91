// The bass.dll stand-in's test controls, looked up in the library the engine
// has loaded (LoadBass first), and the analysis step of a recording line as
// its timer runs it. The program needs the stand-in's folder among its
// include folders.
#pragma once

#include <windows.h>

#include "bass_standin.h"
#include "kbbass.h"
#include "kbsources.h"
#include "kbwavein.h"

namespace basstest {

// The stand-in's export `name` as a function of type Fn (null without it).
template <class Fn>
Fn Export(const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(g_Bass.module, name)));
}

// BASS_Lumora_Configure with "key=value;..." text.
inline BOOL Configure(const char* text) {
    return Export<LumoraBassConfigureFn>("BASS_Lumora_Configure")(text);
}

// Moves a manual stream on by this many frames.
inline DWORD Advance(DWORD frames) {
    return Export<LumoraBassAdvanceFn>("BASS_Lumora_Advance")(frames);
}

// What the stand-in holds now.
inline LumoraBassState State() {
    LumoraBassState s = {};
    s.size = sizeof(s);
    Export<LumoraBassGetStateFn>("BASS_Lumora_GetState")(&s);
    return s;
}

// The user value with which the recording's timer runs the steps of line.
inline DWORD_PTR TimerUser(kbSourceWaveIn* line) {
    return reinterpret_cast<DWORD_PTR>(static_cast<bassWaveIn*>(line));
}

// `frames` more frames of the manual stream, then one analysis step of line
// as its timer runs it.
inline void TimerStep(kbSourceWaveIn* line, DWORD frames) {
    Advance(frames);
    AnalyseMusic(kBassTimerId, 0, TimerUser(line), 0, 0);
}

}  // namespace basstest
