// Fft against a naive double-precision DFT of the same windowed, zero-padded
// input, and the closed-form cases.
#include <gtest/gtest.h>

#include <math.h>
#include <vector>

#include "fft.h"

namespace {

// Checks Fft::Transform against a direct sum over all samples and against inputs whose spectrum is
// known in closed form. The parameterised cases build a signal, run Init and Transform, and
// compare the bins with NaiveSpectrum; the single tests write the expected magnitudes by hand.
// Init takes the input length, the number of output bins, a weights flag and the window exponent,
// and the transform is twice as long as the bin count. Transform gives results only after a
// successful Init.
const double kPi = 3.14159265358979323846;

// Magnitudes of the DFT of x (length L) zero-padded to n points, optionally
// Hann-windowed (raised to a power) and weighted like Fft.
std::vector<double> NaiveSpectrum(const std::vector<float>& x, int n, double exponent,
                                  bool weights) {
    const int L = static_cast<int>(x.size());
    std::vector<double> out(n / 2);
    for (int k = 0; k < n / 2; ++k) {
        double re = 0, im = 0;
        for (int j = 0; j < L; ++j) {
            double v = x[j];
            // Exponent 0 means no window. The window is 0 at j = 0 and 1 at j = L / 2; its period
            // is L and not n, so the padding does not stretch it.
            if (exponent > 0)
                v *= pow(0.5 * sin(2 * kPi * j / L - kPi / 2) + 0.5, exponent);
            re += v * cos(2 * kPi * j * k / n);
            im -= v * sin(2 * kPi * j * k / n);
        }
        double m = sqrt(re * re + im * im);
        // The weight is 0 at k = 0, because log(1) is 0, and grows with k. Since k stops at n / 2
        // - 1, the logarithm never gets 0.
        if (weights)
            m *= -0.02 * log(static_cast<double>(n / 2 - k) / (n / 2));
        out[k] = m;
    }
    return out;
}

// The input has L samples and the output m bins, so 2 * m - L zeros are padded: 300 samples with
// 256 bins leave 212.
struct DftCase {
    const char* name;
    int L, m;
    bool weights;
    float exponent;
    int signal;  // 0 noise, 1 two sines, 2 a chirp
};

class FftVersusDft : public ::testing::TestWithParam<DftCase> {};

TEST_P(FftVersusDft, MatchesWithinOneTenThousandthOfThePeak) {
    const DftCase& c = GetParam();
    std::vector<float> x(c.L);
    uint32_t seed = 7;
    for (int j = 0; j < c.L; ++j) {
        // Unsigned overflow wraps, so the fixed seed gives the same noise on every run.
        seed = seed * 1664525u + 1013904223u;
        switch (c.signal) {
        case 0:
            // The shift leaves 24 bits, 0 to 2^24 - 1; the offset and the division map them to -1
            // up to just below 1.
            x[j] =
                static_cast<float>((static_cast<int32_t>(seed >> 8) - (1 << 23)) / double(1 << 23));
            break;
        case 1:
            // 37.3 periods fall between bins and leak into their neighbours. With L = 300 the
            // second tone lies above half the sampling rate and folds back, which is harmless
            // because the reference sees the same samples.
            x[j] = static_cast<float>(0.7 * sin(2 * kPi * 37.3 * j / c.L) +
                                      0.2 * cos(2 * kPi * 201 * j / c.L));
            break;
        default:
            // The frequency is j / (2 * L) cycles per sample, so the sweep runs from 0 to half the
            // sampling rate.
            x[j] = static_cast<float>(sin(2 * kPi * j * j / (4.0 * c.L)));
            break;
        }
    }
    Fft fft;
    ASSERT_TRUE(fft.Init(c.L, c.m, c.weights ? 1 : 0, c.exponent));
    // Magnitudes are never negative, so a bin that Transform skipped shows up as -1.
    std::vector<float> out(c.m, -1.0f);
    fft.Transform(x.data(), out.data());
    const std::vector<double> ref = NaiveSpectrum(x, 2 * c.m, c.exponent, c.weights);
    double peak = 0;
    for (double v : ref)
        peak = v > peak ? v : peak;
    ASSERT_GT(peak, 0);
    // The tolerance follows the peak and not the bin, since float rounding from the strong bins
    // also reaches those near zero.
    for (int k = 0; k < c.m; ++k)
        ASSERT_NEAR(out[k], ref[k], 1e-4 * peak) << "bin " << k;
    if (c.weights)
        EXPECT_EQ(out[0], 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FftVersusDft,
    ::testing::Values(DftCase{"PlayerSetupNoise", 1024, 1024, true, 1.0f, 0},
                      DftCase{"HannNoWeightsSines", 1024, 1024, false, 1.0f, 1},
                      DftCase{"NoWindowChirp", 1024, 1024, false, 0.0f, 2},
                      DftCase{"SquaredWindowShortInput", 300, 256, false, 2.0f, 1},
                      DftCase{"FullLengthNoPadding", 512, 256, true, 0.5f, 0}),
    [](const ::testing::TestParamInfo<DftCase>& i) { return std::string(i.param.name); });

TEST(Fft, ConstantInputGivesTheHannWindowSpectrum) {
    Fft fft;
    ASSERT_TRUE(fft.Init(1024, 1024, 0, 1.0f));
    std::vector<float> x(1024, 1.0f), out(1024);
    fft.Transform(x.data(), out.data());
    // The input fills half of the 2048 points, so bin 2 is one period of the window: 1024 / 4 =
    // 256. Even bins from 4 on are zero, odd ones show the side lobes.
    const double expected[9] = {512, 434.6, 256, 86.92, 0, 12.42, 0, 4.14, 0};
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(out[k], expected[k], 0.05) << "bin " << k;
}

TEST(Fft, ImpulsesHaveAFlatSpectrumWithoutWindow) {
    // Moving an impulse changes only the phase. The window must be off, as it would erase the
    // impulse at 0.
    for (int at : {0, 1, 77, 1023}) {
        Fft fft;
        ASSERT_TRUE(fft.Init(1024, 1024, 0, 0.0f));
        std::vector<float> x(1024, 0.0f), out(1024);
        x[at] = 2.5f;
        fft.Transform(x.data(), out.data());
        for (int k = 0; k < 1024; ++k)
            ASSERT_NEAR(out[k], 2.5f, 1e-4) << "impulse at " << at << ", bin " << k;
    }
}

TEST(Fft, CosineOnABinLightsOnlyThatBin) {
    // L = n: no padding, so a cosine with a whole number of periods sits on
    // one bin with magnitude n / 2.
    Fft fft;
    ASSERT_TRUE(fft.Init(2048, 1024, 0, 0.0f));
    std::vector<float> x(2048), out(1024);
    for (int j = 0; j < 2048; ++j)
        x[j] = static_cast<float>(cos(2 * kPi * 100 * j / 2048));
    fft.Transform(x.data(), out.data());
    for (int k = 0; k < 1024; ++k)
        ASSERT_NEAR(out[k], k == 100 ? 1024.0 : 0.0, 0.02) << "bin " << k;
}

TEST(Fft, UninitialisedTransformLeavesTheOutputAlone) {
    Fft fft;
    // Sixteen floats are enough only because Transform must not write before Init.
    std::vector<float> x(1024, 1.0f), out(16, 3.0f);
    fft.Transform(x.data(), out.data());
    for (float v : out)
        EXPECT_EQ(v, 3.0f);
}

TEST(Fft, InitRefusesSizesThatAreNotPowersOfTwo) {
    Fft fft;
    // 1000 bins would need a transform of 2000 points. The refused object must still accept the
    // valid sizes below.
    EXPECT_FALSE(fft.Init(1000, 1000, 0, 1.0f));
    EXPECT_EQ(fft.Length(), 0);
    EXPECT_TRUE(fft.Init(1024, 1024, 1, 1.0f));
    EXPECT_EQ(fft.Length(), 2048);
}

TEST(Fft, WeightsRiseToAboutPointOneFourAtTheLastBin) {
    // A flat spectrum (an impulse, no window) shows the weights themselves.
    Fft fft;
    ASSERT_TRUE(fft.Init(2048, 1024, 1, 0.0f));
    std::vector<float> x(2048, 0.0f), out(1024);
    x[0] = 1.0f;
    fft.Transform(x.data(), out.data());
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_NEAR(out[1023], 0.02 * log(1024.0), 1e-5);
    EXPECT_NEAR(out[1023], 0.139, 0.001);
    for (int k = 1; k < 1024; ++k)
        ASSERT_GT(out[k], out[k - 1]);
}

}  // namespace
