// Mask modes and the mask arithmetic, random bits included.
#include <gtest/gtest.h>

#include <stdlib.h>

#include "letmask.h"

namespace {

TEST(LetMask, FreshMaskPassesEveryBit) {
    LetMask m;
    for (uint32_t i = 0; i < 32; i++)
        ASSERT_EQ(3u, m.GetMode(i)) << i;
    for (uint32_t x : {0u, 1u, 0x5A5A5A5Au, 0xFFFFFFFFu, 0x80000000u})
        EXPECT_EQ(x, ApplyMask(x, m.IfOneMask(), m.IfZeroMask()));
    EXPECT_EQ(0xFFFFFFFFu, m.PassMask());
    EXPECT_EQ(0u, m.NotPassMask());
}

TEST(LetMask, ModesApplied) {
    LetMask m;
    m.SetInvert(0);
    m.SetOne(1);
    // Bit 0 is inverted and bit 1 forced to one, so input 0 gives binary 11, while inputs 1 and 3
    // both give 10.
    EXPECT_EQ(3u, m.Apply(0));
    EXPECT_EQ(2u, m.Apply(1));
    EXPECT_EQ(2u, m.Apply(3));
    m.SetZero(2);
    EXPECT_EQ(2u, m.Apply(7));
    // Bits 3 to 7 still pass and give 0xF8; of the three low bits only the forced bit 1 remains.
    EXPECT_EQ(0xF8u | 2u, m.Apply(0xFFu) & 0xFFu);
}

struct ModeCase {
    uint32_t mode;
    // What the mode must leave at the tested bit of the two masks: the output when the input bit
    // is 1, and the output when it is 0.
    uint32_t ifOneBit, ifZeroBit;
    uint32_t out1, out0;  // output for input 1 and input 0
};

// The two mask bits together encode the mode: 0 forces zero, 1 forces one, 2 inverts and 3 passes.
TEST(LetMask, ModeTable) {
    const ModeCase cases[] = {
        {0, 0, 0, 0, 0},
        {1, 1, 1, 1, 1},
        {2, 0, 1, 0, 1},
        {3, 1, 0, 1, 0},
    };
    for (const ModeCase& c : cases) {
        for (uint32_t bit : {0u, 14u, 15u, 31u}) {
            LetMask m;
            m.SetMode(bit, c.mode);
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << " bit " << bit);
            EXPECT_EQ(c.mode, m.GetMode(bit));
            EXPECT_EQ(c.ifOneBit, (m.IfOneMask() >> bit) & 1u);
            EXPECT_EQ(c.ifZeroBit, (m.IfZeroMask() >> bit) & 1u);
            EXPECT_EQ(c.out1, (m.Apply(1u << bit) >> bit) & 1u);
            EXPECT_EQ(c.out0, (m.Apply(0) >> bit) & 1u);
            // The other bits still pass.
            EXPECT_EQ(0x12345678u & ~(1u << bit), m.Apply(0x12345678u) & ~(1u << bit));
        }
    }
}

TEST(LetMask, DerivedMasks) {
    LetMask m;
    m.SetZero(0);
    m.SetOne(1);
    m.SetInvert(2);
    m.SetRandom(3);
    // Bit 3 stays set here because a random channel keeps the pair it had, which in a fresh mask
    // is pass; bits 0 and 2 are clear.
    EXPECT_EQ(0xFFFFFFFEu & ~4u, m.IfOneMask());
    EXPECT_EQ(6u, m.IfZeroMask());
    EXPECT_EQ(8u, m.RandomMask());
    EXPECT_EQ(2u, m.ForcedOneMask());
    EXPECT_EQ(4u, m.InvertMask());
    // The random bit counts as not passing even though its pair still says pass, so all four
    // changed channels appear.
    EXPECT_EQ(0xFu, m.NotPassMask());
    EXPECT_EQ(~0xFu, m.PassMask());
    // A channel can be one unless it is forced to zero, which rules out bit 0 alone.
    EXPECT_EQ(0xFFFFFFFEu, m.CanBeOneMask());
}

TEST(LetMask, RandomStaysUntilReset) {
    LetMask m;
    m.SetRandom(5);
    EXPECT_EQ(4u, m.GetMode(5));
    // Random outranks the pair when the mode is read, so later setters do not show until Reset
    // drops the random bit.
    m.SetZero(5);
    EXPECT_EQ(4u, m.GetMode(5));
    m.SetMode(5, 1);
    EXPECT_EQ(4u, m.GetMode(5));
    m.Reset();
    EXPECT_EQ(3u, m.GetMode(5));
    EXPECT_EQ(0u, m.RandomMask());
}

TEST(LetMask, SetRandomLeavesPairUntouched) {
    LetMask m;
    m.SetOne(7);
    m.SetRandom(7);
    EXPECT_EQ(0x80u, m.ForcedOneMask());
}

TEST(LetMask, OutOfRangeChangesNothing) {
    LetMask m;
    // An unknown mode is refused even for a valid bit. The setters below refuse indexes from 32 up
    // instead of wrapping them: SetOne(32) taken modulo 32 would force bit 0 and show in
    // IfZeroMask.
    m.SetMode(3, 7);
    m.SetOne(32);
    m.SetZero(40);
    m.SetInvert(0xFFFFFFFFu);
    m.SetPass(33);
    m.SetRandom(32);
    m.SetMode(32, 0);
    EXPECT_EQ(0xFFFFFFFFu, m.IfOneMask());
    EXPECT_EQ(0u, m.IfZeroMask());
    EXPECT_EQ(0u, m.RandomMask());
}

TEST(LetMask, GetModeTakesIndexModulo32) {
    LetMask m;
    m.SetInvert(3);
    // Reading wraps where the setters refuse: 35 reads bit 3, which is inverted, and 36 reads the
    // untouched bit 4.
    EXPECT_EQ(2u, m.GetMode(35));
    EXPECT_EQ(3u, m.GetMode(36));
}

TEST(LetMask, SetMasksAndValues) {
    LetMask m;
    // Bits 4 to 7 pass, bits 0 to 3 invert and the rest are forced to zero, so 0xF0 becomes 0xFF
    // and 0xFF becomes 0xF0.
    m.SetMasks(0xF0u, 0x0Fu);
    EXPECT_EQ(0x0Fu, m.Apply(0));
    EXPECT_EQ(0xFFu, m.Apply(0xF0u));
    EXPECT_EQ(0xF0u, m.Apply(0xFFu));
    EXPECT_FALSE(m.valuesSet);
    m.SetOneWithValue(2, 77);
    EXPECT_TRUE(m.valuesSet);
    EXPECT_EQ(77u, m.values[2]);
    EXPECT_EQ(0u, m.values[0]);
    EXPECT_EQ(1u, m.GetMode(2));
    m.SetValue(12, 5);  // only channels 0 to 11 hold a value
    m.SetValue(11, 5);
    EXPECT_EQ(5u, m.values[11]);
}

TEST(ApplyMask, Formula) {
    // The input picks a mask for each bit: 0x05 from the first and 0x50 from the second make 0x55.
    EXPECT_EQ((0xA5u & 0x0Fu) | (~0xA5u & 0xF0u), ApplyMask(0xA5u, 0x0Fu, 0xF0u));
    EXPECT_EQ(0xFFFFFFFFu, ApplyMask(0x12345678u, 0xFFFFFFFFu, 0xFFFFFFFFu));
    EXPECT_EQ(~0x12345678u, ApplyMask(0x12345678u, 0, 0xFFFFFFFFu));
}

TEST(ApplyMask, XorFormula) {
    // The steps run in the order and, or, xor: 0xF0F becomes 0x0F, then 0x10F, then 0x10C.
    EXPECT_EQ(((0xF0Fu & 0xFFu) | 0x100u) ^ 0x3u, ApplyMaskXor(0xF0Fu, 0xFFu, 0x100u, 0x3u));
}

TEST(ApplyMaskRandom, NoRandomMaskIsApplyMask) {
    for (uint32_t x : {0u, 0xFFFFu, 0xDEADBEEFu})
        EXPECT_EQ(ApplyMask(x, 0xFF00FF00u, 0x0F0F0F0Fu),
                  ApplyMaskRandom(x, 0xFF00FF00u, 0x0F0F0F0Fu, 0));
}

// Over many draws, each random bit must come out both 0 and 1, and every
// bit outside the random mask must be what ApplyMask gives.
void CheckRandomBits(uint32_t random, uint32_t x, uint32_t ifOne, uint32_t ifZero) {
    // Random positions are cleared here because their ApplyMask result is replaced by the draw and
    // cannot be predicted.
    const uint32_t fixed = ApplyMask(x, ifOne, ifZero) & ~random;
    uint32_t seenOne = 0, seenZero = 0;
    for (int n = 0; n < 400; n++) {
        uint32_t v = ApplyMaskRandom(x, ifOne, ifZero, random);
        ASSERT_EQ(fixed, v & ~random);
        // Each position collects the values it has shown; both words must end equal to the random
        // mask. With 400 draws, a fair bit missing one value is practically impossible.
        seenOne |= v & random;
        seenZero |= ~v & random;
    }
    EXPECT_EQ(random, seenOne) << std::hex << "random bits never 1: " << (random & ~seenOne);
    EXPECT_EQ(random, seenZero) << std::hex << "random bits never 0: " << (random & ~seenZero);
}

TEST(ApplyMaskRandom, LowBitsTakeBothValues) {
    // A fixed seed makes the draws repeatable, so a failure can be reproduced.
    srand(1);
    CheckRandomBits(0xFFu, 0x12345678u, 0xFFFFFFFFu, 0);
}

TEST(ApplyMaskRandom, HighChannelsTakeBothValues) {
    // Channels 15 to 31 lie above the standard generator's 15 bits.
    srand(2);
    CheckRandomBits(0xFFFF8000u, 0x00005A5Au, 0xFFFFFFFFu, 0);
    // Here the plain formula would turn bits 16 to 31 into zeros, so ones seen there must come
    // from the draw.
    CheckRandomBits(0xFFFF0000u, 0xFFFFFFFFu, 0x0000FFFFu, 0xFFFFFFFFu);
    CheckRandomBits(0x80000000u, 0, 0xFFFFFFFFu, 0);
}

TEST(ApplyMaskRandom, MaskFromLetMask) {
    srand(3);
    LetMask m;
    m.SetOne(0);
    m.SetRandom(20);
    m.SetRandom(31);
    // Bit 0 of the input is clear, so the fixed 1 expected there comes from the forced-one
    // channel.
    CheckRandomBits(m.RandomMask(), 0x0F0F0F0Eu, m.IfOneMask(), m.IfZeroMask());
    EXPECT_EQ(1u, ApplyMaskRandom(0, m.IfOneMask(), m.IfZeroMask(), m.RandomMask()) & 1u);
}

TEST(RandomWord, CoversAll32Bits) {
    srand(4);
    uint32_t ones = 0, zeros = 0;
    for (int n = 0; n < 200; n++) {
        uint32_t r = RandomWord();
        ones |= r;
        zeros |= ~r;
    }
    EXPECT_EQ(0xFFFFFFFFu, ones);
    EXPECT_EQ(0xFFFFFFFFu, zeros);
}

TEST(LetSuperMask, StartsZeroAndChecksIndex) {
    LetSuperMask s;
    for (uint32_t i = 0; i < 16; i++)
        ASSERT_EQ(0u, s.masks[i]);
    s.Set(0, 1);
    s.Set(15, 0xFFFF0000u);
    // Indexes past 15 are dropped, not wrapped: 16 modulo 16 would overwrite masks[0], which must
    // still be 1.
    s.Set(16, 5);
    s.Set(0xFFFFFFFFu, 5);
    EXPECT_EQ(1u, s.masks[0]);
    EXPECT_EQ(0xFFFF0000u, s.masks[15]);
    for (uint32_t i = 1; i < 15; i++)
        ASSERT_EQ(0u, s.masks[i]);
}

}  // namespace
