// The pair list and the triple array.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "letpairs.h"

namespace {

typedef std::vector<std::pair<uint32_t, uint32_t>> Pairs;

// Reads the data array directly, because GetAt clamps its index and could show one record twice. A
// hole becomes the pair 0xDEAD, 0xDEAD, so the later entries keep their positions in the
// comparison.
Pairs Contents(LetPairs& t) {
    Pairs out;
    for (uint32_t i = 0; i < t.Count(); i++) {
        LetPair* p = t.data[i];
        out.push_back(p ? std::make_pair(p->first, p->second) : std::make_pair(0xDEADu, 0xDEADu));
    }
    return out;
}

class LetPairsTest : public ::testing::Test {
protected:
    // Destroying the table leaves its records alive (see DestroyingTableKeepsRecords), so the
    // fixture has to empty it before the member goes.
    void TearDown() override { table.Clear(true); }
    LetPairs table;
};

// The return value is 0 wherever the record lands, so a caller can't use it as an index. Entries
// stay in the order added until Sort runs: index 1 is the pair 2, 9.
TEST_F(LetPairsTest, AddAlwaysReturnsZero) {
    EXPECT_EQ(0u, table.Add(5, 1));
    EXPECT_EQ(0u, table.Add(2, 9));
    EXPECT_EQ(0u, table.Add(7, 0));
    EXPECT_EQ(3u, table.Count());
    ASSERT_NE(nullptr, table.GetAt(1));
    EXPECT_EQ(2u, table.GetAt(1)->first);
    EXPECT_EQ(9u, table.GetAt(1)->second);
    EXPECT_EQ(7u, table.GetAt(10)->first);  // clamped
}

TEST_F(LetPairsTest, StartsAscendingByFirst) { EXPECT_EQ(kPairsAscending, table.mode); }

struct SortCase {
    uint32_t mode;
    Pairs sorted;
};

// Bit 0 of the mode selects ascending order and bit 1 selects the second number as key. The
// seconds fall as the firsts rise, so modes 1 and 2 expect the same order, and so do 0 and 3.
TEST_F(LetPairsTest, SortModes) {
    const SortCase cases[] = {
        {1, {{2, 9}, {5, 1}, {7, 0}}},  // ascending by first
        {3, {{7, 0}, {5, 1}, {2, 9}}},  // ascending by second
        {0, {{7, 0}, {5, 1}, {2, 9}}},  // descending by first
        {2, {{2, 9}, {5, 1}, {7, 0}}},  // descending by second
    };
    for (const SortCase& c : cases) {
        // Refilling for each mode makes every sort start from the order 5, 2, 7 instead of from
        // the previous result.
        table.Clear(true);
        table.Add(5, 1);
        table.Add(2, 9);
        table.Add(7, 0);
        table.mode = c.mode;
        table.Sort();
        EXPECT_EQ(c.sorted, Contents(table)) << "mode " << c.mode;
    }
}

// As a signed number 0x80000000 would be negative and come before 1. Compared unsigned it is
// 2147483648 and comes after.
TEST_F(LetPairsTest, SortComparesUnsigned) {
    table.Add(0x80000000u, 0);
    table.Add(1, 0);
    table.Sort();
    EXPECT_EQ(1u, table.GetAt(0)->first);
}

TEST_F(LetPairsTest, HolesSortLowestInEitherDirection) {
    for (uint32_t mode : {0u, 1u, 2u, 3u}) {
        table.Clear(true);
        table.Add(5, 5);
        table.Add(3, 3);
        // TakeAt hands the record to the caller, who must delete it, and leaves a null entry that
        // still counts. The table then holds 5, hole, 8, 0.
        delete table.TakeAt(1);
        table.Add(8, 8);
        // A record of zeros is the smallest possible key, so in the ascending modes it shows that
        // a hole goes before even that and is not treated as equal to it.
        table.Add(0, 0);
        table.mode = mode;
        table.Sort();
        SCOPED_TRACE(mode);
        EXPECT_EQ(nullptr, table.data[0]);
        for (uint32_t i = 1; i < 4; i++)
            ASSERT_NE(nullptr, table.data[i]);
    }
}

TEST_F(LetPairsTest, CompareOfHoles) {
    LetPair p = {1, 1};
    EXPECT_EQ(0, table.Compare(nullptr, nullptr));
    EXPECT_EQ(-1, table.Compare(nullptr, &p));
    EXPECT_EQ(1, table.Compare(&p, nullptr));
}

TEST(LetPairsLifetime, DestroyingTableKeepsRecords) {
    LetPair* kept;
    {
        LetPairs t;
        t.Add(4, 2);
        kept = t.GetAt(0);
    }
    EXPECT_EQ(4u, kept->first);  // still a live record: the owner deletes it
    delete kept;
}

// Unlike LetPairs::Add, this Add returns the count after adding, so the new element is at the
// result minus 1. At answers null from Count on, even though the array already has 150 places.
TEST(LetEPairs, AddReturnsNewCount) {
    LetEPairs t;
    EXPECT_EQ(1u, t.Add(1, 10));
    EXPECT_EQ(2u, t.Add(2, 20));
    EXPECT_EQ(3u, t.Add(3, 30));
    EXPECT_EQ(3u, t.Count());
    EXPECT_EQ(150u, t.capacity);
    EXPECT_EQ(1u, t.At(2)->used);
    EXPECT_EQ(30u, t.At(2)->second);
    EXPECT_EQ(nullptr, t.At(3));
}

// ClearAt zeroes the element but leaves the count at 3. Compact then moves 3, 30 from index 2 down
// to index 1 and lowers the count to 2.
TEST(LetEPairs, ClearAtThenCompact) {
    LetEPairs t;
    t.Add(1, 10);
    t.Add(2, 20);
    t.Add(3, 30);
    t.ClearAt(1);
    EXPECT_EQ(0u, t.At(1)->used);
    EXPECT_EQ(0u, t.At(1)->first);
    t.Compact();
    ASSERT_EQ(2u, t.Count());
    EXPECT_EQ(1u, t.At(0)->first);
    EXPECT_EQ(3u, t.At(1)->first);
    EXPECT_EQ(30u, t.At(1)->second);
    // The place left behind is free.
    EXPECT_EQ(0u, t.data[2].used);
    // Read through data because index 2 now lies past the count, where At gives no element.
    EXPECT_EQ(0u, t.data[2].first);
}

TEST(LetEPairs, CompactWithoutClearedChangesNothing) {
    LetEPairs t;
    t.Add(1, 10);
    t.Add(2, 20);
    t.Compact();
    ASSERT_EQ(2u, t.Count());
    EXPECT_EQ(1u, t.At(0)->first);
    EXPECT_EQ(2u, t.At(1)->first);
}

TEST(LetEPairs, CompactAllCleared) {
    LetEPairs t;
    t.Add(1, 10);
    t.Add(2, 20);
    t.ClearAt(0);
    t.ClearAt(1);
    t.Compact();
    EXPECT_EQ(0u, t.Count());
}

// The capacity is the first index outside the array, and 0xFFFFFFFF would pass a signed test as
// -1. Neither call may touch the element in place 0.
TEST(LetEPairs, ClearAtChecksIndex) {
    LetEPairs t;
    t.ClearAt(0);  // no array yet
    t.Add(1, 10);
    t.ClearAt(t.capacity);
    t.ClearAt(0xFFFFFFFFu);
    EXPECT_EQ(1u, t.At(0)->used);
}

TEST(LetEPairs, CountCanBeReset) {
    // The owner empties the table by setting the count to 0.
    LetEPairs t;
    t.Add(1, 10);
    t.count = 0;
    // Place 0 still holds the old element, marked used. Add goes by the count and not by the used
    // mark, so it overwrites that place and returns 1.
    EXPECT_EQ(1u, t.Add(5, 50));
    EXPECT_EQ(5u, t.At(0)->first);
}

}  // namespace
