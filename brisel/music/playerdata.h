// The data records that the three players hand to their visualisation
// plug-ins, the globals through which the host adapters publish the record
// of the latest render to the music sources, and the source markers that
// tell an adapter whether its player line is the running source.
#pragma once

#include <windows.h>
#include <stddef.h>
#include <stdint.h>

// Written by a player line's Start into its host's marker; any other value
// means the adapter must not run the analysis.
const uint32_t SourceOnMarker = 0x55AA756A;
// What the Winamp line's Stop leaves in the Winamp marker.
const uint32_t kWinampSourceStopped = 5;

// Winamp visualisation module, in the field order of the player's interface.
struct WinampVisModule {
    char* description;
    HWND hwndParent;
    HINSTANCE hDllInstance;
    int sRate;
    int nCh;
    int latencyMs;
    int delayMs;
    int spectrumNch;
    int waveformNch;
    unsigned char spectrumData[2][576];
    unsigned char waveformData[2][576];
    void(__cdecl* Config)(WinampVisModule* module);
    int(__cdecl* Init)(WinampVisModule* module);
    int(__cdecl* Render)(WinampVisModule* module);
    void(__cdecl* Quit)(WinampVisModule* module);
    void* userData;
};

// AIMP2 visual data record.
struct AimpVisualData {
    int32_t levelRight;
    int32_t levelLeft;
    unsigned char spectrum[2][256];
    signed char waveform[2][512];
};

// Windows Media Player level record.
struct TimedLevel {
    unsigned char frequency[2][1024];
    unsigned char waveform[2][1024];
    int32_t state;  // 1 = paused
    int64_t timeStamp;
};

static_assert(offsetof(WinampVisModule, spectrumData) == 36, "Winamp spectrum offset");
static_assert(offsetof(WinampVisModule, waveformData) == 1188, "Winamp waveform offset");
static_assert(sizeof(void*) != 4 || sizeof(WinampVisModule) == 2360, "Winamp module size");
static_assert(offsetof(AimpVisualData, spectrum) == 8, "AIMP spectrum offset");
static_assert(offsetof(AimpVisualData, waveform) == 520, "AIMP waveform offset");
static_assert(sizeof(AimpVisualData) == 1544, "AIMP record size");
static_assert(offsetof(TimedLevel, waveform) == 2048, "WMP waveform offset");
static_assert(offsetof(TimedLevel, state) == 4096, "WMP state offset");
static_assert(sizeof(TimedLevel) == 4112, "WMP record size");

// Record of the latest render of each player; set by the host adapter before
// it runs an analysis step, read by the player lines on the same thread.
extern WinampVisModule* volatile g_WinampModule;
extern AimpVisualData* volatile g_AimpData;
extern TimedLevel* volatile g_WmpLevels;
// Bass peak of the latest AIMP2 render (computed by the AIMP2 adapter); the
// oscilloscope mode of an AIMP2 host turns it into the levels.
extern volatile uint32_t g_AimpBassPeak;

// One source marker per host adapter.
extern volatile uint32_t g_WinampSourceMarker;
extern volatile uint32_t g_AimpSourceMarker;
extern volatile uint32_t g_WmpSourceMarker;
