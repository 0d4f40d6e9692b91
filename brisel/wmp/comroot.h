// A small COM layer for the in-process server: the object root that counts
// references and keeps the module loaded while the object lives, and a
// QueryInterface that answers from a table of interface ids and the offsets
// of the matching bases in the object.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <stddef.h>

// One entry of an object's interface table; the table ends with a null iid.
// The first entry's interface also answers IUnknown.
struct ComInterfaceEntry {
    const IID* iid;
    ptrdiff_t offset;  // of the base that implements iid, from the object's start
};

// Offset of base Base of class Class (for the interface table).
template <class Base, class Class>
ptrdiff_t ComOffset() {
    return reinterpret_cast<char*>(static_cast<Base*>(reinterpret_cast<Class*>(8))) -
           reinterpret_cast<char*>(8);
}

// Answers iid from table for the object at object: S_OK with an added
// reference, E_NOINTERFACE (and null), or E_POINTER for a null out pointer.
HRESULT ComQueryFromTable(void* object, const ComInterfaceEntry* table, REFIID iid, void** out);

// The reference count of one object. A live object holds one lock on the
// module (g_ComModule), from construction to destruction.
class ComObjectRoot {
public:
    ComObjectRoot();
    virtual ~ComObjectRoot();
    ULONG InternalAddRef();
    // Deletes the object when the count reaches 0.
    ULONG InternalRelease();

private:
    ComObjectRoot(const ComObjectRoot&) = delete;
    ComObjectRoot& operator=(const ComObjectRoot&) = delete;
    volatile LONG references;
};
