// The bit accumulator.
#include <gtest/gtest.h>

#include "letbits.h"

namespace {

TEST(LetBits, BytesComeOutInOrder) {
    LetBits b;
    // Bytes enter at the low end and leave from the high end, so the first byte pushed is the
    // first popped, and a peek leaves it in place.
    EXPECT_TRUE(b.PushByte(0x12));
    EXPECT_TRUE(b.PushByte(0x34));
    uint8_t out = 0;
    EXPECT_EQ(0x12u, b.PeekByte());
    EXPECT_TRUE(b.PopByte(out));
    EXPECT_EQ(0x12u, out);
    EXPECT_TRUE(b.PopByte(out));
    EXPECT_EQ(0x34u, out);
    EXPECT_FALSE(b.PopByte(out));
}

TEST(LetBits, FourthByteRefused) {
    LetBits b;
    EXPECT_TRUE(b.PushByte(1));
    EXPECT_TRUE(b.PushByte(2));
    EXPECT_TRUE(b.PushByte(3));
    // The refusal comes at 24 held bits, although a 32-bit word has room for eight more, and it
    // must leave count and value as they were.
    EXPECT_FALSE(b.PushByte(4));
    EXPECT_EQ(24u, b.count);
    EXPECT_EQ(0x010203u, b.value);
}

TEST(LetBits, SingleBitsAndPushBits) {
    LetBits b;
    b.PushBit((uint8_t)1);
    b.PushBit(0u);
    // A 7 adds a single 1, so the three pushes read 101, which is 5.
    b.PushBit(7u);
    EXPECT_EQ(3u, b.count);
    EXPECT_EQ(0x5u, b.value);
    // The four low ones go in below the 101 already held, giving 1011111.
    EXPECT_EQ(0x5Fu, b.PushBits(0xFF, 4));
    EXPECT_EQ(7u, b.count);
    // With fewer than 8 bits the held bits move to the top of the byte.
    EXPECT_EQ((uint8_t)(0x5F << 1), b.PeekByte());
}

TEST(LetBits, PushBitsOfFullWord) {
    LetBits b;
    b.PushBits(0xF, 4);
    // A full-width push drives the earlier nibble out of the word, yet count runs on to 36.
    EXPECT_EQ(0xCAFEBABEu, b.PushBits(0xCAFEBABEu, 32));
    EXPECT_EQ(36u, b.count);
    EXPECT_EQ(0u, b.PushBits(0, 40));
}

TEST(LetBits, SkipAndDeficit) {
    LetBits b;
    b.PushByte(0xAB);
    b.Skip(4);
    EXPECT_EQ(4u, b.count);
    EXPECT_EQ(0u, b.deficit);
    // With 4 bits left, the deficit drops by the whole request of 10, not by the missing 6, and
    // wraps below zero.
    b.Skip(10);
    EXPECT_EQ(0u, b.count);
    EXPECT_EQ(0u - 10u, b.deficit);
    EXPECT_EQ(0u, b.PeekByte());
}

TEST(LetBits, ManyBitsDoNotShiftByWordSize) {
    LetBits b;
    for (int i = 0; i < 40; i++)
        b.PushBit(1u);
    uint8_t out = 0;
    EXPECT_TRUE(b.PopByte(out));  // bits 32 and above have left the word
    EXPECT_EQ(0u, out);
    EXPECT_EQ(32u, b.count);
    EXPECT_TRUE(b.PopByte(out));
    EXPECT_EQ(0xFFu, out);
}

}  // namespace
