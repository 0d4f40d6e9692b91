// The item list: clamping operations, holes, Compact, ownership, sorting.
#include <gtest/gtest.h>

#include <vector>

#include "letlist.h"

namespace {

// An item that counts how many of its kind are alive.
struct Item {
    // Shared by all items in the program, so a test that reads it must start from a known value.
    static int alive;
    int value;
    // The default value lets AddNew create an item without arguments.
    explicit Item(int v = 0) : value(v) { alive++; }
    ~Item() { alive--; }
};
int Item::alive = 0;

// A list ordered by the items' values, as derived lists order by content.
class ValueList : public LetList<Item> {
public:
    // Compares instead of subtracting, since a difference of two ints can overflow and give the
    // wrong sign.
    int32_t Compare(Item* a, Item* b) override {
        return a->value < b->value ? -1 : (a->value > b->value ? 1 : 0);
    }
};

// Each item has exactly one owner, either the list or spare, and TearDown checks that nothing is
// left alive. A test that takes an item out of the list must pass it to Keep or the count stays
// above zero.
class LetListTest : public ::testing::Test {
protected:
    void SetUp() override { Item::alive = 0; }
    void TearDown() override {
        // Deletes what the list still holds. An item that is also in spare would be deleted twice.
        list.Clear(true);
        for (Item* item : spare)
            delete item;
        EXPECT_EQ(0, Item::alive);
    }

    // Fills the list with items of the given values.
    void Fill(std::vector<int> values) {
        for (int v : values)
            list.Add(new Item(v));
    }
    // The values of the entries; -1 for a hole.
    std::vector<int> Values() {
        std::vector<int> out;
        for (uint32_t i = 0; i < list.Count(); i++)
            out.push_back(list.data[i] ? list.data[i]->value : -1);
        return out;
    }
    // Returns its argument so that a call such as TakeAt can be wrapped directly.
    Item* Keep(Item* item) {
        spare.push_back(item);
        return item;
    }

    ValueList list;
    std::vector<Item*> spare;  // items the test owns
};

TEST_F(LetListTest, AddGrowsAndReturnsIndexes) {
    EXPECT_EQ(0u, list.Add(new Item(0)));
    EXPECT_EQ(150u, list.capacity);
    for (uint32_t i = 1; i < 150; i++)
        ASSERT_EQ(i, list.Add(new Item((int)i)));
    EXPECT_EQ(150u, list.capacity);
    // The item with index 150 finds the array full and takes the capacity from 150 to 600.
    EXPECT_EQ(150u, list.Add(new Item(150)));
    EXPECT_EQ(600u, list.capacity);
    // Places beyond the count hold null.
    for (uint32_t i = list.count; i < list.capacity; i++)
        ASSERT_EQ(nullptr, list.data[i]);
}

TEST_F(LetListTest, AddStoresNullLikeAnyItem) {
    Fill({1});
    // A null is counted as an entry, so the count alone does not tell how many items exist.
    EXPECT_EQ(1u, list.Add(nullptr));
    EXPECT_EQ(2u, list.Count());
}

TEST_F(LetListTest, AddNewAppendsDefaultItem) {
    Item* item = list.AddNew();
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(item, list.GetAt(0));
    EXPECT_EQ(1, Item::alive);
}

TEST_F(LetListTest, TakeAtLeavesHoleAndCompactCloses) {
    Fill({10, 20, 30});
    // Taking an item hands it to the caller and leaves null in its place; the count stays 3 until
    // Compact runs.
    Item* second = list.TakeAt(1);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(20, second->value);
    Keep(second);
    EXPECT_EQ(3u, list.Count());
    EXPECT_EQ(nullptr, list.data[1]);
    list.Compact();
    EXPECT_EQ((std::vector<int>{10, 30}), Values());
    // Compact also clears the places it vacates, otherwise the pointer to 30 would remain there a
    // second time.
    EXPECT_EQ(nullptr, list.data[2]);
    EXPECT_EQ(150u, list.capacity);
}

TEST_F(LetListTest, TakeAtClampsAndEmptyGivesNull) {
    EXPECT_EQ(nullptr, list.TakeAt(0));
    Fill({1, 2, 3});
    // Index 99 is clamped to the last entry, 2. On the empty list above there is no entry to clamp
    // to, so the result is null.
    Item* last = Keep(list.TakeAt(99));
    EXPECT_EQ(3, last->value);
    EXPECT_EQ((std::vector<int>{1, 2, -1}), Values());
}

TEST_F(LetListTest, CompactKeepsOrderOverManyHoles) {
    Fill({0, 1, 2, 3, 4, 5, 6, 7});
    // The holes cover the first entry, two neighbours and the last entry.
    for (uint32_t i : {0u, 3u, 4u, 7u})
        Keep(list.TakeAt(i));
    list.Compact();
    EXPECT_EQ((std::vector<int>{1, 2, 5, 6}), Values());
    for (uint32_t i = list.count; i < 8; i++)
        ASSERT_EQ(nullptr, list.data[i]);
    // Compact on a list without holes changes nothing.
    list.Compact();
    EXPECT_EQ((std::vector<int>{1, 2, 5, 6}), Values());
}

TEST_F(LetListTest, SetAtClampsToLastEntry) {
    Fill({1, 2, 3});
    Item* x = new Item(9);
    // The replaced item comes back to the caller, who then owns it. Index 7 is clamped to 2.
    Item* old = Keep(list.SetAt(7, x));
    EXPECT_EQ(3, old->value);
    EXPECT_EQ((std::vector<int>{1, 2, 9}), Values());
}

TEST_F(LetListTest, SetAtOnEmptyStoresNothing) {
    // The empty list refuses the item, so the test has to keep ownership or it would leak.
    Item* x = Keep(new Item(9));
    EXPECT_EQ(nullptr, list.SetAt(0, x));
    EXPECT_EQ(0u, list.Count());
}

TEST_F(LetListTest, GetAtClamps) {
    EXPECT_EQ(nullptr, list.GetAt(0));
    Fill({1, 2, 3});
    EXPECT_EQ(3, list.GetAt(5)->value);
    EXPECT_EQ(1, list.GetAt(0)->value);
}

TEST_F(LetListTest, FirstFrontFirstOf) {
    EXPECT_EQ(nullptr, list.First());
    EXPECT_EQ(nullptr, list.Front());
    Fill({4, 5});
    EXPECT_EQ(4, list.First()->value);
    EXPECT_EQ(4, list.Front()->value);
    EXPECT_EQ(4, list.FirstOf(1)->value);
}

struct MoveCase {
    uint32_t from, to;
    std::vector<int> result;
    // Value of the item that Move must return, which is the one that changed its place.
    int moved;
};

TEST_F(LetListTest, MoveTable) {
    // The item is taken out and the entries between the two places close up: moving 0 to 2 turns
    // 1, 2, 3 into 2, 3, 1.
    const MoveCase cases[] = {
        {0, 2, {2, 3, 1}, 1}, {2, 0, {3, 1, 2}, 3},
        {1, 1, {1, 2, 3}, 2}, {9, 0, {3, 1, 2}, 3},  // from clamped to the last entry
        {0, 9, {2, 3, 1}, 1},                        // to clamped to the last entry
    };
    for (const MoveCase& c : cases) {
        // The previous case's items must be deleted before the list is filled again.
        list.Clear(true);
        Fill({1, 2, 3});
        Item* moved = list.Move(c.from, c.to);
        ASSERT_NE(nullptr, moved);
        EXPECT_EQ(c.moved, moved->value);
        EXPECT_EQ(c.result, Values()) << "from " << c.from << " to " << c.to;
    }
}

TEST_F(LetListTest, MoveNeedsTwoEntries) {
    Fill({1});
    // With one entry nothing can move, so the result is null although the index is valid.
    EXPECT_EQ(nullptr, list.Move(0, 5));
    EXPECT_EQ((std::vector<int>{1}), Values());
}

TEST_F(LetListTest, InsertAt) {
    Fill({1, 2});
    EXPECT_EQ(1u, list.InsertAt(1, new Item(7)));
    EXPECT_EQ((std::vector<int>{1, 7, 2}), Values());
    // An index past the end appends: 9 is cut to the count, 3, and the place really used is
    // returned. This differs from SetAt and Move, which clamp to the last entry.
    EXPECT_EQ(3u, list.InsertAt(9, new Item(8)));
    EXPECT_EQ((std::vector<int>{1, 7, 2, 8}), Values());
    EXPECT_EQ(0u, list.InsertAt(0, new Item(6)));
    EXPECT_EQ((std::vector<int>{6, 1, 7, 2, 8}), Values());
}

TEST_F(LetListTest, InsertAtGrowsFullArray) {
    for (int i = 0; i < 150; i++)
        list.Add(new Item(i));
    ASSERT_EQ(150u, list.capacity);
    // Inserting at the front of a full array has to grow first and then move all 150 entries up by
    // one.
    EXPECT_EQ(0u, list.InsertAt(0, new Item(-5)));
    EXPECT_EQ(600u, list.capacity);
    EXPECT_EQ(151u, list.Count());
    EXPECT_EQ(-5, list.GetAt(0)->value);
    EXPECT_EQ(149, list.GetAt(150)->value);
}

TEST_F(LetListTest, SwapChecksIndexes) {
    Fill({1, 2, 3});
    // Returns the item that stood at the first index before the exchange.
    Item* was = list.Swap(0, 2);
    EXPECT_EQ(1, was->value);
    EXPECT_EQ((std::vector<int>{3, 2, 1}), Values());
    // An index at or above the count changes nothing.
    EXPECT_EQ(nullptr, list.Swap(0, 3));
    // Index 200 lies beyond the capacity of 150 as well, so it must be refused before the array is
    // read.
    EXPECT_EQ(nullptr, list.Swap(200, 1));
    EXPECT_EQ((std::vector<int>{3, 2, 1}), Values());
}

TEST_F(LetListTest, DeleteAtLeavesHoleAndChecksIndex) {
    Fill({1, 2, 3});
    list.DeleteAt(1);
    EXPECT_EQ(2, Item::alive);
    EXPECT_EQ((std::vector<int>{1, -1, 3}), Values());
    list.DeleteAt(1);  // a hole: nothing to delete
    // The first index behind the array; reading there would already leave the allocation.
    list.DeleteAt(list.capacity);
    list.DeleteAt(0xFFFFFFFFu);
    EXPECT_EQ(2, Item::alive);
    EXPECT_EQ(3u, list.Count());
}

TEST_F(LetListTest, DeleteRemovesFirstEntryThenDeletes) {
    Fill({1, 2});
    list.Delete(list.GetAt(0));
    EXPECT_EQ(1, Item::alive);
    EXPECT_EQ((std::vector<int>{-1, 2}), Values());
    // A null argument matches the hole left at index 0, so the list stays as it is and no
    // destructor runs.
    list.Delete(nullptr);  // removes the first hole, deletes nothing
    EXPECT_EQ(1, Item::alive);
}

TEST_F(LetListTest, RemoveAndIndexOf) {
    Fill({1, 2});
    Item* outsider = Keep(new Item(5));
    EXPECT_FALSE(list.Remove(outsider));
    EXPECT_EQ(kLetNotFound, list.IndexOf(outsider));
    EXPECT_EQ((std::vector<int>{1, 2}), Values());

    Item* second = list.GetAt(1);
    EXPECT_EQ(1u, list.IndexOf(second));
    // Remove only detaches the item. It leaves a hole and does not delete, so the test takes over
    // ownership.
    EXPECT_TRUE(list.Remove(second));
    Keep(second);
    EXPECT_EQ(2u, list.Count());
    EXPECT_EQ(1u, list.IndexOf(nullptr));  // the first hole
    EXPECT_EQ(2, second->value);
}

TEST_F(LetListTest, IndexOfNullFindsFirstFreePlace) {
    Fill({1, 2});
    // The search for null goes past the count into the zeroed places: entries 0 and 1 are used, so
    // index 2 is found. A list without an array has no such place.
    EXPECT_EQ(2u, list.IndexOf(nullptr));
    EXPECT_EQ(kLetNotFound, LetList<Item>().IndexOf(nullptr));
}

TEST_F(LetListTest, SortByContent) {
    Fill({3, 1, 2});
    // The result is the number of passes. The first pass carries 3 to the end and already orders
    // the list, and the second finds nothing to exchange and stops.
    EXPECT_EQ(2u, list.Sort());
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Values());
    EXPECT_EQ(1u, list.Sort());  // already sorted: one pass
}

TEST_F(LetListTest, SortIsStable) {
    Fill({2, 1, 2, 1});
    // Remembers one item of each pair of equal values, since Values cannot tell them apart.
    // Exchanging equal neighbours would break their order.
    Item* firstTwo = list.GetAt(0);
    Item* firstOne = list.GetAt(1);
    list.Sort();
    EXPECT_EQ((std::vector<int>{1, 1, 2, 2}), Values());
    EXPECT_EQ(firstOne, list.GetAt(0));
    EXPECT_EQ(firstTwo, list.GetAt(2));
}

TEST_F(LetListTest, SortOfShortListReturnsCount) {
    EXPECT_EQ(0u, list.Sort());
    Fill({5});
    EXPECT_EQ(1u, list.Sort());
}

TEST_F(LetListTest, SortReversedNeedsAllPasses) {
    Fill({5, 4, 3, 2, 1});
    // In reversed order the smallest item moves forward by one place per pass. Four passes sort
    // the five items and a fifth confirms it.
    EXPECT_EQ(5u, list.Sort());
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), Values());
}

TEST(LetListPointerOrder, TemplateOrdersByAddressHolesFirst) {
    // Elements of one array have rising addresses, which gives pointer comparison a known result.
    // Null sorts before them all.
    Item items[3];
    LetList<Item> list;
    list.Add(&items[2]);
    list.Add(nullptr);
    list.Add(&items[0]);
    list.Add(&items[1]);
    list.Sort();
    EXPECT_EQ(nullptr, list.GetAt(0));
    EXPECT_EQ(&items[0], list.GetAt(1));
    EXPECT_EQ(&items[1], list.GetAt(2));
    EXPECT_EQ(&items[2], list.GetAt(3));
    // The items live on the stack, so the list must not delete them.
    list.Clear(false);
}

TEST_F(LetListTest, ClearDeletesOnlyWhenAsked) {
    Fill({1, 2});
    Item* a = list.GetAt(0);
    Item* b = list.GetAt(1);
    // Empties the list but keeps its array. The pointers saved above are then the only way to
    // reach the items.
    list.Clear(false);
    EXPECT_EQ(0u, list.Count());
    EXPECT_EQ(150u, list.capacity);
    EXPECT_EQ(2, Item::alive);
    Keep(a);
    Keep(b);
    Fill({3, 4});
    list.Clear(true);
    // The two items left are a and b in spare; 3 and 4 were deleted with the list's entries.
    EXPECT_EQ(2, Item::alive);
    EXPECT_EQ(150u, list.capacity);
}

TEST_F(LetListTest, FreeDeletesItemsAndArray) {
    Fill({1, 2, 3});
    // The item taken out no longer belongs to the list, so Free must skip the hole and leave this
    // one alive.
    Keep(list.TakeAt(1));
    list.Free();
    EXPECT_EQ(1, Item::alive);
    EXPECT_EQ(0u, list.capacity);
    EXPECT_EQ(nullptr, list.data);
}

TEST(LetListLifetime, DestroyingListLeavesItemsAlive) {
    // This test has no fixture to reset the counter, and earlier tests may have changed it.
    Item::alive = 0;
    Item* a = new Item(1);
    Item* b = new Item(2);
    {
        // The destructor releases the array but not the items. Code that wants them deleted must
        // call Free or Clear(true) before the list goes out of scope.
        LetList<Item> list;
        list.Add(a);
        list.Add(b);
    }
    EXPECT_EQ(2, Item::alive);
    delete a;
    delete b;
}

}  // namespace
