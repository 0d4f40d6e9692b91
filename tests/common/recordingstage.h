// A recording line on the bass.dll stand-in for tests whose analysis steps
// run by hand: the stand-in configured, the analysis staged, the line added,
// and its recording started with the real timer stopped. Both report
// failures as fatal test failures (callers wrap them in
// ASSERT_NO_FATAL_FAILURE). The program needs the stand-in's folder among its
// include folders.
#pragma once

#include <gtest/gtest.h>

#include "basscontrols.h"
#include "musicstage.h"

namespace basstest {

// Loads the stand-in with the configuration bassConfig, opens stage for host
// and adds the recording line of mixer source `source` to sources (*line).
inline void OpenTestRecording(MusicStage& stage, MusicHost* host, kbSignalSources& sources,
                              const char* bassConfig, uint32_t source, kbSourceWaveIn** line) {
    ASSERT_EQ(LoadBass(), 0u);
    Configure(bassConfig);
    ASSERT_TRUE(stage.Open(host));
    *line = AddTestRecordingLine(sources, source);
}

// Starts the first line of sources with the given channels, stops the
// recording's timer so that only the test runs steps, and readies `frames`
// frames of signal.
inline void StartQuietRecording(kbSignalSources& sources, kbSourceWaveIn* line, uint32_t channels,
                                DWORD frames) {
    ASSERT_EQ(sources.StartLine(0, channels), 0);
    ASSERT_TRUE(line->IsRecording());
    StopBassTimer(kBassTimerId);
    Advance(frames);
}

}  // namespace basstest
