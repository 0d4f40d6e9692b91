// The spectrum window: its placements (full size in the tabs dialog, half
// height in the Play page), the picture read back from its pixels, the
// clicks, the gain steps, the mode messages, the missing-library text, and
// its life (handles, class, a class left by an earlier load).
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <vector>

#include "kbbass.h"
#include "kbsources.h"
#include "kbwavein.h"
#include "letlock.h"
#include "oscspectrum.h"
#include "testhost.h"
#include "testwindow.h"
#include "windowmessages.h"

namespace {

// The line whose gain the window sets.
class GainLine : public kbSignalLine {
public:
    // Ignores its argument, so the one gain answers for whatever index is passed.
    double GetGain(int) override { return gain; }
    // Counts calls as well as storing the value, so a test can tell a step that set nothing from
    // one that set the same gain again.
    void SetGain(int, double g) override {
        gain = g;
        ++sets;
    }
    double gain = 0;
    int sets = 0;
};

// Stands in for the program around the spectrum window: it hands out the two parent windows and
// the saved mode. KeepMode updates both the running and the saved mode and logs each call in kept,
// so a test can check the number of calls as well as the value.
class SpectrumHost : public TestHost {
public:
    HWND TabsDialog() override { return tabs; }
    HWND PlayPage() override { return play; }
    uint32_t SavedMode() override { return saved; }
    void KeepMode(uint32_t m) override {
        mode = m;
        saved = m;
        kept.push_back(m);
    }
    HWND tabs = nullptr, play = nullptr;
    // The creation test expects this value in g_Music.mode.
    uint32_t saved = 2;
    std::vector<uint32_t> kept;
};

// Palette colours (red, green, blue) of the picture's entries.
COLORREF Palette(int i) {
    // RGBQUAD stores blue first and COLORREF red first, so the channels are picked by name to
    // compare with pixels read from the window.
    RGBQUAD p[256];
    SpectrumPalette(p);
    return RGB(p[i].rgbRed, p[i].rgbGreen, p[i].rgbBlue);
}

// Builds a small window tree for each test: a tabs dialog, the Play page as its child, and on that
// page one control that the half placement covers. The spectrum window is created last, because
// its parent and its first mode come from the host.
class SpectrumWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineLock.Init(LOCK_LEVEL_LIBRARY);
        g_BassStatus = 0;
        line = new GainLine;
        sources.Add(line);
        sources.Select(0);
        host.sources = &sources;
        g_MusicHost = &host;
        bass = new kbBass;
        host.tabs = MakeTestWindow(L"SpectrumTabs", PlainWindowProc, L"tabs", WS_POPUP | WS_VISIBLE,
                                   420, 260, nullptr);
        host.play = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 400, 200,
                                    host.tabs, nullptr, nullptr, nullptr);
        // A child window's id travels in the menu argument. The id marks this control as the one
        // hidden while the half-height picture is on the Play page.
        covered = CreateWindowExW(0, L"STATIC", L"keys", WS_CHILD | WS_VISIBLE, 10, 150, 100, 20,
                                  host.play, reinterpret_cast<HMENU>(kPlayPageCoveredId), nullptr,
                                  nullptr);
        // A failure here ends SetUp and skips the test body, but TearDown still runs.
        ASSERT_EQ(0u, CreateSpectrumWindow(GetModuleHandleW(nullptr), nullptr));
        window = SpectrumWindow();
        ASSERT_NE(nullptr, window);
        // Zeroed so that the 2 seen in the creation test must come from the second creation.
        g_Music.countdown = 0;
    }
    void TearDown() override {
        // Goes before the tabs dialog, whose destruction would take its child windows with it, the
        // Play page and the covered control included.
        DestroySpectrumWindow();
        DestroyWindow(host.tabs);
        delete bass;
        g_MusicHost = nullptr;
        g_BassStatus = 0;
    }
    // Fills the picture with entry `fill` and marks bitmap row 0 (the
    // bottom line) and row `top` with entries 255 and 128 + 31 at x 0..9.
    void Paint(uint8_t fill, int top) {
        // A failed assertion returns from Paint only; the calling test goes on.
        ASSERT_NE(nullptr, g_Music.bits);
        memset(g_Music.bits, fill, kPictureBytes);
        memset(g_Music.bits, 255, 10);
        // One byte is one pixel and rows count from the bottom, so the offset is the row times the
        // picture width. Entry 159 is the 128 + 31 named above.
        memset(g_Music.bits + top * kPictureWidth, 159, 10);
        // Writing to the bits does not tell Windows that the window is out of date.
        InvalidateRect(window, nullptr, FALSE);
    }
    SIZE Client() {
        RECT r;
        GetClientRect(window, &r);
        return SIZE{r.right, r.bottom};
    }

    SpectrumHost host;
    kbSignalSources sources;
    GainLine* line = nullptr;
    kbBass* bass = nullptr;
    HWND window = nullptr;
    HWND covered = nullptr;
};

TEST_F(SpectrumWindowTest, CreatedHiddenInTheTabsDialogWithTheSavedMode) {
    wchar_t text[64];
    GetClassNameW(window, text, 64);
    EXPECT_STREQ(L"OSCSpectrum", text);
    GetWindowTextW(window, text, 64);
    EXPECT_STREQ(L"\"live\" spectrum + Brisel", text);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(host.tabs, GetParent(window));
    EXPECT_EQ(2u, g_Music.mode);
    EXPECT_EQ(1u, g_Music.created);
    EXPECT_NE(nullptr, g_Music.memDC);
    // A second creation only restarts the countdown.
    g_Music.silence = 9;
    // The handle must stay the same, while silence falls from 9 to 0 and the countdown rises from
    // 0 to 2.
    CreateSpectrumWindow(GetModuleHandleW(nullptr), nullptr);
    EXPECT_EQ(window, SpectrumWindow());
    EXPECT_EQ(2u, g_Music.countdown);
    EXPECT_EQ(0u, g_Music.silence);
}

TEST_F(SpectrumWindowTest, FullPlacementShowsThePicture) {
    ShowSpectrumWindow(kSpectrumFullX, kSpectrumFullY, kSpectrumFullW, kSpectrumFullH);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(host.tabs, GetParent(window));
    EXPECT_EQ(368, Client().cx);
    EXPECT_EQ(128, Client().cy);
    EXPECT_EQ(0u, g_Music.half);
    Paint(1, 100);
    WindowPixels px(window);
    EXPECT_EQ(Palette(1), px.At(200, 50));
    // At full size, row r shows at y = 126 - r: row 0 at 126, row 100 at 26. The check at x 12
    // lies just past the ten marked pixels.
    EXPECT_EQ(Palette(255), px.At(5, 126));  // bitmap row 0 is the bottom line
    EXPECT_EQ(Palette(159), px.At(5, 26));   // row 100
    EXPECT_EQ(Palette(1), px.At(12, 126));
}

TEST_F(SpectrumWindowTest, HalfPlacementShowsTheLowerHalfInThePlayPage) {
    ShowSpectrumWindow(kSpectrumHalfX, kSpectrumHalfY, kSpectrumHalfW, kSpectrumHalfH);
    EXPECT_EQ(host.play, GetParent(window));
    EXPECT_EQ(184, Client().cx);
    EXPECT_EQ(64, Client().cy);
    EXPECT_EQ(1u, g_Music.half);
    EXPECT_FALSE(IsWindowVisible(covered));
    Paint(7, 63);
    WindowPixels px(window);
    // At half height the row r shows at y = 63 - r, so rows 0 to 63 fill the 64 lines exactly.
    EXPECT_EQ(Palette(255), px.At(5, 63));  // row 0 at the bottom of the client area
    EXPECT_EQ(Palette(159), px.At(5, 0));   // row 63 at its top
    EXPECT_EQ(Palette(7), px.At(100, 30));

    // Hiding gives the window back to the tabs dialog and uncovers the control, but the half flag
    // keeps its value.
    HideSpectrumWindow();
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(host.tabs, GetParent(window));
    EXPECT_TRUE(IsWindowVisible(covered));
    EXPECT_EQ(1u, g_Music.half);
}

TEST_F(SpectrumWindowTest, PlacementIsLimitedToThePicture) {
    ShowSpectrumWindow(0, 0, 500, 300);
    // The width is cut from 500 to 368 and the height from 300 to 127.
    EXPECT_EQ(368, g_Music.W);
    EXPECT_EQ(127, g_Music.H);
    EXPECT_EQ(368, Client().cx);
}

TEST_F(SpectrumWindowTest, ClicksCycleTheModeAndKeepIt) {
    const struct {
        UINT message;
        // A left click adds one and a right click takes one away, wrapping within 0 to 3: 3 goes
        // to 0, and 0 goes to 3.
        uint32_t from, to;
    } cases[] = {{WM_LBUTTONDOWN, 3, 0},
                 {WM_LBUTTONDOWN, 1, 2},
                 {WM_RBUTTONDOWN, 0, 3},
                 {WM_RBUTTONDOWN, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        // The click starts from the host's mode, so that is set here and not g_Music.mode.
        host.mode = c.from;
        host.kept.clear();
        // A non-zero fill, so that the 0 checked below proves the clearing.
        memset(g_Music.bits, 9, kPictureBytes);
        SendMessageW(window, c.message, 0, 0);
        ASSERT_EQ(1u, host.kept.size());
        EXPECT_EQ(c.to, host.kept[0]);
        EXPECT_EQ(0, g_Music.bits[0]);  // the picture was cleared
    }
}

TEST_F(SpectrumWindowTest, SetVisModeTakesTheSignedRemainder) {
    g_Music.mode = 0;
    // With wParam 1 the value is added to the mode, with 0 it replaces it. Here 0 - 1 leaves -1,
    // where an unsigned remainder would give 3; then 6 gives 2, and 2 + 3 = 5 gives 1.
    SendMessageW(window, WM_SET_VIS_MODE, 1, -1);
    EXPECT_EQ(static_cast<uint32_t>(-1), g_Music.mode);
    SendMessageW(window, WM_SET_VIS_MODE, 0, 6);
    EXPECT_EQ(2u, g_Music.mode);
    SendMessageW(window, WM_SET_VIS_MODE, 1, 3);
    EXPECT_EQ(1u, g_Music.mode);
}

TEST_F(SpectrumWindowTest, GainStepsMoveTheTrackbarWithinItsRange) {
    HWND page =
        MakeTestWindow(L"SpectrumMusicPage", PlainWindowProc, L"music", WS_POPUP, 300, 60, nullptr);
    HWND bar = CreateWindowExW(0, TRACKBAR_CLASSW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 30, page,
                               reinterpret_cast<HMENU>(1021), nullptr, nullptr);
    SendMessageW(bar, TBM_SETRANGE, FALSE, MAKELPARAM(0, 100));
    host.musicPage = page;
    // A non-zero cap refuses the step when the position is already above it: 17 with cap 16 stays,
    // 16 moves to 17. The gain is (position + 0.5) / 100, so 39 gives 0.395. At either end the
    // position stays put, yet the gain is still set.
    const struct {
        int before;
        WPARAM cap;
        LPARAM step;
        int after;
        double gain;  // -1: not set
    } cases[] = {
        {17, 16, 1, 17, -1},     {16, 16, 1, 17, 0.175}, {40, 0, -1, 39, 0.395},
        {100, 0, 1, 100, 1.005}, {0, 0, -1, 0, 0.005},   {99, 0, 1, 100, 1.005},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        SendMessageW(bar, TBM_SETPOS, TRUE, c.before);
        line->sets = 0;
        SendMessageW(window, WM_GAIN_STEP, c.cap, c.step);
        EXPECT_EQ(c.after, SendMessageW(bar, TBM_GETPOS, 0, 0));
        if (c.gain < 0) {
            EXPECT_EQ(0, line->sets);
        } else {
            EXPECT_EQ(1, line->sets);
            EXPECT_DOUBLE_EQ(c.gain, line->gain);
        }
    }
    // Cleared first, so the host does not hand out a destroyed window.
    host.musicPage = nullptr;
    DestroyWindow(page);
}

TEST_F(SpectrumWindowTest, MissingLibraryTextAtBothPlacements) {
    const int places[][4] = {{kSpectrumFullX, kSpectrumFullY, kSpectrumFullW, kSpectrumFullH},
                             {kSpectrumHalfX, kSpectrumHalfY, kSpectrumHalfW, kSpectrumHalfH}};
    for (const auto& p : places) {
        SCOPED_TRACE(p[2]);
        ShowSpectrumWindow(p[0], p[1], p[2], p[3]);
        const RECT all = {0, 0, Client().cx, Client().cy};
        // White text in the 8-bit picture takes the palette's whitest entry.
        g_BassStatus = 0;
        Paint(0, 1);
        EXPECT_EQ(10, WindowPixels(window).Count(all, Palette(255)));  // the marked bottom line
        // More than 40 pixels means the text added over 30 to the ten marked ones. The status is
        // still -2 when the next placement starts, hence the reset at the top of each pass.
        g_BassStatus = -2;
        Paint(0, 1);
        EXPECT_GT(WindowPixels(window).Count(all, Palette(255)), 40);
    }
}

// Holds the engine lock on a second thread: events[0] reports that it is taken, events[1] asks for
// its release. The timeout keeps a failed test from hanging.
DWORD WINAPI HoldLock(void* arg) {
    HANDLE* events = static_cast<HANDLE*>(arg);
    EngineLock.Lock();
    SetEvent(events[0]);
    WaitForSingleObject(events[1], 5000);
    EngineLock.Unlock();
    return 0;
}

TEST_F(SpectrumWindowTest, PaintLeavesTheWindowToABusyAnalysis) {
    ShowSpectrumWindow(kSpectrumFullX, kSpectrumFullY, kSpectrumFullW, kSpectrumFullH);
    // Finishes any pending paint before the lock is taken, so the later one is the paint under
    // test.
    UpdateWindow(window);
    HANDLE events[2] = {CreateEventW(nullptr, TRUE, FALSE, nullptr),
                        CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    HANDLE thread = CreateThread(nullptr, 0, HoldLock, events, 0, nullptr);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(events[0], 5000));
    InvalidateRect(window, nullptr, FALSE);
    // The release is signalled only after this call, so a paint that waited would stall until
    // HoldLock timed out.
    UpdateWindow(window);  // must not wait for the lock
    // The update region must be empty even though the lock was busy; otherwise Windows would keep
    // sending WM_PAINT.
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
    SetEvent(events[1]);
    // The thread uses the events array on this stack, so it has to end before the test returns.
    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
    CloseHandle(events[0]);
    CloseHandle(events[1]);
}

TEST_F(SpectrumWindowTest, DestroyClearsEveryHandleAndTheClass) {
    DestroySpectrumWindow();
    EXPECT_EQ(nullptr, SpectrumWindow());
    EXPECT_EQ(0u, g_Music.created);
    EXPECT_EQ(nullptr, g_Music.memDC);
    EXPECT_EQ(nullptr, g_Music.bitmap);
    EXPECT_EQ(nullptr, g_Music.bits);
    WNDCLASSW wc;
    // The lookup fails only if the class was unregistered along with the window.
    EXPECT_FALSE(GetClassInfoW(GetModuleHandleW(nullptr), SPECTRUM_CLASS, &wc));
    // Made again, it works again.
    CreateSpectrumWindow(GetModuleHandleW(nullptr), nullptr);
    EXPECT_NE(nullptr, SpectrumWindow());
    EXPECT_NE(nullptr, g_Music.bits);
}

TEST_F(SpectrumWindowTest, AClassLeftByAnEarlierLoadIsReplaced) {
    // The fixture's window and class must go first, or registering the same class name again would
    // fail.
    DestroySpectrumWindow();
    WNDCLASSW stale = {};
    stale.lpfnWndProc = PlainWindowProc;
    stale.hInstance = GetModuleHandleW(nullptr);
    stale.lpszClassName = SPECTRUM_CLASS;
    ASSERT_TRUE(RegisterClassW(&stale));
    CreateSpectrumWindow(GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, SpectrumWindow());
    // Shows that the window runs the real procedure and not the one from the stale class.
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(SpectrumWindowProc),
              GetWindowLongPtrW(SpectrumWindow(), GWLP_WNDPROC));
    EXPECT_NE(nullptr, g_Music.bits);
}

}  // namespace
