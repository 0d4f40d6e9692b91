/*
 * Drives the music analysis, one step per timer call. AnalyseMusic gathers samples, peak and
 * spectrum from a recording or from the player into a MusicFrame, lets MusicCoreStep turn them
 * into an output word, and passes a complete word to OutputMusicMask, which writes it to the host
 * and paints the window. The state between steps lives in g_Music, so CreateMusicPicture must have
 * run before a step does any analysis. The sample buffers are allocated by the first step that
 * needs them and freed by the kbBass destructor.
 */
#include "kbbass.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "gdihold.h"
#include "kbsources.h"
#include "kbwavein.h"
#include "ledpreview.h"
#include "letlock.h"
#include "musichost.h"
#include "playerdata.h"

MusicState g_Music = {nullptr, 0, nullptr, nullptr, nullptr, nullptr,       nullptr,
                      nullptr, 0, 0,       0,       0,       kPictureWidth, kPictureHeight,
                      0,       0, 500,     1};
// Null while there is no main object. Users copy it to a local first, so that their null test and
// their calls see the same pointer.
MusicHost* volatile g_MusicHost = nullptr;

const wchar_t kNeedForMusicText[] = L"Need for Music";
const wchar_t kTabSelectedByScriptText[] = L"Tab Music is selected by script";

namespace {

// The spectrum window's picture; g_Music shows its DC and bits.
MemoryBitmap g_MusicPicture;

// The script text stays for this many output steps.
const uint32_t kScriptTextSteps = 82;

// Frame-rate statistics of the process.
struct FrameRate {
    bool started;
    DWORD start;
    DWORD previous;
    // Calls since start. The call that closes a measuring period already counts for the next one,
    // so it restarts at 1.
    uint32_t counted;
    double fps;
    uint32_t frame;
};
FrameRate g_FrameRate = {};

// Allocates only what is missing. After a partial failure the buffers obtained are kept and the
// next step tries the rest again.
bool AllocateBuffers(MusicState& st) {
    if (!st.waveLeft)
        st.waveLeft = static_cast<int16_t*>(calloc(kWaveLeftSamples, sizeof(int16_t)));
    if (!st.waveRight)
        st.waveRight = static_cast<int16_t*>(calloc(kWaveRightSamples, sizeof(int16_t)));
    if (!st.spectrumLeft)
        st.spectrumLeft = static_cast<float*>(calloc(kSpectrumFloats, sizeof(float)));
    if (!st.spectrumRight)
        st.spectrumRight = static_cast<float*>(calloc(kSpectrumFloats, sizeof(float)));
    return st.waveLeft && st.waveRight && st.spectrumLeft && st.spectrumRight;
}

// Takes 1024 frames fetched into left: in stereo the even values go to right
// and the odd ones stay, packed, in left; in mono left is copied to right.
template <typename T>
void SplitFrames(T* left, T* right, bool stereo) {
    if (stereo) {
        // Packing in place works because the write index i never passes the read index 2 * i: i =
        // 1 reads left[2] and left[3] and overwrites left[1], which was already used.
        for (uint32_t i = 0; i < 1024; ++i) {
            right[i] = left[2 * i];
            left[i] = left[2 * i + 1];
        }
    } else {
        memcpy(right, left, 1024 * sizeof(T));
    }
}

// Fetches what the step needs from the recording.
void FetchRecording(MusicState& st, bassWaveIn* rec, const MusicSettings& set, MusicFrame* f) {
    f->recording = true;
    const DWORD handle = rec->recordHandle;
    const bool stereo = rec->channels == 2;
    if (set.autoGain) {
        const DWORD level = g_Bass.ChannelGetLevel(handle);
        if (level != BASS_RESULT_ERROR) {
            // The level holds one channel in each 16-bit half. 0x20001000 gives 4096 and 8192, so
            // the peak is 8192.
            const uint32_t lo = level & 0xFFFF, hi = level >> 16;
            f->peak = lo > hi ? lo : hi;
            f->peakValid = true;
        }
    }
    if (st.mode % 4 == kModeScope) {
        // Bytes for 1024 frames of 16-bit samples: 1024 * 2 * 2 in stereo, 1024 * 2 in mono. A
        // shorter read counts as failed, since SplitFrames handles exactly 1024 frames.
        const DWORD want = stereo ? 4096 : 2048;
        const DWORD got = g_Bass.ChannelGetData(handle, st.waveLeft, want);
        if (got == BASS_RESULT_ERROR || got < want) {
            f->samplesFailed = true;
        } else {
            SplitFrames(st.waveLeft, st.waveRight, stereo);
            f->wave = st.waveLeft;
            f->waveCount = 1024;
        }
    }
    // A 2048-point transform yields 1024 values per channel. The individual flag keeps the
    // channels apart, interleaved, as SplitFrames expects; without it they would be combined.
    const DWORD flags =
        BASS_DATA_FFT2048 | (stereo ? static_cast<DWORD>(BASS_DATA_FFT_INDIVIDUAL) : 0u);
    const DWORD got = g_Bass.ChannelGetData(handle, st.spectrumLeft, flags);
    if (got == BASS_RESULT_ERROR)
        return;
    SplitFrames(st.spectrumLeft, st.spectrumRight, stereo);
    f->spectrumLeft = st.spectrumLeft;
    f->spectrumRight = st.spectrumRight;
}

// Fetches what the step needs from the current player line.
void FetchPlayer(MusicState& st, kbSignalSources* sources, const MusicSettings& set,
                 MusicFrame* f) {
    f->recording = false;
    const bool mono = set.mono != 0;
    int16_t* left = nullptr;
    int16_t* right = nullptr;
    const uint32_t count = sources ? sources->GetWaveform(&left, mono ? nullptr : &right) : 0;
    // Pointer and count are set so that a null wave goes with a count of 0, even if only one of
    // them came back empty.
    f->wave = count ? left : nullptr;
    f->waveCount = left ? count : 0;
    if (set.autoGain && sources) {
        f->peak = sources->GetPeak(0);
        f->peakValid = true;
    }
    f->aimpBassPeak = g_AimpBassPeak;
    // For these two host codes the scope works without a spectrum, so the spectrum pointers stay
    // null from the zeroed frame.
    const bool aimpScope = st.mode % 4 == kModeScope && (set.hostCode == 2 || set.hostCode == 4);
    if (aimpScope || !sources)
        return;
    float* sl = nullptr;
    float* sr = nullptr;
    if (sources->GetSpectrum(&sl, mono ? nullptr : &sr) == 0 || !sl)
        return;
    f->spectrumLeft = sl;
    // With one channel both pointers name the same data, so a present left spectrum implies a
    // present right one.
    f->spectrumRight = sr ? sr : sl;
}

void DrawCentredText(HDC dc, const wchar_t* text, COLORREF colour, bool opaque, UINT vertical) {
    const int32_t W = MusicWidth(g_Music);
    const int32_t H = MusicHeight(g_Music);
    // In half mode the text is centred in the lower half, the only part OutputMusicMask then
    // copies to the window.
    RECT rc = {0, g_Music.half ? H / 2 : 0, W, H};
    SetTextColor(dc, colour);
    SetBkMode(dc, opaque ? OPAQUE : TRANSPARENT);
    DrawTextW(dc, text, -1, &rc, DT_CENTER | DT_SINGLELINE | vertical);
}

}  // namespace

// Entry 0 stays black. Entries 1 to 127 run from green to red: 1 is (2, 254, 0), 64 is (128, 128,
// 0), 127 is (254, 2, 0).
void SpectrumPalette(RGBQUAD* p) {
    memset(p, 0, sizeof(RGBQUAD) * 256);
    for (int i = 1; i < 128; ++i) {
        const int g = 256 - 2 * i;
        p[i].rgbRed = static_cast<BYTE>(2 * i);
        p[i].rgbGreen = static_cast<BYTE>(g > 255 ? 255 : g);
    }
    // Four ramps of 32 entries: black to blue, blue to magenta, red with fading blue to yellow,
    // and yellow to white. Steps of 8 end at 248.
    for (int j = 0; j < 32; ++j) {
        p[128 + j].rgbBlue = static_cast<BYTE>(8 * j);
        p[160 + j].rgbRed = static_cast<BYTE>(8 * j);
        p[160 + j].rgbBlue = 255;
        p[192 + j].rgbRed = 255;
        p[192 + j].rgbGreen = static_cast<BYTE>(8 * j);
        p[192 + j].rgbBlue = static_cast<BYTE>(8 * (31 - j));
        p[224 + j].rgbRed = 255;
        p[224 + j].rgbGreen = 255;
        p[224 + j].rgbBlue = static_cast<BYTE>(8 * j);
    }
}

bool CreateMusicPicture() {
    MusicState& st = g_Music;
    // A set memDC means the picture exists, so repeated calls succeed without building another.
    if (st.memDC)
        return true;
    RGBQUAD colours[256];
    SpectrumPalette(colours);
    if (!g_MusicPicture.CreatePaletteDib(kPictureWidth, kPictureHeight, colours))
        return false;
    memset(g_MusicPicture.pixels, 0, kPictureBytes);
    // These are borrowed from g_MusicPicture, which stays the owner; only FreeMusicPicture
    // releases them.
    st.memDC = g_MusicPicture.dc;
    st.bitmap = g_MusicPicture.bitmap;
    st.bits = static_cast<uint8_t*>(g_MusicPicture.pixels);
    return true;
}

void FreeMusicPicture() {
    MusicState& st = g_Music;
    // bits goes first because AnalyseMusic starts no analysis without it. Clearing memDC lets a
    // later CreateMusicPicture build the picture again.
    st.bits = nullptr;
    Sleep(0);
    st.memDC = nullptr;
    st.bitmap = nullptr;
    g_MusicPicture.Release();
}

// user has two meanings: up to 10 selects the player, anything above is the address of the
// bassWaveIn being recorded.
void CALLBACK AnalyseMusic(UINT timerId, UINT msg, DWORD_PTR user, DWORD_PTR word1,
                           DWORD_PTR word2) {
    MusicState& st = g_Music;
    st.busy = 1;

    if (msg == 1 && word1 == kBassTimerId && word2 == 0) {
        // End of a recording: let the output settle and stop the plug-in's
        // packets. The main object must still be there.
        MusicHost* host = g_MusicHost;
        if (!host)
            return;
        host->WaitOutputReady();
        if (st.W >= 200) {
            host->RawStop(1);
            host->WaitOutputReady();
            Sleep(50);
        }
        return;
    }

    if (!st.memDC)
        return;
    // The main object is read only under the lock, so that it cannot go
    // while the step looks at it; a busy lock skips the frame.
    LockHold hold(EngineLock, LockHold::LOCK_TRY);
    if (!hold.Held())
        return;
    MusicHost* host = g_MusicHost;
    if (!host || !host->MusicWanted() || host->KernelStopCount() != 0)
        return;
    if (st.countdown)
        --st.countdown;
    const uint32_t mode = host->LiveMode() % 4;
    // A change of mode or of half asks for a clear. The request is dropped only after a complete
    // step, so an incomplete one does not lose it.
    if (mode != st.lastMode || st.half != st.lastHalf) {
        st.lastMode = mode;
        st.lastHalf = st.half;
        st.clearRequest = 1;
    }
    st.mode = mode;

    const bool recording = user > 10;
    bassWaveIn* rec = recording ? reinterpret_cast<bassWaveIn*>(user) : nullptr;
    if ((rec && (!rec->IsRecording() || !g_Bass.loaded)) || !st.bits || !AllocateBuffers(st) ||
        host->RunningMarker() != kRunningMarker)
        return;

    MusicSettings set = {};
    host->GetMusicSettings(&set);
    set.leds = ClampLedCount(set.leds);
    // Zeroed, so whatever the fetch functions do not set reads as absent.
    MusicFrame frame = {};
    if (rec)
        FetchRecording(st, rec, set, &frame);
    else
        FetchPlayer(st, host->Sources(), set, &frame);

    MusicResult result;
    MusicCoreStep(st, set, frame, &result);
    for (int32_t i = 0; i < result.gain.count; ++i)
        if (st.window)
            PostMessageW(st.window, WM_GAIN_STEP, result.gain.item[i].cap,
                         static_cast<LPARAM>(result.gain.item[i].step));
    if (result.complete) {
        OutputMusicMask(result.word, user);
        st.clearRequest = 0;
    }
}

// Also works without a host: nothing is written out then, but the window is still painted, with
// the built-in text if one is due.
void OutputMusicMask(uint32_t word, DWORD_PTR user) {
    MusicState& st = g_Music;
    MusicHost* host = g_MusicHost;
    MusicSettings set = {};
    if (host)
        host->GetMusicSettings(&set);
    // Cut before both uses, so output and preview show the same word.
    word = CutToLeds(word, set.leds);
    if (host) {
        host->WriteOutput(word);
        host->SetPreviewBits(word);
    }
    if (st.countdown)
        MusicClearPicture(st);
    HWND window = st.window;
    WindowDcHold windowDc(window);
    if (HDC wdc = windowDc.Get()) {
        const int32_t W = MusicWidth(st);
        const int32_t H = MusicHeight(st);
        if (st.memDC) {
            const wchar_t* text = nullptr;
            volatile uint32_t* byScript = host ? host->MusicTabByScript() : nullptr;
            // The script's request is a counter: 0 is off, 1 starts the text, and each painted
            // step adds one. After 82 steps it stands at 83 and the text ends.
            if (byScript && *byScript >= 1 && *byScript <= kScriptTextSteps) {
                ++*byScript;
                text = host->Text(1);
                if (!text || !text[0])
                    text = kTabSelectedByScriptText;
            } else if (st.silence >= 41 && (st.silence & 16)) {
                // Testing bit 16 makes the text blink, 16 steps on and 16 off: it first shows at
                // silence 48 to 63, then at 80 to 95.
                text = host ? host->Text(0) : nullptr;
                if (!text || !text[0])
                    text = kNeedForMusicText;
            }
            if (text)
                DrawCentredText(st.memDC, text, RGB(255, 255, 255), false, DT_VCENTER);
            if (host && host->DebugMode())
                DrawFrameRate(st.memDC);
            if (st.half)
                BitBlt(wdc, 0, 0, W, H / 2 + 1, st.memDC, 0, H / 2, SRCCOPY);
            else
                BitBlt(wdc, 0, 0, W, H, st.memDC, 0, 0, SRCCOPY);
        }
    }
    st.busy = 0;
    if (user > 10 && host)
        host->WaitOutputReady();
}

void DrawFrameRate(HDC dc) {
    FrameRate& f = g_FrameRate;
    const DWORD now = timeGetTime();
    if (!f.started) {
        f.started = true;
        f.start = now;
        f.previous = now;
    }
    // After a pause of more than 500 ms the count starts afresh, so idle time does not lower the
    // rate; the last figure stays on show. The unsigned differences remain right when timeGetTime
    // wraps.
    if (now - f.previous > 500) {
        f.counted = 0;
        f.start = now;
    } else if (now - f.start >= 1000) {
        const uint32_t c = f.counted;
        f.counted = 1;
        // Very low and very high counts are shown as they are. Otherwise the count is scaled to
        // the time passed: 50 calls in 1040 ms give 48.1. The span is capped at 1200 ms.
        if (c < 2 || c >= 100) {
            f.fps = c;
        } else {
            const DWORD span = now - f.start < 1200 ? now - f.start : 1200;
            f.fps = 1000.0 / span * c;
        }
        f.start = now;
    } else {
        ++f.counted;
    }
    f.previous = now;
    ++f.frame;
    // A null dc still counts the frame and only skips the drawing.
    if (!dc)
        return;
    wchar_t text[96];
    if (g_Music.mode % 4 == kModeSpectrogram)
        _snwprintf(text, 95, L" frame %d, fps %.1f, rt %f ", f.frame, f.fps, g_Music.lastRatio);
    else
        _snwprintf(text, 95, L" frame %d, fps %.1f ", f.frame, f.fps);
    // _snwprintf writes no terminator when the text fills all 95 units.
    text[95] = 0;
    DrawCentredText(dc, text, RGB(0, 0, 0), true, DT_TOP);
}

// Resets the window, mode and buffer fields of the shared g_Music and leaves the picture alone.
// buffersReady gives the destructor leave to free the buffers, even if no step has allocated them
// yet.
kbBass::kbBass() {
    MusicState& st = g_Music;
    st.window = nullptr;
    st.created = 0;
    st.cursor = nullptr;
    st.kernel = nullptr;
    st.mode = 0;
    st.column = 0;
    st.half = 1;
    st.waveLeft = nullptr;
    st.waveRight = nullptr;
    st.spectrumLeft = nullptr;
    st.spectrumRight = nullptr;
    st.buffersReady = 1;
}

kbBass::~kbBass() {
    MusicState& st = g_Music;
    if (!st.buffersReady)
        return;
    free(st.waveLeft);
    free(st.waveRight);
    free(st.spectrumLeft);
    free(st.spectrumRight);
    // Nulled so that AllocateBuffers would allocate again instead of using freed memory.
    st.waveLeft = nullptr;
    st.waveRight = nullptr;
    st.spectrumLeft = nullptr;
    st.spectrumRight = nullptr;
    st.buffersReady = 0;
}
