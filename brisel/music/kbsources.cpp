#include "kbsources.h"

#include <commctrl.h>
#include <math.h>
#include <string.h>

#include <new>

#include "kbbass.h"
#include "lumoraweb.h"
#include "musichost.h"
#include "playerdata.h"
#include "registrykey.h"
#include "trace.h"

namespace {

// What each player hands over a frame, per channel: its waveform samples,
// the spectrum bins read of its record, and how often each bin is repeated
// to fill the line's kLineSamples spectrum values.
const uint32_t kWinampSamples = 576;       // waveformData[c]
const uint32_t kWinampSpectrumBins = 512;  // the first 512 of spectrumData[c]'s 576
const uint32_t kWinampSpectrumRepeat = kLineSamples / kWinampSpectrumBins;
const uint32_t kAimpSamples = 512;       // waveform[c]
const uint32_t kAimpSpectrumBins = 256;  // spectrum[c]
const uint32_t kAimpSpectrumRepeat = kLineSamples / kAimpSpectrumBins;
const uint32_t kWmpSamples = 1024;  // waveform[c]; the spectrum is its transform
// The samples GetPeak looks at, whatever the player.
const uint32_t kPeakSamples = 512;
static_assert(sizeof(WinampVisModule::waveformData[0]) == kWinampSamples, "Winamp record");
static_assert(sizeof(AimpVisualData::waveform[0]) == kAimpSamples, "AIMP record");
static_assert(sizeof(AimpVisualData::spectrum[0]) == kAimpSpectrumBins, "AIMP record");
static_assert(sizeof(TimedLevel::waveform[0]) == kWmpSamples, "Windows Media Player record");

// Built-in texts of the help lines, used when the string table lacks them.
const wchar_t* const kHelpTexts[kHelpLines] = {
    L"# Trouble in Windows Vista/7/8/10: Missing recording devices",
    L"# How to fix:",
    L"# 1. Install original audo driver (not Microsoft driver)",
    L"# 2. Go to \"recording devices\"",
    L"# 3. Choose to \"Show hidden devices\"",
    L"# 4. Enable \"Stereo mixer\" and/or any other units",
    L"# OR Visit our site: " LUMORA_SITE LUMORA_AUDIO_PAGE,
    L"# OR Ask google: How to Enable Audio Device in Windows 7",
};

const uint32_t kStringNoSignalName = 249;
const uint32_t kStringNoSignalDevice = 250;
const uint32_t kStringHelpFirst = 260;

// Process-wide buffers of the AIMP2 and Windows Media Player lines.
float g_AimpSpectrum[2][kLineSamples];
float g_WmpFftInput[2][kLineSamples];

// Loads a localized string through the main object, or takes the fallback.
void LoadOrDefault(uint32_t id, const wchar_t* fallback, LetStringW& out) {
    wchar_t buffer[260];
    buffer[0] = 0;
    MusicHost* host = g_MusicHost;
    if (host && host->LoadText(id, buffer, 260) && buffer[0])
        out = buffer;
    else
        out = fallback;
}

void MakeTitle(kbSignalLine* line) {
    line->title = line->device;
    line->title += L" -> ";
    line->title += line->name;
}

// Names a player line: the player, device "Plugin", and the title of both.
void NamePlayerLine(kbSignalLine* line, const wchar_t* player) {
    line->name = player;
    line->device = L"Plugin";
    MakeTitle(line);
}

int16_t Saturate(int32_t v) {
    return static_cast<int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}

// A player line's CopySamples: writes min(*count, limit) samples of the first
// channel as sample(i) * 256 into buffer, or 0s when the player has handed
// no record yet. *count is left as it is; result 0.
template <typename Sample>
int CopyFirstChannel(int16_t* buffer, uint32_t* count, uint32_t limit, bool haveRecord,
                     Sample sample) {
    if (!buffer || !count)
        return 0;
    const uint32_t n = *count < limit ? *count : limit;
    for (uint32_t i = 0; i < n; ++i)
        buffer[i] = static_cast<int16_t>(haveRecord ? sample(i) * 256 : 0);
    return 0;
}

}  // namespace

void EnableGainTrackbar(bool enable) {
    MusicHost* host = g_MusicHost;
    HWND page = host ? host->MusicPage() : nullptr;
    if (page) {
        HWND bar = GetDlgItem(page, kGainTrackbarId);
        if (bar)
            EnableWindow(bar, enable ? TRUE : FALSE);
    }
}

// ---- kbSignalLine -------------------------------------------------------------

kbSignalLine::kbSignalLine() : waveInDevice(0), mixerSource(0), componentType(0), helpIndex(0) {}

kbSignalLine::~kbSignalLine() {}

int kbSignalLine::Start(int) { return 0; }
void kbSignalLine::Stop() {}

int kbSignalLine::CopySamples(int, int16_t* buffer, uint32_t* count, uint32_t) {
    if (buffer && count)
        memset(buffer, 0, sizeof(int16_t) * *count);
    return 0;
}

double kbSignalLine::GetGain(int) { return 0.0; }
void kbSignalLine::SetGain(int, double) {}
uint32_t kbSignalLine::GetPeak(int) { return 0; }
uint32_t kbSignalLine::GetWaveform(int16_t**, int16_t**) { return 0; }
uint32_t kbSignalLine::GetSpectrum(float**, float**) { return 0; }

// ---- kbSourceNoSignal -------------------------------------------------------

kbSourceNoSignal::kbSourceNoSignal() {
    LoadOrDefault(kStringNoSignalName, L"No Signal", name);
    LoadOrDefault(kStringNoSignalDevice, L"None", device);
    title = name;
    title += L" -> ";
    title += device;
}

kbSourceNoSignal::kbSourceNoSignal(uint32_t help) {
    helpIndex = help < kHelpLines ? help : kHelpLines - 1;
    LoadOrDefault(kStringHelpFirst + helpIndex, kHelpTexts[helpIndex], title);
}

// Starting a help line opens nothing: the line is started at start-up and
// again on every Mono toggle, and its web page opens only when the user
// picks it in the Music page's list.
int kbSourceNoSignal::Start(int) { return 0; }

// ---- kbSourcePlayer ---------------------------------------------------------

kbSourcePlayer::kbSourcePlayer() : leftGain(1.0), rightGain(1.0) {
    memset(leftWave, 0, sizeof(leftWave));
    memset(rightWave, 0, sizeof(rightWave));
}

int kbSourcePlayer::Start(int) {
    EnableGainTrackbar(true);
    return 0;
}

void kbSourcePlayer::Stop() { EnableGainTrackbar(false); }

double kbSourcePlayer::GetGain(int channel) {
    return ((channel ? rightGain : leftGain) - 0.1) / 1.9;
}

void kbSourcePlayer::SetGain(int, double gain) {
    double g = fabs(gain);
    if (!(g > 0))
        g = 0;
    if (g > 1)
        g = 1;
    leftGain = rightGain = g * 1.9 + 0.1;
}

uint32_t kbSourcePlayer::GetPeak(int channel) {
    const int16_t* w = channel ? rightWave : leftWave;
    uint32_t peak = 0;
    for (uint32_t i = 0; i < kPeakSamples; ++i) {
        const uint32_t a = static_cast<uint32_t>(w[i] < 0 ? -static_cast<int32_t>(w[i]) : w[i]);
        if (a > peak)
            peak = a;
    }
    return peak;
}

int32_t kbSourcePlayer::Multiplier(int channel) const {
    return static_cast<int32_t>((channel ? rightGain : leftGain) * 256);
}

template <typename Sample>
uint32_t kbSourcePlayer::FillWaveform(int16_t** left, int16_t** right, uint32_t samples,
                                      Sample sample) {
    for (int c = 0; c < 2; ++c) {
        if (c == 1 && !right)
            break;
        int16_t* out = c ? rightWave : leftWave;
        const int32_t m = Multiplier(c);
        for (uint32_t i = 0; i < samples; ++i)
            out[i] = Saturate(sample(c, i) * m);
        *(c ? right : left) = out;
    }
    return samples;
}

template <typename Value>
void kbSourcePlayer::FillSpectrum(float** left, float** right, float* const out[2], uint32_t bins,
                                  uint32_t repeat, Value value) {
    for (int c = 0; c < 2; ++c) {
        if (c == 1 && !right)
            break;
        float* o = out[c];
        const double g = c ? rightGain : leftGain;
        for (uint32_t i = 0; i < bins; ++i) {
            const float v = value(g, c, i);
            for (uint32_t r = 0; r < repeat; ++r)
                o[repeat * i + r] = v;
        }
        *(c ? right : left) = o;
    }
}

// ---- kbSourceWinamp -----------------------------------------------------------

kbSourceWinamp::kbSourceWinamp() { NamePlayerLine(this, L"Winamp"); }

int kbSourceWinamp::Start(int channels) {
    g_WinampSourceMarker = SourceOnMarker;
    return kbSourcePlayer::Start(channels);
}

void kbSourceWinamp::Stop() {
    g_WinampSourceMarker = kWinampSourceStopped;
    kbSourcePlayer::Stop();
}

int kbSourceWinamp::CopySamples(int, int16_t* buffer, uint32_t* count, uint32_t) {
    WinampVisModule* rec = g_WinampModule;
    return CopyFirstChannel(buffer, count, kWinampSamples, rec != nullptr,
                            [rec](uint32_t i) { return rec->waveformData[0][i]; });
}

uint32_t kbSourceWinamp::GetWaveform(int16_t** left, int16_t** right) {
    WinampVisModule* rec = g_WinampModule;
    if (!rec || !left)
        return 0;
    return FillWaveform(left, right, kWinampSamples, [rec](int c, uint32_t i) {
        return static_cast<signed char>(rec->waveformData[c][i]);
    });
}

uint32_t kbSourceWinamp::GetSpectrum(float** left, float** right) {
    WinampVisModule* rec = g_WinampModule;
    if (!rec || !left)
        return 0;
    float* const out[2] = {leftSpectrum, rightSpectrum};
    FillSpectrum(left, right, out, kWinampSpectrumBins, kWinampSpectrumRepeat,
                 [rec](double g, int c, uint32_t i) {
                     return static_cast<float>(g * rec->spectrumData[c][i] / 256 / 8);
                 });
    return kWinampSamples;
}

// ---- kbSourceAIMP2 ------------------------------------------------------------

kbSourceAIMP2::kbSourceAIMP2() { NamePlayerLine(this, L"AIMP"); }

int kbSourceAIMP2::Start(int channels) {
    g_AimpSourceMarker = SourceOnMarker;
    return kbSourcePlayer::Start(channels);
}

void kbSourceAIMP2::Stop() {
    g_AimpSourceMarker = 0;
    kbSourcePlayer::Stop();
}

int kbSourceAIMP2::CopySamples(int, int16_t* buffer, uint32_t* count, uint32_t) {
    AimpVisualData* rec = g_AimpData;
    return CopyFirstChannel(buffer, count, kAimpSamples, rec != nullptr,
                            [rec](uint32_t i) { return rec->waveform[0][i]; });
}

uint32_t kbSourceAIMP2::GetWaveform(int16_t** left, int16_t** right) {
    AimpVisualData* rec = g_AimpData;
    if (!rec || !left)
        return 0;
    return FillWaveform(left, right, kAimpSamples,
                        [rec](int c, uint32_t i) { return rec->waveform[c][i]; });
}

uint32_t kbSourceAIMP2::GetSpectrum(float** left, float** right) {
    AimpVisualData* rec = g_AimpData;
    if (!rec || !left)
        return 0;
    float* const out[2] = {g_AimpSpectrum[0], g_AimpSpectrum[1]};
    FillSpectrum(left, right, out, kAimpSpectrumBins, kAimpSpectrumRepeat,
                 [rec](double g, int c, uint32_t i) {
                     return static_cast<float>(g * rec->spectrum[c][i] / 256 * 0.7);
                 });
    return kAimpSpectrumBins;
}

// ---- kbSourceWMP --------------------------------------------------------------

kbSourceWMP::kbSourceWMP() : fft(new (std::nothrow) Fft) {
    NamePlayerLine(this, L"Windows Media Player");
    if (fft)
        fft->Init(kWmpSamples, kWmpSamples, 1, 1.0f);
}

kbSourceWMP::~kbSourceWMP() { delete fft; }

int kbSourceWMP::Start(int channels) {
    g_WmpSourceMarker = SourceOnMarker;
    return kbSourcePlayer::Start(channels);
}

void kbSourceWMP::Stop() {
    g_WmpSourceMarker = 0;
    kbSourcePlayer::Stop();
}

int kbSourceWMP::CopySamples(int, int16_t* buffer, uint32_t* count, uint32_t) {
    TimedLevel* rec = g_WmpLevels;
    return CopyFirstChannel(buffer, count, kWmpSamples, rec != nullptr,
                            [rec](uint32_t i) { return rec->waveform[0][i] - 128; });
}

uint32_t kbSourceWMP::GetWaveform(int16_t** left, int16_t** right) {
    TimedLevel* rec = g_WmpLevels;
    if (!rec || !left)
        return 0;
    return FillWaveform(left, right, kWmpSamples,
                        [rec](int c, uint32_t i) { return rec->waveform[c][i] - 128; });
}

uint32_t kbSourceWMP::GetSpectrum(float** left, float** right) {
    if (!left || !fft)
        return 0;  // no transform when memory ran out for it
    int16_t* waves[2] = {nullptr, nullptr};
    if (!GetWaveform(&waves[0], right ? &waves[1] : nullptr))
        return 0;
    for (int c = 0; c < 2; ++c) {
        if (!waves[c])
            continue;
        const double g = c ? rightGain : leftGain;
        float* in = g_WmpFftInput[c];
        for (uint32_t i = 0; i < kWmpSamples; ++i)
            in[i] = static_cast<float>(waves[c][i] * g / 256 / 110);
        float* out = c ? rightSpectrum : leftSpectrum;
        fft->Transform(in, out);
        out[0] = 0;  // never read; its divisor would be 0
        for (uint32_t i = 1; i < kWmpSamples; ++i)
            out[i] = static_cast<float>(out[i] / (i * 3.0 / 200));
        *(c ? right : left) = out;
    }
    return kWmpSamples;
}

// ---- kbSourceWaveIn -----------------------------------------------------------

kbSourceWaveIn::kbSourceWaveIn()
    : leftRing(nullptr), rightRing(nullptr), ringCapacity(0), writePosition(0), fillCount(0) {}

kbSourceWaveIn::kbSourceWaveIn(int32_t dev, uint32_t source, uint32_t type, const wchar_t* lineName,
                               const wchar_t* deviceName)
    : kbSourceWaveIn() {
    waveInDevice = dev;
    mixerSource = source;
    componentType = type;
    name = lineName;
    device = deviceName;
    MakeTitle(this);
}

kbSourceWaveIn::~kbSourceWaveIn() {
    // Stopped before it goes, so that no timer step reads a freed line.
    if (IsRecording() || leftRing)
        Stop();
}

void kbSourceWaveIn::FreeRings() {
    ringCapacity = 0;
    delete[] leftRing;
    delete[] rightRing;
    leftRing = nullptr;
    rightRing = nullptr;
}

int kbSourceWaveIn::Start(int channels) {
    FreeRings();
    leftRing = new (std::nothrow) int16_t[kRingCapacity]();
    rightRing = new (std::nothrow) int16_t[kRingCapacity]();
    if (!leftRing || !rightRing) {
        FreeRings();
        return -1;  // out of memory: as a recording that failed
    }
    ringCapacity = kRingCapacity;
    writePosition = 0;
    fillCount = 0;
    const int r = bassWaveIn::Start(waveInDevice, mixerSource, channels == 1 ? 1 : 2);
    if (r != 0) {
        FreeRings();
        return r;
    }
    EnableGainTrackbar(true);
    return 0;
}

void kbSourceWaveIn::Stop() {
    EnableGainTrackbar(false);
    // The timer ends before the rings go.
    bassWaveIn::Stop();
    FreeRings();
}

int kbSourceWaveIn::CopySamples(int channel, int16_t* buffer, uint32_t* count, uint32_t) {
    if (!buffer || !count || !ringCapacity)
        return 2;
    const uint32_t n = fillCount < *count ? fillCount : *count;
    if (n < *count)
        return 2;
    const int16_t* ring = channel ? rightRing : leftRing;
    uint32_t at = (writePosition + ringCapacity - n) % ringCapacity;
    for (uint32_t i = 0; i < n; ++i) {
        buffer[i] = ring[at];
        at = (at + 1) % ringCapacity;
    }
    *count = n;
    return 0;
}

double kbSourceWaveIn::GetGain(int) {
    if (!g_Bass.loaded)
        return 0.0;
    float volume = 0;
    DWORD r = g_Bass.RecordGetInput(static_cast<int>(mixerSource), &volume);
    if (r == 0 || r == BASS_RESULT_ERROR) {
        volume = 0;
        r = g_Bass.RecordGetInput(-1, &volume);
        if (r == 0 || r == BASS_RESULT_ERROR)
            return 0.0;
    }
    return volume;
}

void kbSourceWaveIn::SetGain(int, double gain) {
    if (!g_Bass.loaded)
        return;
    double v = 2 * gain;
    if (!(v > 0))
        v = 0;
    if (v > 1)
        v = 1;
    if (!g_Bass.RecordSetInput(static_cast<int>(mixerSource), 0, static_cast<float>(v)))
        g_Bass.RecordSetInput(-1, 0, static_cast<float>(v));
}

void kbSourceWaveIn::OnData(const void* data, uint32_t bytes) {
    if (!leftRing || !rightRing || !ringCapacity || !data || bytes < 1024)
        return;
    const int16_t* s = static_cast<const int16_t*>(data);
    const uint32_t frames = bytes / 4;
    for (uint32_t i = 0; i < frames; ++i) {
        leftRing[writePosition] = s[2 * i];
        rightRing[writePosition] = s[2 * i + 1];
        writePosition = (writePosition + 1) % ringCapacity;
    }
    fillCount = fillCount + frames > ringCapacity ? ringCapacity : fillCount + frames;
    AnalyseMusic(0, 0, 0, 0, 0);
}

// ---- kbSignalSources ----------------------------------------------------------

kbSignalSources::kbSignalSources() : startedMarker(0), currentLine(nullptr), currentIndex(0) {}

kbSignalSources::~kbSignalSources() {
    StopCurrent();
    currentLine = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        LetScrollItem* item = TakeAt(i);
        delete item;
    }
}

uint32_t kbSignalSources::Channels() {
    MusicHost* host = g_MusicHost;
    if (!host)
        return 2;
    MusicSettings s = {};
    host->GetMusicSettings(&s);
    return s.mono ? 1 : 2;
}

kbSignalLine* kbSignalSources::GetItem(uint32_t index) {
    if (count == 0)
        return nullptr;
    if (index >= count)
        index = count - 1;
    return static_cast<kbSignalLine*>(data[index]);
}

int kbSignalSources::CopySamples(int, int16_t*, uint32_t*, uint32_t) { return 0; }
void kbSignalSources::OnData(const void*, uint32_t) {}

double kbSignalSources::GetGain(int channel) {
    kbSignalLine* line = GetItem(currentIndex);
    return line ? line->GetGain(channel) : 0.0;
}

void kbSignalSources::SetGain(int channel, double gain) {
    kbSignalLine* line = GetItem(currentIndex);
    if (line)
        line->SetGain(channel, gain);
}

uint32_t kbSignalSources::GetPeak(int channel) {
    kbSignalLine* line = GetItem(currentIndex);
    return line ? line->GetPeak(channel) : 0;
}

uint32_t kbSignalSources::GetWaveform(int16_t** left, int16_t** right) {
    kbSignalLine* line = GetItem(currentIndex);
    return line ? line->GetWaveform(left, right) : 0;
}

uint32_t kbSignalSources::GetSpectrum(float** left, float** right) {
    kbSignalLine* line = GetItem(currentIndex);
    return line ? line->GetSpectrum(left, right) : 0;
}

int kbSignalSources::StartLine(uint32_t index, uint32_t channels) {
    if (IsStarted())
        return 0;
    if (index == kCurrentLine) {
        if (currentIndex >= kMaxLineIndex)
            return 0;
        index = currentIndex;
    } else if (index >= kMaxLineIndex) {
        return 0;
    }
    kbSignalLine* line = GetItem(index);
    int r = line ? line->Start(static_cast<int>(channels)) : 0;
    currentIndex = index;
    startedMarker = kSourcesStartedMarker;
    return r;
}

void kbSignalSources::StopCurrent() {
    if (!IsStarted())
        return;
    if (currentIndex < kMaxLineIndex) {
        kbSignalLine* line = GetItem(currentIndex);
        if (line)
            line->Stop();
    }
    startedMarker = 0;
}

int kbSignalSources::Select(uint32_t index) {
    if (index > kMaxLineIndex)
        return 0;
    if (IsStarted()) {
        StopCurrent();
        StartLine(index, Channels());
    } else {
        kbSignalLine* line = GetItem(index);
        if (line && line->helpIndex != 0)
            StartLine(index, Channels());
    }
    kbSignalLine* line = GetItem(index);
    if (!line || line->title.Length() == 0)
        return 0;
    Trace(TRACE_LOG_ERROR, L"Music src: \"%s\"", line->title.CStr());
    currentLine = line;
    MusicHost* host = g_MusicHost;
    const wchar_t* path = host ? host->KeyPath() : nullptr;
    if (path) {
        RegistryKey key;
        key.Setup(HKEY_CURRENT_USER, path, L"brisel", 0x20006);
        if (key.Create())
            key.SetValue(kSourceLineValue, line->title.CStr(), 2 * line->title.Length(), REG_SZ);
    }
    currentIndex = index;
    return 0;
}

bool kbSignalSources::AddDeviceLines(int32_t dev) {
    WAVEINCAPSW caps;
    MMRESULT r =
        waveInGetDevCapsW(static_cast<UINT_PTR>(static_cast<UINT>(dev)), &caps, sizeof(caps));
    if (r != MMSYSERR_NOERROR) {
        Trace(TRACE_LOG_ERROR, L".InputXxxVolume: FAILURE: Could not get DevCaps/ mmResult=%d\n",
              r);
        return false;
    }
    WAVEFORMATEX fmt = {};
    fmt.wFormatTag = WAVE_FORMAT_PCM;
    fmt.nChannels = 2;
    fmt.nSamplesPerSec = 44100;
    fmt.wBitsPerSample = 16;
    fmt.nBlockAlign = 4;
    fmt.nAvgBytesPerSec = 176400;
    HWAVEIN wave = nullptr;
    r = waveInOpen(&wave, static_cast<UINT>(dev), &fmt, 0, 0, CALLBACK_NULL);
    if (r != MMSYSERR_NOERROR) {
        Trace(TRACE_LOG_ERROR,
              L".InputXxxVolume: FAILURE: Could not open WaveIn Mapper. mmResult=%d\n", r);
        return false;
    }
    UINT mixerId = 0;
    r = mixerGetID(reinterpret_cast<HMIXEROBJ>(wave), &mixerId, MIXER_OBJECTF_HWAVEIN);
    waveInClose(wave);
    if (r != MMSYSERR_NOERROR) {
        Trace(TRACE_LOG_ERROR,
              L".InputXxxVolume: FAILURE: WaveIn Mapper in Mixer is not available. mmResult=%d\n",
              r);
        return false;
    }
    HMIXER mixer = nullptr;
    r = mixerOpen(&mixer, mixerId, 0, 0, MIXER_OBJECTF_MIXER);
    if (r != MMSYSERR_NOERROR) {
        // Nothing was opened, so nothing is closed.
        Trace(TRACE_LOG_ERROR, L".InputXxxVolume: FAILURE: Could not open Mixer. mmResult=%d\n", r);
        return false;
    }
    MIXERLINEW dest = {};
    dest.cbStruct = sizeof(dest);
    dest.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_WAVEIN;
    r = mixerGetLineInfoW(reinterpret_cast<HMIXEROBJ>(mixer), &dest,
                          MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE);
    if (r != MMSYSERR_NOERROR) {
        mixerClose(mixer);
        Trace(TRACE_LOG_ERROR,
              L".InputXxxVolume: FAILURE: Could not get WaveIn Destionation Line for the requested "
              L"source "
              L"while enumerating. mmResult=%d\n",
              r);
        return false;
    }
    bool added = false;
    for (DWORD s = 0; s < dest.cConnections; ++s) {
        MIXERLINEW src = {};
        src.cbStruct = sizeof(src);
        src.dwDestination = dest.dwDestination;
        src.dwSource = s;
        r = mixerGetLineInfoW(reinterpret_cast<HMIXEROBJ>(mixer), &src,
                              MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_SOURCE);
        if (r != MMSYSERR_NOERROR) {
            mixerClose(mixer);
            Trace(TRACE_LOG_ERROR,
                  L".InputXxxVolume: FAILURE: Could not get the interated Source Line while "
                  L"enumerating. "
                  L"mmResult=%d\n",
                  r);
            return false;
        }
        added = AddLine(new (std::nothrow) kbSourceWaveIn(dev, s, src.dwComponentType, src.szName,
                                                          caps.szPname)) ||
                added;
    }
    mixerClose(mixer);
    return added;
}

bool kbSignalSources::AddWaveInLines() {
    bool any = AddDeviceLines(-1);
    const UINT n = waveInGetNumDevs();
    for (UINT d = 0; d < n; ++d)
        any = AddDeviceLines(static_cast<int32_t>(d)) || any;
    return any;
}

void kbSignalSources::BuildLines(uint32_t hostCode) {
    AddLine(new (std::nothrow) kbSourceNoSignal);
    if (hostCode == 1)
        AddLine(new (std::nothrow) kbSourceWinamp);
    else if (hostCode == 2 || hostCode == 4)
        AddLine(new (std::nothrow) kbSourceAIMP2);
    else if (hostCode == 3)
        AddLine(new (std::nothrow) kbSourceWMP);
    const bool found = AddWaveInLines();
    if ((GetVersion() & 0xFF) >= 6 && !found)
        for (uint32_t i = 0; i < kHelpLines; ++i)
            AddLine(new (std::nothrow) kbSourceNoSignal(i));
}

bool kbSignalSources::AddLine(kbSignalLine* line) {
    if (!line)
        return false;  // out of memory: the line is left out
    if (Add(line) == kLetNotFound) {
        delete line;
        return false;
    }
    return true;
}

uint32_t kbSignalSources::ChooseStartLine(const wchar_t* srcLine, uint32_t hostCode) {
    uint32_t chosen = kLetNotFound;
    for (uint32_t i = 0; i < count && chosen == kLetNotFound; ++i) {
        kbSignalLine* line = static_cast<kbSignalLine*>(data[i]);
        if (line && srcLine && line->title.CompareI(srcLine) == 0)
            chosen = i;
    }
    static const uint32_t kPreferred[] = {kComponentWaveOut, kComponentAnalog};
    for (uint32_t type : kPreferred) {
        for (uint32_t i = 0; i < count && chosen == kLetNotFound; ++i) {
            kbSignalLine* line = static_cast<kbSignalLine*>(data[i]);
            if (line && line->componentType == type)
                chosen = i;
        }
    }
    if (chosen == kLetNotFound) {
        chosen = hostCode != 0 ? 1 : (count >= 2 ? 1 : 0);
        if (chosen >= count)
            chosen = 0;
    }
    Select(chosen);
    return chosen;
}
