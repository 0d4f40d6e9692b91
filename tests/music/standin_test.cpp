// The bass.dll stand-in itself: the signal chosen by the environment, a
// looped WAV file, the FFT data, and the engine's bound on the input loop.
#include <gtest/gtest.h>

#include <windows.h>
#include <math.h>
#include <stdio.h>
#include <vector>

#include "basscontrols.h"
#include "kbsources.h"
#include "kbwavein.h"
#include "wavfile.h"

namespace {

using basstest::Export;

// The DLL and its settings carry over from one test to the next: TearDown frees the recording but
// leaves bass.dll loaded. A test that changes the signal therefore has to put it back itself; only
// endless is reset for all.
class StandIn : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadBass(), 0u);
        configure = Export<LumoraBassConfigureFn>("BASS_Lumora_Configure");
        advance = Export<LumoraBassAdvanceFn>("BASS_Lumora_Advance");
        getState = Export<LumoraBassGetStateFn>("BASS_Lumora_GetState");
    }
    void TearDown() override {
        g_Bass.RecordFree();
        configure("endless=0");
    }
    // Starts a 44100 Hz recording of 16-bit samples on the default device. EXPECT is used because
    // ASSERT cannot return from a function with a result, so after a failure the caller goes on
    // with handle 0.
    DWORD Record(DWORD channels) {
        EXPECT_TRUE(g_Bass.RecordInit(-1));
        const DWORD h = g_Bass.RecordStart(44100, channels, 0, BassRecordProc, nullptr);
        EXPECT_NE(h, 0u);
        return h;
    }
    LumoraBassConfigureFn configure;
    LumoraBassAdvanceFn advance;
    LumoraBassGetStateFn getState;
};

// The ctest entry sets LUMORA_BASS_SOURCE=tone:1000,0.25 and manual mode.
TEST_F(StandIn, TheEnvironmentChoosesTheSignal) {
    const DWORD h = Record(2);
    // In manual mode the signal moves on only through advance: 4410 frames are 0.1 s.
    EXPECT_EQ(advance(4410), 4410u);
    // The level packs the left channel into the low word and the right into the high word; 0.25 *
    // 32767 is about 8192.
    const DWORD level = g_Bass.ChannelGetLevel(h);
    EXPECT_NEAR(static_cast<double>(level & 0xFFFF), 0.25 * 32767, 40);
    EXPECT_NEAR(static_cast<double>(level >> 16), 0.25 * 32767, 40);
    // The FFT peaks at 1000 Hz: bin 1000 / 21.53 = 46.4.
    std::vector<float> fft(2048);
    ASSERT_NE(g_Bass.ChannelGetData(h, fft.data(), BASS_DATA_FFT2048 | BASS_DATA_FFT_INDIVIDUAL),
              BASS_RESULT_ERROR);
    // Individual FFT data interleaves the channels, so bin i is at 2 * i (left) and 2 * i + 1
    // (right). The search skips bin 0, the constant part.
    int peak = 1;
    for (int i = 1; i < 1024; ++i)
        if (fft[2 * i] > fft[2 * peak])
            peak = i;
    EXPECT_TRUE(peak == 46 || peak == 47) << peak;
    EXPECT_EQ(fft[2 * peak], fft[2 * peak + 1]) << "both channels carry the tone";
    // The input volume scales the signal.
    ASSERT_TRUE(g_Bass.RecordSetInput(0, 0, 0.5f));
    // New frames are recorded at half volume before the level is read: 0.25 * 0.5 = 0.125, about
    // 4096.
    advance(4410);
    EXPECT_NEAR(static_cast<double>(g_Bass.ChannelGetLevel(h) & 0xFFFF), 0.125 * 32767, 40);
}

TEST_F(StandIn, SamplesAreTheNewestAndAShortRingGivesAShortCount) {
    const DWORD h = Record(2);
    std::vector<int16_t> buf(2048);
    // Lengths are in bytes, 4 per stereo frame. An empty recording gives 0 and not an error, 500
    // frames give 2000, and 2500 frames are cut to the 4096 asked for.
    EXPECT_EQ(g_Bass.ChannelGetData(h, buf.data(), 4096), 0u);
    advance(500);
    EXPECT_EQ(g_Bass.ChannelGetData(h, buf.data(), 4096), 2000u);
    advance(2000);
    EXPECT_EQ(g_Bass.ChannelGetData(h, buf.data(), 4096), 4096u);
    EXPECT_EQ(g_Bass.ChannelGetData(h + 1, buf.data(), 4096), BASS_RESULT_ERROR)
        << "unknown handle";
}

TEST_F(StandIn, AWavFileIsPlayedLooped) {
    char path[MAX_PATH];
    GetTempPathA(MAX_PATH, path);
    strcat(path, "music_standin_test.wav");
    // Each frame has its own value and the right channel is the negated left, so a skipped frame
    // or swapped channels would show.
    ASSERT_TRUE(WriteStereoWav(path, 100, [](uint32_t i, int16_t* lr) {
        lr[0] = static_cast<int16_t>(i * 100);
        lr[1] = static_cast<int16_t>(-static_cast<int>(i) * 100);
    }));
    char text[MAX_PATH + 16];
    snprintf(text, sizeof(text), "source=wav:%s;reset=1", path);
    ASSERT_TRUE(configure(text));
    const DWORD h = Record(2);
    advance(250);  // two and a half loops
    std::vector<int16_t> buf(2 * 250);
    // 250 frames * 4 bytes = 1000, the whole recording, so buf starts at frame 0 of the file.
    // Frame 137 is then file frame 37: 3700 and -3700.
    ASSERT_EQ(g_Bass.ChannelGetData(h, buf.data(), 1000), 1000u);
    for (uint32_t i = 0; i < 250; ++i) {
        ASSERT_EQ(buf[2 * i], static_cast<int16_t>((i % 100) * 100)) << i;
        ASSERT_EQ(buf[2 * i + 1], static_cast<int16_t>(-static_cast<int>(i % 100) * 100));
    }
    DeleteFileA(path);
    // Brings back the tone of the ctest entry for tests that run later in this process.
    configure("source=tone:1000,0.25");
}

TEST_F(StandIn, StartSwitchesInputsOffWithinABound) {
    configure("endless=1");
    LumoraBassState before = {};
    before.size = sizeof(before);
    getState(&before);
    kbSourceWaveIn line(0, 1, 0, L"x", L"y");
    ASSERT_EQ(line.Start(2), 0) << "a device whose inputs never run out";
    LumoraBassState after = {};
    after.size = sizeof(after);
    getState(&after);
    // The difference leaves only the calls made since the line was constructed, without those of
    // earlier tests.
    EXPECT_EQ(after.setInputCalls - before.setInputCalls, BASS_MAX_INPUTS + 1);
    line.Stop();
}

TEST_F(StandIn, DeletingAStartedRecordingLineStopsIt) {
    auto* line = new kbSourceWaveIn(0, 1, 0, L"x", L"y");
    ASSERT_EQ(line->Start(2), 0);
    // No Stop comes first: the destructor alone has to end the recording.
    delete line;
    LumoraBassState s = {};
    s.size = sizeof(s);
    getState(&s);
    EXPECT_EQ(s.recording, 0u);
    EXPECT_EQ(s.device, -2);
    EXPECT_EQ(UnloadBass(), 0u) << "no recording left";
    // TearDown still calls into the DLL, so it is loaded again.
    EXPECT_EQ(LoadBass(), 0u);
}

}  // namespace
