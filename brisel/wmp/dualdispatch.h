// IDispatch of a dual interface, answered from the interface's type
// information in the type library resource of a module (the library the
// object lives in; the type library is not registered, so the registry is
// not asked). The type library is loaded on first use; one that cannot be
// loaded is traced once, after which GetTypeInfoCount answers 0 and the
// other operations the load's failure.
//
// Owner: the object that embeds it, called on the object's thread (the
// apartment model); it keeps one reference on the type information until
// it is destroyed. Nothing here throws.
#pragma once

#include <windows.h>
#include <ole2.h>

class DualDispatch {
public:
    // iid: the dual interface; module: where the type library is resource 1.
    DualDispatch(HMODULE module, const IID& iid);
    ~DualDispatch();

    // 1, or 0 when the type library cannot be loaded; E_POINTER for null.
    HRESULT GetTypeInfoCount(UINT* count);
    // The interface's type information (a new reference) for index 0;
    // DISP_E_BADINDEX for another index, E_POINTER for null, or the load's
    // failure. *info is null on every failure.
    HRESULT GetTypeInfo(UINT index, ITypeInfo** info);
    // The dispatch ids of a member and its argument names, letter case
    // ignored: S_OK, DISP_E_UNKNOWNNAME (DISPID_UNKNOWN for each unknown
    // name), DISP_E_UNKNOWNINTERFACE for an iid other than IID_NULL,
    // E_POINTER for null arrays, or the load's failure.
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, DISPID* ids);
    // Calls the member id of object (whose table of operations is the dual
    // interface's) with the type information's rules: S_OK,
    // DISP_E_MEMBERNOTFOUND, DISP_E_BADPARAMCOUNT, DISP_E_PARAMNOTOPTIONAL,
    // DISP_E_NONAMEDARGS, DISP_E_PARAMNOTFOUND, DISP_E_TYPEMISMATCH (with
    // *argError the argument's index), DISP_E_EXCEPTION (the member
    // failed; exception->scode is its result), DISP_E_UNKNOWNINTERFACE for
    // an iid other than IID_NULL, E_POINTER for null params, or the load's
    // failure.
    HRESULT Invoke(void* object, DISPID id, REFIID iid, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* exception, UINT* argError);

private:
    DualDispatch(const DualDispatch&) = delete;
    DualDispatch& operator=(const DualDispatch&) = delete;
    // S_OK with info set, or the failure of the first load.
    HRESULT Load();

    HMODULE module;
    const IID& iid;
    ITypeInfo* info;
    HRESULT loadResult;  // S_FALSE until the first load
};
