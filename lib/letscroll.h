// letscroll.h: LetScroll, a list whose items know the list that holds them.
//
// A LetScrollItem records its owner list and how often it was attached. The
// list attaches an item whenever it takes it and detaches it whenever it gives
// it up; an item that is destroyed takes every entry of itself out of its list
// (each becomes a hole), so no list keeps a dangling pointer to it. An item
// belongs to one list at a time: attaching it to a second list first takes it
// out of the first.
//
// Destroying a LetScroll detaches the items it still holds; it deletes none.
#pragma once

#include "letlist.h"

class LetScroll;

class LetScrollItem {
public:
    LetScrollItem();
    virtual ~LetScrollItem();

    LetScrollItem(const LetScrollItem&) = delete;
    LetScrollItem& operator=(const LetScrollItem&) = delete;

    // Makes owner the item's list and counts one attachment. An item held by
    // another list is taken out of that list first.
    virtual void Attach(LetScroll* owner);

    // With the item's own owner: the item leaves that list altogether (every
    // entry becomes a hole, count 0, no owner). With another owner: nothing.
    // With null: drops one attachment; on the last one the item leaves its
    // list as above.
    virtual void Detach(LetScroll* owner);

    // Takes the item out of its list entirely: no owner, count 0.
    virtual void DetachAll();

    LetScroll* Owner() const { return owner; }
    uint32_t AttachCount() const { return attachCount; }

private:
    LetScroll* owner;      // the list that holds the item; not owned
    uint32_t attachCount;  // attachments not yet released

    friend class LetScroll;
};

class LetScroll : public LetList<LetScrollItem> {
public:
    typedef LetList<LetScrollItem> List;

    LetScroll();

    // Attaches the item, then appends it; returns its index. A null item is
    // appended as a hole without attaching anything.
    uint32_t Add(LetScrollItem* item) override;

    // Attaches the new item, then replaces entry i (clamped); a previous item
    // that comes back leaves this list (all its entries become holes) and is
    // returned, not deleted. On an empty list nothing is stored and null is
    // returned (the new item still counts as attached).
    LetScrollItem* SetAt(uint32_t i, LetScrollItem* item) override;

    // Attaches the item, then inserts it at i (or appends it when i is not
    // below the count); returns its index. The gap is opened without
    // attaching anything.
    uint32_t InsertAt(uint32_t i, LetScrollItem* item) override;

    // Takes the entry at i (clamped) out, leaving a hole; a non-null item is
    // detached from this list and returned, not deleted.
    LetScrollItem* TakeAt(uint32_t i) override;

    // Detaches the item from this list, turning every entry of it into a
    // hole; true when the list held it. The item is not deleted.
    bool Remove(LetScrollItem* item) override;

    virtual ~LetScroll();

private:
    // Nulls every entry equal to the item; true when there was one.
    bool ClearEntriesOf(LetScrollItem* item);

    friend class LetScrollItem;
};
