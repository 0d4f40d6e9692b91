/*
 * Answers interface queries from a table and counts references; the count starts at 0, so a
 * creator takes a reference before it queries.
 */
#include "comroot.h"

#include "globals.h"

HRESULT ComQueryFromTable(void* object, const ComInterfaceEntry* table, REFIID iid, void** out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    for (const ComInterfaceEntry* e = table; e->iid; ++e) {
        // IUnknown comes from the first entry alone, so repeated queries yield the same pointer,
        // as COM identity demands.
        if (IsEqualIID(iid, *e->iid) || (e == table && IsEqualIID(iid, IID_IUnknown))) {
            IUnknown* found = reinterpret_cast<IUnknown*>(static_cast<char*>(object) + e->offset);
            found->AddRef();
            *out = found;
            return S_OK;
        }
    }
    return E_NOINTERFACE;
}

ComObjectRoot::ComObjectRoot() : references(0) { g_ComModule.Lock(); }

ComObjectRoot::~ComObjectRoot() { g_ComModule.Unlock(); }

ULONG ComObjectRoot::InternalAddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&references));
}

ULONG ComObjectRoot::InternalRelease() {
    LONG left = InterlockedDecrement(&references);
    // The count is kept in a local because the members are gone after the delete.
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}
