// The Manual page's key mapping and the keyboard picture's hot zones.
#include <gtest/gtest.h>

#include <stdio.h>

#include "page_manual.h"

namespace {

// Checks what one key message does to an output word, and which key a point on the keyboard
// picture stands for. RunKeyCases feeds each KeyCase to KeyToOutputBitsWith and compares both the
// return code and the word left behind. The hot zone tests fill a HotZoneTable and ask KeyAt for
// points, where key 0 means that no zone holds the point.
const uint32_t DOWN = WM_KEYDOWN;
const uint32_t UP = WM_KEYUP;
const uint32_t SYS = WM_SYSKEYDOWN;  // counts as neither down nor up

struct KeyCase {
    const char* what;
    uint32_t key;
    uint32_t message;
    // Number of outputs in use. Bits set beyond it are masked off, 0 keeps nothing and more than
    // 32 counts as 32.
    uint32_t width;
    uint32_t arrows;  // ArrowsLike1234
    // Nonzero: key-down sets the bit and key-up clears it. Zero: each key-down toggles the bit and
    // key-up leaves it alone.
    uint32_t latch;   // ArrowsPushOff
    uint32_t before;
    // In these rows 0 is a key that is not mapped, 1 is a message taken with the word unchanged,
    // and 2 is a changed word.
    uint32_t result;
    uint32_t after;
};

void RunKeyCases(const KeyCase* cases, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const KeyCase& c = cases[i];
        // The call changes the word in place, so it gets a copy and the row keeps its starting
        // value for the failure text. Rows do not depend on each other.
        uint32_t word = c.before;
        // Filled by position, arrows first and latch second; both are plain numbers, so swapping
        // them would still compile.
        const KeyMode mode = {c.arrows, c.latch};
        const uint32_t result = KeyToOutputBitsWith(c.key, word, c.width, c.message, mode);
        char where[160];
        // snprintf cuts text that does not fit, so a long description only shortens the message.
        snprintf(where, sizeof where, "%s: key 0x%X msg 0x%X width %u word 0x%X", c.what, c.key,
                 c.message, c.width, c.before);
        EXPECT_EQ(c.result, result) << where;
        EXPECT_EQ(c.after, word) << where;
    }
}

}  // namespace

TEST(KeyToOutputBits, BitKeysToggleOrLatch) {
    // Bits follow the keyboard rows: 1 to = are bits 0 to 11, Q to ] bits 12 to 23, A to K bits 24
    // to 31. P is the tenth key of its row, so 12 + 9 = 21. A latched key-up clears its own bit
    // only: Q on 0x1001 leaves 0x1.
    static const KeyCase cases[] = {
        {"digit 1 is bit 0", '1', DOWN, 32, 0, 0, 0, 2, 0x1},
        {"digit 9 is bit 8", '9', DOWN, 32, 0, 0, 0, 2, 0x100},
        {"0 is bit 9", '0', DOWN, 32, 0, 0, 0, 2, 0x200},
        {"minus is bit 10", 0xBD, DOWN, 32, 0, 0, 0, 2, 0x400},
        {"equals is bit 11", 0xBB, DOWN, 32, 0, 0, 0, 2, 0x800},
        {"Q is bit 12", 'Q', DOWN, 32, 0, 0, 0, 2, 0x1000},
        {"P is bit 21", 'P', DOWN, 32, 0, 0, 0, 2, 0x200000},
        {"[ is bit 22", 0xDB, DOWN, 32, 0, 0, 0, 2, 0x400000},
        {"] is bit 23", 0xDD, DOWN, 32, 0, 0, 0, 2, 0x800000},
        {"A is bit 24", 'A', DOWN, 32, 0, 0, 0, 2, 0x1000000},
        {"K is bit 31", 'K', DOWN, 32, 0, 0, 0, 2, 0x80000000},
        {"toggle: second press turns off", '5', DOWN, 12, 0, 0, 0x10, 2, 0},
        {"toggle: key-up does nothing", '5', UP, 12, 0, 0, 0x10, 1, 0x10},
        {"latch: down sets", '5', DOWN, 12, 0, 1, 0, 2, 0x10},
        {"latch: held (repeat) keeps on", '5', DOWN, 12, 0, 1, 0x10, 1, 0x10},
        {"latch: up clears", '5', UP, 12, 0, 1, 0x10, 2, 0},
        {"latch: key-up of Q clears bit 12", 'Q', UP, 32, 0, 1, 0x1001, 2, 0x1},
        {"latch: key-up of 0 clears bit 9", '0', UP, 12, 0, 1, 0x200, 2, 0},
        {"neither message leaves a bit key", '5', SYS, 12, 0, 0, 0, 1, 0},
        {"bit beyond the width is masked off", 'Q', DOWN, 12, 0, 0, 0, 1, 0},
        {"width 11 takes bit 10, not 11", 0xBB, DOWN, 11, 0, 0, 0, 1, 0},
        {"width 0 keeps nothing", '1', DOWN, 0, 0, 0, 0, 1, 0},
        {"width above 32 counts as 32", 'K', DOWN, 40, 0, 0, 0, 2, 0x80000000},
    };
    RunKeyCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(KeyToOutputBits, PatternsAndWholeWordKeys) {
    // A pattern replaces the word and is cut to the width: F8 at width 8 keeps the low byte of
    // 0xF07C1E0F, 0x0F. Windows sends F10 as a system key, so it must work with a message that is
    // neither down nor up. An unmapped key gives 0 on key-down but 1 on key-up, so a key-up result
    // does not tell whether the key is mapped.
    static const KeyCase cases[] = {
        {"F1", VK_F1, DOWN, 32, 0, 0, 0, 2, 0x55555555},
        {"F2", VK_F2, DOWN, 32, 0, 0, 0, 2, 0x33333333},
        {"F3", VK_F3, DOWN, 32, 0, 0, 0, 2, 0xE38E38E3},
        {"F4", VK_F4, DOWN, 32, 0, 0, 0, 2, 0xCF3CF3CF},
        {"F5", VK_F5, DOWN, 32, 0, 0, 0, 2, 0x49249249},
        {"F6", VK_F6, DOWN, 32, 0, 0, 0, 2, 0x11111111},
        {"F7", VK_F7, DOWN, 32, 0, 0, 0, 2, 0x41041041},
        {"F8", VK_F8, DOWN, 32, 0, 0, 0, 2, 0xF07C1E0F},
        {"F9", VK_F9, DOWN, 32, 0, 0, 0, 2, 0xA28A28A2},
        {"F10 as a system key", VK_F10, SYS, 32, 0, 0, 0, 2, 0x000007FC},
        {"F11", VK_F11, DOWN, 32, 0, 0, 0, 2, 0x7FDFF7FD},
        {"F12", VK_F12, DOWN, 32, 0, 0, 0, 2, 0x5D75D75D},
        {"F8 at width 8", VK_F8, DOWN, 8, 0, 0, 0, 2, 0x0F},
        {"F10 at width 8", VK_F10, DOWN, 8, 0, 0, 0, 2, 0xFC},
        {"F1 again changes nothing", VK_F1, DOWN, 12, 0, 0, 0x555, 1, 0x555},
        {"key-up of F1 is taken, nothing changes", VK_F1, UP, 12, 0, 0, 0x3, 1, 0x3},
        {"Enter inverts", VK_RETURN, DOWN, 12, 0, 0, 0, 2, 0xFFF},
        {"Enter inverts back", VK_RETURN, DOWN, 12, 0, 0, 0xFF0, 2, 0x00F},
        {"Space with an output on: all off", VK_SPACE, DOWN, 12, 0, 0, 0x800, 2, 0},
        {"Space with all off: all on", VK_SPACE, DOWN, 12, 0, 0, 0, 2, 0xFFF},
        {"Space at width 32", VK_SPACE, DOWN, 32, 0, 0, 0, 2, 0xFFFFFFFF},
        {"End: all on", VK_END, DOWN, 12, 0, 0, 0x1, 2, 0xFFF},
        {"Home: all off", VK_HOME, DOWN, 12, 0, 0, 0x81, 2, 0},
        {"Home when off is taken", VK_HOME, DOWN, 12, 0, 0, 0, 1, 0},
        {"key-up of Enter is ignored", VK_RETURN, UP, 12, 0, 0, 0, 1, 0},
        {"key-up of an unmapped key is taken", 'Z', UP, 12, 0, 0, 5, 1, 5},
        {"Z is not mapped", 'Z', DOWN, 12, 0, 0, 5, 0, 5},
        {"below Enter is not mapped", VK_TAB, DOWN, 12, 0, 0, 5, 0, 5},
        {"between, unlisted: Shift", VK_SHIFT, DOWN, 12, 0, 0, 5, 0, 5},
        {"above minus, unlisted: period", 0xBE, DOWN, 12, 0, 0, 5, 0, 5},
        {"L (past K) is not mapped", 'L', DOWN, 32, 0, 0, 0, 0, 0},
    };
    RunKeyCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(KeyToOutputBits, ArrowsCountRotateOrActAsBitKeys) {
    // Counting and rotating stay within the width. At width 12, Up on 0xFFF carries into bit 12,
    // which is cut, and gives 0. Right at width 32 turns 0x80000001 into 0x00000003: bit 0 moves
    // to bit 1 and bit 31 comes round to bit 0. With arrows set, the same four keys act as bits 0
    // to 3 and follow the latch rule.
    static const KeyCase cases[] = {
        {"Up adds 1", VK_UP, DOWN, 12, 0, 0, 0x7, 2, 0x8},
        {"Up at all ones wraps to 0", VK_UP, DOWN, 12, 0, 0, 0xFFF, 2, 0},
        {"Down subtracts 1", VK_DOWN, DOWN, 12, 0, 0, 0x8, 2, 0x7},
        {"Down at 0 gives all ones in the width", VK_DOWN, DOWN, 12, 0, 0, 0, 2, 0xFFF},
        {"Down at 0, width 32", VK_DOWN, DOWN, 32, 0, 0, 0, 2, 0xFFFFFFFF},
        {"Left: bit 0 goes to the top", VK_LEFT, DOWN, 12, 0, 0, 0x001, 2, 0x800},
        {"Left: shifts right", VK_LEFT, DOWN, 12, 0, 0, 0x800, 2, 0x400},
        {"Right: the top goes to bit 0", VK_RIGHT, DOWN, 12, 0, 0, 0x800, 2, 0x001},
        {"Right: shifts left", VK_RIGHT, DOWN, 12, 0, 0, 0x001, 2, 0x002},
        {"Right at width 32", VK_RIGHT, DOWN, 32, 0, 0, 0x80000001, 2, 0x00000003},
        {"Left at width 32", VK_LEFT, DOWN, 32, 0, 0, 0x00000003, 2, 0x80000001},
        {"counting ignores key-up", VK_UP, UP, 12, 0, 0, 0x7, 1, 0x7},
        {"rotating ignores the neither message", VK_LEFT, SYS, 12, 0, 0, 0x1, 1, 0x1},
        {"like 1234: Up is bit 0", VK_UP, DOWN, 12, 1, 0, 0, 2, 0x1},
        {"like 1234: Down is bit 1", VK_DOWN, DOWN, 12, 1, 0, 0, 2, 0x2},
        {"like 1234: Left is bit 2", VK_LEFT, DOWN, 12, 1, 0, 0, 2, 0x4},
        {"like 1234: Right is bit 3", VK_RIGHT, DOWN, 12, 1, 0, 0, 2, 0x8},
        {"like 1234: toggles off", VK_RIGHT, DOWN, 12, 1, 0, 0x8, 2, 0},
        {"like 1234, latch: key-up clears", VK_UP, UP, 12, 1, 1, 0x1, 2, 0},
        {"like 1234, toggle: key-up nothing", VK_UP, UP, 12, 1, 0, 0x1, 1, 0x1},
    };
    RunKeyCases(cases, sizeof cases / sizeof cases[0]);
}

// The table of the picture, as drawn on bitmaps 154 and 155.
TEST(HotZones, EveryKeyAtItsPlace) {
    HotZoneTable table;
    FillKeyboardZones(table);
    // The exact count catches a zone added or dropped where no probe below lands.
    EXPECT_EQ(53u, table.Count());
    struct Probe {
        int x, y;
        uint32_t key;
    };
    // Many probes stand on both sides of a border: at y 10, x 109 is a gap and x 110 is F5. Enter
    // is not a plain rectangle: it reaches left to x 214 at y 54, while at y 45 x 221 still
    // belongs to ].
    static const Probe probes[] = {
        {39, 6, VK_F1},       {54, 17, VK_F1},
        {55, 6, VK_F2},       {109, 10, 0},
        {110, 10, VK_F5},     {181, 10, 0},
        {245, 17, VK_F12},    {246, 10, 0},
        {23, 22, '1'},        {119, 30, '7'},
        {133, 30, '7'},       {134, 30, '8'},
        {182, 30, 0xBD},      {213, 37, 0xBB},
        {214, 30, 0},         {31, 38, 'Q'},
        {47, 40, 'W'},        {62, 40, 0},
        {143, 40, 'I'},       {157, 40, 'I'},
        {158, 40, 'O'},       {190, 45, 0xDB},
        {206, 45, 0xDD},      {39, 54, 'A'},
        {135, 60, 'J'},       {149, 60, 'J'},
        {150, 60, 'K'},       {165, 69, 'K'},
        {166, 60, 0},         {269, 22, VK_HOME},
        {269, 38, VK_END},    {269, 69, VK_UP},
        {269, 85, VK_DOWN},   {253, 85, VK_LEFT},
        {285, 85, VK_RIGHT},  {300, 100, VK_RIGHT},
        {301, 100, 0},        {67, 85, VK_SPACE},
        {165, 100, VK_SPACE}, {166, 100, 0},
        {214, 54, VK_RETURN}, {245, 69, VK_RETURN},
        {222, 38, VK_RETURN}, {245, 38, VK_RETURN},
        {221, 45, 0xDD},      {0, 0, 0},
        {378, 109, 0},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(p.key, table.KeyAt(p.x, p.y)) << "at " << p.x << "," << p.y;
    // Every zone lies inside the picture.
    for (uint32_t i = 0; i < table.Count(); ++i) {
        const RECT& r = table.At(i).rect;
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        // Equality is allowed because the right and bottom edges of a RECT lie one past its last
        // pixel.
        EXPECT_LE(r.right, kKeyboardBitmapWidth);
        EXPECT_LE(r.bottom, kKeyboardBitmapHeight);
    }
}

TEST(HotZones, TableHoldsAtMost68AndClears) {
    HotZoneTable table;
    // All 68 zones cover the same pixel, and keys start at 1 because KeyAt uses 0 for no hit.
    for (uint32_t i = 0; i < 68; ++i)
        EXPECT_TRUE(table.Add(i + 1, 0, 0, 1, 1));
    // A refused zone must leave the table as it was, so the count stays 68.
    EXPECT_FALSE(table.Add(99, 0, 0, 1, 1));
    EXPECT_EQ(68u, table.Count());
    EXPECT_EQ(1u, table.KeyAt(0, 0));  // the first zone that holds the point
    table.Clear();
    EXPECT_EQ(0u, table.Count());
    // The same point gave key 1 before Clear, so entries left in the storage must no longer be
    // found.
    EXPECT_EQ(0u, table.KeyAt(0, 0));

    RECT r;
    // The last two arguments are a width and a height, not a corner: 3 + 10 = 13 and 4 + 20 = 24.
    MakeRect(&r, 3, 4, 10, 20);
    EXPECT_EQ(3, r.left);
    EXPECT_EQ(4, r.top);
    EXPECT_EQ(13, r.right);
    EXPECT_EQ(24, r.bottom);
}
