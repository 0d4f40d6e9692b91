// The slot array of non-zero words.
#include <gtest/gtest.h>

#include <vector>

#include "letbuf.h"

namespace {

// Checks an array of 32-bit words in which 0 marks a free slot. Load sets up an exact slot layout,
// a test runs one or more operations, and Slots copies the complete array out so that free slots
// and the size are compared too. Because 0 means free, these tests tell values apart from gaps by
// content alone, and Size counts all slots, used or not.
std::vector<uint32_t> Slots(const LetBuf& b) {
    return std::vector<uint32_t>(b.data, b.data + b.Size());
}

// Writes the slots directly, without Add, so that gaps and full arrays can be set up at will.
void Load(LetBuf& b, std::vector<uint32_t> v) {
    b.Resize((uint32_t)v.size());
    for (size_t i = 0; i < v.size(); i++)
        b.data[i] = v[i];
}

TEST(LetBuf, StartsEmpty) {
    LetBuf b;
    EXPECT_EQ(0u, b.Size());
    EXPECT_EQ(nullptr, b.data);
}

// Adding 0 succeeds and stores no value, but it still creates the first 8 slots.
TEST(LetBuf, AddOfZeroMakesTheArray) {
    LetBuf b;
    EXPECT_TRUE(b.Add(0));
    EXPECT_EQ(8u, b.Size());
    EXPECT_EQ(std::vector<uint32_t>(8, 0), Slots(b));
}

TEST(LetBuf, AddFillsFreeSlotsThenGrowsByFour) {
    LetBuf b;
    EXPECT_TRUE(b.Add(1));
    EXPECT_EQ(8u, b.Size());
    EXPECT_EQ(1u, b.At(0));
    for (uint32_t v = 2; v <= 8; v++)
        b.Add(v);
    EXPECT_EQ(8u, b.Size());
    EXPECT_TRUE(b.Add(9));
    EXPECT_EQ(12u, b.Size());
    EXPECT_EQ(9u, b.At(8));
    // The gap at index 3 is filled before the free slots at the end, so the size stays 12.
    b.ClearAt(3);
    b.Add(10);
    EXPECT_EQ(10u, b.At(3));
    EXPECT_EQ(12u, b.Size());
}

TEST(LetBuf, AddOfAValueFromTheArray) {
    LetBuf b;
    Load(b, {5, 6});
    // Both slots are taken, so the array must grow from 2 to 6 while the value being added comes
    // from that same array.
    EXPECT_TRUE(b.Add(b.data[1]));
    EXPECT_EQ((std::vector<uint32_t>{5, 6, 6, 0, 0, 0}), Slots(b));
}

TEST(LetBuf, PackAndFind) {
    LetBuf b;
    Load(b, {0, 5, 0, 7});
    b.Pack();
    EXPECT_EQ((std::vector<uint32_t>{5, 7, 0, 0}), Slots(b));
    // Starts at a value that neither search can return, which shows that Find writes the index in
    // both cases.
    uint32_t index = 99;
    EXPECT_TRUE(b.Find(7, index));
    EXPECT_EQ(1u, index);
    EXPECT_FALSE(b.Find(9, index));
    // A failed search sets the index to the size, here 4.
    EXPECT_EQ(4u, index);
}

struct OpenCase {
    std::vector<uint32_t> before;
    uint32_t at;
    std::vector<uint32_t> after;
};

TEST(LetBuf, OpenAtTable) {
    // Opening a slot moves values up only as far as the next free slot. A full array first grows
    // by four, and if the slot is already free nothing moves.
    const OpenCase cases[] = {
        {{5, 7, 9, 0}, 1, {5, 0, 7, 9}},
        {{5, 7, 9, 4}, 1, {5, 0, 7, 9, 4, 0, 0, 0}},
        {{5, 7, 9, 0}, 0, {0, 5, 7, 9}},
        {{5, 7, 9, 0}, 3, {5, 7, 9, 0}},
        {{5, 7, 9, 4}, 3, {5, 7, 9, 0, 4, 0, 0, 0}},
    };
    for (const OpenCase& c : cases) {
        LetBuf b;
        Load(b, c.before);
        EXPECT_TRUE(b.OpenAt(c.at));
        EXPECT_EQ(c.after, Slots(b)) << "at " << c.at;
    }
}

TEST(LetBuf, OpenAtWithoutArray) {
    LetBuf b;
    // With no array yet, index 3 is accepted and the array is made large enough to hold it.
    EXPECT_TRUE(b.OpenAt(3));
    EXPECT_EQ(5u, b.Size());
}

TEST(LetBuf, OpenAtAndInsertAtCheckIndex) {
    LetBuf b;
    Load(b, {5, 7, 9, 0});
    // The size itself is already out of range. A refused call must leave both slots and size as
    // they were.
    EXPECT_FALSE(b.OpenAt(4));
    EXPECT_FALSE(b.OpenAt(0xFFFFFFFFu));
    EXPECT_EQ(LetBuf::kNoIndex, b.InsertAt(4, 3));
    EXPECT_EQ((std::vector<uint32_t>{5, 7, 9, 0}), Slots(b));
    LetBuf empty;
    EXPECT_EQ(LetBuf::kNoIndex, empty.InsertAt(0xFFFFFFFFu, 3));
    EXPECT_EQ(0u, empty.Size());
}

TEST(LetBuf, InsertAt) {
    LetBuf b;
    Load(b, {5, 7, 9, 0});
    EXPECT_EQ(1u, b.InsertAt(1, 6));
    EXPECT_EQ((std::vector<uint32_t>{5, 6, 7, 9}), Slots(b));
}

TEST(LetBuf, ClearAtOutOfRangeIsIgnored) {
    LetBuf b;
    // No array exists at this point, so even index 0 is out of range.
    b.ClearAt(0);
    Load(b, {1, 2});
    b.ClearAt(2);
    b.ClearAt(0xFFFFFFFFu);
    EXPECT_EQ((std::vector<uint32_t>{1, 2}), Slots(b));
}

TEST(LetBuf, SortAscendingFreeFirst) {
    LetBuf b;
    // 0x80000000 must come last, which holds only if words are compared as unsigned.
    Load(b, {9, 0, 0x80000000u, 3, 3, 1});
    b.Sort();
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 3, 3, 9, 0x80000000u}), Slots(b));
}

TEST(LetBuf, SortedFindAgreesWithFind) {
    for (uint32_t n : {3u, 8u, 9u, 31u}) {
        LetBuf b;
        b.Resize(n);
        // 101 is prime and does not divide 7919, so these values are distinct and lie between 1
        // and 101. Without duplicates each value has a single index on which both searches can
        // agree.
        for (uint32_t i = 0; i < n; i++)
            b.data[i] = (i * 7919u) % 101u + 1u;
        b.Sort();
        // Runs past both ends of the value range, so misses below, between and above the stored
        // values are compared as well.
        for (uint32_t v = 0; v <= 103; v++) {
            uint32_t a = 0, c = 0;
            bool fa = b.Find(v, a);
            bool fc = b.SortedFind(v, c);
            ASSERT_EQ(fa, fc) << "n " << n << " value " << v;
            ASSERT_EQ(a, c) << "n " << n << " value " << v;
        }
    }
}

TEST(LetBuf, GrowDoublesAtLeastTwo) {
    LetBuf b;
    EXPECT_TRUE(b.Grow());
    EXPECT_EQ(2u, b.Size());
    b.data[1] = 4;
    EXPECT_TRUE(b.Grow());
    EXPECT_EQ(4u, b.Size());
    EXPECT_EQ(4u, b.At(1));
}

TEST(LetBuf, ResizeKeepsLeadingValues) {
    LetBuf b;
    Load(b, {1, 2, 3, 4});
    b.Resize(2);
    EXPECT_EQ((std::vector<uint32_t>{1, 2}), Slots(b));
    b.Resize(4);
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 0, 0}), Slots(b));
    b.Resize(0);
    EXPECT_EQ(0u, b.Size());
}

TEST(LetBuf, CutAtFree) {
    LetBuf b;
    b.CutAtFree();
    EXPECT_EQ(0u, b.Size());
    Load(b, {4, 5, 0, 6});
    // The array ends at the first free slot, so the 6 behind the gap is dropped.
    b.CutAtFree();
    EXPECT_EQ(2u, b.Size());
    Load(b, {4, 5});
    b.CutAtFree();
    EXPECT_EQ(2u, b.Size());
}

TEST(LetBuf, CopyFrom) {
    LetBuf a, b;
    Load(a, {3, 0, 4});
    EXPECT_TRUE(b.CopyFrom(a));
    EXPECT_EQ((std::vector<uint32_t>{3, 0, 4}), Slots(b));
    // Copying a buffer onto itself must not release the slots before they are read.
    EXPECT_TRUE(b.CopyFrom(b));
    EXPECT_EQ((std::vector<uint32_t>{3, 0, 4}), Slots(b));
    LetBuf empty;
    EXPECT_TRUE(b.CopyFrom(empty));
    EXPECT_EQ(0u, b.Size());
}

TEST(LetBuf, FreeAndReuse) {
    LetBuf b;
    b.Add(1);
    b.Free();
    EXPECT_EQ(0u, b.Size());
    EXPECT_TRUE(b.Add(2));
    EXPECT_EQ(2u, b.At(0));
}

}  // namespace
