// The Manual page's key mapping and the hot zones of its keyboard picture.
// Pure: no window, no main object.
#pragma once

#include <windows.h>
#include <stdint.h>

// ---- key mapping ----

// KeyToOutputBits results.
enum : uint32_t {
    KEY_NOT_MAPPED = 0,   // not a key of the mapping
    KEY_TAKEN = 1,        // taken, but the word did not change (or an ignored key-up)
    KEY_WORD_CHANGED = 2  // the word changed; it is stored masked to the width
};

// Virtual-key codes of the mapping that windows.h names only by value.
const uint32_t kVkMinus = 0xBD;
const uint32_t kVkEquals = 0xBB;
const uint32_t kVkLeftBracket = 0xDB;
const uint32_t kVkRightBracket = 0xDD;

// The twelve patterns of F1..F12 (the word becomes the pattern; the width
// mask applies on storing).
extern const uint32_t kFunctionKeyPatterns[12];

// How the bit keys behave.
struct KeyMode {
    uint32_t arrowsLike1234;  // the arrows are the bit keys of outputs 0..3
    uint32_t latch;           // ArrowsPushOff: a bit is on only while its key is held
};

// Applies one key message to word (message WM_KEYDOWN, WM_KEYUP, or any
// other value, which counts as neither) for an output width of 0..32
// (above 32 counts as 32). Result KEY_*.
uint32_t KeyToOutputBitsWith(uint32_t key, uint32_t& word, uint32_t width, uint32_t message,
                             const KeyMode& mode);
// ---- hot zones of the keyboard picture ----

// right = x + width, bottom = y + height.
void MakeRect(RECT* rect, int x, int y, int width, int height);

// Rectangles of the keyboard picture (pixels of bitmaps 154 and 155, which
// are kKeyboardBitmapWidth x kKeyboardBitmapHeight) with the key each one
// stands for.
const int kKeyboardBitmapWidth = 379;
const int kKeyboardBitmapHeight = 110;

class HotZoneTable {
public:
    static const uint32_t kCapacity = 68;
    struct Zone {
        RECT rect;
        uint32_t key;
    };

    HotZoneTable() : count(0) {}
    // Adds a zone; false when the table is full.
    bool Add(uint32_t key, int x, int y, int width, int height);
    void Clear() { count = 0; }
    // The key of the first zone that holds the point (right and bottom
    // edges excluded); 0 when none.
    uint32_t KeyAt(int x, int y) const;
    uint32_t Count() const { return count; }
    const Zone& At(uint32_t i) const { return zones[i]; }

private:
    Zone zones[kCapacity];
    uint32_t count;
};

// Fills the table with the zones of the keyboard picture (53 zones).
void FillKeyboardZones(HotZoneTable& table);
