// Oscilloscope trigger: where the trace starts for hand-made sample blocks.
// Level factors of the hosts in the bands and columns modes. The heights and
// bars of the 28 log-spaced bands.
#include <gtest/gtest.h>

#include <windows.h>
#include <math.h>
#include <vector>

#include "musiccore.h"

namespace {

struct Sample {
    int32_t at;
    int16_t value;
};

struct TriggerCase {
    const char* name;
    int16_t fill;             // every sample not listed below
    std::vector<Sample> set;  // samples set apart from the fill
    int16_t firstColumn;      // sample the trace must start with
};

class ScopeTrigger : public ::testing::TestWithParam<TriggerCase> {};

// Row of the trace in column 0 at full height for a sample value.
int32_t RowOf(int16_t s, int32_t H) { return (32767 - s) * H / 65536; }

TEST_P(ScopeTrigger, StartsAtTheFirstFallingCrossing) {
    const TriggerCase& c = GetParam();
    std::vector<uint8_t> bits(kPictureBytes, 0);
    MusicState st;
    MusicStateReset(st);
    st.bits = bits.data();
    std::vector<int16_t> samples(1024, c.fill);
    for (const Sample& s : c.set)
        samples[s.at] = s.value;
    MusicDrawScope(st, samples.data(), static_cast<uint32_t>(samples.size()));
    const int32_t W = st.W, H = st.H;
    // Column 0 holds exactly one painted row: the first sample's row.
    int32_t painted = -1, count = 0;
    for (int32_t r = 0; r < H; ++r)
        if (bits[r * W]) {
            painted = r;
            ++count;
        }
    EXPECT_EQ(count, 1);
    EXPECT_EQ(painted, RowOf(c.firstColumn, H));
}

// W is 368, so the middle of the picture is sample i + 184; for i = 0 the
// sample before the middle is taken as sample 0 itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScopeTrigger,
    ::testing::Values(
        // Sample 0 positive and the middle negative: the search ends at once.
        TriggerCase{
            "FirstSamplePositive", -10000, {{0, 10000}, {383, 10000}, {200, -20000}}, 10000},
        // A rise just before the middle is not looked at for i = 0; the
        // crossing at i = 300 is the first one.
        TriggerCase{
            "RiseBeforeMiddleAtStart", -10000, {{183, 10000}, {483, 10000}, {300, -20000}}, -20000},
        // No crossing at all: the trace starts at sample 0.
        TriggerCase{"NoCrossing", -10000, {}, -10000},
        // An ordinary crossing further on.
        TriggerCase{"CrossingAt50", -10000, {{233, 10000}, {50, 20000}}, 20000}),
    [](const ::testing::TestParamInfo<TriggerCase>& info) { return std::string(info.param.name); });

struct FactorCase {
    const char* name;
    uint32_t mode;      // kModeBands or kModeColumns
    uint32_t hostCode;  // 1 Winamp, 2 and 4 AIMP2, 3 Windows Media Player
    bool recording;     // the sound comes from a recording input
    uint32_t filter;    // Filter (EasyFilterPos 0: the peak is not used)
    double factor;      // level = drawn level * factor
};

class HostFactor : public ::testing::TestWithParam<FactorCase> {};

TEST_P(HostFactor, ScalesTheDrawnLevel) {
    const FactorCase& c = GetParam();
    std::vector<float> left(2176, 0.02f), right(2176, 0.04f);
    std::vector<uint8_t> bits(kPictureBytes, 0);
    // The level the mode draws, measured on a state of its own.
    MusicState ref;
    MusicStateReset(ref);
    ref.bits = bits.data();
    double rawLeft = 0, rawRight = 0;
    if (c.mode == kModeBands)
        MusicDrawBands(ref, left.data(), right.data(), false, &rawLeft, &rawRight);
    else
        MusicDrawColumns(ref, left.data(), right.data(), false, &rawLeft, &rawRight);
    ASSERT_GT(rawLeft, 0);
    ASSERT_GT(rawRight, rawLeft);

    MusicState st;
    MusicStateReset(st);
    st.bits = bits.data();
    st.mode = c.mode;
    MusicSettings set = {c.hostCode, 0, 0, 2, 12, c.filter, 0};
    MusicFrame f = {};
    f.recording = c.recording;
    f.spectrumLeft = left.data();
    f.spectrumRight = right.data();
    MusicResult r;
    ASSERT_TRUE(MusicCoreStep(st, set, f, &r));
    EXPECT_FALSE(r.direct);
    EXPECT_NEAR(r.levelLeft, rawLeft * c.factor, 1e-9);
    EXPECT_NEAR(r.levelRight, rawRight * c.factor, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostFactor,
    ::testing::Values(
        FactorCase{"ColumnsWinampPlayer", kModeColumns, 1, false, 0, 0.83 / 1.2},
        FactorCase{"ColumnsWinampRecording", kModeColumns, 1, true, 0, 1 / 1.2},
        FactorCase{"ColumnsWmpPlayer", kModeColumns, 3, false, 0, 1 / 1.2},
        FactorCase{"ColumnsAimpPlayer", kModeColumns, 2, false, 0, 0.9 / 1.2},
        FactorCase{"ColumnsAimpSecondCodePlayer", kModeColumns, 4, false, 0, 0.9 / 1.2},
        FactorCase{"ColumnsAimpRecording", kModeColumns, 2, true, 0, 1 / 1.2},
        FactorCase{"ColumnsWinampPlayerFilter", kModeColumns, 1, false, 1, 0.83 * 0.75 / 1.2},
        FactorCase{"BandsWinampPlayer", kModeBands, 1, false, 0, 1.1 / 1.2},
        FactorCase{"BandsWinampRecording", kModeBands, 1, true, 0, 1 / 1.2},
        FactorCase{"BandsProgramRecording", kModeBands, 0, true, 0, 1 / 1.2},
        FactorCase{"BandsAimpPlayerFilter", kModeBands, 2, false, 1, 0.9 * 0.75 / 1.2}),
    [](const ::testing::TestParamInfo<FactorCase>& info) { return std::string(info.param.name); });

// The heights of the 28 bands (H 127) for the spectrum below: bin b holds
// 0.02 / (1 + b / 16), bin 40 a peak of 0.2, which falls in band 15. The
// bands are log-spaced (band i ends at bin 2^(i * 10 / 27)), so the low ones
// are one bin wide and the height climbs where they widen.
const int32_t kBandHeights[28] = {16, 15, 15, 14, 14, 14, 13, 13, 12, 12, 22, 21, 26, 28,
                                  27, 63, 27, 28, 28, 28, 27, 27, 26, 26, 25, 25, 24, 24};

TEST(Bands, HeightsAndBarsFollowTheLogSpacedBands) {
    for (int32_t W : {368, 184}) {
        // A spectrum that falls with frequency, with a peak in one band.
        std::vector<float> spectrum(2176);
        for (size_t b = 0; b < spectrum.size(); ++b)
            spectrum[b] = 0.02f / (1.0f + b / 16.0f);
        spectrum[40] = 0.2f;
        std::vector<uint8_t> bits(kPictureBytes, 0);
        MusicState st;
        MusicStateReset(st);
        st.bits = bits.data();
        st.W = W;
        const int32_t H = st.H;
        ASSERT_EQ(127, H);
        double left = 0, right = 0;
        MusicDrawBands(st, spectrum.data(), nullptr, true, &left, &right);
        const int32_t* h = kBandHeights;
        const int32_t pitch = W / 28, width = static_cast<int32_t>(pitch * 0.9);
        for (int32_t i = 0; i < 28; ++i) {
            SCOPED_TRACE(testing::Message() << "W " << W << " band " << i << " height " << h[i]);
            for (int32_t x : {pitch * i, pitch * i + width - 1}) {
                for (int32_t r = 0; r < H; ++r) {
                    const uint8_t want = r < h[i] ? static_cast<uint8_t>(r + 1) : 0;
                    ASSERT_EQ(bits[r * W + x], want) << "column " << x << " row " << r;
                }
            }
            // The gap after the bar stays empty.
            if (width < pitch) {
                EXPECT_EQ(bits[pitch * i + width], 0);
            }
        }
        // The level: bands 2, 3 (twice), 4 to 7 and 23, times 3.
        EXPECT_DOUBLE_EQ(left, (15 + 2 * 14 + 14 + 14 + 13 + 13 + 26) * 3.0);
        EXPECT_EQ(right, 0);
    }
}

}  // namespace
