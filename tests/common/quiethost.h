// A main object stand-in for the music analysis that answers as a running
// engine without windows, texts or debug mode: the music is wanted on every
// thread, the kernel never stopped, no preview and no settings key. The live
// mode, the settings and the sources are its fields; where the words go, the
// wait for the output and the raw stop are the test's own.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "musichost.h"

class QuietMusicHost : public MusicHost {
public:
    QuietMusicHost(uint32_t liveMode, const MusicSettings& start)
        : mode(liveMode), settings(start) {}

    uint32_t RunningMarker() override { return kRunningMarker; }
    bool MusicWanted() override { return true; }
    uint32_t KernelStopCount() override { return 0; }
    uint32_t LiveMode() override { return mode; }
    void GetMusicSettings(MusicSettings* out) override { *out = settings; }
    kbSignalSources* Sources() override { return sources; }
    void SetPreviewBits(uint32_t) override {}
    volatile uint32_t* MusicTabByScript() override { return &byScript; }
    const wchar_t* Text(uint32_t) override { return nullptr; }
    bool DebugMode() override { return false; }
    const wchar_t* KeyPath() override { return nullptr; }
    HWND MusicPage() override { return nullptr; }
    void OpenWebPage(uint32_t) override {}
    bool LoadText(uint32_t, wchar_t*, uint32_t) override { return false; }

    uint32_t mode;
    MusicSettings settings;
    kbSignalSources* sources = nullptr;
    volatile uint32_t byScript = 0;
};
