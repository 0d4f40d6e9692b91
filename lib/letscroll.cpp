// letscroll.cpp: the scroll list and its self-detaching items.
#include "letscroll.h"

LetScrollItem::LetScrollItem() : owner(nullptr), attachCount(0) {}

LetScrollItem::~LetScrollItem() { LetScrollItem::DetachAll(); }

void LetScrollItem::Attach(LetScroll* newOwner) {
    if (owner && owner != newOwner)
        LetScrollItem::Detach(owner);
    owner = newOwner;
    attachCount++;
}

void LetScrollItem::Detach(LetScroll* from) {
    if (from) {
        if (from != owner)
            return;
        attachCount = 0;
        owner = nullptr;
        from->ClearEntriesOf(this);
        return;
    }
    if (attachCount > 1) {
        attachCount--;
        return;
    }
    // The last attachment (or none left while an owner is still recorded):
    // the item leaves its list.
    LetScroll* list = owner;
    attachCount = 0;
    owner = nullptr;
    if (list)
        list->ClearEntriesOf(this);
}

void LetScrollItem::DetachAll() {
    // Detach with the owner ends in one step, with no owner at all the count
    // is simply dropped: the loop of single releases can never spin.
    if (owner)
        LetScrollItem::Detach(owner);
    attachCount = 0;
}

LetScroll::LetScroll() {}

LetScroll::~LetScroll() {
    for (uint32_t i = 0; i < capacity; i++) {
        LetScrollItem* item = data[i];
        if (!item)
            continue;
        if (item->owner == this)
            item->Detach(this);
        else
            data[i] = nullptr;
    }
}

bool LetScroll::ClearEntriesOf(LetScrollItem* item) {
    bool found = false;
    for (uint32_t i = 0; i < capacity; i++) {
        if (data[i] == item) {
            data[i] = nullptr;
            found = true;
        }
    }
    return found;
}

uint32_t LetScroll::Add(LetScrollItem* item) {
    if (!item)
        return List::Add(nullptr);
    item->Attach(this);
    uint32_t index = List::Add(item);
    if (index == kLetNotFound)
        item->Detach(nullptr);
    return index;
}

LetScrollItem* LetScroll::SetAt(uint32_t i, LetScrollItem* item) {
    if (item)
        item->Attach(this);
    LetScrollItem* previous = List::SetAt(i, item);
    if (!previous)
        return nullptr;
    if (previous == item) {
        // The same item again: it keeps its one entry and attachment.
        if (item->attachCount > 1)
            item->attachCount--;
        return previous;
    }
    previous->Detach(this);
    return previous;
}

uint32_t LetScroll::InsertAt(uint32_t i, LetScrollItem* item) {
    if (item)
        item->Attach(this);
    uint32_t index;
    if (i >= count) {
        index = List::Add(item);
    } else if (List::Add(nullptr) == kLetNotFound) {
        index = kLetNotFound;
    } else {
        OpenGap(i);
        data[i] = item;
        index = i;
    }
    if (index == kLetNotFound && item)
        item->Detach(nullptr);
    return index;
}

LetScrollItem* LetScroll::TakeAt(uint32_t i) {
    LetScrollItem* item = List::TakeAt(i);
    if (item)
        item->Detach(this);
    return item;
}

bool LetScroll::Remove(LetScrollItem* item) {
    if (!item)
        return false;
    bool held = List::IndexOf(item) != kLetNotFound;
    if (item->owner == this)
        item->Detach(this);
    else if (held)
        ClearEntriesOf(item);
    return held;
}
