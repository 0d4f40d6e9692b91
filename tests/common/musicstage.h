// The music analysis set up for one test and taken down again: the engine
// lock, the stand-in main object as g_MusicHost, a main object's analysis
// (kbBass) and the picture, with the state an earlier test may have left
// cleared; and the recording line the recording tests use.
#pragma once

#include "kbbass.h"
#include "kbsources.h"
#include "letlock.h"
#include "musichost.h"

class MusicStage {
public:
    // Sets up the engine lock, makes host the main object and creates the
    // analysis and the picture at full height, with no blank countdown, no
    // silence count and no gain integrator. False when the picture cannot be
    // made.
    bool Open(MusicHost* host) {
        EngineLock.Init(LOCK_LEVEL_LIBRARY);
        g_MusicHost = host;
        bass = new kbBass;
        if (!CreateMusicPicture())
            return false;
        g_Music.W = kPictureWidth;
        g_Music.H = kPictureHeight;
        g_Music.half = 0;
        g_Music.countdown = 0;
        g_Music.silence = 0;
        g_Music.integrator = 0;
        return true;
    }

    // Stops the current line of sources, forgets the spectrum window, and
    // frees the picture and the analysis; no main object is left.
    void Close(kbSignalSources& sources) {
        sources.StopCurrent();
        g_Music.window = nullptr;
        FreeMusicPicture();
        delete bass;
        bass = nullptr;
        g_MusicHost = nullptr;
    }

    kbBass* bass = nullptr;  // owned between Open and Close
};

// Appends the recording line "Stereo mix" of "Test card" (device 0, mixer
// source `source`, a wave-out component) to sources, which owns it.
inline kbSourceWaveIn* AddTestRecordingLine(kbSignalSources& sources, uint32_t source) {
    kbSourceWaveIn* line =
        new kbSourceWaveIn(0, source, kComponentWaveOut, L"Stereo mix", L"Test card");
    sources.Add(line);
    return line;
}
