// Signal lines: the "No Signal" line, the help lines, the player lines and
// the recording-input lines, and the list kbSignalSources that holds them
// with its current line. The analysis reads the current line's peak,
// waveform and spectrum; the Music page chooses the line.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "fft.h"
#include "kbwavein.h"
#include "letscroll.h"
#include "letstringw.h"

// Gain trackbar of the Music page.
const int kGainTrackbarId = 1021;
// Marker of a started list.
const uint32_t kSourcesStartedMarker = 0x785ACDA5;
// Indexes at or above this are refused by StartLine and Select.
const uint32_t kMaxLineIndex = 255;
// StartLine's index for the current line.
const uint32_t kCurrentLine = 0xFFFFFFFF;
// The settings value that holds the current line's title.
const wchar_t kSourceLineValue[] = L"SrcLine";
// Samples and bins a line buffers per channel.
const uint32_t kLineSamples = 1024;
// Number of help lines.
const uint32_t kHelpLines = 8;
// Link number of the audio help page (OpenWebPage).
const uint32_t kAudioHelpLink = 3;

// Mixer component types of recording sources that the start line prefers.
const uint32_t kComponentWaveOut = 0x1008;  // MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT
const uint32_t kComponentAnalog = 0x100A;   // MIXERLINE_COMPONENTTYPE_SRC_ANALOG

class kbSignalLine : public LetScrollItem {
public:
    kbSignalLine();
    virtual ~kbSignalLine();

    // 0 = started.
    virtual int Start(int channels);
    virtual void Stop();
    // Fills *count samples with 0 in the base; result 0.
    virtual int CopySamples(int channel, int16_t* buffer, uint32_t* count, uint32_t spare);
    // Gain on a 0..1 scale.
    virtual double GetGain(int channel);
    virtual void SetGain(int channel, double gain);
    // Largest absolute sample of the last waveform fetched.
    virtual uint32_t GetPeak(int channel);
    // Hands out the line's own buffers; right may be null (left only).
    // Result: samples per channel, 0 when the line delivers nothing.
    virtual uint32_t GetWaveform(int16_t** left, int16_t** right);
    virtual uint32_t GetSpectrum(float** left, float** right);

    float leftSpectrum[kLineSamples];
    float rightSpectrum[kLineSamples];
    int16_t leftWave[kLineSamples];
    int16_t rightWave[kLineSamples];
    int32_t waveInDevice;
    uint32_t mixerSource;
    uint32_t componentType;
    uint32_t helpIndex;
    LetStringW name;
    LetStringW device;
    LetStringW title;
};

// The "No Signal" line, or one of the eight help lines.
class kbSourceNoSignal : public kbSignalLine {
public:
    kbSourceNoSignal();                        // the no-signal form
    explicit kbSourceNoSignal(uint32_t help);  // help line 0..7
    int Start(int channels) override;
};

// Base of the three player lines: gains 0.1 .. 2.0.
class kbSourcePlayer : public kbSignalLine {
public:
    kbSourcePlayer();
    int Start(int channels) override;
    void Stop() override;
    int CopySamples(int channel, int16_t* buffer, uint32_t* count, uint32_t spare) override = 0;
    double GetGain(int channel) override;
    void SetGain(int channel, double gain) override;
    uint32_t GetPeak(int channel) override;

    double leftGain;
    double rightGain;

protected:
    // trunc(gain * 256) of a channel.
    int32_t Multiplier(int channel) const;
    // Fills leftWave (and rightWave when right is given) with the first
    // `samples` values of sample(channel, i) times the channel's multiplier,
    // saturated to 16 bits, and hands the buffers out. Result: samples.
    template <typename Sample>
    uint32_t FillWaveform(int16_t** left, int16_t** right, uint32_t samples, Sample sample);
    // Writes each of `bins` values of value(gain, channel, i) `repeat` times
    // in a row into the channel's output (out[0] left, out[1] right; the
    // right one only when right is given) and hands the outputs out.
    template <typename Value>
    void FillSpectrum(float** left, float** right, float* const out[2], uint32_t bins,
                      uint32_t repeat, Value value);
};

class kbSourceWinamp : public kbSourcePlayer {
public:
    kbSourceWinamp();
    int Start(int channels) override;
    void Stop() override;
    int CopySamples(int channel, int16_t* buffer, uint32_t* count, uint32_t spare) override;
    uint32_t GetWaveform(int16_t** left, int16_t** right) override;
    uint32_t GetSpectrum(float** left, float** right) override;
};

class kbSourceAIMP2 : public kbSourcePlayer {
public:
    kbSourceAIMP2();
    int Start(int channels) override;
    void Stop() override;
    int CopySamples(int channel, int16_t* buffer, uint32_t* count, uint32_t spare) override;
    uint32_t GetWaveform(int16_t** left, int16_t** right) override;
    uint32_t GetSpectrum(float** left, float** right) override;
};

class kbSourceWMP : public kbSourcePlayer {
public:
    kbSourceWMP();
    ~kbSourceWMP();
    int Start(int channels) override;
    void Stop() override;
    int CopySamples(int channel, int16_t* buffer, uint32_t* count, uint32_t spare) override;
    uint32_t GetWaveform(int16_t** left, int16_t** right) override;
    uint32_t GetSpectrum(float** left, float** right) override;

    Fft* fft;  // owned
};

// A source line of a recording device's mixer, recorded through BASS.
class kbSourceWaveIn : public kbSignalLine, public bassWaveIn {
public:
    kbSourceWaveIn();
    kbSourceWaveIn(int32_t device, uint32_t source, uint32_t type, const wchar_t* lineName,
                   const wchar_t* deviceName);
    ~kbSourceWaveIn();

    int Start(int channels) override;
    // Also the second slot of bassWaveIn.
    void Stop() override;
    int CopySamples(int channel, int16_t* buffer, uint32_t* count, uint32_t spare) override;
    double GetGain(int channel) override;
    void SetGain(int channel, double gain) override;
    // Splits interleaved stereo frames into the rings, then runs one step.
    virtual void OnData(const void* data, uint32_t bytes);

    static const uint32_t kRingCapacity = 4096;

    int16_t* leftRing;
    int16_t* rightRing;
    uint32_t ringCapacity;
    uint32_t writePosition;
    uint32_t fillCount;

private:
    void FreeRings();
};

class kbSignalSources : public LetScroll {
public:
    kbSignalSources();
    virtual ~kbSignalSources();

    // List slots: CopySamples and OnData do not forward; the others forward
    // to the line at the current index and give 0 on an empty list.
    virtual int CopySamples(int channel, int16_t* buffer, uint32_t* count, uint32_t spare);
    virtual void OnData(const void* data, uint32_t bytes);
    virtual double GetGain(int channel);
    virtual void SetGain(int channel, double gain);
    virtual uint32_t GetPeak(int channel);
    virtual uint32_t GetWaveform(int16_t** left, int16_t** right);
    virtual uint32_t GetSpectrum(float** left, float** right);

    // Null on an empty list; an index at or past the count gives the last line.
    kbSignalLine* GetItem(uint32_t index);
    // Starts the line at index (kCurrentLine: the current index).
    int StartLine(uint32_t index, uint32_t channels);
    void StopCurrent();
    // Makes the line at index current (restarting it when started) and
    // stores its title as SrcLine. Always 0.
    int Select(uint32_t index);
    // Appends the lines of the mapper and of every wave-in device.
    bool AddWaveInLines();
    // Appends a line the list then owns; a null line (memory ran out for
    // it) or one the list cannot take is left out (and deleted): false.
    bool AddLine(kbSignalLine* line);
    // Appends the source lines of one device's recording destination.
    bool AddDeviceLines(int32_t device);
    // Builds the list for a host: no-signal line, player line (hosts 1 to
    // 4), recording lines, and the help lines on Windows 6 and later when no
    // recording line was found.
    void BuildLines(uint32_t hostCode);
    // Chooses the start line from the stored SrcLine title and selects it;
    // returns the chosen index. Nothing is started.
    uint32_t ChooseStartLine(const wchar_t* srcLine, uint32_t hostCode);

    // The settings store of the main object: the load (which ends with
    // BuildLines and ChooseStartLine) and the save of one setting by id or
    // of all (65535). Defined with the settings store, not in this library.
    void LoadSettings();
    int SaveSetting(uint32_t id, uint32_t ignored);

    bool IsStarted() const { return startedMarker == kSourcesStartedMarker; }
    uint32_t CurrentIndex() const { return currentIndex; }
    kbSignalLine* CurrentLine() const { return currentLine; }
    // 1 with Mono, else 2.
    static uint32_t Channels();

    uint32_t startedMarker;
    kbSignalLine* currentLine;
    uint32_t currentIndex;
};

// Enables or disables the Music page's gain trackbar.
void EnableGainTrackbar(bool enable);
