// The Play page's path shortening and status text; the Music page's gain
// steps and the filter popup's placement.
#include <gtest/gtest.h>

#include <string>

#include "page_music.h"
#include "page_play.h"

// Checks plain value functions without opening a window, mostly through tables that pair an input
// with its result. Limits are pinned by neighbouring rows, one on each side of the point where the
// result changes. Paths of up to 45 characters stay whole; longer ones keep their first 10 and
// last 30 characters around three dots.
TEST(PlayStatus, PathShortening) {
    // "C:\" has 3 characters and "\b.txt" has 6, so 36 letters between them make 45 and 37 make
    // 46.
    const std::wstring p45 = L"C:\\" + std::wstring(36, L'a') + L"\\b.txt";  // 45
    const std::wstring p46 = L"C:\\" + std::wstring(37, L'a') + L"\\b.txt";  // 46
    ASSERT_EQ(45u, p45.size());
    ASSERT_EQ(46u, p46.size());
    // Russian folder names are shortened by characters like any other.
    const std::wstring ru = L"C:\\\x041C\x043E\x0438 \x0441\x043A\x0440\x0438\x043F\x0442\x044B\\" +
                            std::wstring(30, L'\x0436') + L"\\\x0448\x043E\x0443.txt";
    struct PathCase {
        std::wstring path;
        std::wstring shown;
    };
    const PathCase cases[] = {
        {L"", L""},
        {L"autorun.txt", L"autorun.txt"},
        {p45, p45},
        {p46, p46.substr(0, 10) + L"..." + p46.substr(16)},
        {ru, ru.substr(0, 10) + L"..." + ru.substr(ru.size() - 30)},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(c.shown, std::wstring(ShortenScriptPath(c.path.c_str()).CStr()));
    // 10 + 3 + 30 = 43: the tail from position 16 of 46 characters is 30 long.
    EXPECT_EQ(43u, std::wstring(ShortenScriptPath(p46.c_str()).CStr()).size());
    EXPECT_STREQ(L"", ShortenScriptPath(nullptr).CStr());
}

TEST(PlayStatus, StatusText) {
    EXPECT_STREQ(L"Script file: autorun.txt\r\nKernel: Play\r\nCompiler: Compiled 3 lines",
                 ScriptStatusText(L"Script file: ", L"autorun.txt", false, L"Kernel: Play",
                                  L"Compiler: Compiled 3 lines")
                     .CStr());
    // The true flag puts a star after the name. Null kernel and compiler texts leave their lines
    // empty, but both line breaks stay.
    EXPECT_STREQ(L"---a.txt*\r\n\r\n",
                 ScriptStatusText(L"---", L"a.txt", true, nullptr, nullptr).CStr());
}

TEST(MusicValues, GainRoundTripKeepsThePosition) {
    for (int position = 0; position <= kGainSliderMax; ++position)
        EXPECT_EQ(position, GainToSlider(SliderToGain(position))) << position;
    struct GainCase {
        double gain;
        int position;
    };
    // Gains round to the nearest hundredth, halves upwards: 0.004 gives 0 and 0.005 gives 1.
    // Values outside 0 to 1 are held at the ends, so 1.7 gives 100 and -0.5 gives 0.
    static const GainCase cases[] = {
        {0.0, 0},    {0.004, 0},   {0.005, 1}, {0.01, 1},  {0.289999, 29}, {0.29f, 29},
        {0.994, 99}, {0.996, 100}, {1.0, 100}, {1.7, 100}, {-0.5, 0},
    };
    for (const GainCase& c : cases)
        EXPECT_EQ(c.position, GainToSlider(c.gain)) << c.gain;
    // The gain has float precision: 0.29f widened to double is not the double 0.29.
    EXPECT_DOUBLE_EQ(static_cast<double>(0.29f), SliderToGain(29));
}

TEST(MusicValues, FilterPopupStaysOnScreen) {
    struct PopupCase {
        POINT click;
        POINT at;
    };
    // The popup takes 51 by 224. When click plus size reaches the screen's edge, the popup moves
    // to the other side of the click, each axis by itself: 973 - 51 = 922 and 544 - 224 = 320.
    static const PopupCase cases[] = {
        {{100, 100}, {100, 100}},
        {{972, 100}, {972, 100}},  // 972 + 51 = 1023: still inside a 1024 screen
        {{973, 100}, {922, 100}},  // 973 + 51 reaches the width
        {{100, 543}, {100, 543}},  // 543 + 224 = 767
        {{100, 544}, {100, 320}},
        {{1000, 700}, {949, 476}},
    };
    for (const PopupCase& c : cases) {
        const POINT at = FilterPopupPosition(c.click, 1024, 768);
        EXPECT_EQ(c.at.x, at.x) << c.click.x << "," << c.click.y;
        EXPECT_EQ(c.at.y, at.y) << c.click.x << "," << c.click.y;
    }
}
