// A recording input without a usable bass.dll: the program runs from a
// folder without the library (or with an incomplete one, when built with
// EXPECT_INCOMPLETE).
#include <gtest/gtest.h>

#include "kbbass.h"
#include "kbsources.h"
#include "kbwavein.h"
#include "testhost.h"

namespace {

#ifdef EXPECT_INCOMPLETE
const uint32_t kLoadResult = 2;
#else
const uint32_t kLoadResult = 1;
#endif

TEST(NoBass, LoadFailsAndNothingStaysBound) {
    EXPECT_EQ(LoadBass(), kLoadResult);
    EXPECT_EQ(g_Bass.loaded, 0u);
    EXPECT_EQ(g_Bass.module, nullptr);
    EXPECT_EQ(g_Bass.RecordInit, nullptr);
    EXPECT_EQ(UnloadBass(), 0u);
}

TEST(NoBass, StartGivesMinusTwoAndTheStatusLastsUntilTheStop) {
    TestHost host;
    g_MusicHost = &host;
    kbSignalSources sources;
    auto* line = new kbSourceWaveIn(0, 0, kComponentWaveOut, L"Stereo mix", L"Card");
    sources.Add(line);
    EXPECT_EQ(sources.StartLine(0, 2), -2);
    EXPECT_EQ(g_BassStatus, -2);
    EXPECT_EQ(line->leftRing, nullptr) << "the rings are freed again";
    EXPECT_FALSE(line->IsRecording());
    EXPECT_EQ(line->GetGain(0), 0.0);
    line->SetGain(0, 0.5);  // nothing bound: nothing happens
    sources.StopCurrent();
    EXPECT_EQ(g_BassStatus, 0);
    g_MusicHost = nullptr;
}

}  // namespace
