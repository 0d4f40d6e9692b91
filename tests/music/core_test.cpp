// The analysis core: bar patterns, LED cut, automatic gain, spectrogram
// thresholds and beats, peak filter, and the drawing of the four modes.
#include <gtest/gtest.h>

#include <windows.h>
#include <math.h>
#include <vector>

#include "musiccore.h"

namespace {

struct BarCase {
    const char* name;
    double left, right;
    uint32_t leds, form;
    bool mono;
    uint32_t word;  // after the cut to the LED count
};

// Each BarCase becomes a test of its own, named by its first field.
class BarPattern : public ::testing::TestWithParam<BarCase> {};

TEST_P(BarPattern, GivesTheExpectedWord) {
    const BarCase& c = GetParam();
    // Expected words hold only bits of LEDs that exist, so at 12 LEDs the levels 949, 950 and 1e12
    // all end as 0xFFF.
    EXPECT_EQ(CutToLeds(MusicBarPattern(c.left, c.right, c.leds, c.form, c.mono), c.leds), c.word);
}

// In the 12-LED stereo cases of form 2, left fills bits 6 to 11 and right fills bits 5 down to 0,
// both starting at the centre: one right step lights bit 5, or 0x020. With 11 LEDs the left half
// is bits 5 to 10 and includes the centre bit. Form 1 closes the row into a ring, so left also
// reaches bit 0 and gives 0xFC1. A level that is not a number lights nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, BarPattern,
    ::testing::Values(BarCase{"Mono12Level400", 400, 0, 12, 2, true, 0x1F},
                      BarCase{"Mono12Level949", 949, 0, 12, 2, true, 0xFFF},
                      BarCase{"Mono12Level950", 950, 0, 12, 2, true, 0xFFF},
                      BarCase{"Mono12Huge", 1e12, 0, 12, 2, true, 0xFFF},
                      BarCase{"Mono12NotANumber", NAN, 0, 12, 2, true, 0},
                      BarCase{"Mono32Full", 950, 0, 32, 3, true, 0xFFFFFFFF},
                      BarCase{"Mono1Full", 950, 0, 1, 2, true, 0x1},
                      BarCase{"Odd7Vertical", 950, 950, 7, 3, false, 0x7F},
                      BarCase{"Stereo12HorizontalLeft", 950, 0, 12, 2, false, 0xFC0},
                      BarCase{"Stereo12HorizontalRight", 0, 950, 12, 2, false, 0x03F},
                      BarCase{"Stereo12HorizontalRightOneStep", 0, 135, 12, 2, false, 0x020},
                      BarCase{"Stereo11SharesTheCentre", 950, 0, 11, 2, false, 0x7E0},
                      BarCase{"Ring12LeftWraps", 950, 0, 12, 1, false, 0xFC1},
                      BarCase{"Ring12MonoAllLit", 950, 950, 12, 1, true, 0xFFF},
                      BarCase{"Stereo32Full", 950, 950, 32, 2, false, 0xFFFFFFFF},
                      BarCase{"Ring32Full", 950, 950, 32, 1, false, 0xFFFFFFFF}),
    [](const ::testing::TestParamInfo<BarCase>& i) { return std::string(i.param.name); });

TEST(CutToLeds, KeepsOnlyTheLedCountAndClampsIt) {
    EXPECT_EQ(CutToLeds(0xFFFFFFFF, 8), 0xFFu);
    EXPECT_EQ(CutToLeds(0xFFFFFFFF, 32), 0xFFFFFFFFu);
    EXPECT_EQ(CutToLeds(0xFFFFFFFF, 40), 0xFFFFFFFFu);
    // A count of zero is treated as one LED and 40 as 32, whereas LowBits(0) really is empty.
    // LowBits(32) needs care because shifting a 32-bit value by 32 is undefined in C++.
    EXPECT_EQ(CutToLeds(0xFFFFFFFF, 0), 0x1u);
    EXPECT_EQ(LowBits(32), 0xFFFFFFFFu);
    EXPECT_EQ(LowBits(0), 0u);
}

// Counts the requests that match both step and cap; the cap tells the silence step, 16, from the
// integrator's steps, 0.
int CountSteps(const GainRequests& g, int32_t step, uint32_t cap) {
    int n = 0;
    for (int i = 0; i < g.count; ++i)
        n += g.item[i].step == step && g.item[i].cap == cap;
    return n;
}

TEST(AutoGain, SilencePostsAStepUpAtStep112AndThenEvery32) {
    MusicState st;
    MusicStateReset(st);
    std::vector<int> ups;
    for (int i = 1; i <= 200; ++i) {
        // A fresh request list for each step ties every request found to the step that posted it.
        GainRequests g = {};
        MusicAutoGain(st, 100, &g);
        if (CountSteps(g, +1, 16))
            ups.push_back(i);
        EXPECT_EQ(CountSteps(g, -1, 0), 0);
    }
    // The first step up comes at 112 and the next ones 32 apart; the fourth would be at 208, past
    // the end of the loop.
    ASSERT_EQ(ups.size(), 3u);
    EXPECT_EQ(ups[0], 112);
    EXPECT_EQ(ups[1], 144);
    EXPECT_EQ(ups[2], 176);
    // Silence is counted apart and must not wind up the integrator, or the first sound afterwards
    // would start from a false error.
    EXPECT_EQ(st.integrator, 0.0);
}

TEST(AutoGain, SteadyPeak20000StepsDownAfter67Steps) {
    MusicState st;
    MusicStateReset(st);
    int firstDown = 0;
    // Stops at the first step down, because another call would move the integrator before it is
    // checked below.
    for (int i = 1; i <= 67 && !firstDown; ++i) {
        GainRequests g = {};
        MusicAutoGain(st, 20000, &g);
        if (CountSteps(g, -1, 0))
            firstDown = i;
    }
    // The error is 20000 - 17000 = 3000, which adds 1.5 per step: 66 steps reach 99 and the 67th
    // reaches 100.5, over the limit of 100.
    EXPECT_EQ(firstDown, 67);
    // Posting the step divides the integrator by 1.5 instead of clearing it, leaving 67.
    EXPECT_NEAR(st.integrator, 100.5 / 1.5, 1e-9);
    EXPECT_EQ(st.silence, 0u);
}

TEST(AutoGain, ClippingPeakJumpsTheIntegratorToAStepDown) {
    MusicState st;
    MusicStateReset(st);
    GainRequests g = {};
    MusicAutoGain(st, 32000, &g);
    // One clipping peak lifts the integrator straight to 100, but a request needs more than 100,
    // so it is the second call that posts it.
    EXPECT_EQ(st.integrator, 100.0);
    EXPECT_EQ(g.count, 0);
    MusicAutoGain(st, 32000, &g);
    EXPECT_EQ(CountSteps(g, -1, 0), 1);
}

TEST(AutoGain, QuietSignalStepsUpAfterTheIntegratorFallsBelowMinus500) {
    MusicState st;
    MusicStateReset(st);
    int firstUp = 0;
    for (int i = 1; i <= 200 && !firstUp; ++i) {
        GainRequests g = {};
        MusicAutoGain(st, 1000, &g);  // error -16000: -8 per step
        if (CountSteps(g, +1, 0))
            firstUp = i;
    }
    // 62 steps of -8 give -496, still inside the limit; the 63rd gives -504.
    EXPECT_EQ(firstUp, 63);
}

// Spectrum with every bin at v.
std::vector<float> Flat(float v) { return std::vector<float>(2176, v); }

TEST(Spectrogram, FirstThresholdsAre3600OverTheLedCount) {
    MusicState st;
    MusicStateReset(st);
    std::vector<uint8_t> bits(kPictureBytes);
    // The state borrows the picture through a raw pointer, so the vector must outlive the drawing
    // calls.
    st.bits = bits.data();
    std::vector<float> s = Flat(0.0f);
    MusicSpectrogram(st, s.data(), 12, false);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(st.thresholds[k], 300);
    EXPECT_EQ(st.frameCount, 1);
}

TEST(Spectrogram, ABandAlwaysAboveItsThresholdRisesBy20EveryTenFramesUpTo2000) {
    MusicState st;
    MusicStateReset(st);
    std::vector<uint8_t> bits(kPictureBytes);
    st.bits = bits.data();
    // Rows of band 0 (rows 0..10 for 12 LEDs over 127 rows) loud, others silent.
    std::vector<float> s = Flat(0.0f);
    // Rows start at bin 1, so row y reads s[y + 1]; bin 0 is skipped.
    for (int y = 0; y < 10; ++y)
        s[y + 1] = 1.0f;  // v = 127 per row: e[0] = 1270
    // The band's energy of 1270 is above the starting threshold of 300, so bit 0 is lit on the
    // first frame.
    uint32_t mask = MusicSpectrogram(st, s.data(), 12, false);
    EXPECT_EQ(mask & 1u, 1u);
    for (int f = 2; f <= 20; ++f)
        MusicSpectrogram(st, s.data(), 12, false);
    // The first adaptation is at frame 20 (frames above 10, multiples of 10).
    EXPECT_EQ(st.thresholds[0], 320);
    EXPECT_EQ(st.thresholds[1], 280);  // a silent band is lowered
    for (int f = 21; f <= 30; ++f)
        MusicSpectrogram(st, s.data(), 12, false);
    EXPECT_EQ(st.thresholds[0], 340);
    for (int f = 31; f <= 5000; ++f)
        MusicSpectrogram(st, s.data(), 12, false);
    // At 20 per ten frames the threshold passes 1270 at frame 500, where it reaches 1280. This
    // band is therefore held by its own energy and does not come near the 2000 limit.
    EXPECT_EQ(st.thresholds[0], 1280) << "rises while e = 1270 stays above it";
    EXPECT_LE(st.thresholds[0], 2000);
    EXPECT_GE(st.thresholds[1], 20);
    // The silent band falls from 300 to 20 by frame 150 and stops there.
    EXPECT_EQ(st.thresholds[1], 20);
}

TEST(Spectrogram, ASuddenLoudColumnLightsAllLeds) {
    for (bool scope : {false, true}) {
        MusicState st;
        MusicStateReset(st);
        std::vector<uint8_t> bits(kPictureBytes);
        st.bits = bits.data();
        std::vector<float> quiet = Flat(0.0f), loud = Flat(0.25f);
        // The quiet column gives the next one something to be compared with.
        EXPECT_NE(MusicSpectrogram(st, quiet.data(), 12, scope), 0xFFFFFFFFu);
        // A jump returns all 32 bits, not just 12; cutting to the LED count is left to the caller.
        EXPECT_EQ(MusicSpectrogram(st, loud.data(), 12, scope), 0xFFFFFFFFu) << scope;
        EXPECT_NE(MusicSpectrogram(st, loud.data(), 12, scope), 0xFFFFFFFFu)
            << "no jump the second time";
    }
}

TEST(Spectrogram, DrawsTheColumnAndTheCursor) {
    MusicState st;
    MusicStateReset(st);
    // Filled with 9 so that the zeros expected in column 2 can only come from the requested
    // clearing.
    std::vector<uint8_t> bits(kPictureBytes, 9);
    st.bits = bits.data();
    st.clearRequest = 1;
    std::vector<float> s = Flat(0.01f);  // v = trunc(0.1 * 381) = 38
    MusicSpectrogram(st, s.data(), 12, false);
    EXPECT_EQ(st.column, 1u);
    for (int y = 0; y < kPictureHeight; ++y) {
        // Spectrogram pixels are stored as 128 plus the value, here 166, and the cursor is a
        // column of 255 just right of the newest one.
        ASSERT_EQ(bits[y * kPictureWidth + 0], 128 + 38);
        ASSERT_EQ(bits[y * kPictureWidth + 1], 255);
        ASSERT_EQ(bits[y * kPictureWidth + 2], 0);
    }
}

// A peak of 800 held over three steps of level 100, then the fourth falls by
// (800 - 100) * 10 / position + 5 (position 0 as 1), never below 0.
TEST(PeakHold, TracksFallsAndReplacesOnlyAbovePosition5) {
    struct Case {
        uint32_t pos;
        // Tells whether the held peak is written back over the level, which happens for positions
        // above 5.
        bool replaces;
        // The peak after the fourth quiet step; at position 14 the fall is 700 * 10 / 14 + 5 =
        // 505, which leaves 295.
        double fallenTo;
    };
    const Case cases[] = {
        {0, false, 0},      // 800 - 7005
        {5, false, 0},      // 800 - 1405
        {6, true, 0},       // 800 - 1171.67
        {14, true, 295},    // 800 - 505
        {20, true, 445},    // 800 - 355
        {100, true, 725},   // 800 - 75
        {1000, true, 788},  // 800 - 12
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        double peak = 0;
        uint32_t fall = 0;
        double level = 800;
        MusicPeakHold(&level, &peak, &fall, c.pos);
        EXPECT_EQ(peak, 800);
        for (int i = 0; i < 3; ++i) {
            // Set again before each call because the function may have overwritten it with the
            // peak; otherwise the next call would see 800 as a new level.
            level = 100;
            MusicPeakHold(&level, &peak, &fall, c.pos);
            EXPECT_EQ(peak, 800) << "held for 3 steps";
            EXPECT_EQ(level, c.replaces ? 800 : 100);
        }
        level = 100;
        MusicPeakHold(&level, &peak, &fall, c.pos);
        EXPECT_NEAR(peak, c.fallenTo, 1e-9);
        // The peak replaces the level even after falling below it: at position 6 the peak is 0, so
        // a level of 100 becomes 0.
        EXPECT_NEAR(level, c.replaces ? c.fallenTo : 100, 1e-9);
    }
}

TEST(LevelScaling, AimpFilterAndTheAlwaysDivisor) {
    double l = 1200, r = 600;
    MusicScaleLevels(&l, &r, false, false);
    // Both flags are off, yet the level is still divided by 1.2.
    EXPECT_DOUBLE_EQ(l, 1000);
    l = 1200;
    r = 1200;
    MusicScaleLevels(&l, &r, true, true);
    // With both flags on, the factors 0.9 and 0.75 come before the divisor, so 1200 ends as 675.
    EXPECT_DOUBLE_EQ(l, 1200 * 0.9 * 0.75 / 1.2);
    EXPECT_DOUBLE_EQ(r, l);
}

// A buffer of n samples that ends at a page without access, so that a read
// past the last sample faults.
struct GuardedSamples {
    explicit GuardedSamples(uint32_t n) : count(n) {
        // Three 64 KB blocks are taken and the last is closed to access, which leaves room for up
        // to 65536 samples in front of it.
        base = static_cast<uint8_t*>(
            VirtualAlloc(nullptr, 3 * 65536, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old;
        VirtualProtect(base + 2 * 65536, 65536, PAGE_NOACCESS, &old);
        // Counting back from the closed block puts the last sample directly against it, so reading
        // even one sample too many faults.
        samples = reinterpret_cast<int16_t*>(base + 2 * 65536) - n;
    }
    // MEM_RELEASE requires a size of 0 and the address VirtualAlloc returned, which is why base is
    // kept beside samples.
    ~GuardedSamples() { VirtualFree(base, 0, MEM_RELEASE); }
    uint8_t* base;
    int16_t* samples;
    uint32_t count;
};

class ScopeBounds : public ::testing::TestWithParam<uint32_t> {};

TEST_P(ScopeBounds, NeverReadsPastTheSamplesAtEitherPlacement) {
    const uint32_t count = GetParam();
    GuardedSamples g(count);
    for (uint32_t i = 0; i < count; ++i)
        g.samples[i] = static_cast<int16_t>(20000 * sin(i * 0.05));
    for (int half = 0; half < 2; ++half) {
        MusicState st;
        MusicStateReset(st);
        std::vector<uint8_t> bits(kPictureBytes);
        st.bits = bits.data();
        // Placement and width must agree: the full scope is 368 pixels wide and the half one 184.
        st.half = half;
        st.W = half ? 184 : 368;
        MusicDrawScope(st, g.samples, count);
        int lit = 0;
        for (uint8_t b : bits) {
            // Scope colours stay at 127 or below, apart from the spectrogram's values from 128 up.
            ASSERT_LE(b, 127);
            lit += b != 0;
        }
        // Without this check a scope that drew nothing would pass the bounds test.
        EXPECT_GT(lit, 0);
    }
}

// 100 samples are fewer than either width has columns, and 373 barely exceed the full width of
// 368.
INSTANTIATE_TEST_SUITE_P(Counts, ScopeBounds, ::testing::Values(100u, 373u, 512u, 576u, 1024u));

TEST(Scope, TraceIsJoinedAndColouredFromTheCentreOut) {
    MusicState st;
    MusicStateReset(st);
    std::vector<uint8_t> bits(kPictureBytes);
    st.bits = bits.data();
    st.half = 0;
    // At 1024 samples the full-width trace takes one sample per column, so sample 5 is drawn in
    // column 5.
    std::vector<int16_t> s(1024, 0);
    s[5] = 32767;  // one spike to the bottom row (upside down)
    MusicDrawScope(st, s.data(), 1024);
    // Column 0: y = 32767 * 127 / 65536 = 63, colour 2 * |63 - 63| + 1 = 1.
    EXPECT_EQ(bits[63 * 368 + 0], 1);
    // Column 5 runs from row 63 down to row 0 (colour 127 at row 0).
    for (int r = 0; r <= 63; ++r)
        EXPECT_EQ(bits[r * 368 + 5], 2 * abs(r - 63) + 1) << r;
}

TEST(Bands, MonoGivesNoRightLevelAndSilenceGivesTheOffsetLevel) {
    MusicState st;
    MusicStateReset(st);
    std::vector<uint8_t> bits(kPictureBytes);
    st.bits = bits.data();
    std::vector<float> s = Flat(0.0f);
    // Starting at -1 shows that the call writes both levels, including the zero on the right in
    // mono.
    double l = -1, r = -1;
    MusicDrawBands(st, s.data(), s.data(), true, &l, &r);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(l, 4.0 * 8 * 3);  // heights -4 under the absolute value
    MusicDrawBands(st, s.data(), s.data(), false, &l, &r);
    // In stereo the right spectrum is measured by itself and, being silent too, gives the same
    // offset level of 96.
    EXPECT_EQ(r, 4.0 * 8 * 3);
    for (uint8_t b : bits)
        ASSERT_EQ(b, 0);
}

TEST(Columns, MonoCopiesTheLeftLevelAndHeightsAreClamped) {
    MusicState st;
    MusicStateReset(st);
    std::vector<uint8_t> bits(kPictureBytes);
    st.bits = bits.data();
    std::vector<float> left = Flat(0.0f), right = Flat(0.0f);
    // Column x is fed by bin x + 1, so these three bins land in columns 4 to 6.
    left[5] = 1e30f;  // column 4: clamped to the full height
    left[6] = NAN;    // column 5: nothing
    left[7] = 0.05f;  // column 6: trunc(0.05 * 10 * 127) = 63
    double l = 0, r = 0;
    MusicDrawColumns(st, left.data(), right.data(), true, &l, &r);
    // The level is the sum of the drawn heights after clamping, so neither the huge value nor the
    // NaN can spoil it.
    EXPECT_EQ(l, 127 + 63);
    EXPECT_EQ(r, l);
    EXPECT_EQ(bits[126 * 368 + 4], 127);
    EXPECT_EQ(bits[0 * 368 + 5], 0);
    // A column of height 63 fills rows 0 to 62, each pixel holding its row number plus one, and
    // row 63 stays dark.
    EXPECT_EQ(bits[62 * 368 + 6], 63);
    EXPECT_EQ(bits[63 * 368 + 6], 0);
    MusicDrawColumns(st, left.data(), right.data(), false, &l, &r);
    // In stereo the right level comes from its own silent spectrum instead of being copied from
    // the left.
    EXPECT_EQ(r, 0);
}

TEST(CoreStep, DirectMasksSkipTheLevelsAndFailedFetchesEndTheStep) {
    MusicState st;
    MusicStateReset(st);
    std::vector<uint8_t> bits(kPictureBytes);
    st.bits = bits.data();
    MusicSettings set = {0, 0, 1, 2, 8, 1, 100};
    std::vector<float> quiet = Flat(0.0f), loud = Flat(0.25f);
    MusicFrame f = {};
    f.recording = true;
    f.spectrumLeft = quiet.data();
    f.spectrumRight = quiet.data();
    MusicResult r;
    st.mode = kModeSpectrogram;
    // This quiet step sets the base for comparison; the loud one after it then counts as a jump.
    ASSERT_TRUE(MusicCoreStep(st, set, f, &r));
    f.spectrumLeft = loud.data();
    ASSERT_TRUE(MusicCoreStep(st, set, f, &r));
    EXPECT_TRUE(r.direct);
    // The all-ones jump mask has been cut to the 8 LEDs of the settings.
    EXPECT_EQ(r.word, 0xFFu);
    // A missing spectrum makes the step return false instead of drawing from a null pointer.
    f.spectrumLeft = nullptr;
    EXPECT_FALSE(MusicCoreStep(st, set, f, &r));
    st.mode = kModeScope;
    f.samplesFailed = true;
    EXPECT_FALSE(MusicCoreStep(st, set, f, &r));
}

TEST(CoreStep, AimpScopeTurnsTheBassPeakIntoLevels) {
    MusicState st;
    MusicStateReset(st);
    std::vector<uint8_t> bits(kPictureBytes);
    st.bits = bits.data();
    st.mode = kModeScope;
    MusicSettings set = {2, 0, 1, 2, 12, 0, 100};
    // The samples are all zero, so the level checked below can only come from the bass peak.
    std::vector<int16_t> wave(512, 0);
    MusicFrame f = {};
    f.wave = wave.data();
    f.waveCount = 512;
    f.aimpBassPeak = 140;  // 140 * 50 / 7 = 1000, * 0.9 / 1.2 = 750
    MusicResult r;
    ASSERT_TRUE(MusicCoreStep(st, set, f, &r));
    EXPECT_FALSE(r.direct);
    EXPECT_DOUBLE_EQ(r.levelLeft, 750);
    // The integer division gives 10, so the ten lowest of the 12 LEDs are lit: 0x3FF.
    EXPECT_EQ(r.word, LowBits(750 / 73));
    f.waveCount = 0;
    EXPECT_FALSE(MusicCoreStep(st, set, f, &r)) << "a player without samples ends the step";
}

}  // namespace
