// vis_brisel.dll inside a stand-in Winamp: the header and its four modules,
// the three Background Bass modules on the simulated port (levels, peak
// hold and fall, a port layer that cannot be opened, the port libraries
// released with the library), the About box, and the engine module: its
// version line and its window classes on each load of the library.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlwapi.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "playerfolder.h"
#include "simport.h"
#include "testfiles.h"
#include "testprocess.h"
#include "testregistry.h"
#include "testwindow.h"
#include "versionline.h"
#include "winamphost.h"

namespace {

const wchar_t kWinampKey[] = L"SOFTWARE\\kelbor\\brisel\\Winamp";

std::wstring& StagedLibrary() {
    static std::wstring path;
    return path;
}

// Spectrum byte 3 of channel 0 carries the bass; the rest of the data is
// noise the modules must not look at.
void PutBass(WinampVisModule& m, unsigned char bass) {
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 576; ++i) {
            m.spectrumData[c][i] = static_cast<unsigned char>(i * 7 + c);
            m.waveformData[c][i] = static_cast<unsigned char>(i * 13 + c);
        }
    m.spectrumData[0][3] = bass;
}

class WinampPlayer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StagedLibrary() = StagePlayerFolder(L"Plugins"); }
    void SetUp() override {
        ASSERT_FALSE(StagedLibrary().empty()) << "the player's folder could not be staged";
        SHDeleteKeyW(HKEY_CURRENT_USER, kWinampKey);
        ASSERT_TRUE(SetRegDword(HKEY_CURRENT_USER, kWinampKey, L"plugin", 0));  // the LPT port
        ASSERT_TRUE(host.Load(StagedLibrary()));
    }
    void TearDown() override {
        host.Unload();
        SHDeleteKeyW(HKEY_CURRENT_USER, kWinampKey);
    }

    // Renders module `index` once per byte of `bass` on the visualisation
    // thread and gives the port's outputs after each Render.
    std::vector<unsigned> RenderBass(int index, const std::vector<unsigned char>& bass,
                                     std::vector<int>* results = nullptr) {
        std::vector<unsigned> outputs;
        std::vector<int> got;
        host.StartRendering(
            index,
            [&bass](unsigned frame, WinampVisModule& m) {
                if (frame >= bass.size())
                    return false;
                PutBass(m, bass[frame]);
                return true;
            },
            [&outputs, &got](unsigned, int result) {
                outputs.push_back(PortOutputs());
                got.push_back(result);
            });
        EXPECT_TRUE(host.WaitRenderingEnds(30000));
        if (results)
            *results = got;
        return outputs;
    }

    WinampHost host;
};

TEST_F(WinampPlayer, HeaderLeadsToFourModules) {
    WinampVisHeader* h = host.Header();
    EXPECT_EQ(0x101, h->version);
    EXPECT_STREQ("Lumora-v0.2.9 - Plugin for Winamp", h->description);
    const std::vector<WinampVisModule*> modules = host.Modules();
    ASSERT_EQ(4u, modules.size());
    const char* const names[] = {"Lumora", "Background Bass 12 Leds Line",
                                 "Background Bass 8 Leds Line", "Background Bass 12 Leds Ring"};
    for (size_t i = 0; i < modules.size(); ++i) {
        const WinampVisModule& m = *modules[i];
        SCOPED_TRACE(names[i]);
        EXPECT_STREQ(names[i], m.description);
        EXPECT_EQ(25, m.delayMs);
        EXPECT_EQ(2, m.spectrumNch);
        EXPECT_EQ(2, m.waveformNch);
        EXPECT_EQ(0, m.sRate);
        EXPECT_EQ(0, m.nCh);
        EXPECT_EQ(0, m.latencyMs);
        EXPECT_TRUE(m.Config && m.Init && m.Render && m.Quit);
        EXPECT_EQ(nullptr, m.userData);
    }
    // The three Background Bass modules share their callbacks but Render.
    EXPECT_EQ(modules[1]->Init, modules[2]->Init);
    EXPECT_EQ(modules[1]->Quit, modules[3]->Quit);
    EXPECT_NE(modules[1]->Render, modules[2]->Render);
    EXPECT_NE(modules[0]->Init, modules[1]->Init);
    EXPECT_EQ(modules[0]->Config, modules[3]->Config);
    // Past either end of the table.
    EXPECT_EQ(nullptr, h->getModule(4));
    EXPECT_EQ(nullptr, h->getModule(-1));
    EXPECT_EQ(modules[3], h->getModule(3));
}

TEST_F(WinampPlayer, NullRecordsFail) {
    for (WinampVisModule* m : host.Modules()) {
        SCOPED_TRACE(m->description);
        EXPECT_EQ(1, m->Init(nullptr));
    }
}

// A constant full spectrum byte lights each module's whole bar; the ring's
// 13 bits lose the one above the port's 12.
TEST_F(WinampPlayer, BackgroundBassFullScale) {
    const struct {
        int index;
        unsigned word;
    } cases[] = {{1, 0xFFF}, {2, 0x0FF}, {3, 0xFFF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        ASSERT_EQ(0, host.Init(c.index));
        std::vector<int> results;
        EXPECT_EQ(std::vector<unsigned>(3, c.word), RenderBass(c.index, {255, 255, 255}, &results));
        EXPECT_EQ(std::vector<int>(3, 0), results);
        host.Quit(c.index);
        // Without its port object a Render draws nothing.
        WinampVisModule* m = host.Header()->getModule(c.index);
        EXPECT_EQ(1, m->Render(m));
    }
}

// Rising levels: one LED for every step of the module (5376, 7680 and
// 8960 units of byte * 256); a level of 20 * 256 lights none.
TEST_F(WinampPlayer, BackgroundBassLevels) {
    const struct {
        int index;
        std::vector<unsigned char> bass;
        std::vector<unsigned> words;
    } cases[] = {
        {1,
         {20, 21, 42, 63, 84, 105, 126, 147, 168, 189, 210, 231, 252, 255},
         {0x000, 0x001, 0x003, 0x007, 0x00F, 0x01F, 0x03F, 0x07F, 0x0FF, 0x1FF, 0x3FF, 0x7FF, 0xFFF,
          0xFFF}},
        {2,
         {20, 30, 60, 90, 120, 150, 180, 210, 240, 255},
         {0x00, 0x01, 0x03, 0x07, 0x0F, 0x1F, 0x3F, 0x7F, 0xFF, 0xFF}},
        {3,
         {20, 35, 70, 105, 140, 175, 210, 255},
         {0x000, 0x040, 0x0E0, 0x1F0, 0x3F8, 0x7FC, 0xFFE, 0xFFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        ASSERT_EQ(0, host.Init(c.index));
        EXPECT_EQ(c.words, RenderBass(c.index, c.bass));
        host.Quit(c.index);
    }
}

// After the bass stops the peak stays for five renders, then falls by a
// sixth of what is left at every render.
TEST_F(WinampPlayer, BackgroundBassHoldsThenFalls) {
    const std::vector<unsigned char> drop = {255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const struct {
        int index;
        std::vector<unsigned> words;
    } cases[] = {
        {1, {0xFFF, 0xFFF, 0xFFF, 0xFFF, 0xFFF, 0xFFF, 0x3FF, 0x0FF, 0x07F, 0x01F, 0x00F}},
        {2, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x1F, 0x0F, 0x0F, 0x07}},
        {3, {0xFFF, 0xFFF, 0xFFF, 0xFFF, 0xFFF, 0xFFF, 0xFFE, 0x7FC, 0x3F8, 0x1F0, 0x0E0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        ASSERT_EQ(0, host.Init(c.index));
        EXPECT_EQ(c.words, RenderBass(c.index, drop));
        host.Quit(c.index);
    }
}

// A port layer that cannot be opened (the WinRing0 driver refuses): Init
// fails, Render draws nothing and the port keeps its outputs.
TEST_F(WinampPlayer, BackgroundBassWithoutPortLayer) {
    ASSERT_EQ(0, host.Init(1));
    RenderBass(1, {0});
    host.Quit(1);
    host.Unload();
    ASSERT_TRUE(host.Load(StagedLibrary()));
    SetEnvironmentVariableW(L"LUMORA_WINRING0_INIT", L"0");
    const int init = host.Init(1);
    const uint32_t writes = SimPortWriteCount();
    std::vector<int> results;
    RenderBass(1, {255, 255}, &results);
    SetEnvironmentVariableW(L"LUMORA_WINRING0_INIT", nullptr);
    EXPECT_EQ(1, init);
    EXPECT_EQ(std::vector<int>(2, 1), results);
    EXPECT_EQ(writes, SimPortWriteCount());
    EXPECT_EQ(0u, PortOutputs());
}

// The port library a Background Bass module opened goes with the engine
// library.
TEST_F(WinampPlayer, UnloadReleasesThePortLibraries) {
    ASSERT_EQ(nullptr, GetModuleHandleW(L"WinRing0.dll"));
    ASSERT_EQ(0, host.Init(2));
    RenderBass(2, {255});
    EXPECT_NE(nullptr, GetModuleHandleW(L"WinRing0.dll"));
    host.Quit(2);
    EXPECT_NE(nullptr, GetModuleHandleW(L"WinRing0.dll"));  // the layer stays open until the unload
    host.Unload();
    EXPECT_EQ(nullptr, GetModuleHandleW(L"WinRing0.dll"));
}

// A player that ends while a Background Bass module runs: the library
// leaves the port library alone, whose own end has come first, and the
// process ends normally. A player that unloads the library first closes
// the port library through the library.
TEST_F(WinampPlayer, ProcessEndLeavesThePortLibraryAlone) {
    const std::wstring log = TempPath(L"winring0", L".txt");
    SetEnvironmentVariableW(L"LUMORA_WINRING0_LOG", log.c_str());
    const struct {
        const wchar_t* mode;
        std::string log;
    } cases[] = {{L"unload", "DeinitializeOls\n"}, {L"exit", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        DeleteFileW(log.c_str());
        const ProgramOutput run =
            RunProgram(L"\"" + ExeFolder() + L"winamp_exit.exe\" " + c.mode, 30000);
        EXPECT_EQ(0u, run.exitCode);
        std::string written;
        if (FILE* f = _wfopen(log.c_str(), L"rb")) {
            char buffer[256];
            size_t n = fread(buffer, 1, sizeof buffer, f);
            written.assign(buffer, n);
            fclose(f);
        }
        EXPECT_EQ(c.log, written);
    }
    SetEnvironmentVariableW(L"LUMORA_WINRING0_LOG", nullptr);
    DeleteFileW(log.c_str());
}

// ---- the About box --------------------------------------------------------

struct AboutWatch {
    HWND player;
    HWND box = nullptr;
    HWND owner = nullptr;
    std::wstring text;
    int boxesWhileOpen = 0;
    unsigned configsBack = 0;
    const WinampHost* host = nullptr;
};

struct AboutBoxes {
    HWND found;
    int count;
};

BOOL CALLBACK CountAboutProc(HWND w, LPARAM p) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    wchar_t title[64] = L"";
    GetWindowTextW(w, title, 64);
    if (pid == GetCurrentProcessId() && lstrcmpW(title, L"About Lumora") == 0 &&
        IsWindowVisible(w)) {
        reinterpret_cast<AboutBoxes*>(p)->found = w;
        ++reinterpret_cast<AboutBoxes*>(p)->count;
    }
    return TRUE;
}

// The visible "About Lumora" boxes of this process; the last one found.
int CountAbout(HWND* found) {
    AboutBoxes boxes = {nullptr, 0};
    EnumWindows(CountAboutProc, reinterpret_cast<LPARAM>(&boxes));
    *found = boxes.found;
    return boxes.count;
}

// Watches for the box from another thread: asks the player for a second
// Config while the box is open, counts the boxes once that Config has
// returned (a second box would have kept it from returning), then presses OK.
DWORD WINAPI WatchAbout(void* param) {
    AboutWatch& w = *static_cast<AboutWatch*>(param);
    if (!PumpUntil([&w] { return CountAbout(&w.box) != 0; }, 30000))
        return 1;
    w.owner = GetWindow(w.box, GW_OWNER);
    wchar_t text[1024] = L"";
    GetDlgItemTextW(w.box, 0xFFFF, text, 1024);
    w.text = text;
    const unsigned before = w.host->ConfigsReturned();
    PostMessageW(w.player, WinampHost::kCallConfig, 0, 0);
    PumpUntil([&w, before] { return w.host->ConfigsReturned() != before; }, 30000);
    w.configsBack = w.host->ConfigsReturned();
    HWND last = nullptr;
    w.boxesWhileOpen = CountAbout(&last);
    PostMessageW(w.box, WM_COMMAND, IDOK, 0);
    return 0;
}

// Config shows one box owned by the player's window; a Config from the
// player's window while it is open returns at once; after OK the next
// Config shows it again.
TEST_F(WinampPlayer, ConfigShowsTheAboutBoxOnce) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        AboutWatch watch;
        watch.player = host.Window();
        watch.host = &host;
        HANDLE watcher = CreateThread(nullptr, 0, WatchAbout, &watch, 0, nullptr);
        host.Config(round == 0 ? 0 : 3);  // returns when the box is closed
        // The watcher's own waits are bounded; it uses `watch` until it ends.
        WaitForSingleObject(watcher, INFINITE);
        CloseHandle(watcher);
        ASSERT_NE(nullptr, watch.box);
        EXPECT_EQ(host.Window(), watch.owner);
        EXPECT_EQ(0u, watch.text.find(L"    Lumora plugin for Winamp v0.2.9 (Build 14)    \n"))
            << watch.text.c_str();
        EXPECT_GT(watch.text.size(), 60u);  // the maker's lines follow
        EXPECT_EQ(1u + round, watch.configsBack);
        EXPECT_EQ(1, watch.boxesWhileOpen);
    }
}

// ---- the engine module ----------------------------------------------------

// Init creates the engine for the player's window; a second Init while it
// lives fails; Quit destroys it (its window goes), a second Quit finds
// none, and the next Init succeeds again.
TEST_F(WinampPlayer, EngineModuleLifecycle) {
    ASSERT_EQ(0, host.Init(0));
    ASSERT_NE(nullptr, WaitForEngineWindow());
    EXPECT_EQ(1, host.Init(0));
    host.Quit(0);
    EXPECT_EQ(nullptr, WaitForEngineWindow(0));
    host.Quit(0);
    ASSERT_EQ(0, host.Init(0));
    EXPECT_NE(nullptr, WaitForEngineWindow());
    host.Quit(0);
}

// Each load of the library traces the Windows version when the engine is
// created, before anything else of that load has asked for it: the line
// carries the system's numbers every time.
TEST_F(WinampPlayer, EachLoadTracesTheSystemsVersion) {
    const std::wstring folder = StagedLibrary().substr(0, StagedLibrary().find_last_of(L'\\') + 1);
    const std::wstring log = folder + L"brisel-log.txt";
    host.Unload();
    DeleteFileW(log.c_str());
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        ASSERT_TRUE(host.Load(StagedLibrary()));
        ASSERT_EQ(0, host.Init(0));
        ASSERT_NE(nullptr, WaitForEngineWindow());
        host.Quit(0);
        host.Unload();
        // Each load writes the log anew.
        const std::vector<std::wstring> lines = VersionLines(ReadUtf16File(log));
        ASSERT_EQ(1u, lines.size());
        EXPECT_EQ(SystemVersionLine(), lines[0]);
    }
    ASSERT_TRUE(host.Load(StagedLibrary()));
}

// bass.dll, which the engine loads with its settings, goes with the engine,
// also when a quit ends the engine's message loop before its stepwise
// shutdown has come to bass.dll (the player posts one while it waits for the
// engine's thread, which a busy machine makes late).
TEST_F(WinampPlayer, BassDllGoesWithTheEngine) {
    for (const bool quitFirst : {false, true}) {
        SCOPED_TRACE(quitFirst ? "a quit ends the loop first" : "the player's Quit");
        ASSERT_EQ(nullptr, GetModuleHandleW(L"bass.dll"));
        ASSERT_EQ(0, host.Init(0));
        const HWND engine = WaitForEngineWindow();
        ASSERT_NE(nullptr, engine);
        EXPECT_NE(nullptr, GetModuleHandleW(L"bass.dll"));
        if (quitFirst) {
            PostThreadMessageW(GetWindowThreadProcessId(engine, nullptr), WM_QUIT, 0, 0);
            // The thread's windows go when it ends.
            EXPECT_TRUE(PumpUntil([engine] { return !IsWindow(engine); }, 30000));
        }
        host.Quit(0);
        host.Unload();
        const HMODULE left = GetModuleHandleW(L"bass.dll");
        EXPECT_EQ(nullptr, left) << "bass.dll outlives the engine";
        if (left)
            FreeLibrary(left);  // so that the tests after this one find the process as it was
        ASSERT_TRUE(host.Load(StagedLibrary()));
    }
}

// The Pins view's class belongs to the library: an unload takes it away
// with the other classes, so that no class of the process points at the
// unloaded code, and the next load shows the Pins view again.
TEST_F(WinampPlayer, ThePinsViewClassGoesWithTheLibrary) {
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        if (load > 0) {
            ASSERT_TRUE(host.Load(StagedLibrary()));
        }
        HMODULE library = host.Library();
        ASSERT_EQ(0, host.Init(0));
        HWND engine = WaitForEngineWindow();
        ASSERT_NE(nullptr, engine);
        ASSERT_TRUE(ShowEngineTab(engine, 3));
        EXPECT_TRUE(PumpUntil(
            [engine] { return EngineDescendant(engine, L"JAFXPSTZ_LPT_PINS") != nullptr; }, 30000))
            << "the Pins view does not show";
        WNDCLASSEXW info = {sizeof(info)};
        EXPECT_TRUE(GetClassInfoExW(library, L"JAFXPSTZ_LPT_PINS", &info));
        host.Quit(0);
        host.Unload();
        EXPECT_FALSE(GetClassInfoExW(library, L"JAFXPSTZ_LPT_PINS", &info))
            << "the class outlives the library";
    }
    ASSERT_TRUE(host.Load(StagedLibrary()));
}

// The visualisation thread renders on while the engine is created and
// destroyed on the player's thread: every Render returns (0, or 1 while no
// engine is there), nothing hangs.
TEST_F(WinampPlayer, RenderingGoesOnWhileTheEngineComesAndGoes) {
    volatile LONG badResults = 0;
    host.StartRendering(
        0,
        [](unsigned frame, WinampVisModule& m) {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 576; ++i) {
                    m.spectrumData[c][i] =
                        static_cast<unsigned char>(frame % 4 < 2 && i < 100 ? 230 : 10);
                    m.waveformData[c][i] = static_cast<unsigned char>((i / 8) % 2 ? 100 : -100);
                }
            return true;
        },
        [&badResults](unsigned, int result) {
            if (result != 0 && result != 1)
                InterlockedIncrement(&badResults);
        });
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(0, host.Init(0));
        ASSERT_NE(nullptr, WaitForEngineWindow());
        const unsigned before = host.Rendered();
        WinampHost::Pump(1000);
        EXPECT_GT(host.Rendered(), before + 10);
        host.Quit(0);
    }
    const unsigned before = host.Rendered();
    WinampHost::Pump(500);
    EXPECT_GT(host.Rendered(), before + 5);
    host.StopRendering();
    EXPECT_EQ(0, badResults);
}

// One engine for the suite, on the player's window.
class WinampEngine : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        StagedLibrary() = StagePlayerFolder(L"Plugins");
        SHDeleteKeyW(HKEY_CURRENT_USER, kWinampKey);
        SetRegDword(HKEY_CURRENT_USER, kWinampKey, L"plugin", 0);
        s_player = new WinampHost;
        if (StagedLibrary().empty())
            s_missing = "the player's folder could not be staged";
        else if (!s_player->Load(StagedLibrary()))
            s_missing = "the library does not load";
        else if (s_player->Init(0) != 0)
            s_missing = "Init fails";
        else if (!(s_window = WaitForEngineWindow()))
            s_missing = "the engine's window does not show";
    }
    static void TearDownTestSuite() {
        if (s_window)
            s_player->Quit(0);
        delete s_player;
        s_player = nullptr;
        s_window = nullptr;
        SHDeleteKeyW(HKEY_CURRENT_USER, kWinampKey);
    }
    void SetUp() override { ASSERT_NE(nullptr, s_window) << "no engine: " << s_missing; }

    static WinampHost* s_player;
    static HWND s_window;
    // Why the suite has no engine.
    static const char* s_missing;
};

WinampHost* WinampEngine::s_player = nullptr;
HWND WinampEngine::s_window = nullptr;
const char* WinampEngine::s_missing = "";

// The player's sound reaches the port through the music analysis: a loud
// beat rendered every 25 ms lights outputs (within the 12 LEDs), and
// silence puts them out again.
TEST_F(WinampEngine, MusicReachesThePort) {
    std::vector<unsigned> loud, quiet;
    s_player->StartRendering(
        0,
        [](unsigned frame, WinampVisModule& m) {
            if (frame >= 400)
                return false;
            const bool beat = frame < 200 && frame % 8 < 4;
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 576; ++i) {
                    m.spectrumData[c][i] = beat && i < 100 ? 230 : (frame < 200 ? 20 : 0);
                    m.waveformData[c][i] =
                        static_cast<unsigned char>(beat ? ((i / 8) % 2 ? 120 : -120) : 0);
                }
            return true;
        },
        [&loud, &quiet](unsigned frame, int result) {
            (frame < 200 ? loud : quiet).push_back(PortOutputs());
        });
    ASSERT_TRUE(s_player->WaitRenderingEnds(60000));
    ExpectMusicOnPort(loud, quiet);
}

// Closing the engine's window hands the request to the player: command
// 40192 to its window; the engine stays.
TEST_F(WinampEngine, ClosingTheWindowAsksThePlayer) {
    PostMessageW(s_window, WM_CLOSE, 0, 0);
    std::vector<WPARAM> commands;
    PumpUntil(
        [&commands] {
            commands = s_player->Commands();
            return !commands.empty();
        },
        30000);
    EXPECT_EQ(std::vector<WPARAM>{40192}, commands);
    EXPECT_TRUE(IsWindow(s_window));
    EXPECT_EQ(1, s_player->Init(0));
}

}  // namespace
