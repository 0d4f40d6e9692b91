// bass.dll stand-in: a recording device that plays a generated signal.
//
// One recording at a time. The signal is written into a ring of the newest
// frames; in real-time mode a thread of the stand-in produces a block every
// 10 ms and hands it to the record callback, in manual mode the test calls
// BASS_Lumora_Advance. Levels, samples and FFT data are read from the ring.
#include "bass_standin.h"

#include <math.h>
#include <process.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// The length is in bytes, not frames: a full 10 ms stereo block is 441 * 4 = 1764. Returning FALSE
// ends the delivery of further blocks.
typedef BOOL(CALLBACK* RecordProc)(DWORD handle, const void* buffer, DWORD length, void* user);

namespace {

const uint32_t kRate = 44100;
// About 1.5 seconds at kRate. It has to stay at least kFftPoints, because the FFT path asks
// CopyNewest for that many frames.
const uint32_t kRingFrames = 1 << 16;  // newest frames kept
const uint32_t kMaxInputs = 8;
const uint32_t kBlockFrames = 441;  // 10 ms
// Magnitudes hard-codes 11 index bits (2^11 = 2048) and the FFT request code 3 belongs to this
// size, so neither can change alone.
const uint32_t kFftPoints = 2048;
const double kPi = 3.14159265358979323846;

enum SourceKind { kSilence, kTone, kNoise, kBeat, kWav };

struct Source {
    SourceKind kind = kTone;
    double hz = 440;
    double amp = 0.5;
    double periodMs = 500;
    double burstMs = 50;
    // Allocated with malloc by LoadWav and owned here. There is no destructor: LoadWav frees the
    // old block when it replaces it, and DllMain frees the last one.
    int16_t* wav = nullptr;  // interleaved stereo
    uint32_t wavFrames = 0;
};

struct Device {
    // Guards the source, the ring, the input state and the recording fields. It must not be held
    // while waiting for the record thread, which takes it for each block.
    CRITICAL_SECTION lock;
    Source source;
    bool manual = false;
    int32_t devices = 1;
    uint32_t inputs = 3;
    bool failInit = false, failStart = false, failData = false, failLevel = false,
         failSetInput = false;
    bool endlessInputs = false;  // every input number is accepted
    uint32_t setInputCalls = 0;
    // Device state.
    int32_t device = -2;
    uint32_t initCalls = 0, freeCalls = 0;
    bool on[kMaxInputs] = {};
    float volume[kMaxInputs] = {};
    float master = 1.0f;
    // Recording.
    DWORD handle = 0;
    // Counts up with each recording, so a handle kept from an earlier recording no longer matches
    // and the channel functions reject it.
    DWORD nextHandle = 0x5A000001;
    uint32_t channels = 2;
    RecordProc proc = nullptr;
    void* user = nullptr;
    HANDLE thread = nullptr;
    HANDLE stopEvent = nullptr;
    // Incremented outside the lock, hence the interlocked access in DeliverBlock.
    volatile LONG callbacks = 0;
    volatile DWORD callbackThread = 0;
    DWORD startTime = 0;
    // Signal.
    int16_t ringL[kRingFrames];
    int16_t ringR[kRingFrames];
    uint64_t written = 0;   // frames ever written
    uint64_t position = 0;  // signal position in frames
    // Not reset by BASS_RecordStart or "reset", so the noise of a second recording continues the
    // sequence instead of repeating it.
    uint32_t noise = 12345;
};

// Created on process attach. The exported functions use it without a null check, so they rely on
// the library being attached.
Device* g_Dev = nullptr;

// A linear congruential step that wraps modulo 2^32. The upper 24 bits, 0 to 2^24 - 1, are shifted
// down by 2^23 and divided by it, giving values from -1 up to just below 1.
double NoiseValue(uint32_t* state) {
    *state = *state * 1664525u + 1013904223u;
    return (static_cast<int32_t>(*state >> 8) - (1 << 23)) / static_cast<double>(1 << 23);
}

// Walks the RIFF chunks until "data" and widens mono to stereo. The source is touched only after
// everything was read, so a failed load leaves the earlier wav in place.
bool LoadWav(const char* path, Source* s) {
    FILE* f = fopen(path, "rb");
    if (!f)
        return false;
    unsigned char head[12];
    bool ok = false;
    uint16_t channels = 0, bits = 0;
    if (fread(head, 1, 12, f) == 12 && !memcmp(head, "RIFF", 4) && !memcmp(head + 8, "WAVE", 4)) {
        unsigned char ch[8];
        while (fread(ch, 1, 8, f) == 8) {
            // The length is stored little-endian. The top byte is cast before the shift because
            // shifting it as a signed int could reach the sign bit.
            uint32_t len =
                ch[4] | (ch[5] << 8) | (ch[6] << 16) | (static_cast<uint32_t>(ch[7]) << 24);
            if (!memcmp(ch, "fmt ", 4) && len >= 16) {
                unsigned char fmt[16];
                if (fread(fmt, 1, 16, f) != 16)
                    break;
                uint16_t format = fmt[0] | (fmt[1] << 8);
                channels = fmt[2] | (fmt[3] << 8);
                bits = fmt[14] | (fmt[15] << 8);
                // Only uncompressed 16-bit PCM with one or two channels gets through; the sample
                // copy below depends on exactly that layout.
                if (format != 1 || bits != 16 || channels < 1 || channels > 2)
                    break;
                // Skips the rest of a longer format chunk plus the pad byte that RIFF adds after
                // odd lengths: len 18 skips 2 bytes, len 16 skips none.
                fseek(f, static_cast<long>(len - 16 + (len & 1)), SEEK_CUR);
            } else if (!memcmp(ch, "data", 4) && channels) {
                uint32_t frames = len / (2u * channels);
                // The upper limit of 2^26 frames bounds the stereo copy at 256 MB and keeps the
                // 32-bit index 2 * i + 1 from overflowing.
                if (frames == 0 || frames > (1u << 26))
                    break;
                int16_t* raw =
                    static_cast<int16_t*>(malloc(static_cast<size_t>(frames) * 2 * channels));
                int16_t* st = static_cast<int16_t*>(malloc(static_cast<size_t>(frames) * 4));
                // A file shorter than its data chunk claims is rejected as a whole. free accepts
                // null, so one cleanup serves a failed allocation as well as a short read.
                if (!raw || !st || fread(raw, 2 * channels, frames, f) != frames) {
                    free(raw);
                    free(st);
                    break;
                }
                for (uint32_t i = 0; i < frames; ++i) {
                    st[2 * i] = raw[i * channels];
                    // For mono, channels - 1 is 0 and the left sample is repeated; for stereo it
                    // selects the second sample of the frame.
                    st[2 * i + 1] = raw[i * channels + channels - 1];
                }
                free(raw);
                free(s->wav);
                s->wav = st;
                s->wavFrames = frames;
                ok = true;
                break;
            } else {
                fseek(f, static_cast<long>(len + (len & 1)), SEEK_CUR);
            }
        }
    }
    fclose(f);
    return ok;
}

// Each branch checks its numbers before it stores any, so a malformed text returns false with the
// previous source still complete. Fields that the new kind does not use keep their old values.
bool ParseSource(const char* text, Source* s) {
    double a = 0, b = 0, c = 0, d = 0;
    if (!strncmp(text, "tone:", 5)) {
        if (sscanf(text + 5, "%lf,%lf", &a, &b) != 2)
            return false;
        s->kind = kTone;
        s->hz = a;
        s->amp = b;
    } else if (!strncmp(text, "noise:", 6)) {
        if (sscanf(text + 6, "%lf", &a) != 1)
            return false;
        s->kind = kNoise;
        s->amp = a;
    } else if (!strncmp(text, "silence", 7)) {
        s->kind = kSilence;
    } else if (!strncmp(text, "beat:", 5)) {
        int n = sscanf(text + 5, "%lf,%lf,%lf,%lf", &a, &b, &c, &d);
        // The period must be positive because Generate uses it as the divisor of fmod. The fourth
        // number, the amplitude, is optional.
        if (n < 3 || a <= 0)
            return false;
        s->kind = kBeat;
        s->periodMs = a;
        s->burstMs = b;
        s->hz = c;
        s->amp = n >= 4 ? d : 0.9;
    } else if (!strncmp(text, "wav:", 4)) {
        // The kind changes only after a successful load, so kWav is not selected without samples.
        if (!LoadWav(text + 4, s))
            return false;
        s->kind = kWav;
    } else {
        return false;
    }
    return true;
}

// Effective volume: the first input switched on (1.0 when none) times the
// master volume.
double Gain(const Device& d) {
    double g = 1.0;
    for (uint32_t i = 0; i < d.inputs && i < kMaxInputs; ++i) {
        if (d.on[i]) {
            // The first input that is on decides and later ones are ignored. With input 1 on at
            // 0.5 and a master of 0.5, the gain is 0.25.
            g = d.volume[i];
            break;
        }
    }
    return g * d.master;
}

// Clamps before rounding, since a beat or tone amplitude above 1 would otherwise not fit in 16
// bits. 0.5 becomes 16384, and -1.0 becomes -32767.
int16_t ToSample(double v) {
    v *= 32767.0;
    if (v > 32767)
        v = 32767;
    if (v < -32768)
        v = -32768;
    return static_cast<int16_t>(lrint(v));
}

// Generates frames into the ring and, when out is given, as interleaved
// samples of the recording's channel count. Lock held.
void Generate(Device& d, uint32_t frames, int16_t* out) {
    // Read once per call, so a volume change takes effect at the next block and not within one.
    const double gain = Gain(d);
    for (uint32_t i = 0; i < frames; ++i) {
        const uint64_t t = d.position++;
        double l = 0, r = 0;
        switch (d.source.kind) {
        case kSilence:
            break;
        case kTone:
            l = r = d.source.amp * sin(2 * kPi * d.source.hz * static_cast<double>(t) / kRate);
            break;
        case kNoise:
            // Two values are drawn per frame even for a mono recording, so the left channel
            // follows the same sequence with either channel count.
            l = d.source.amp * NoiseValue(&d.noise);
            r = d.source.amp * NoiseValue(&d.noise);
            break;
        case kBeat: {
            const double ms = static_cast<double>(t) * 1000.0 / kRate;
            const double inPeriod = fmod(ms, d.source.periodMs);
            // A square-wave burst: broadband, like a drum hit.
            if (inPeriod < d.source.burstMs)
                l = r = sin(2 * kPi * d.source.hz * static_cast<double>(t) / kRate) >= 0
                            ? d.source.amp
                            : -d.source.amp;
            break;
        }
        case kWav:
            if (d.source.wavFrames) {
                // The modulo loops the file: with 1000 frames, signal position 2500 reads frame
                // 500.
                const uint32_t at = static_cast<uint32_t>(t % d.source.wavFrames);
                l = d.source.wav[2 * at] / 32768.0;
                r = d.source.wav[2 * at + 1] / 32768.0;
            }
            break;
        }
        const int16_t sl = ToSample(l * gain), sr = ToSample(r * gain);
        const uint32_t at = static_cast<uint32_t>(d.written % kRingFrames);
        d.ringL[at] = sl;
        // Mono stores the left sample on both sides, so BASS_ChannelGetLevel can read both rings
        // without checking the channel count.
        d.ringR[at] = d.channels == 1 ? sl : sr;
        ++d.written;
        if (out) {
            if (d.channels == 1) {
                out[i] = sl;
            } else {
                out[2 * i] = sl;
                out[2 * i + 1] = sr;
            }
        }
    }
}

// Produces one block and delivers it to the record callback (outside the
// lock). Returns false when the callback asked to stop.
bool DeliverBlock(Device& d, uint32_t frames) {
    // Reused for each block, so the callback has to copy what it wants to keep. Being static also
    // keeps 256 KB off the stack.
    static int16_t block[2 * kRingFrames];
    if (frames > kRingFrames)
        frames = kRingFrames;
    EnterCriticalSection(&d.lock);
    // No recording is running, or StopRecording has ended it. This is also how the record thread
    // learns that its own callback freed the device.
    if (!d.handle) {
        LeaveCriticalSection(&d.lock);
        return false;
    }
    Generate(d, frames, block);
    // Copied under the lock because StopRecording clears these fields. The call itself runs
    // unlocked, so a callback may wait for another thread that needs the lock.
    RecordProc proc = d.proc;
    void* user = d.user;
    DWORD handle = d.handle;
    const DWORD bytes = frames * 2 * d.channels;
    LeaveCriticalSection(&d.lock);
    InterlockedIncrement(&d.callbacks);
    d.callbackThread = GetCurrentThreadId();
    // Without a callback the signal still advances into the ring, and the recording can be read by
    // polling.
    return proc ? proc(handle, block, bytes, user) != FALSE : true;
}

unsigned __stdcall RecordThread(void*) {
    Device& d = *g_Dev;
    timeBeginPeriod(1);
    const DWORD start = d.startTime;
    uint64_t delivered = 0;
    for (;;) {
        // The 5 ms timeout paces the loop. Anything but a timeout ends it: the stop event, or the
        // failed wait on a null handle after the callback itself ran StopRecording.
        if (WaitForSingleObject(d.stopEvent, 5) != WAIT_TIMEOUT)
            break;
        // The unsigned 32-bit subtraction stays correct when timeGetTime wraps. Counting from the
        // start time keeps late wake-ups from adding up to drift.
        const uint64_t due = static_cast<uint64_t>(timeGetTime() - start) * kRate / 1000;
        bool keep = true;
        // Catches up after a delay. If 23 ms have passed at the first wake-up, 1014 frames are
        // due: two blocks go out and the remaining 132 frames wait for a later round.
        while (keep && due >= delivered + kBlockFrames) {
            keep = DeliverBlock(d, kBlockFrames);
            delivered += kBlockFrames;
        }
        if (!keep)
            break;
    }
    timeEndPeriod(1);
    return 0;
}

// Call without the lock: the thread may need it to finish its current block, and waiting for the
// thread while holding it would deadlock.
void StopRecording(Device& d) {
    HANDLE thread = d.thread;
    if (thread) {
        SetEvent(d.stopEvent);
        // When the record callback frees the device, this runs on the record thread itself, and
        // waiting for its own end would never return.
        if (GetCurrentThreadId() != GetThreadId(thread))
            WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        CloseHandle(d.stopEvent);
        d.thread = nullptr;
        d.stopEvent = nullptr;
    }
    EnterCriticalSection(&d.lock);
    // Cleared after the thread has been dealt with. A zero handle makes DeliverBlock refuse
    // further blocks and lets BASS_RecordStart run again.
    d.handle = 0;
    d.proc = nullptr;
    LeaveCriticalSection(&d.lock);
}

// Newest frames of the ring into out (interleaved when stereo); returns the
// number of frames copied (fewer when the ring holds fewer). Lock held.
uint32_t CopyNewest(const Device& d, int16_t* out, uint32_t frames, bool pad) {
    // Older frames have been overwritten, so at most a full ring is available.
    uint64_t have = d.written < kRingFrames ? d.written : kRingFrames;
    uint32_t n = frames < have ? frames : static_cast<uint32_t>(have);
    // Padding puts silence before the data so that the newest frame stays last. With 500 frames
    // written and 2048 wanted, 1548 zero frames come first.
    uint32_t lead = pad ? frames - n : 0;
    for (uint32_t i = 0; i < lead; ++i) {
        if (d.channels == 1) {
            out[i] = 0;
        } else {
            out[2 * i] = 0;
            out[2 * i + 1] = 0;
        }
    }
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t at = static_cast<uint32_t>((d.written - n + i) % kRingFrames);
        if (d.channels == 1) {
            out[lead + i] = d.ringL[at];
        } else {
            out[2 * (lead + i)] = d.ringL[at];
            out[2 * (lead + i) + 1] = d.ringR[at];
        }
    }
    return pad ? frames : n;
}

// Magnitudes of a 2048-point Hann-windowed FFT of x, 1024 bins, scaled so
// that a full-scale sine on a bin gives about 0.5.
void Magnitudes(const double* x, float* out, int stride) {
    // The work buffers and tables are static, so calls must not overlap; BASS_ChannelGetData holds
    // the lock around them.
    static double re[kFftPoints], im[kFftPoints];
    static double window[kFftPoints], cosT[kFftPoints / 2], sinT[kFftPoints / 2];
    static uint32_t reverse[kFftPoints];
    static bool tables = false;
    if (!tables) {
        for (uint32_t i = 0; i < kFftPoints; ++i) {
            uint32_t j = 0;
            // Reverses the 11 index bits: 1 becomes 1024 and 3 becomes 1536. Loading the input in
            // this order lets the butterflies below work in place and end in natural order.
            for (uint32_t b = 0, v = i; b < 11; ++b, v >>= 1)
                j = (j << 1) | (v & 1);
            reverse[i] = j;
            window[i] = 0.5 - 0.5 * cos(2 * kPi * i / kFftPoints);
        }
        for (uint32_t i = 0; i < kFftPoints / 2; ++i) {
            cosT[i] = cos(-2 * kPi * i / kFftPoints);
            sinT[i] = sin(-2 * kPi * i / kFftPoints);
        }
        tables = true;
    }
    for (uint32_t i = 0; i < kFftPoints; ++i) {
        re[reverse[i]] = x[i] * window[i];
        im[reverse[i]] = 0;
    }
    for (uint32_t s = 2; s <= kFftPoints; s *= 2) {
        // One table of 1024 factors serves all stages. The first stage (s = 2) uses only entry 0,
        // the last (s = 2048) uses each one.
        const uint32_t step = kFftPoints / s;
        for (uint32_t k = 0; k < kFftPoints; k += s) {
            for (uint32_t j = 0; j < s / 2; ++j) {
                const double wr = cosT[j * step], wi = sinT[j * step];
                const uint32_t p = k + j, q = p + s / 2;
                // Both products are taken before re[q] and im[q] are overwritten, because each of
                // them needs the old pair.
                const double tr = wr * re[q] - wi * im[q];
                const double ti = wr * im[q] + wi * re[q];
                re[q] = re[p] - tr;
                im[q] = im[p] - ti;
                re[p] += tr;
                im[p] += ti;
            }
        }
    }
    // The upper half mirrors the lower for real input and is dropped. A full-scale sine on a bin
    // sums to 2048 / 2 * 0.5 (the window's mean) = 512, and 512 * 2 / 2048 = 0.5. The stride of 2
    // interleaves two channels.
    for (uint32_t i = 0; i < kFftPoints / 2; ++i)
        out[i * stride] =
            static_cast<float>(sqrt(re[i] * re[i] + im[i] * im[i]) * 2.0 / kFftPoints);
}

// Settings are applied in text order, and unknown keys or items without '=' are skipped. Once the
// library is in use the lock must be held, because a new wav source frees the samples Generate
// reads.
void Configure(Device& d, const char* text) {
    // key=value pairs separated by ';'
    char buf[1024];
    strncpy(buf, text, sizeof(buf) - 1);
    buf[sizeof(buf) - 1] = 0;
    char* save = nullptr;
    for (char* item = strtok_r(buf, ";", &save); item; item = strtok_r(nullptr, ";", &save)) {
        // Only the first '=' separates, so a wav path may contain further ones. It cannot contain
        // ';', which ends the item.
        char* eq = strchr(item, '=');
        if (!eq)
            continue;
        *eq = 0;
        const char* key = item;
        const char* value = eq + 1;
        if (!strcmp(key, "source")) {
            ParseSource(value, &d.source);
        } else if (!strcmp(key, "manual")) {
            d.manual = atoi(value) != 0;
        } else if (!strcmp(key, "devices")) {
            d.devices = atoi(value);
        } else if (!strcmp(key, "inputs")) {
            int n = atoi(value);
            // Limited to 0..kMaxInputs, because BASS_RecordSetInput and BASS_RecordGetInput index
            // the arrays after checking against this count alone.
            d.inputs = n < 0 ? 0 : (n > static_cast<int>(kMaxInputs) ? kMaxInputs : n);
        } else if (!strcmp(key, "fail")) {
            // All five flags are set from each list, so it replaces the previous one: "fail=data"
            // followed by "fail=level" leaves only the level call failing.
            d.failInit = strstr(value, "init") != nullptr;
            d.failStart = strstr(value, "start") != nullptr;
            d.failData = strstr(value, "data") != nullptr;
            d.failLevel = strstr(value, "level") != nullptr;
            d.failSetInput = strstr(value, "setinput") != nullptr;
        } else if (!strcmp(key, "endless")) {
            d.endlessInputs = atoi(value) != 0;
        } else if (!strcmp(key, "reset")) {
            // The handle and the thread's pacing are untouched, so a running recording goes on
            // with frame 0 of the signal.
            d.position = 0;
            d.written = 0;
        }
    }
}

void ConfigureFromEnvironment(Device& d) {
    static const struct {
        const char* env;
        const char* key;
    } kVars[] = {{"LUMORA_BASS_SOURCE", "source"},
                 {"LUMORA_BASS_MANUAL", "manual"},
                 {"LUMORA_BASS_DEVICES", "devices"},
                 {"LUMORA_BASS_INPUTS", "inputs"},
                 {"LUMORA_BASS_FAIL", "fail"}};
    for (const auto& v : kVars) {
        char value[900];
        DWORD n = GetEnvironmentVariableA(v.env, value, sizeof(value));
        // Zero means unset or empty. A result of the buffer size or more means the value did not
        // fit, and it is ignored rather than cut off.
        if (n == 0 || n >= sizeof(value))
            continue;
        char text[1024];
        snprintf(text, sizeof(text), "%s=%s", v.key, value);
        Configure(d, text);
    }
}

}  // namespace

extern "C" {

BOOL WINAPI BASS_RecordInit(int device) {
    Device& d = *g_Dev;
    EnterCriticalSection(&d.lock);
    BOOL ok = FALSE;
    // A second call without BASS_RecordFree in between fails, since the device is then no longer
    // -2.
    if (!d.failInit && d.device == -2 && device >= -1 && device < d.devices) {
        d.device = device;
        ++d.initCalls;
        for (uint32_t i = 0; i < kMaxInputs; ++i) {
            // Each initialisation starts with input 0 alone switched on and full volumes, whatever
            // was set before the last free.
            d.on[i] = i == 0;
            d.volume[i] = 1.0f;
        }
        d.master = 1.0f;
        ok = TRUE;
    }
    LeaveCriticalSection(&d.lock);
    return ok;
}

BOOL WINAPI BASS_RecordFree(void) {
    Device& d = *g_Dev;
    if (d.device == -2)
        return FALSE;
    // Has to come before the lock is taken, because it waits for the record thread.
    StopRecording(d);
    EnterCriticalSection(&d.lock);
    d.device = -2;
    ++d.freeCalls;
    LeaveCriticalSection(&d.lock);
    return TRUE;
}

BOOL WINAPI BASS_RecordSetInput(int input, DWORD flags, float volume) {
    Device& d = *g_Dev;
    EnterCriticalSection(&d.lock);
    BOOL ok = FALSE;
    // Counts rejected calls too, so a test can see how many inputs a caller tried.
    ++d.setInputCalls;
    if (d.device != -2 && !d.failSetInput && d.endlessInputs &&
        input >= static_cast<int>(d.inputs)) {
        // Accepted without storing anything, as these numbers can lie beyond the input arrays.
        ok = TRUE;
    } else if (d.device != -2 && !d.failSetInput && input >= -1 &&
               input < static_cast<int>(d.inputs)) {
        // A negative volume means leave it unchanged, and values above 1 are cut to 1. This lets a
        // caller switch an input without touching its volume.
        const float v = volume < 0 ? -1.0f : (volume > 1 ? 1.0f : volume);
        if (input == -1) {
            if (v >= 0)
                d.master = v;
        } else {
            if (flags & 0x10000)
                d.on[input] = false;
            // Tested after the off flag, so on wins when both are given. Other inputs stay as they
            // are: switching on input 2 while 0 is on does not change the gain.
            if (flags & 0x20000)
                d.on[input] = true;
            if (v >= 0)
                d.volume[input] = v;
        }
        ok = TRUE;
    }
    LeaveCriticalSection(&d.lock);
    return ok;
}

DWORD WINAPI BASS_RecordGetInput(int input, float* volume) {
    Device& d = *g_Dev;
    EnterCriticalSection(&d.lock);
    DWORD result = 0xFFFFFFFF;
    if (d.device != -2 && input >= -1 && input < static_cast<int>(d.inputs)) {
        if (input == -1) {
            if (volume)
                *volume = d.master;
            result = 0x02000000u;
        } else {
            if (volume)
                *volume = d.volume[input];
            // Bit 0x10000 is set while the input is off, the same bit that switches it off in
            // BASS_RecordSetInput.
            result = 0x01000000u | (d.on[input] ? 0 : 0x10000u);
        }
    }
    LeaveCriticalSection(&d.lock);
    return result;
}

DWORD WINAPI BASS_RecordStart(DWORD freq, DWORD chans, DWORD flags, RecordProc proc, void* user) {
    Device& d = *g_Dev;
    EnterCriticalSection(&d.lock);
    // Only one recording can exist, so a start while a handle is set returns 0 and leaves the
    // running one alone.
    if (d.device == -2 || d.failStart || d.handle || chans < 1 || chans > 2 || freq == 0) {
        LeaveCriticalSection(&d.lock);
        return 0;
    }
    d.channels = chans;
    d.proc = proc;
    d.user = user;
    d.written = 0;
    d.position = 0;  // the signal starts with the recording
    d.callbacks = 0;
    d.handle = d.nextHandle++;
    // Copied because another thread could end the recording as soon as the lock is released.
    const DWORD handle = d.handle;
    d.startTime = timeGetTime();
    if (!d.manual) {
        // Created before the thread, which waits on it at once. It is a manual-reset event, so it
        // stays signalled after StopRecording sets it.
        d.stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        // The lock is still held here, so the first block cannot be delivered before d.thread is
        // stored; StopRecording needs it when called from the callback.
        d.thread =
            reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, RecordThread, nullptr, 0, nullptr));
    }
    LeaveCriticalSection(&d.lock);
    return handle;
}

DWORD WINAPI BASS_ChannelGetLevel(DWORD handle) {
    Device& d = *g_Dev;
    EnterCriticalSection(&d.lock);
    DWORD result = 0xFFFFFFFF;
    if (handle && handle == d.handle && !d.failLevel) {
        // The peak covers the newest 20 ms, 882 frames. A recording that has no frames yet reports
        // 0, not an error.
        const uint32_t frames = kRate / 50;
        uint64_t have = d.written < frames ? d.written : frames;
        uint32_t pl = 0, pr = 0;
        for (uint32_t i = 0; i < have; ++i) {
            const uint32_t at = static_cast<uint32_t>((d.written - have + i) % kRingFrames);
            const uint32_t al = static_cast<uint32_t>(abs(d.ringL[at]));
            const uint32_t ar = static_cast<uint32_t>(abs(d.ringR[at]));
            if (al > pl)
                pl = al;
            if (ar > pr)
                pr = ar;
        }
        // Left goes in the low word and right in the high word: peaks of 16384 and 8192 give
        // 0x20004000. A peak of 32768, from a sample of -32768, still fits in 16 bits.
        result = (pl > 32768 ? 32768 : pl) | ((pr > 32768 ? 32768 : pr) << 16);
    }
    LeaveCriticalSection(&d.lock);
    return result;
}

DWORD WINAPI BASS_ChannelGetData(DWORD handle, void* buffer, DWORD length) {
    Device& d = *g_Dev;
    EnterCriticalSection(&d.lock);
    DWORD result = 0xFFFFFFFF;
    if (handle && handle == d.handle && !d.failData && buffer) {
        if (length & 0x80000000u) {
            // Only the 2048-point request is served; other FFT sizes return the error value.
            if ((length & 0x7) == 3) {
                static int16_t frames[2 * kFftPoints];
                static double x[kFftPoints];
                CopyNewest(d, frames, kFftPoints, true);
                float* out = static_cast<float*>(buffer);
                // With bit 0x10 each channel gets its own spectrum, so the buffer must hold 2048
                // interleaved floats. Without it a stereo recording is averaged and 1024 floats
                // are written.
                if (d.channels == 2 && (length & 0x10)) {
                    for (uint32_t c = 0; c < 2; ++c) {
                        for (uint32_t i = 0; i < kFftPoints; ++i)
                            x[i] = frames[2 * i + c] / 32768.0;
                        Magnitudes(x, out + c, 2);
                    }
                } else {
                    for (uint32_t i = 0; i < kFftPoints; ++i)
                        x[i] = d.channels == 2 ? (frames[2 * i] + frames[2 * i + 1]) / 65536.0
                                               : frames[i] / 32768.0;
                    Magnitudes(x, out, 1);
                }
                // Counts the sample bytes analysed, not the floats written: a stereo recording
                // gives 8192 even when one spectrum of 4096 bytes was stored.
                result = kFftPoints * 2 * d.channels;
            }
        } else {
            const uint32_t frameBytes = 2 * d.channels;
            // Rounds down to whole frames: 1765 bytes of stereo become 441 frames. Reading
            // consumes nothing, so a second call before the next block returns the same samples.
            uint32_t want = length / frameBytes;
            if (want > kRingFrames)
                want = kRingFrames;
            result = CopyNewest(d, static_cast<int16_t*>(buffer), want, false) * frameBytes;
        }
    }
    LeaveCriticalSection(&d.lock);
    return result;
}

BOOL WINAPI BASS_Lumora_Configure(const char* text) {
    if (!text)
        return FALSE;
    EnterCriticalSection(&g_Dev->lock);
    Configure(*g_Dev, text);
    LeaveCriticalSection(&g_Dev->lock);
    return TRUE;
}

// Runs the callback on the calling thread. Use it in manual mode, since the record thread fills
// the same static block in DeliverBlock.
DWORD WINAPI BASS_Lumora_Advance(DWORD frames) {
    Device& d = *g_Dev;
    DWORD done = 0;
    while (done < frames) {
        // Splits the request into the real-time block size: 1000 frames arrive as 441, 441 and
        // 118.
        DWORD n = frames - done < kBlockFrames ? frames - done : kBlockFrames;
        // The block at which the callback asks to stop is not counted, although its frames are
        // already in the ring.
        if (!DeliverBlock(d, n))
            break;
        done += n;
    }
    return done;
}

BOOL WINAPI BASS_Lumora_GetState(LumoraBassState* s) {
    // The size check rejects a caller built with a different structure layout before anything is
    // written to it.
    if (!s || s->size != sizeof(LumoraBassState))
        return FALSE;
    Device& d = *g_Dev;
    EnterCriticalSection(&d.lock);
    s->device = d.device;
    s->initCalls = d.initCalls;
    s->freeCalls = d.freeCalls;
    s->recording = d.handle != 0;
    s->channels = d.channels;
    s->inputsOn = 0;
    for (uint32_t i = 0; i < kMaxInputs; ++i) {
        // An input beyond the configured count may still be marked as on, so it is masked out
        // here.
        if (d.on[i] && i < d.inputs)
            s->inputsOn |= 1u << i;
        s->volume[i] = d.volume[i];
    }
    s->masterVolume = d.master;
    // Can be one block behind `frames`, because DeliverBlock counts the callback after it has
    // released the lock.
    s->callbacks = static_cast<uint32_t>(d.callbacks);
    s->frames = d.written;
    s->callbackThread = d.callbackThread;
    s->startTime = d.startTime;
    s->setInputCalls = d.setInputCalls;
    LeaveCriticalSection(&d.lock);
    return TRUE;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_Dev = new Device;
        InitializeCriticalSection(&g_Dev->lock);
        // Needs no lock, as no exported function can be in use before the attach has finished.
        ConfigureFromEnvironment(*g_Dev);
    } else if (reason == DLL_PROCESS_DETACH && g_Dev) {
        // A recording still running is left to the process end.
        if (!g_Dev->thread) {
            DeleteCriticalSection(&g_Dev->lock);
            free(g_Dev->source.wav);
            delete g_Dev;
            g_Dev = nullptr;
        }
    }
    return TRUE;
}

}  // extern "C"
