// The Manual page's key mapping and the hot zones of its keyboard picture.
// Pure: no window, no main object.
#include "manualkeys.h"

const uint32_t kFunctionKeyPatterns[12] = {
    0x55555555, 0x33333333, 0xE38E38E3, 0xCF3CF3CF, 0x49249249, 0x11111111,
    0x41041041, 0xF07C1E0F, 0xA28A28A2, 0x000007FC, 0x7FDFF7FD, 0x5D75D75D,
};

namespace {

// Q W E R T Y U I O P [ ] A S D F G H J K: position p (from 1) is bit 11 + p.
const uint32_t kLetterKeys[20] = {
    'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', kVkLeftBracket, kVkRightBracket,
    'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K',
};

// The output bit of a bit key that does not depend on the arrows' mode;
// -1 for any other key.
int FixedBitOf(uint32_t key) {
    if (key >= '1' && key <= '9')
        return static_cast<int>(key - '1');
    if (key == '0')
        return 9;
    if (key == kVkMinus)
        return 10;
    if (key == kVkEquals)
        return 11;
    for (int p = 0; p < 20; ++p)
        if (kLetterKeys[p] == key)
            return 12 + p;
    return -1;
}

bool IsArrow(uint32_t key) { return key >= VK_LEFT && key <= VK_DOWN; }

// A bit key in the chosen mode: toggled on key-down, or (latch) on while held.
uint32_t ApplyBitKey(uint32_t word, int bit, uint32_t message, bool latch) {
    const uint32_t b = 1u << bit;
    if (latch) {
        if (message == WM_KEYDOWN)
            return word | b;
        if (message == WM_KEYUP)
            return word & ~b;
        return word;
    }
    return message == WM_KEYDOWN ? word ^ b : word;
}

}  // namespace

uint32_t KeyToOutputBitsWith(uint32_t key, uint32_t& word, uint32_t width, uint32_t message,
                             const KeyMode& mode) {
    if (width > 32)
        width = 32;
    const uint32_t mask = width == 32 ? 0xFFFFFFFFu : (1u << width) - 1;
    const uint32_t top = width ? width - 1 : 0;
    const bool latch = mode.latch != 0;
    const bool down = message == WM_KEYDOWN;
    uint32_t next = word;

    const int fixedBit = FixedBitOf(key);
    if (fixedBit >= 0) {
        next = ApplyBitKey(word, fixedBit, message, latch);
    } else if (IsArrow(key)) {
        if (mode.arrowsLike1234) {
            // Up, Down, Left, Right are outputs 0, 1, 2, 3.
            static const int kArrowBits[4] = {2, 0, 3, 1};  // VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN
            next = ApplyBitKey(word, kArrowBits[key - VK_LEFT], message, latch);
        } else if (down) {
            const uint32_t w = word & mask;
            switch (key) {
            case VK_UP:
                next = word + 1;
                break;
            case VK_DOWN:
                next = word - 1;
                break;
            case VK_LEFT:
                next = (w >> 1) | ((w & 1u) << top);
                break;  // bit 0 to the top
            case VK_RIGHT:
                next = ((w << 1) & mask) | ((w >> top) & 1u);
                break;
            }
        }
    } else if (message == WM_KEYUP) {
        return KEY_TAKEN;
    } else if (key >= VK_F1 && key <= VK_F12) {
        next = kFunctionKeyPatterns[key - VK_F1];
    } else if (key == VK_RETURN) {
        next = ~word;
    } else if (key == VK_SPACE) {
        next = (word & mask) ? 0 : mask;
    } else if (key == VK_END) {
        next = mask;
    } else if (key == VK_HOME) {
        next = 0;
    } else {
        return KEY_NOT_MAPPED;
    }

    next &= mask;
    if (next == word)
        return KEY_TAKEN;
    word = next;
    return KEY_WORD_CHANGED;
}

void MakeRect(RECT* rect, int x, int y, int width, int height) {
    rect->left = x;
    rect->top = y;
    rect->right = x + width;
    rect->bottom = y + height;
}

bool HotZoneTable::Add(uint32_t key, int x, int y, int width, int height) {
    if (count >= kCapacity)
        return false;
    MakeRect(&zones[count].rect, x, y, width, height);
    zones[count].key = key;
    ++count;
    return true;
}

uint32_t HotZoneTable::KeyAt(int x, int y) const {
    for (uint32_t i = 0; i < count; ++i) {
        const RECT& r = zones[i].rect;
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return zones[i].key;
    }
    return 0;
}

namespace {

// One row of keys: key and x of each, all of the row's height; width 16
// unless given.
struct RowKey {
    uint32_t key;
    int x;
    int width;
};

void AddRow(HotZoneTable& table, int y, int height, const RowKey* keys, int n) {
    for (int i = 0; i < n; ++i)
        table.Add(keys[i].key, keys[i].x, y, keys[i].width, height);
}

}  // namespace

void FillKeyboardZones(HotZoneTable& table) {
    static const RowKey kFunctionRow[] = {
        {VK_F1, 39, 16},  {VK_F2, 55, 16},   {VK_F3, 71, 16},   {VK_F4, 87, 16},
        {VK_F5, 110, 16}, {VK_F6, 126, 16},  {VK_F7, 142, 16},  {VK_F8, 158, 16},
        {VK_F9, 182, 16}, {VK_F10, 198, 16}, {VK_F11, 214, 16}, {VK_F12, 230, 16},
    };
    static const RowKey kDigitRow[] = {
        {'1', 23, 16},  {'2', 39, 16},  {'3', 55, 16},       {'4', 71, 16},
        {'5', 87, 16},  {'6', 103, 16}, {'7', 119, 15},      {'8', 134, 16},
        {'9', 150, 16}, {'0', 166, 16}, {kVkMinus, 182, 16}, {kVkEquals, 198, 16},
    };
    static const RowKey kUpperRow[] = {
        {'Q', 31, 16},
        {'W', 47, 15},
        {'E', 63, 16},
        {'R', 79, 16},
        {'T', 95, 16},
        {'Y', 111, 16},
        {'U', 127, 16},
        {'I', 143, 15},
        {'O', 158, 16},
        {'P', 174, 16},
        {kVkLeftBracket, 190, 16},
        {kVkRightBracket, 206, 16},
    };
    static const RowKey kHomeRow[] = {
        {'A', 39, 16},  {'S', 55, 16},  {'D', 71, 16},  {'F', 87, 16},
        {'G', 103, 16}, {'H', 119, 16}, {'J', 135, 15}, {'K', 150, 16},
    };
    table.Clear();
    AddRow(table, 6, 12, kFunctionRow, 12);
    AddRow(table, 22, 16, kDigitRow, 12);
    AddRow(table, 38, 16, kUpperRow, 12);
    AddRow(table, 54, 16, kHomeRow, 8);
    table.Add(VK_HOME, 269, 22, 16, 16);
    table.Add(VK_END, 269, 38, 16, 16);
    table.Add(VK_UP, 269, 69, 16, 16);
    table.Add(VK_DOWN, 269, 85, 16, 16);
    table.Add(VK_LEFT, 253, 85, 16, 16);
    table.Add(VK_RIGHT, 285, 85, 16, 16);
    table.Add(VK_SPACE, 67, 85, 99, 16);
    table.Add(VK_RETURN, 214, 54, 32, 16);
    table.Add(VK_RETURN, 222, 38, 24, 32);
}
