// The music analysis core: one step's drawing and measuring, with no lock,
// no window and no source behind it. Spectra and samples go in; the picture
// bytes, the levels, the gain requests and the output word come out. The
// glue in kbbass fetches the data, holds the engine lock and writes the word.
#pragma once

#include <windows.h>
#include <stdint.h>

// Size of the picture bitmap (8 bits per pixel, row 0 at the bottom).
const int32_t kPictureWidth = 368;
const int32_t kPictureHeight = 127;
const int32_t kPictureBytes = kPictureWidth * kPictureHeight;
// Level of a full bar.
const int32_t kBarFullScale = 950;
// Longest LED row the analysis drives.
const uint32_t kMaxLeds = 32;
// Sizes of the recording sample buffers (samples or floats).
const uint32_t kWaveLeftSamples = 2064;
const uint32_t kWaveRightSamples = 1040;
const uint32_t kSpectrumFloats = 2176;

// Display modes.
enum MusicMode : uint32_t {
    kModeBands = 0,
    kModeColumns = 1,
    kModeSpectrogram = 2,
    kModeScope = 3
};

// Settings of the main object that a step reads.
struct MusicSettings {
    uint32_t hostCode;       // 0 program, 1 Winamp, 2 and 4 AIMP2, 3 Windows Media Player
    uint32_t autoGain;       // Auto
    uint32_t mono;           // Mono
    uint32_t form;           // Form: 1 ring, 2 horizontal, 3 vertical
    uint32_t leds;           // LED count in use, 1..32
    uint32_t filter;         // Filter
    uint32_t easyFilterPos;  // EasyFilterPos, 0..1000
};

// A request to move the gain trackbar (posted as WM_GAIN_STEP).
struct GainRequest {
    uint32_t cap;  // wParam: 0 none, else no step when the trackbar is above it
    int32_t step;  // lParam: +1 or -1
};
struct GainRequests {
    int32_t count;
    GainRequest item[3];
};

// Analysis state of the process: the picture and spectrum window part, the
// display mode, the automatic gain, the spectrogram thresholds, the peak
// filter and the recording sample buffers.
struct MusicState {
    // Spectrum window (filled by the window's create handler).
    HWND window;
    uint32_t created;
    // The picture (a MemoryBitmap that kbbass.cpp holds): its DC, bitmap
    // and bits, or null.
    HDC memDC;
    HBITMAP bitmap;
    uint8_t* volatile bits;  // kPictureBytes bytes, or null
    HCURSOR cursor;
    void* kernel;
    void* mainObject;
    int32_t placeX, placeY, placeW, placeH;
    int32_t W, H;
    uint32_t half;
    // Mode and drawing.
    uint32_t mode;
    uint32_t lastMode;
    uint32_t lastHalf;
    uint32_t clearRequest;
    uint32_t countdown;
    uint32_t column;
    volatile uint32_t busy;
    // Automatic gain.
    uint32_t silence;
    double integrator;
    // Spectrogram.
    int32_t frameCount;
    int32_t hits[kMaxLeds];
    int32_t thresholds[kMaxLeds];
    uint32_t lastTotal;
    double lastRatio;
    // Peak filter.
    double peakLeft, peakRight;
    uint32_t fallLeft, fallRight;
    // Recording sample buffers (owned; freed by kbBass).
    int16_t* waveLeft;
    int16_t* waveRight;
    float* spectrumLeft;
    float* spectrumRight;
    uint32_t buffersReady;
};

// Puts a state into its process-start condition (picture 368 x 127, last
// mode 500, last half flag 1, everything else 0). Frees nothing.
void MusicStateReset(MusicState& st);

// Width and height of the current placement, limited to the bitmap.
int32_t MusicWidth(const MusicState& st);
int32_t MusicHeight(const MusicState& st);

// Clears W x H bytes of the picture (nothing without bits).
void MusicClearPicture(MusicState& st);

// LED count limited to 1..32.
uint32_t ClampLedCount(uint32_t leds);
// word AND (2^leds - 1), leds limited to 1..32.
uint32_t CutToLeds(uint32_t word, uint32_t leds);
// The n lowest bits, n limited to 0..32.
uint32_t LowBits(uint32_t n);

// Automatic gain for one step with the input peak (0..32768).
void MusicAutoGain(MusicState& st, uint32_t peak, GainRequests* out);

// Oscilloscope trace of count samples into the picture.
void MusicDrawScope(MusicState& st, const int16_t* samples, uint32_t count);

// Columns (kModeColumns): draws the left spectrum, returns the levels.
void MusicDrawColumns(MusicState& st, const float* left, const float* right, bool mono,
                      double* levelLeft, double* levelRight);

// Bands (kModeBands): draws 28 log-spaced bands of the left spectrum, returns the
// levels (the right level is 0 with mono).
void MusicDrawBands(MusicState& st, const float* left, const float* right, bool mono,
                    double* levelLeft, double* levelRight);

// Spectrogram (kModeSpectrogram) or its oscilloscope form (scopeForm): one column of
// the left spectrum; returns one bit per LED.
uint32_t MusicSpectrogram(MusicState& st, const float* left, uint32_t leds, bool scopeForm);

// Level scaling for all modes.
void MusicScaleLevels(double* left, double* right, bool aimpPlayer, bool filter);

// Peak hold of one channel; peak and fall count are updated; the level is
// replaced by the peak when easyFilterPos is above 5.
void MusicPeakHold(double* level, double* peak, uint32_t* fall, uint32_t easyFilterPos);

// Bar pattern of the two levels (Part of every step without a direct mask).
uint32_t MusicBarPattern(double left, double right, uint32_t leds, uint32_t form, bool mono);

// Data fetched for one step by the glue.
struct MusicFrame {
    bool recording;              // the sound comes from a recording input
    const int16_t* wave;         // samples for the oscilloscope (left channel)
    uint32_t waveCount;          // 0 when none
    bool samplesFailed;          // recording sample fetch failed or was short
    const float* spectrumLeft;   // null when the fetch failed
    const float* spectrumRight;  // null with mono
    bool peakValid;              // false: no gain step this time
    uint32_t peak;               // input peak for the automatic gain
    uint32_t aimpBassPeak;       // AIMP2 bass peak (oscilloscope on AIMP2 hosts)
};

// Result of one step.
struct MusicResult {
    bool complete;  // false: the step ended early (no output)
    bool direct;    // word came from the spectrogram or scope form
    uint32_t word;  // output word, cut to the LED count
    double levelLeft, levelRight;
    GainRequests gain;
};

// Runs the second half of an analysis step on fetched data: gain, drawing in
// the state's mode, level scaling, peak hold and the output word. Returns
// result->complete. The caller has already applied the mode (st.mode).
bool MusicCoreStep(MusicState& st, const MusicSettings& set, const MusicFrame& frame,
                   MusicResult* result);
