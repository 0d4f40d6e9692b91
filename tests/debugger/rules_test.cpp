// The debugger's decisions that need no window: which files open, where the
// view scrolls for the current line, the caption, and the line marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dwglobals.h"
#include "dwrules.h"
#include "guarded.h"

namespace {

struct BomCase {
    const char* name;
    std::vector<unsigned char> start;
    bool accepted;
};

TEST(FileStart, ByteOrderMarkRule) {
    const BomCase cases[] = {
        {"empty file", {}, true},
        {"one byte", {'a'}, true},
        {"two bytes", {'a', 'b'}, true},
        {"three ANSI bytes", {'a', 'b', 'c'}, false},
        {"little-endian mark", {0xFF, 0xFE, 'a', 0}, true},
        {"big-endian mark", {0xFE, 0xFF, 0, 'a'}, true},
        {"mark alone plus one byte", {0xFF, 0xFE, 0}, true},
        {"half a mark", {0xFF, 'a', 0}, false},
        {"marks swapped in place", {0xFE, 0xFE, 0}, false},
        {"UTF-8 mark", {0xEF, 0xBB, 0xBF, 'a'}, false},
    };
    for (const BomCase& c : cases) {
        SCOPED_TRACE(c.name);
        GuardedBlock block(c.start.empty() ? 1 : c.start.size());
        unsigned char* bytes = block.As<unsigned char>();
        if (!c.start.empty())
            memcpy(bytes, c.start.data(), c.start.size());
        else
            bytes = bytes + 1;  // the guard page: nothing may be read
        EXPECT_EQ(c.accepted, FileStartAccepted(bytes, c.start.size()));
    }
}

struct ScrollCase {
    const char* name;
    int line;
    int maximum;   // lines - 1
    int position;  // first visible line from 0
    int page;      // visible lines
    int delta;
};

TEST(ScrollTarget, CurrentLineComesIntoView) {
    // 100 lines, 20 on a page: V = 19, M = 80.
    const ScrollCase cases[] = {
        {"on the page, top row", 11, 99, 10, 20, 0},
        {"on the page, middle", 20, 99, 10, 20, 0},
        {"below the page goes to the third row", 40, 99, 10, 20, 27},
        {"line P + V, the last the rule leaves alone", 29, 99, 10, 20, 0},
        {"line P + V + 1, the page's last row, goes to the third row", 30, 99, 10, 20, 17},
        {"just below the last row", 31, 99, 10, 20, 18},
        {"one line above the top row", 10, 99, 10, 20, -10},
        {"far above goes to the middle", 30, 99, 50, 20, -30},
        {"above, near the start: raised to 0", 3, 99, 50, 20, -50},
        {"below, near the end: not above M", 99, 99, 10, 20, 86},
        {"line 1 from the middle", 1, 99, 40, 20, -40},
        {"no line, at the top", 0, 99, 0, 20, 0},
        {"short text, all on the page", 5, 9, 0, 20, 0},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollState s = {0, c.maximum, c.position, c.page};
        EXPECT_EQ(c.delta, ScrollToLineDelta(c.line, s));
    }
}

TEST(ScrollTarget, AboveThePageTargetIsLowered) {
    // 100 lines, page 20: M = 80. A target computed above M is lowered to M
    // only for lines above the page (the other branch has no upper bound).
    ScrollState s = {0, 99, 95, 20};  // a position past M (an edit may allow it)
    EXPECT_EQ(80 - 95, ScrollToLineDelta(94, s));
}

struct TitleCase {
    const char* name;
    const wchar_t* document;
    int number;
    bool unsaved;
    bool prefix;
    const wchar_t* title;
};

TEST(FrameTitle, Composition) {
    const TitleCase cases[] = {
        {"saved", L"demo.txt", 0, false, true, L"demo.txt - Lumora Debug"},
        {"unsaved", L"demo.txt", 0, true, true, L"demo.txt* - Lumora Debug"},
        {"window number", L"demo.txt", 2, true, true, L"demo.txt:2* - Lumora Debug"},
        {"app first, no star", L"demo.txt", 2, true, false, L"Lumora Debug - demo.txt:2"},
        {"no document", nullptr, 0, true, true, L"Lumora Debug"},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::wstring(c.title),
                  FrameTitle(c.document, c.number, c.unsaved, c.prefix, L"Lumora Debug"));
    }
}

struct MarkCase {
    const char* name;
    int line;
    int current;
    uint32_t flags;
    int marksOnly;
    bool painted;
    COLORREF colour;
};

TEST(LineMarks, ColourOfARow) {
    const MarkCase cases[] = {
        {"current, sent", 5, 5, 0, 0, true, 0x0000FF},
        {"current, saved but unsent", 5, 5, EDIT_UNSENT, 1, true, 0xC0C0C0},
        {"current, unsaved only", 5, 5, EDIT_UNSAVED, 1, true, 0x0000FF},
        {"other row, marks only: erased", 4, 5, 0, 1, true, 0xFFFFFF},
        {"other row, full paint: left", 4, 5, 0, 0, false, 0},
        {"no current line", 4, 0, 0, 0, true, 0x808080},
        {"no current line, marks only", 4, 0, EDIT_UNSENT, 1, true, 0x808080},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        COLORREF colour = 0;
        EXPECT_EQ(c.painted, MarkColour(c.line, c.current, c.flags, c.marksOnly, &colour));
        if (c.painted) {
            EXPECT_EQ(c.colour, colour);
        }
    }
}

}  // namespace
