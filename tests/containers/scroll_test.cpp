// The scroll list: items that know their list and take themselves out of it.
#include <gtest/gtest.h>

#include "letscroll.h"

namespace {

// Counts its living instances, so a test can tell whether the list really deleted an item or just
// let go of it. The count is shared by all tests, so one that checks it sets it to 0 first.
struct Line : LetScrollItem {
    static int alive;
    int id;
    explicit Line(int i = 0) : id(i) { alive++; }
    ~Line() override { alive--; }
};
int Line::alive = 0;

// Remove leaves the entry in place as null, so the indexes of other items don't shift. The item is
// declared after the list and therefore destroyed before it, as in most tests here.
TEST(LetScroll, AddAttachesAndRemoveDetaches) {
    LetScroll list;
    Line a(1);
    EXPECT_EQ(0u, list.Add(&a));
    EXPECT_EQ(&list, a.Owner());
    EXPECT_EQ(1u, a.AttachCount());
    EXPECT_TRUE(list.Remove(&a));
    EXPECT_EQ(1u, list.Count());  // a hole
    EXPECT_EQ(nullptr, list.GetAt(0));
    EXPECT_EQ(nullptr, a.Owner());
    EXPECT_EQ(0u, a.AttachCount());
}

TEST(LetScroll, RemoveOfForeignItemChangesNothing) {
    LetScroll list;
    Line a(1), b(2);
    list.Add(&a);
    EXPECT_FALSE(list.Remove(&b));
    EXPECT_FALSE(list.Remove(nullptr));
    EXPECT_EQ(&a, list.GetAt(0));
    EXPECT_EQ(1u, a.AttachCount());
}

// The attach count follows the number of entries, here 2. Remove clears both entries in one call;
// an entry left behind would point to an item that no longer knows the list.
TEST(LetScroll, ItemAddedTwiceLeavesWithBothEntries) {
    LetScroll list;
    Line a(1);
    list.Add(&a);
    list.Add(&a);
    EXPECT_EQ(2u, a.AttachCount());
    EXPECT_TRUE(list.Remove(&a));
    EXPECT_EQ(nullptr, list.GetAt(0));
    EXPECT_EQ(nullptr, list.GetAt(1));
    EXPECT_EQ(nullptr, a.Owner());
    EXPECT_EQ(0u, a.AttachCount());
}

TEST(LetScroll, DeletedItemLeavesHole) {
    LetScroll list;
    Line* a = new Line(1);
    Line b(2);
    list.Add(a);
    list.Add(&b);
    // The item's destructor takes it out of the list. The hole keeps b at index 1 until Compact
    // moves it to 0.
    delete a;
    EXPECT_EQ(2u, list.Count());
    EXPECT_EQ(nullptr, list.GetAt(0));
    EXPECT_EQ(&b, list.GetAt(1));
    list.Compact();
    EXPECT_EQ(1u, list.Count());
    EXPECT_EQ(&b, list.GetAt(0));
}

TEST(LetScroll, DeletedItemHeldTwiceLeavesNoDanglingEntry) {
    LetScroll list;
    Line* a = new Line(1);
    list.Add(a);
    list.Add(a);
    delete a;
    EXPECT_EQ(nullptr, list.GetAt(0));
    EXPECT_EQ(nullptr, list.GetAt(1));
}

// Taking an item out ends its attachment but not its life: the caller gets it back with no owner.
// A hole and an empty list both answer null.
TEST(LetScroll, TakeAtDetachesAndLeavesHole) {
    LetScroll list;
    Line a(1), b(2);
    list.Add(&a);
    list.Add(&b);
    EXPECT_EQ(&b, list.TakeAt(1));
    EXPECT_EQ(nullptr, b.Owner());
    EXPECT_EQ(0u, b.AttachCount());
    EXPECT_EQ(2u, list.Count());
    EXPECT_EQ(nullptr, list.GetAt(1));
    EXPECT_EQ(nullptr, list.TakeAt(1));  // a hole
    EXPECT_EQ(nullptr, LetScroll().TakeAt(0));
}

TEST(LetScroll, SetAtReturnsPreviousDetached) {
    LetScroll list;
    Line a(1), b(2);
    list.Add(&a);
    EXPECT_EQ(&a, list.SetAt(0, &b));
    EXPECT_EQ(nullptr, a.Owner());
    EXPECT_EQ(0u, a.AttachCount());
    EXPECT_EQ(&b, list.GetAt(0));
    EXPECT_EQ(&list, b.Owner());
    EXPECT_EQ(1u, b.AttachCount());
}

// SetAt replaces entry 0, yet the previous item is returned fully detached, so its second entry
// must become a hole as well.
TEST(LetScroll, SetAtClearsOtherEntriesOfPrevious) {
    LetScroll list;
    Line a(1), b(2);
    list.Add(&a);
    list.Add(&a);
    EXPECT_EQ(&a, list.SetAt(0, &b));
    EXPECT_EQ(&b, list.GetAt(0));
    EXPECT_EQ(nullptr, list.GetAt(1));
}

// Here the previous and the new item are the same. Detaching the old one must not wipe the entry
// just stored, and the count must end at 1, not 0 or 2.
TEST(LetScroll, SetAtSameItemKeepsIt) {
    LetScroll list;
    Line a(1);
    list.Add(&a);
    EXPECT_EQ(&a, list.SetAt(0, &a));
    EXPECT_EQ(&a, list.GetAt(0));
    EXPECT_EQ(&list, a.Owner());
    EXPECT_EQ(1u, a.AttachCount());
}

// SetAt replaces existing entries and does not grow the list, so with no entries there is nowhere
// to store the item.
TEST(LetScroll, SetAtOnEmptyStoresNothing) {
    LetScroll list;
    Line a(1);
    EXPECT_EQ(nullptr, list.SetAt(0, &a));
    EXPECT_EQ(0u, list.Count());
    a.DetachAll();
    EXPECT_EQ(nullptr, a.Owner());
}

// Inserting at 1 shifts b from index 1 to 2. The shift moves an existing entry and must not attach
// b again, or its count would no longer match its one entry.
TEST(LetScroll, InsertAtAttachesOnlyTheItem) {
    LetScroll list;
    Line a(1), b(2), x(3), y(4);
    list.Add(&a);
    list.Add(&b);
    EXPECT_EQ(1u, list.InsertAt(1, &x));
    EXPECT_EQ(3u, list.Count());
    EXPECT_EQ(&a, list.GetAt(0));
    EXPECT_EQ(&x, list.GetAt(1));
    EXPECT_EQ(&b, list.GetAt(2));
    EXPECT_EQ(1u, x.AttachCount());
    EXPECT_EQ(1u, a.AttachCount());
    EXPECT_EQ(1u, b.AttachCount());
    // Past the end it appends, attached once.
    EXPECT_EQ(3u, list.InsertAt(9, &y));
    EXPECT_EQ(&y, list.GetAt(3));
    EXPECT_EQ(1u, y.AttachCount());
}

// A null takes up an entry and is counted, but there is no item to attach.
TEST(LetScroll, AddOfNullIsAHole) {
    LetScroll list;
    EXPECT_EQ(0u, list.Add(nullptr));
    EXPECT_EQ(1u, list.Count());
    EXPECT_EQ(nullptr, list.GetAt(0));
}

// The items come from new because the list deletes them here. The living count goes from 3 to 2
// with DeleteAt and to 1 with Delete.
TEST(LetScroll, DeleteThroughListRunsItemDestructor) {
    Line::alive = 0;
    LetScroll list;
    list.Add(new Line(1));
    list.Add(new Line(2));
    Line* third = new Line(3);
    list.Add(third);
    list.DeleteAt(0);
    EXPECT_EQ(2, Line::alive);
    list.Delete(third);
    EXPECT_EQ(1, Line::alive);
    EXPECT_EQ(nullptr, list.GetAt(2));
    // Entries 0 and 2 are holes by now, so Clear has to pass over nulls to reach the one item left
    // at index 1.
    list.Clear(true);
    EXPECT_EQ(0, Line::alive);
    list.Add(new Line(4));
    list.Free();
    EXPECT_EQ(0, Line::alive);
}

// Here the list dies first, the reverse of the other tests. It must reset the owner of each item,
// including b with its two entries, because an item's destructor works through its owner.
TEST(LetScroll, DestroyingListDetachesItems) {
    Line a(1), b(2);
    {
        LetScroll list;
        list.Add(&a);
        list.Add(&b);
        list.Add(&b);
    }
    EXPECT_EQ(nullptr, a.Owner());
    EXPECT_EQ(0u, a.AttachCount());
    EXPECT_EQ(nullptr, b.Owner());
    EXPECT_EQ(0u, b.AttachCount());
    // Destroying the items afterwards touches no freed list.
}

// An item has one owner at a time. Adding it to the second list first takes it out of the first,
// which keeps a hole, so the count is 1 and not 2.
TEST(LetScroll, AttachingToSecondListMovesItem) {
    LetScroll first, second;
    Line a(1);
    first.Add(&a);
    second.Add(&a);
    EXPECT_EQ(&second, a.Owner());
    EXPECT_EQ(1u, a.AttachCount());
    EXPECT_EQ(nullptr, first.GetAt(0));
    EXPECT_EQ(&a, second.GetAt(0));
}

TEST(LetScrollItem, DetachRules) {
    LetScroll list, other;
    Line a(1);
    list.Add(&a);
    list.Add(&a);
    // Another list: nothing changes.
    a.Detach(&other);
    EXPECT_EQ(2u, a.AttachCount());
    // Null: one attachment less; the entries stay until the last one goes.
    a.Detach(nullptr);
    EXPECT_EQ(1u, a.AttachCount());
    EXPECT_EQ(&list, a.Owner());
    EXPECT_EQ(&a, list.GetAt(0));
    a.Detach(nullptr);
    EXPECT_EQ(0u, a.AttachCount());
    EXPECT_EQ(nullptr, a.Owner());
    EXPECT_EQ(nullptr, list.GetAt(0));
    EXPECT_EQ(nullptr, list.GetAt(1));
    // The own list: leaves at once.
    list.Add(&a);
    list.Add(&a);
    a.Detach(&list);
    EXPECT_EQ(0u, a.AttachCount());
    // The holes at 0 and 1 still count as entries, so the two new adds went to indexes 2 and 3.
    EXPECT_EQ(nullptr, list.GetAt(2));
    EXPECT_EQ(nullptr, list.GetAt(3));
}

TEST(LetScrollItem, DetachAllEndsWithOwnerButNoCount) {
    // An owner recorded with no attachment left must not make DetachAll spin.
    LetScroll list;
    Line a(1);
    list.Add(&a);
    list.Add(&a);
    a.Detach(nullptr);
    a.Detach(nullptr);
    // Attach on its own records the list and raises the count, but stores no entry; Add does both.
    // Detaching must therefore work without finding the item in the list.
    a.Attach(&list);  // owner set, count 1, no entry in the list
    a.Detach(nullptr);
    a.DetachAll();
    EXPECT_EQ(nullptr, a.Owner());
    EXPECT_EQ(0u, a.AttachCount());
    a.DetachAll();  // a free item: nothing happens
    EXPECT_EQ(nullptr, a.Owner());
}

}  // namespace
