// Fft: radix-2 magnitude spectrum of a block of real samples, with an
// optional Hann window raised to a power, zero padding to twice the nominal
// size and an optional logarithmic frequency weighting of the magnitudes.
#pragma once

#include <stdint.h>

class Fft {
public:
    // Longest transform accepted by Init (n = 2 * size).
    static const int32_t kMaxLength = 1 << 16;

    Fft();
    ~Fft();

    // Frees the previous tables and builds new ones for inputLength samples
    // and a transform of n = 2 * size points (size a power of two). Builds the
    // window when windowExponent > 0 and the weights when weights != 0.
    // Returns false (and leaves the object empty) when the sizes are out of
    // range or an allocation fails.
    bool Init(int32_t inputLength, int32_t size, int32_t weights, float windowExponent);

    // Writes n/2 magnitudes of input[0 .. L-1] (zero padded to n) into
    // output. Does nothing while the tables are missing.
    void Transform(const float* input, float* output);

    int32_t InputLength() const { return inputLength_; }
    int32_t Length() const { return length_; }

private:
    Fft(const Fft&) = delete;
    Fft& operator=(const Fft&) = delete;
    void Free();

    int32_t inputLength_;
    int32_t length_;
    int32_t* bitReverse_;  // owned, [length_]
    float* window_;        // owned or null, [inputLength_]
    float* weights_;       // owned or null, [length_ / 2]
    float* real_;          // owned, [length_]
    float* imag_;          // owned, [length_]
    float* twiddle_;       // owned, [2 * log2(length_)]
    int32_t stages_;
};
