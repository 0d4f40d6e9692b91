// kbBass: the analysis buffers belong to one main object at a time; the
// frame-rate line and the blank countdown of the output; the legacy wave-in
// capture's idle behaviour.
#include <gtest/gtest.h>

#include <windows.h>
#include <string.h>

#include "kbbass.h"
#include "kbsources.h"
#include "kbwavein.h"
#include "letlock.h"
#include "playerdata.h"
#include "testhost.h"

namespace {

// Runs analysis steps on a silent Winamp record and checks when the buffers in g_Music are
// allocated, who frees them and what is drawn into the picture. The fixture points process-wide
// globals at its own members, so TearDown stops the line and clears those pointers before the
// members go away. A step that gets through adds one word to host.words, which the tests count to
// tell a completed step from one that ended early.
class Owner : public ::testing::Test {
protected:
    void SetUp() override {
        EngineLock.Init(LOCK_LEVEL_LIBRARY);
        g_MusicHost = &host;
        ASSERT_TRUE(CreateMusicPicture());
        g_Music.half = 0;
        g_Music.countdown = 0;
        sources.BuildLines(1);
        sources.Select(1);
        sources.StartLine(kCurrentLine, 2);
        host.sources = &sources;
        host.settings.hostCode = 1;
        host.mode = kModeColumns;
        memset(&record, 0, sizeof(record));
        g_WinampModule = &record;
    }
    void TearDown() override {
        sources.StopCurrent();
        FreeMusicPicture();
        g_MusicHost = nullptr;
        g_WinampModule = nullptr;
        // Some tests store the handle of a GainWindow local to the test body, which is gone by
        // now.
        g_Music.window = nullptr;
    }
    void Step() { AnalyseMusic(0, 0, 1, 1024, 1024); }
    TestHost host;
    kbSignalSources sources;
    WinampVisModule record;
};

TEST_F(Owner, AMainObjectWhoseAnalysisNeverRanFreesNothing) {
    {
        kbBass bass;
        // The flag is already 1 while the pointers are still null: it marks an owner, not
        // allocated memory.
        EXPECT_EQ(g_Music.buffersReady, 1u);
        // SetUp left half at 0, yet it reads 1 once a kbBass exists. That is why tests that need
        // the full layout set it back to 0 after constructing the object.
        EXPECT_EQ(g_Music.half, 1u);
        EXPECT_EQ(g_Music.waveLeft, nullptr);
    }
    EXPECT_EQ(g_Music.buffersReady, 0u);
    EXPECT_EQ(g_Music.waveLeft, nullptr);
    EXPECT_EQ(g_Music.spectrumRight, nullptr);
}

TEST_F(Owner, TheFirstStepAllocatesZeroedBuffersAndTheOwnerFreesThem) {
    {
        kbBass bass;
        g_Music.half = 0;
        Step();
        ASSERT_EQ(host.words.size(), 1u);
        ASSERT_NE(g_Music.waveLeft, nullptr);
        ASSERT_NE(g_Music.spectrumLeft, nullptr);
        for (uint32_t i = 0; i < kSpectrumFloats; ++i)
            ASSERT_EQ(g_Music.spectrumRight[i], 0.0f);
    }
    EXPECT_EQ(g_Music.waveLeft, nullptr);
    EXPECT_EQ(g_Music.spectrumLeft, nullptr);
    // This object must come after the inner scope, when the first owner has released its buffers.
    kbBass next;
    g_Music.half = 0;
    Step();
    EXPECT_NE(g_Music.waveLeft, nullptr) << "the next main object's first step allocates anew";
    // The words add up over both owners, one step each.
    EXPECT_EQ(host.words.size(), 2u);
}

TEST_F(Owner, WithoutThePictureNothingHappens) {
    kbBass bass;
    // TearDown frees the picture again, so a second call has to be harmless.
    FreeMusicPicture();
    Step();
    EXPECT_TRUE(host.words.empty());
    EXPECT_EQ(g_Music.waveLeft, nullptr);
}

TEST_F(Owner, TheCountdownKeepsThePictureBlank) {
    kbBass bass;
    g_Music.half = 0;
    // Loud bins make sure that a blank picture comes from the countdown and not from silence.
    for (int i = 0; i < 576; ++i)
        record.spectrumData[0][i] = 200;
    g_Music.countdown = 3;  // decremented at the start of each step
    auto lit = [] {
        int n = 0;
        for (int i = 0; i < kPictureBytes; ++i)
            n += g_Music.bits[i] != 0;
        return n;
    };
    Step();
    EXPECT_EQ(lit(), 0) << "countdown 2";
    Step();
    EXPECT_EQ(lit(), 0) << "countdown 1";
    Step();
    EXPECT_GT(lit(), 0) << "countdown 0";
    EXPECT_EQ(host.words.size(), 3u) << "the word is written all the same";
}

TEST_F(Owner, DebugModeDrawsTheFrameRateLine) {
    kbBass bass;
    g_Music.half = 0;
    GainWindow window(&sources);
    g_Music.window = window.hwnd;
    host.debug = true;
    Step();
    int lit = 0;
    for (int i = 0; i < kPictureBytes; ++i)
        lit += g_Music.bits[i] != 0;
    // The record is all zeros, so lit bytes can come only from the text.
    EXPECT_GT(lit, 0) << "the text is drawn into a silent picture";
    host.debug = false;
    // The picture must be redrawn without the text, not merely left as it was.
    Step();
    lit = 0;
    for (int i = 0; i < kPictureBytes; ++i)
        lit += g_Music.bits[i] != 0;
    EXPECT_EQ(lit, 0);
}

TEST_F(Owner, HalfHeightPlacementDrawsWithTheNarrowStride) {
    kbBass bass;
    g_Music.W = 184;
    g_Music.H = 127;
    g_Music.half = 1;
    for (int i = 0; i < 576; ++i) {
        record.spectrumData[0][i] = 255;
        // A square wave with a period of 40 samples. The level is stored as a signed byte in an
        // unsigned field, so -100 becomes 156.
        record.waveformData[0][i] =
            static_cast<unsigned char>(static_cast<signed char>(100 * ((i / 20) % 2 ? 1 : -1)));
    }
    for (uint32_t mode = 0; mode < 4; ++mode) {
        host.mode = mode;
        // The filler marks bytes that no mode has written. Bytes past the used area must still
        // hold it.
        memset(g_Music.bits, 0xEE, kPictureBytes);
        AnalyseMusic(0, 0, 1, 1024, 1024);
        AnalyseMusic(0, 0, 1, 1024, 1024);
        // Bars, columns and the spectrogram use W x H = 184 x 127 bytes; the
        // oscilloscope draws 368 columns of 64 rows.
        const int used = mode == kModeScope ? 368 * 64 : 184 * 127;
        int lit = 0;
        for (int i = 0; i < kPictureBytes; ++i) {
            // The spectrogram is exempt from the check past its area.
            if (i >= used && mode != kModeSpectrogram) {
                ASSERT_EQ(g_Music.bits[i], 0xEE) << "mode " << mode << " byte " << i;
            }
            // The filler is nonzero too, so it must be left out or an untouched picture would
            // count as lit.
            lit += i < used && g_Music.bits[i] != 0 && g_Music.bits[i] != 0xEE;
        }
        EXPECT_GT(lit, 0) << "mode " << mode;
    }
    // g_Music outlives the test, so the full width is put back for the next one.
    g_Music.W = kPictureWidth;
    g_Music.half = 0;
}

TEST(SpectrumPalette, GreenToRedThenBlueMagentaYellowWhite) {
    RGBQUAD p[256];
    SpectrumPalette(p);
    EXPECT_EQ(p[0].rgbRed + p[0].rgbGreen + p[0].rgbBlue, 0);
    // Both ends fit red 2 * i and green 256 - 2 * i: entry 1 gives 2 and 254, entry 127 gives 254
    // and 2.
    EXPECT_EQ(p[1].rgbRed, 2);
    EXPECT_EQ(p[1].rgbGreen, 254);
    EXPECT_EQ(p[127].rgbRed, 254);
    EXPECT_EQ(p[127].rgbGreen, 2);
    // Entry 31 of this section fits steps of 8: 31 * 8 = 248.
    EXPECT_EQ(p[128 + 31].rgbBlue, 248);
    EXPECT_EQ(p[160].rgbBlue, 255);
    EXPECT_EQ(p[192].rgbBlue, 248);
    EXPECT_EQ(p[255].rgbRed, 255);
    EXPECT_EQ(p[255].rgbGreen, 255);
    EXPECT_EQ(p[255].rgbBlue, 248);
}

TEST(LegacyWaveIn, StopWhileIdleAnswersNotRunning) {
    kbWaveIn capture;
    EXPECT_FALSE(capture.IsRunning());
    // This capture was never started, so Stop has nothing to end and says so with 1.
    EXPECT_EQ(capture.Stop(), 1u);
}

}  // namespace
