// vis_brisel.dll inside a stand-in AIMP2: the plug-in object through its
// table, its reference counts and texts, the engine's creation and end,
// and the display's pixels in the player's small and large display areas.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlwapi.h>
#include <string.h>

#include <string>
#include <vector>

#include "aimp2host.h"
#include "playerfolder.h"

namespace {

const wchar_t kAimpKey[] = L"SOFTWARE\\kelbor\\brisel\\AIMP";

const COLORREF kGray = RGB(0x7F, 0x7F, 0x7F);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kLit = RGB(0xFF, 0x1E, 0x1E);
const COLORREF kDark = RGB(0x1E, 0x1E, 0x1E);
// Colours of the engine's display picture (bitmap 144).
const COLORREF kPanel = RGB(28, 30, 36);
const COLORREF kGreen = RGB(40, 230, 60);
const COLORREF kGroove = RGB(44, 47, 56);
const COLORREF kRed = RGB(255, 48, 40);

std::wstring& StagedLibrary() {
    static std::wstring path;
    return path;
}

std::string Hex(COLORREF c) {
    char text[16];
    snprintf(text, sizeof text, "%06lX", static_cast<unsigned long>(c));
    return text;
}

class Aimp2Player : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StagedLibrary() = StagePlayerFolder(L"PlugIns"); }
    void SetUp() override {
        ASSERT_FALSE(StagedLibrary().empty()) << "the player's folder could not be staged";
        SHDeleteKeyW(HKEY_CURRENT_USER, kAimpKey);
        ASSERT_TRUE(host.Load(StagedLibrary()));
        plugin = host.Query();
        ASSERT_NE(nullptr, plugin);
    }
    void TearDown() override {
        if (plugin)
            plugin->table->Deinitialize(plugin);
        host.Unload();
        SHDeleteKeyW(HKEY_CURRENT_USER, kAimpKey);
    }

    // Initialize, then the engine's main window.
    void StartEngine(AimpPluginObject* object) {
        ASSERT_EQ(1, object->table->Initialize(object));
        ASSERT_NE(nullptr, WaitForEngineWindow());
    }

    // The colour of row i (0 the bottom) of the left ladder of a 150 x 60
    // display: rows are 4 pixels high, their inside at y = 53 - 4i.
    COLORREF SmallRow(int i) const { return host.Pixel(6, 53 - 4 * i); }
    int SmallRowsLit() const {
        int lit = 0;
        for (int i = 0; i < 12; ++i)
            lit += SmallRow(i) == kLit;
        return lit;
    }

    Aimp2Host host;
    AimpPluginObject* plugin = nullptr;
};

struct PixelCase {
    int x, y;
    COLORREF colour;
    const char* what;
};

void ExpectPixels(const Aimp2Host& host, const std::vector<PixelCase>& cases) {
    for (const PixelCase& c : cases)
        EXPECT_EQ(Hex(c.colour), Hex(host.Pixel(c.x, c.y)))
            << c.what << " at " << c.x << "," << c.y;
}

TEST_F(Aimp2Player, QueryHandsOutAnObjectWithItsTexts) {
    void* returned = nullptr;
    AimpPluginObject* second = host.Query(&returned);
    EXPECT_EQ(second, returned);
    EXPECT_NE(plugin, second);
    EXPECT_EQ(nullptr, host.QueryWithoutOut());
    const AimpPluginTable& t = *plugin->table;
    EXPECT_STREQ(L"kelbor", t.AuthorName(plugin));
    EXPECT_STREQ(L"Lumora-v0.2.9", t.PluginName(plugin));
    EXPECT_STREQ(L"Lumora: Visualization with LPT port for AIMP", t.PluginInfo(plugin));
    EXPECT_EQ(7u, t.PluginFlags(plugin));
    // Count, height and width start at 0.
    EXPECT_EQ(0, plugin->Word(0));
    EXPECT_EQ(0, plugin->Word(1));
    EXPECT_EQ(0, plugin->Word(2));
    t.DisplayResize(plugin, 150, 60);
    EXPECT_EQ(60, plugin->Word(1));
    EXPECT_EQ(150, plugin->Word(2));
}

// The counts go where the calls say, below 0 too; the object is never
// freed and keeps answering.
TEST_F(Aimp2Player, ReferenceCounts) {
    const AimpPluginTable& t = *plugin->table;
    std::vector<LONG> counts;
    counts.push_back(t.AddRef(plugin));
    counts.push_back(t.AddRef(plugin));
    counts.push_back(t.Release(plugin));
    counts.push_back(t.Release(plugin));
    counts.push_back(t.Release(plugin));
    EXPECT_EQ((std::vector<LONG>{1, 2, 1, 0, -1}), counts);
    EXPECT_EQ(-1, plugin->Word(0));
    EXPECT_STREQ(L"Lumora-v0.2.9", t.PluginName(plugin));
    host.Render(plugin, 150, 60);
    EXPECT_EQ(Hex(kGray), Hex(host.Pixel(2, 2)));
}

// QueryInterface answers IUnknown with the object itself (counted) and
// anything else with null.
TEST_F(Aimp2Player, QueryInterface) {
    const AimpPluginTable& t = *plugin->table;
    const IID unknown = {
        0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    const IID other = {
        0x6D1C4F21, 0x3B1A, 0x4E62, {0x9C, 0x2A, 0x51, 0x0F, 0x7E, 0x11, 0x20, 0x33}};
    void* out = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(S_OK, t.QueryInterface(plugin, &unknown, &out));
    EXPECT_EQ(plugin, out);
    EXPECT_EQ(1, plugin->Word(0));
    out = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(E_NOINTERFACE, t.QueryInterface(plugin, &other, &out));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(E_POINTER, t.QueryInterface(plugin, &unknown, nullptr));
    EXPECT_EQ(1, plugin->Word(0));
}

// Before the player has told the size (0 x 0) a render paints nothing.
TEST_F(Aimp2Player, RenderBeforeResizePaintsNothing) {
    host.SetBass(255, 255, 255, 255);
    host.RenderAtSize(plugin, 40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(Hex(RGB(1, 2, 3)), Hex(host.Pixel(x, y))) << x << "," << y;
}

// Initialize creates the engine once in the process; Deinitialize ends it
// (0) and then finds none (1).
TEST_F(Aimp2Player, InitializeAndDeinitialize) {
    AimpPluginObject* second = host.Query();
    const AimpPluginTable& t = *plugin->table;
    ASSERT_NO_FATAL_FAILURE(StartEngine(plugin));
    EXPECT_EQ(0, t.Initialize(second));
    EXPECT_EQ(0, t.Deinitialize(plugin));
    EXPECT_EQ(nullptr, WaitForEngineWindow(0));
    EXPECT_EQ(1, t.Deinitialize(second));
    ASSERT_NO_FATAL_FAILURE(StartEngine(second));
    EXPECT_EQ(0, t.Deinitialize(second));
    // Clicks without an engine do nothing.
    t.DisplayClick(plugin, 10, 10);
}

// The small display without an engine: gray, the two ladders, and no
// picture where the engine's would be.
TEST_F(Aimp2Player, SmallDisplayWithoutEngine) {
    host.SetBass(255, 255, 255, 255);
    host.Render(plugin, 150, 60);
    ExpectPixels(host, {
                           {2, 2, kGray, "background"},
                           {148, 58, kGray, "background"},
                           {46, 18, kGray, "no picture"},
                           {73, 51, kGray, "no window mark"},
                           {10, 53, kLit, "left ladder, row 0"},
                           {140, 53, kLit, "right ladder, row 0"},
                           {7, 9, kLit, "left ladder, row 11"},
                           {143, 9, kLit, "right ladder, row 11"},
                           {5, 53, kBlack, "row 0's edge"},
                           {56, 53, kGray, "past row 0's end"},
                       });
}

// Rows below the level (the bass peak / 16) are lit, the others dark.
TEST_F(Aimp2Player, LadderShowsTheLevel) {
    host.SetBass(85, 0, 0, 0);  // peak 85, level 5
    host.Render(plugin, 150, 60);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Hex(i < 5 ? kLit : kDark), Hex(SmallRow(i))) << "row " << i;
    host.SetBass(40, 40, 40, 40);  // 160 is above what is left of 85: level 10
    host.Render(plugin, 150, 60);
    EXPECT_EQ(10, SmallRowsLit());
}

// After the sound stops the peak loses an eighth and 2 more at each render.
TEST_F(Aimp2Player, PeakFalls) {
    host.SetBass(255, 255, 255, 255);
    host.Render(plugin, 150, 60);
    std::vector<int> lit = {SmallRowsLit()};
    host.SetBass(0, 0, 0, 0);
    for (int i = 0; i < 27; ++i) {
        host.Render(plugin, 150, 60);
        lit.push_back(SmallRowsLit());
    }
    const std::vector<int> expected = {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 10,
                                       9,  7,  6,  5,  5,  4,  3,  3,  2,  2,  1,  1,  1,  0};
    EXPECT_EQ(expected, lit);
}

// A render without data counts as silence.
TEST_F(Aimp2Player, RenderWithoutData) {
    host.Render(plugin, 150, 60, false);
    EXPECT_EQ(0, SmallRowsLit());
    EXPECT_EQ(Hex(kDark), Hex(SmallRow(0)));
}

// ---- with the engine: one for the whole suite -------------------------------

class Aimp2Engine : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_failure = "";
        StagedLibrary() = StagePlayerFolder(L"PlugIns");
        const DWORD stageError = GetLastError();
        SHDeleteKeyW(HKEY_CURRENT_USER, kAimpKey);
        s_aimp = new Aimp2Host;
        if (StagedLibrary().empty()) {
            s_failure = "the player's folder could not be staged (error " +
                        std::to_string(stageError) + ")";
            return;
        }
        if (!s_aimp->Load(StagedLibrary())) {
            s_failure = "the staged library did not load or has no AIMP_QueryVisual (error " +
                        std::to_string(GetLastError()) + ")";
            return;
        }
        s_plugin = s_aimp->Query();
        if (!s_plugin) {
            s_failure = "AIMP_QueryVisual gave no object";
            return;
        }
        const BOOL started = s_plugin->table->Initialize(s_plugin);
        if (started != 1) {
            s_failure = "Initialize refused the engine (" + std::to_string(started) + ")";
            return;
        }
        s_window = WaitForEngineWindow();
        if (!s_window)
            s_failure = "Initialize succeeded but no engine window appeared";
    }
    static void TearDownTestSuite() {
        if (s_plugin)
            s_plugin->table->Deinitialize(s_plugin);
        delete s_aimp;
        s_aimp = nullptr;
        s_plugin = nullptr;
        s_window = nullptr;
        SHDeleteKeyW(HKEY_CURRENT_USER, kAimpKey);
    }
    void SetUp() override { ASSERT_NE(nullptr, s_window) << "no engine: " << s_failure; }

    // Lit segments of the picture's frame in a 150 x 60 display (frame k
    // has k + 1).
    static int FrameSegments() {
        int lit = 0;
        for (int s = 0; s < 12; ++s) {
            const COLORREF c = s_aimp->Pixel(40 + 6 + 5 * s, 18);
            lit += c == kGreen || c == kRed;
        }
        return lit;
    }

    static Aimp2Host* s_aimp;
    static AimpPluginObject* s_plugin;
    static HWND s_window;
    // Which step of SetUpTestSuite gave no engine, and why.
    static std::string s_failure;
};

Aimp2Host* Aimp2Engine::s_aimp = nullptr;
AimpPluginObject* Aimp2Engine::s_plugin = nullptr;
HWND Aimp2Engine::s_window = nullptr;
std::string Aimp2Engine::s_failure;

// The small display shows a frame of the picture with the window-state
// mark (window shown) below it.
TEST_F(Aimp2Engine, SmallDisplay) {
    s_aimp->SetBass(255, 255, 255, 255);
    s_aimp->Render(s_plugin, 150, 60);
    ExpectPixels(*s_aimp, {
                              {2, 2, kGray, "background"},
                              {42, 5, kPanel, "picture"},
                              {46, 18, kGreen, "picture, segment 1"},
                              {51, 18, kGreen, "picture, segment 2"},
                              {73, 51, kGreen, "mark: window shown"},
                              {69, 43, kPanel, "mark"},
                              {10, 53, kLit, "left ladder, row 0"},
                              {140, 53, kLit, "right ladder, row 0"},
                          });
}

// Each frame stays for 130 renders (the first one after the load for
// 129); frames 1 to 11 in turn, then 1 again.
TEST_F(Aimp2Engine, PictureFramesAdvance) {
    s_aimp->Render(s_plugin, 150, 60);
    int shown = FrameSegments();
    std::vector<int> frames, lengths;
    for (int renders = 1, since = 0; renders < 12 * 131 && frames.size() < 12; ++renders) {
        s_aimp->Render(s_plugin, 150, 60);
        ++since;
        const int now = FrameSegments();
        if (now != shown) {
            frames.push_back(now);
            lengths.push_back(since);
            shown = now;
            since = 0;
        }
    }
    ASSERT_EQ(12u, frames.size());
    for (size_t i = 1; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i - 1] == 12 ? 2 : frames[i - 1] + 1, frames[i]) << i;
        EXPECT_EQ(130, lengths[i]) << i;
    }
}

// The large display is black and shows only the ladders.
TEST_F(Aimp2Engine, LargeDisplay) {
    s_aimp->SetBass(255, 255, 255, 255);
    s_aimp->Render(s_plugin, 640, 480);
    ExpectPixels(*s_aimp, {
                              {320, 240, kBlack, "between the ladders"},
                              {290, 230, kBlack, "no picture"},
                              {319, 262, kBlack, "no mark"},
                              {10, 470, kLit, "left ladder, row 0"},
                              {630, 470, kLit, "right ladder, row 0"},
                              {281, 470, kLit, "left ladder, row 0's end"},
                              {284, 470, kBlack, "past row 0"},
                              {10, 20, kLit, "left ladder, row 11"},
                              {50, 20, kLit, "left ladder, row 11's end"},
                              {53, 20, kBlack, "past row 11"},
                          });
}

// Too narrow for ladders or picture: only the background. Just too narrow
// for the ladders: the picture alone.
TEST_F(Aimp2Engine, NarrowDisplays) {
    s_aimp->SetBass(255, 255, 255, 255);
    s_aimp->Render(s_plugin, 29, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 29; ++x)
            ASSERT_EQ(Hex(kGray), Hex(s_aimp->Pixel(x, y))) << x << "," << y;
    s_aimp->Render(s_plugin, 80, 60);
    ExpectPixels(*s_aimp, {
                              {6, 53, kGray, "no ladder"},
                              {5 + 6, 18, kGreen, "picture, segment 1"},
                          });
}

bool WaitVisible(HWND window, bool visible) {
    for (int i = 0; i < 250 && (IsWindowVisible(window) != FALSE) != visible; ++i)
        Sleep(20);
    return (IsWindowVisible(window) != FALSE) == visible;
}

// A click on the display hides the shown main window, the mark follows,
// and the next click shows it again.
TEST_F(Aimp2Engine, ClickHidesAndShowsTheMainWindow) {
    ASSERT_TRUE(WaitVisible(s_window, true));
    s_plugin->table->DisplayClick(s_plugin, 75, 30);
    EXPECT_TRUE(WaitVisible(s_window, false));
    s_aimp->Render(s_plugin, 150, 60);
    EXPECT_EQ(Hex(kGroove), Hex(s_aimp->Pixel(73, 51))) << "mark: window hidden";
    s_plugin->table->DisplayClick(s_plugin, 75, 30);
    EXPECT_TRUE(WaitVisible(s_window, true));
    s_aimp->Render(s_plugin, 150, 60);
    EXPECT_EQ(Hex(kGreen), Hex(s_aimp->Pixel(73, 51))) << "mark: window shown";
}

// The player's sound reaches the port through the music analysis while the
// AIMP line runs: a loud beat lights outputs (within the 12 LEDs), and
// silence puts them out again.
TEST_F(Aimp2Engine, MusicReachesThePort) {
    std::vector<unsigned> loud, quiet;
    for (int frame = 0; frame < 200; ++frame) {
        AimpVisualData& d = s_aimp->Data();
        const bool beat = frame % 8 < 4;
        for (int c = 0; c < 2; ++c) {
            for (int i = 0; i < 256; ++i)
                d.spectrum[c][i] = beat && i < 64 ? 230 : 20;
            for (int i = 0; i < 512; ++i)
                d.waveform[c][i] = static_cast<signed char>(beat ? ((i / 8) % 2 ? 120 : -120) : 0);
        }
        s_aimp->Render(s_plugin, 150, 60);
        loud.push_back(PortOutputs());
        Sleep(10);
    }
    memset(&s_aimp->Data(), 0, sizeof(AimpVisualData));
    for (int frame = 0; frame < 200; ++frame) {
        s_aimp->Render(s_plugin, 150, 60);
        quiet.push_back(PortOutputs());
        Sleep(10);
    }
    ExpectMusicOnPort(loud, quiet);
}

}  // namespace
