/*
 * Computes the magnitude spectrum of a block of real samples. Init builds the permutation, one
 * base angle per stage and the optional window and weights; Transform then loads the samples in
 * permuted order, runs the butterfly stages in place and takes the modulus of the lower half of
 * the bins. Without a successful Init, Transform returns and leaves its output untouched. The work
 * arrays are members overwritten by each call, so one object cannot serve two threads at once.
 */
#include "fft.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Single-precision constants the tables are built from.
const double kTwoPi = 6.2831854820251465;
const double kHalfPi = 1.5707963705062866;

// Clearing the lowest set bit must leave nothing: 8 & 7 is 0, but 12 & 11 is 8.
bool IsPowerOfTwo(int32_t v) { return v > 0 && (v & (v - 1)) == 0; }

}  // namespace

Fft::Fft()
    : inputLength_(0),
      length_(0),
      bitReverse_(nullptr),
      window_(nullptr),
      weights_(nullptr),
      real_(nullptr),
      imag_(nullptr),
      twiddle_(nullptr),
      stages_(0) {}

Fft::~Fft() { Free(); }

void Fft::Free() {
    free(bitReverse_);
    free(window_);
    free(weights_);
    free(real_);
    free(imag_);
    free(twiddle_);
    bitReverse_ = nullptr;
    window_ = nullptr;
    weights_ = nullptr;
    real_ = nullptr;
    imag_ = nullptr;
    twiddle_ = nullptr;
    inputLength_ = 0;
    length_ = 0;
    stages_ = 0;
}

bool Fft::Init(int32_t inputLength, int32_t size, int32_t weights, float windowExponent) {
    Free();
    // Tested before the doubling, so 2 * size cannot overflow.
    if (!IsPowerOfTwo(size) || size > kMaxLength / 2 || inputLength < 0)
        return false;
    const int32_t n = 2 * size;
    if (inputLength > n)
        inputLength = n;

    int32_t stages = 0;
    for (int32_t s = 2; s <= n; s *= 2)
        ++stages;

    bitReverse_ = static_cast<int32_t*>(malloc(sizeof(int32_t) * n));
    twiddle_ = static_cast<float*>(malloc(sizeof(float) * 2 * stages));
    real_ = static_cast<float*>(calloc(n, sizeof(float)));
    imag_ = static_cast<float*>(calloc(n, sizeof(float)));
    if (windowExponent > 0 && inputLength > 0)
        window_ = static_cast<float*>(malloc(sizeof(float) * inputLength));
    if (weights)
        weights_ = static_cast<float*>(malloc(sizeof(float) * (n / 2)));
    if (!bitReverse_ || !twiddle_ || !real_ || !imag_ ||
        (windowExponent > 0 && inputLength > 0 && !window_) || (weights && !weights_)) {
        Free();
        return false;
    }
    // The sizes are set only once every table needed exists.
    inputLength_ = inputLength;
    length_ = n;
    stages_ = stages;

    // Bit-reversal permutation, built in place.
    for (int32_t i = 0; i < n; ++i)
        bitReverse_[i] = i;
    // j runs through the bit-reversed values of i, for n = 8 through 0, 4, 2, 6, 1, 5, 3, 7.
    // Swapping only when j > i exchanges each pair once; a second swap would undo it.
    int32_t j = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (j > i) {
            int32_t t = bitReverse_[i];
            bitReverse_[i] = bitReverse_[j];
            bitReverse_[j] = t;
        }
        int32_t k = n / 2;
        // Adds one to j from the top bit down, carrying towards the lower bits. After the last i
        // all bits are set and k reaches 0; the k >= 1 test ends the loop there.
        while (k >= 1 && j >= k) {
            j -= k;
            k /= 2;
        }
        j += k;
    }

    // Base angle of each stage.
    int32_t q = 0;
    for (int32_t s = 2; s <= n; s *= 2, ++q) {
        const float a = static_cast<float>(-kTwoPi / s);
        twiddle_[2 * q] = static_cast<float>(cos(a));
        twiddle_[2 * q + 1] = static_cast<float>(sin(a));
    }

    // Hann window, optionally raised to a power.
    if (window_) {
        // Shifting the sine by a quarter turn gives 0.5 - 0.5 * cos. Four samples get about 0,
        // 0.5, 1, 0.5: the period is inputLength, so the last value is not 0.
        const float step = static_cast<float>(1.0 / inputLength * kTwoPi);
        for (int32_t i = 0; i < inputLength; ++i) {
            const float arg = static_cast<float>(i * static_cast<double>(step) - kHalfPi);
            float w = static_cast<float>(0.5 * sin(arg) + 0.5);
            if (windowExponent != 1.0f)
                w = static_cast<float>(pow(w, windowExponent));
            window_[i] = w;
        }
    }

    // Slowly rising weights; bin 0 gets 0.
    if (weights_) {
        const int32_t h = n / 2;
        for (int32_t i = 0; i < h; ++i) {
            // i stays below h, so the ratio never reaches 0 and the logarithm is finite. With h =
            // 1024 the middle bin gets about 0.014 and the last about 0.139.
            const float ratio = static_cast<float>(static_cast<double>(h - i) / h);
            weights_[i] = static_cast<float>(-0.02 * log(ratio));
        }
    }
    return true;
}

void Fft::Transform(const float* input, float* output) {
    if (!bitReverse_ || !real_ || !imag_ || !twiddle_ || !input || !output)
        return;
    const int32_t n = length_;

    for (int32_t i = 0; i < n; ++i) {
        const int32_t j = bitReverse_[i];
        if (j < inputLength_)
            real_[i] =
                window_ ? static_cast<float>(static_cast<double>(input[j]) * window_[j]) : input[j];
        else
            real_[i] = 0.0f;
    }
    // The previous call left its results here, and real input has no imaginary part.
    memset(imag_, 0, sizeof(float) * n);

    int32_t q = 0;
    for (int32_t s = 2; s <= n; s *= 2, ++q) {
        const double wr = twiddle_[2 * q];
        const double wi = twiddle_[2 * q + 1];
        const int32_t half = s / 2;
        // The factor starts at 1 and is turned by the stage's base angle after each j, so the
        // table needs only one cosine and sine per stage.
        float ur = 1.0f, ui = 0.0f;
        for (int32_t j = 0; j < half; ++j) {
            for (int32_t i = j; i < n; i += s) {
                const int32_t p = i + half;
                const double tr =
                    static_cast<double>(ur) * real_[p] - static_cast<double>(ui) * imag_[p];
                const double ti =
                    static_cast<double>(ur) * imag_[p] + static_cast<double>(ui) * real_[p];
                // The p elements are written first because they need the old values at i.
                real_[p] = static_cast<float>(real_[i] - tr);
                imag_[p] = static_cast<float>(imag_[i] - ti);
                real_[i] = static_cast<float>(real_[i] + tr);
                imag_[i] = static_cast<float>(imag_[i] + ti);
            }
            // Both parts are computed from the old factor before either is replaced.
            const double nr = ur * wr - ui * wi;
            const double ni = ui * wr + ur * wi;
            ur = static_cast<float>(nr);
            ui = static_cast<float>(ni);
        }
    }

    // For real input the upper half mirrors the lower, so n/2 bins suffice. The magnitudes are not
    // divided by n.
    for (int32_t i = 0; i < n / 2; ++i) {
        const float sum = static_cast<float>(static_cast<double>(real_[i]) * real_[i] +
                                             static_cast<double>(imag_[i]) * imag_[i]);
        float m = static_cast<float>(sqrt(sum));
        if (weights_)
            m = static_cast<float>(static_cast<double>(m) * weights_[i]);
        output[i] = m;
    }
}
