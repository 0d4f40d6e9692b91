// The logical-to-physical bit remapper.
#include <gtest/gtest.h>

#include <initializer_list>

#include "letremapper.h"

namespace {

// Word i of the table names the output bit for input bit i; width limits how many words take part.
void Table(LetBitRemapper& r, std::initializer_list<uint32_t> words, uint32_t width) {
    for (uint32_t w : words)
        r.Add(w);
    r.SetWidth(width);
}

TEST(LetBitRemapper, StartsAsIdentity) {
    LetBitRemapper r;
    EXPECT_EQ(0u, r.Width());
    EXPECT_EQ(0u, r.Default());
    for (uint32_t target : {0u, 0xFFFFFFFFu, 0x12u}) {
        uint32_t t = target;
        // Without a table the value replaces the target whole, whatever the target held.
        EXPECT_EQ(0x5Au, r.RemapInto(0x5A, t));
        EXPECT_EQ(0x5Au, t);
    }
    EXPECT_EQ(0x5Au, r.Remap(0x5A));
    EXPECT_EQ(0x5Au, r.Inverse(0x5A));
    EXPECT_EQ(0x5Au, r.lastRemap);
    EXPECT_EQ(0x5Au, r.lastInverse);
}

TEST(LetBitRemapper, RemapIntoKeepsUnnamedTargetBits) {
    LetBitRemapper r;
    Table(r, {3, 2, 1, 0}, 4);
    uint32_t target = 0xF0;
    // Input bit 0 goes to bit 3. The table names bits 0 to 3, so those are rewritten and the 0xF0
    // above them stays.
    EXPECT_EQ(0xF8u, r.RemapInto(0x1, target));
    EXPECT_EQ(0xF8u, target);
    EXPECT_EQ(0xF8u, r.lastRemap);
    // Mapped bits are cleared as well as set.
    target = 0xFFFFFFFFu;
    EXPECT_EQ(0xFFFFFFF4u, r.RemapInto(0x2, target));
}

TEST(LetBitRemapper, Remap) {
    LetBitRemapper r;
    Table(r, {3, 2, 1, 0}, 4);
    EXPECT_EQ(0xCu, r.Remap(0x3));
    EXPECT_EQ(0xCu, r.lastRemap);
    // Unmapped input bits do not reach the result.
    EXPECT_EQ(0xCu, r.Remap(0xF3));
}

TEST(LetBitRemapper, WidthLimitsMappedBits) {
    LetBitRemapper r;
    Table(r, {3, 2, 1, 0}, 2);
    uint32_t target = 0;
    // Input bit 2 lies beyond the width of 2, so its table word is not used.
    EXPECT_EQ(0u, r.RemapInto(0x4, target));
    EXPECT_EQ(0x8u | 0x4u, r.Remap(0x3));
    // A width beyond the table uses the whole table only.
    r.SetWidth(32);
    EXPECT_EQ(0x1u, r.Remap(0x8));
}

TEST(LetBitRemapper, TableWordsTakenModulo32) {
    LetBitRemapper r;
    Table(r, {35, 64, 31 + 32}, 3);
    EXPECT_EQ(0x8u, r.Remap(0x1));
    EXPECT_EQ(0x1u, r.Remap(0x2));
    EXPECT_EQ(0x80000000u, r.Remap(0x4));
    uint32_t target = 0x7FFFFFF7u;
    // Inputs 0 and 2 set bits 3 and 31; input 1 is clear, so its output, bit 0, is cleared.
    EXPECT_EQ(0xFFFFFFFEu, r.RemapInto(0x5, target));
    // Bit 3 is named by the first of three words, so it lands at bit 2, the top of a 3-bit result.
    EXPECT_EQ(0x4u, r.Inverse(0x8));
}

TEST(LetBitRemapper, FullWidthTable) {
    // A reversal over all 32 bits, with table words and widths above 31.
    LetBitRemapper r;
    for (uint32_t i = 0; i < 40; i++)
        r.Add(31 - (i % 32));
    r.SetWidth(40);
    // The reversal swaps bits 0 and 31, so this value maps to itself.
    EXPECT_EQ(0x80000001u, r.Remap(0x80000001u));
    EXPECT_EQ(0x00000001u, r.Remap(0x80000000u));
    EXPECT_EQ(0x0000000Fu, r.Remap(0xF0000000u));
    uint32_t target = 0;
    EXPECT_EQ(0xF0000000u, r.RemapInto(0xF, target));
}

TEST(LetBitRemapper, Inverse) {
    LetBitRemapper r;
    Table(r, {3, 2, 1, 0}, 4);
    // Inverse reads the table with the first word as the most significant bit, so it does not
    // simply undo Remap: with the table 0, 1, 2, 3 below, Remap would keep 1 as 1 while Inverse
    // gives 8.
    EXPECT_EQ(0x8u, r.Inverse(0x8));
    EXPECT_EQ(0x8u, r.lastInverse);
    EXPECT_EQ(0x1u, r.Inverse(0x1));
    LetBitRemapper s;
    Table(s, {0, 1, 2, 3}, 4);
    // The bit named by the first word becomes the top bit of the result.
    EXPECT_EQ(0x8u, s.Inverse(0x1));
    EXPECT_EQ(0x3u, s.Inverse(0xC));
}

TEST(LetBitRemapper, TwoWidthsShareOneTarget) {
    LetBitRemapper low, high;
    Table(low, {0, 1, 2, 3}, 4);
    Table(high, {8, 9}, 2);
    uint32_t word = 0;
    low.RemapInto(0xF, word);
    high.RemapInto(0x2, word);
    EXPECT_EQ(0x20Fu, word);
    // A zero input still rewrites the bits its own table names: bits 0 to 3 are cleared and the
    // other remapper's bit 9 survives.
    low.RemapInto(0x0, word);
    EXPECT_EQ(0x200u, word);
}

}  // namespace
