// The two adapters in this test's own process, where the globals they
// publish to the music sources can be looked at: once a render call has
// returned, nothing points into a record the player owns (the player may
// free or reuse it at once), and what the sources see is that render's data.
#include <gtest/gtest.h>

#include <windows.h>
#include <string.h>

#include <vector>

#include "aimp2vis.h"
#include "fakehost.h"
#include "globals.h"
#include "guarded.h"
#include "letlock.h"
#include "lifecycle.h"
#include "playerdata.h"
#include "testregistry.h"
#include "winampvis.h"

namespace {

// The library's entry would have done this.
class InProcess : public ::testing::Test {
protected:
    void SetUp() override {
        ClearHostSettingsKeys();
        g_hInstance = GetModuleHandleW(nullptr);
        EngineLock.Init(LOCK_LEVEL_LIBRARY);
        platform.returnAtOnce = true;
        platform.realWaits = true;
        SetHostPlatform(&platform);
    }
    void TearDown() override {
        DestroyMainObject();
        SetHostPlatform(nullptr);
        EngineLock.Free(LOCK_LEVEL_LIBRARY);
        g_WinampSourceMarker = 0;
        g_AimpSourceMarker = 0;
        ClearHostSettingsKeys();
    }
    FakeHostPlatform platform;
};

void Fill(void* record, size_t n, unsigned seed) {
    unsigned char* bytes = static_cast<unsigned char*>(record);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<unsigned char>(i * 31 + seed);
}

// The Winamp engine module's Render: the sources read a copy of the
// record's sound data, which stays valid after the record is gone.
TEST_F(InProcess, WinampRenderKeepsNoPointerIntoTheRecord) {
    ASSERT_EQ(0u, CreateMainObject(HOST_WINAMP, 0));
    g_WinampSourceMarker = SourceOnMarker;
    std::vector<unsigned char> spectrum, waveform;
    {
        GuardedBlock block(sizeof(WinampVisModule));
        WinampVisModule* record = block.As<WinampVisModule>();
        *record = *GetWinampModule(0);
        Fill(record->spectrumData, sizeof record->spectrumData, 7);
        Fill(record->waveformData, sizeof record->waveformData, 11);
        spectrum.assign(&record->spectrumData[0][0],
                        &record->spectrumData[0][0] + sizeof record->spectrumData);
        waveform.assign(&record->waveformData[0][0],
                        &record->waveformData[0][0] + sizeof record->waveformData);
        EXPECT_EQ(0, record->Render(record));
        ASSERT_NE(nullptr, g_WinampModule);
        EXPECT_NE(record, g_WinampModule);
    }
    const WinampVisModule* seen = g_WinampModule;
    EXPECT_EQ(0, memcmp(spectrum.data(), seen->spectrumData, spectrum.size()));
    EXPECT_EQ(0, memcmp(waveform.data(), seen->waveformData, waveform.size()));
}

// Without an engine, Render of the running Winamp line draws nothing (1);
// while the line is not running it reports 0 and publishes nothing.
TEST_F(InProcess, WinampRenderWithoutEngineOrLine) {
    g_WinampModule = nullptr;
    WinampVisModule* m = GetWinampModule(0);
    g_WinampSourceMarker = SourceOnMarker;
    EXPECT_EQ(1, m->Render(m));
    ASSERT_EQ(0u, CreateMainObject(HOST_WINAMP, 0));
    g_WinampSourceMarker = kWinampSourceStopped;
    EXPECT_EQ(0, m->Render(m));
    EXPECT_EQ(nullptr, g_WinampModule);
}

// An Init takes the player's instance as the library's.
TEST_F(InProcess, InitTakesThePlayersInstance) {
    WinampVisModule* m = GetWinampModule(0);
    m->hDllInstance = reinterpret_cast<HINSTANCE>(0x10000000);
    EXPECT_EQ(0, m->Init(m));
    EXPECT_EQ(reinterpret_cast<HINSTANCE>(0x10000000), g_hInstance);
    m->Quit(m);
    m->hDllInstance = nullptr;
    g_hInstance = GetModuleHandleW(nullptr);
    EXPECT_EQ(0, m->Init(m));
    EXPECT_EQ(GetModuleHandleW(nullptr), g_hInstance);
    m->Quit(m);
}

// AIMP2's DisplayRender: the same for the player's data record; a render
// without a record leaves no record for the sources.
TEST_F(InProcess, AimpRenderKeepsNoPointerIntoTheRecord) {
    IAIMP2VisualPlugin* plugin = nullptr;
    ASSERT_NE(nullptr, AIMP_QueryVisual(&plugin));
    ASSERT_NE(nullptr, plugin);
    EXPECT_EQ(1, plugin->Initialize());
    g_AimpSourceMarker = SourceOnMarker;
    plugin->DisplayResize(150, 60);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 150, 60);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    std::vector<unsigned char> copy(sizeof(AimpVisualData));
    {
        GuardedBlock block(sizeof(AimpVisualData));
        AimpVisualData* record = block.As<AimpVisualData>();
        Fill(record, sizeof(AimpVisualData), 3);
        memcpy(copy.data(), record, copy.size());
        plugin->DisplayRender(dc, record);
        ASSERT_NE(nullptr, g_AimpData);
        EXPECT_NE(record, g_AimpData);
    }
    EXPECT_EQ(0, memcmp(copy.data(), g_AimpData, copy.size()));
    plugin->DisplayRender(dc, nullptr);
    EXPECT_EQ(nullptr, g_AimpData);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EXPECT_EQ(0, plugin->Deinitialize());
}

TEST(AimpQuery, NullOutPointerBuildsNothing) { EXPECT_EQ(nullptr, AIMP_QueryVisual(nullptr)); }

}  // namespace
