#include "kbwavein.h"

#include <process.h>

#include "kbbass.h"
#include "letthread.h"

BassLibrary g_Bass = {};
volatile int32_t g_BassStatus = 0;

namespace {

// Recordings running now; the library is not unloaded while one runs.
volatile LONG g_BassRecordings = 0;

// The one timer of the process.
struct BassTimerBlock {
    HANDLE thread;
    unsigned threadId;
    UINT period;
    HANDLE wake;
    LPTIMECALLBACK callback;
    DWORD_PTR user;
    volatile LONG stop;
};
BassTimerBlock g_Timer = {};

// How long StopBassTimer waits for the thread: the first wait, then the
// longest further wait before the thread is given up.
const DWORD kTimerStopWait = 500;
const DWORD kTimerStopGraceWait = 4500;

void ClearBinding() {
    g_Bass.loaded = 0;
    g_Bass.RecordInit = nullptr;
    g_Bass.RecordStart = nullptr;
    g_Bass.RecordFree = nullptr;
    g_Bass.RecordSetInput = nullptr;
    g_Bass.RecordGetInput = nullptr;
    g_Bass.ChannelGetLevel = nullptr;
    g_Bass.ChannelGetData = nullptr;
}

template <class Fn>
bool Bind(Fn* slot, const char* name) {
    *slot = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(g_Bass.module, name)));
    return *slot != nullptr;
}

unsigned __stdcall BassTimerThread(void* arg) {
    BassTimerBlock* t = static_cast<BassTimerBlock*>(arg);
    SetThreadName(0xFFFFFFFF, "KBtime4bass");
    timeBeginPeriod(1);
    while (!t->stop) {
        const DWORD t0 = timeGetTime();
        t->callback(kBassTimerId, 0, t->user, 0, 0);
        const DWORD elapsed = timeGetTime() - t0;
        const DWORD wait = elapsed < t->period ? t->period - elapsed : 0;
        const DWORD r = WaitForSingleObject(t->wake, wait);
        if (r != WAIT_TIMEOUT)
            break;  // signalled, or a failed wait: end instead of spinning
    }
    t->callback(kBassTimerId, 1, t->user, kBassTimerId, 0);
    Sleep(1);
    Sleep(0);
    timeEndPeriod(1);
    return 0;
}

}  // namespace

uint32_t LoadBass() {
    if (g_Bass.loaded)
        return 0;
    if (!g_Bass.module)
        g_Bass.module = LoadLibraryW(L"bass.dll");
    if (!g_Bass.module)
        return 1;
    bool ok = Bind(&g_Bass.RecordInit, "BASS_RecordInit");
    ok = Bind(&g_Bass.RecordStart, "BASS_RecordStart") && ok;
    ok = Bind(&g_Bass.RecordFree, "BASS_RecordFree") && ok;
    ok = Bind(&g_Bass.RecordSetInput, "BASS_RecordSetInput") && ok;
    ok = Bind(&g_Bass.RecordGetInput, "BASS_RecordGetInput") && ok;
    ok = Bind(&g_Bass.ChannelGetLevel, "BASS_ChannelGetLevel") && ok;
    ok = Bind(&g_Bass.ChannelGetData, "BASS_ChannelGetData") && ok;
    if (!ok) {
        ClearBinding();
        FreeLibrary(g_Bass.module);
        g_Bass.module = nullptr;
        return 2;
    }
    g_Bass.loaded = 1;
    return 0;
}

uint32_t UnloadBass() {
    if (g_BassRecordings > 0)
        return 1;
    if (g_Bass.loaded) {
        ClearBinding();
        Sleep(1);
        FreeLibrary(g_Bass.module);
        g_Bass.module = nullptr;
    }
    return 0;
}

UINT StartBassTimer(UINT period, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user,
                    UINT flags) {
    if (!callback || g_Timer.thread)
        return 0;
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
    g_Timer.period = period;
    g_Timer.callback = callback;
    g_Timer.user = user;
    g_Timer.stop = 0;
    g_Timer.wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!g_Timer.wake)
        return 0;
    uintptr_t h = _beginthreadex(nullptr, 0, BassTimerThread, &g_Timer, 0, &g_Timer.threadId);
    if (!h) {
        CloseHandle(g_Timer.wake);
        g_Timer.wake = nullptr;
        return 0;
    }
    g_Timer.thread = reinterpret_cast<HANDLE>(h);
    return kBassTimerId;
}

UINT StopBassTimer(UINT id) {
    if (id != kBassTimerId || !g_Timer.thread)
        return 0;
    InterlockedExchange(&g_Timer.stop, 1);
    SetEvent(g_Timer.wake);
    DWORD r = WaitForSingleObject(g_Timer.thread, kTimerStopWait);
    if (r == WAIT_TIMEOUT)
        r = WaitForSingleObject(g_Timer.thread, kTimerStopGraceWait);
    if (r == WAIT_TIMEOUT)
        return 1;  // still running: keep its event and block alive
    CloseHandle(g_Timer.thread);
    g_Timer.thread = nullptr;
    CloseHandle(g_Timer.wake);
    g_Timer.wake = nullptr;
    return 0;
}

BOOL CALLBACK BassRecordProc(DWORD handle, const void* buffer, DWORD length, void* user) {
    return TRUE;
}

bassWaveIn::bassWaveIn() : runningMarker(0), recordHandle(0), timerId(0), channels(2) {}

bassWaveIn::~bassWaveIn() {
    if (IsRecording())
        bassWaveIn::Stop();
}

int bassWaveIn::Start(int device, uint32_t input, uint32_t chans) {
    if (LoadBass() != 0) {
        g_BassStatus = -2;
        return -2;
    }
    if (IsRecording())
        return 1;
    if (!g_Bass.RecordInit(device))
        return -1;
    for (int i = 0; i < static_cast<int>(BASS_MAX_INPUTS); ++i)
        if (!g_Bass.RecordSetInput(i, BASS_INPUT_OFF, -1.0f))
            break;
    g_Bass.RecordSetInput(static_cast<int>(input), BASS_INPUT_ON, -1.0f);
    channels = chans == 1 ? 1 : 2;
    recordHandle = g_Bass.RecordStart(BASS_RECORD_RATE, channels, 0, BassRecordProc, this);
    if (!recordHandle) {
        g_Bass.RecordFree();
        return -1;
    }
    timeBeginPeriod(1);
    // The marker is set before the first period so that the first step runs.
    runningMarker = kBassRunningMarker;
    InterlockedIncrement(&g_BassRecordings);
    timerId =
        StartBassTimer(kBassTimerPeriod, 2, AnalyseMusic, reinterpret_cast<DWORD_PTR>(this), 0x101);
    if (!timerId) {
        runningMarker = 0;
        InterlockedDecrement(&g_BassRecordings);
        timeEndPeriod(1);
        g_Bass.RecordFree();
        recordHandle = 0;
        return -1;
    }
    return 0;
}

void bassWaveIn::Stop() {
    g_BassStatus = 0;
    if (!IsRecording())
        return;
    runningMarker = 0;
    bool threadEnded = true;
    if (timerId) {
        threadEnded = StopBassTimer(timerId) == 0;
        timeEndPeriod(1);
    }
    timerId = 0;
    Sleep(0);
    Sleep(0);
    // A timer thread that did not end may still read the recording.
    if (threadEnded && g_Bass.loaded)
        g_Bass.RecordFree();
    recordHandle = 0;
    InterlockedDecrement(&g_BassRecordings);
    Sleep(0);
    Sleep(0);
}

void bassWaveIn::TimerEntry(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
    AnalyseMusic(0, 0, 0, 0, 0);
}

// ---- legacy wave-in capture ---------------------------------------------------

kbWaveIn::kbWaveIn()
    : stopRequest(0),
      startTime(0),
      waveIn(nullptr),
      runningMarker(0),
      thread(nullptr),
      threadId(0),
      format(),
      savedPriority(NORMAL_PRIORITY_CLASS),
      bufferSize(4096),
      inFlight(0),
      threadReady(nullptr) {
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 48000;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = 4 * 48000;
    format.cbSize = 0;
}

kbWaveIn::~kbWaveIn() {
    Stop();
    if (thread)
        Close();
}

void kbWaveIn::OnData(const void* data, uint32_t bytes) {}

uint32_t kbWaveIn::Start(uint32_t device) {
    if (IsRunning())
        return 1;
    stopRequest = 0;
    startTime = timeGetTime();
    timeBeginPeriod(1);
    savedPriority = GetPriorityClass(GetCurrentProcess());
    SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
    threadReady = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread =
        reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, CaptureThread, this, 0, &threadId));
    bool ok = thread != nullptr;
    if (ok) {
        // The thread's message queue must exist before the device posts to it.
        WaitForSingleObject(threadReady, 1000);
        ok = Open(device) == 0 && waveInStart(waveIn) == MMSYSERR_NOERROR;
    }
    CloseHandle(threadReady);
    threadReady = nullptr;
    if (!ok) {
        if (thread)
            Close();
        if (waveIn) {
            waveInClose(waveIn);
            waveIn = nullptr;
        }
        timeEndPeriod(1);
        SetPriorityClass(GetCurrentProcess(), savedPriority);
        MessageBoxW(nullptr, L"Невозможно запустить потоки", L"Error", MB_OK | MB_ICONERROR);
        return 2;
    }
    runningMarker = kWaveInRunningMarker;
    return 0;
}

uint32_t kbWaveIn::Open(uint32_t device) {
    MMRESULT r = waveInOpen(&waveIn, device, &format, threadId, 0, CALLBACK_THREAD);
    if (r != MMSYSERR_NOERROR) {
        waveIn = nullptr;
        MessageBoxW(nullptr, L"Невозможно открыть устройство ", L"Error", MB_OK | MB_ICONERROR);
        return 1;
    }
    for (uint32_t i = 0; i < kBuffers; ++i) {
        const uint32_t left = kBuffers - i;
        char* data = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, bufferSize));
        if (!data)
            return 0x102 + 10 * left;
        WAVEHDR* hdr =
            static_cast<WAVEHDR*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(WAVEHDR)));
        if (!hdr) {
            HeapFree(GetProcessHeap(), 0, data);
            return 0x103 + 10 * left;
        }
        hdr->lpData = data;
        hdr->dwBufferLength = bufferSize;
        waveInPrepareHeader(waveIn, hdr, sizeof(WAVEHDR));
        waveInAddBuffer(waveIn, hdr, sizeof(WAVEHDR));
        InterlockedIncrement(&inFlight);
    }
    return 0;
}

uint32_t kbWaveIn::Stop() {
    if (!IsRunning())
        return 1;
    Close();
    timeEndPeriod(1);
    // The class found was recorded by Start.
    SetPriorityClass(GetCurrentProcess(), savedPriority);
    stopRequest = 0;
    runningMarker = 0;
    waveInClose(waveIn);
    waveIn = nullptr;
    return 0;
}

void kbWaveIn::Close() {
    InterlockedExchange(&stopRequest, 1);
    if (waveIn)
        waveInReset(waveIn);
    if (thread) {
        if (inFlight == 0)
            PostThreadMessageW(threadId, WM_QUIT, 0, 0);
        if (WaitForSingleObject(thread, 700) == WAIT_TIMEOUT)
            TerminateThread(thread, 1);
        CloseHandle(thread);
        thread = nullptr;
    }
}

unsigned __stdcall kbWaveIn::CaptureThread(void* arg) {
    kbWaveIn* self = static_cast<kbWaveIn*>(arg);
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    if (self->threadReady)
        SetEvent(self->threadReady);
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message != MM_WIM_DATA)
            continue;
        HWAVEIN h = reinterpret_cast<HWAVEIN>(msg.wParam);
        WAVEHDR* hdr = reinterpret_cast<WAVEHDR*>(msg.lParam);
        waveInUnprepareHeader(h, hdr, sizeof(WAVEHDR));
        if (hdr->dwBytesRecorded)
            self->OnData(hdr->lpData, hdr->dwBytesRecorded);
        if (self->stopRequest) {
            HeapFree(GetProcessHeap(), 0, hdr->lpData);
            HeapFree(GetProcessHeap(), 0, hdr);
            if (InterlockedDecrement(&self->inFlight) <= 0)
                PostThreadMessageW(GetCurrentThreadId(), WM_QUIT, 0, 0);
        } else {
            hdr->dwBytesRecorded = 0;
            hdr->dwFlags = 0;
            waveInPrepareHeader(h, hdr, sizeof(WAVEHDR));
            waveInAddBuffer(h, hdr, sizeof(WAVEHDR));
        }
    }
    return 0;
}
