// Recording input through the BASS audio library (bass.dll, loaded at run
// time), the 20 ms timer thread "KBtime4bass" that runs the analysis while
// a recording input is the source, and the legacy wave-in capture.
#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <stdint.h>

// ---- the audio library ------------------------------------------------------

typedef BOOL(CALLBACK* BassRecordProcFn)(DWORD handle, const void* buffer, DWORD length,
                                         void* user);
typedef BOOL(WINAPI* BassRecordInitFn)(int device);
typedef DWORD(WINAPI* BassRecordStartFn)(DWORD freq, DWORD chans, DWORD flags,
                                         BassRecordProcFn proc, void* user);
typedef BOOL(WINAPI* BassRecordFreeFn)(void);
typedef BOOL(WINAPI* BassRecordSetInputFn)(int input, DWORD flags, float volume);
typedef DWORD(WINAPI* BassRecordGetInputFn)(int input, float* volume);
typedef DWORD(WINAPI* BassChannelGetLevelFn)(DWORD handle);
typedef DWORD(WINAPI* BassChannelGetDataFn)(DWORD handle, void* buffer, DWORD length);

enum : uint32_t {
    BASS_INPUT_OFF = 0x10000,
    BASS_INPUT_ON = 0x20000,
    BASS_DATA_FFT2048 = 0x80000003,
    BASS_DATA_FFT_INDIVIDUAL = 0x10,
    BASS_RESULT_ERROR = 0xFFFFFFFF,
    BASS_RECORD_RATE = 44100,
    BASS_MAX_INPUTS = 64,  // bound of the input switch-off loop
};

// The seven bound functions; all set or all null.
struct BassLibrary {
    HMODULE module;
    uint32_t loaded;
    BassRecordInitFn RecordInit;
    BassRecordStartFn RecordStart;
    BassRecordFreeFn RecordFree;
    BassRecordSetInputFn RecordSetInput;
    BassRecordGetInputFn RecordGetInput;
    BassChannelGetLevelFn ChannelGetLevel;
    BassChannelGetDataFn ChannelGetData;
};
extern BassLibrary g_Bass;

// -2 after a start that failed to load the library, 0 after every stop; the
// spectrum window shows "Error: bass.dll not found!" while it is not 0.
extern volatile int32_t g_BassStatus;

// 0 loaded (also when already loaded), 1 "bass.dll" failed to load, 2 a
// function is missing (nothing stays bound).
uint32_t LoadBass();
// Unbinds and frees the library. Refused (result 1) while a recording runs;
// otherwise 0.
uint32_t UnloadBass();

// ---- timer thread -----------------------------------------------------------

const UINT kBassTimerId = 1985;
const UINT kBassTimerPeriod = 20;

// Starts the timer thread calling callback(1985, 0, user, 0, 0) every period
// ms. Resolution and flags are accepted and ignored. Returns 1985, or 0 when
// the thread could not be started.
UINT StartBassTimer(UINT period, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user,
                    UINT flags);
// Stops the timer: the thread makes one last call (1985, 1, user, 1985, 0)
// and ends. Any id other than 1985 is ignored. Returns 0 when the thread has
// ended (or none ran), 1 when it did not end in time (its handles are then
// kept, and the caller must not free what the thread uses).
UINT StopBassTimer(UINT id);

// ---- recording input ----------------------------------------------------------

const uint32_t kBassRunningMarker = 0x5A0FA5F0;

class bassWaveIn {
public:
    bassWaveIn();
    virtual ~bassWaveIn();

    // 0 recording, 1 already recording, -1 the device or the recording failed
    // to start (nothing left running), -2 the library failed to load.
    virtual int Start(int device, uint32_t input, uint32_t channels);
    // Stops the timer and frees the recording; harmless when not recording.
    virtual void Stop();
    // Multimedia-timer-shaped entry: one analysis step with all arguments 0.
    virtual void TimerEntry(UINT id, UINT msg, DWORD_PTR user, DWORD_PTR w1, DWORD_PTR w2);

    bool IsRecording() const { return runningMarker == kBassRunningMarker; }

    volatile uint32_t runningMarker;
    uint32_t recordHandle;
    uint32_t timerId;
    uint32_t channels;
};

// The recording callback: keeps the recording running.
BOOL CALLBACK BassRecordProc(DWORD handle, const void* buffer, DWORD length, void* user);

// ---- legacy wave-in capture ---------------------------------------------------

const uint32_t kWaveInRunningMarker = 0x5A0FA5F0;

class kbWaveIn {
public:
    kbWaveIn();
    virtual ~kbWaveIn();
    // Called on the capture thread for every filled buffer.
    virtual void OnData(const void* data, uint32_t bytes);

    // 0 started, 1 already running, 2 the start failed.
    uint32_t Start(uint32_t device);
    // 0 stopped, 1 not running.
    uint32_t Stop();

    bool IsRunning() const { return runningMarker == kWaveInRunningMarker; }

    static const uint32_t kBuffers = 10;

private:
    uint32_t Open(uint32_t device);
    void Close();
    static unsigned __stdcall CaptureThread(void* self);

    volatile LONG stopRequest;
    DWORD startTime;
    HWAVEIN waveIn;
    uint32_t runningMarker;
    HANDLE thread;
    unsigned threadId;
    WAVEFORMATEX format;
    DWORD savedPriority;
    uint32_t bufferSize;
    volatile LONG inFlight;
    HANDLE threadReady;
};
