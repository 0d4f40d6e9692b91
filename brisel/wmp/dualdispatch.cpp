/*
 * Answers IDispatch calls for a dual interface from the type information in the module's own type
 * library. Load fetches that information on first use and remembers the outcome; the methods that
 * need it go through Load. Invoke first finds the function that fits the id and the call flags and
 * checks the arguments against its description, and only then lets DispInvoke call the object.
 */
#include "dualdispatch.h"

#include "registrar.h"
#include "trace.h"

DualDispatch::DualDispatch(HMODULE module, const IID& iid)
    : module(module), iid(iid), info(nullptr), loadResult(S_FALSE) {}

DualDispatch::~DualDispatch() {
    if (info)
        info->Release();
}

HRESULT DualDispatch::Load() {
    // S_FALSE stands for not tried yet. Any other value is the outcome of the first attempt, so a
    // failure is returned again without another try.
    if (loadResult != S_FALSE)
        return loadResult;
    wchar_t path[kModulePathChars];
    HRESULT hr = TYPE_E_CANTLOADLIBRARY;
    if (ModulePath(module, path, kModulePathChars)) {
        // The module's first TYPELIB resource, without registering it.
        ITypeLib* library = nullptr;
        hr = LoadTypeLibEx(path, REGKIND_NONE, &library);
        if (SUCCEEDED(hr)) {
            hr = library->GetTypeInfoOfGuid(iid, &info);
            library->Release();
        }
    } else {
        // The trace below prints path, which ModulePath may not have filled.
        path[0] = 0;
    }
    if (FAILED(hr)) {
        info = nullptr;
        Trace(TRACE_LOG, L"Type library of \"%s\" not loaded, error 0x%08X", path,
              static_cast<unsigned>(hr));
    }
    // Success is stored as S_OK, so that a success code of S_FALSE cannot pass for not tried.
    loadResult = SUCCEEDED(hr) ? S_OK : hr;
    return loadResult;
}

HRESULT DualDispatch::GetTypeInfoCount(UINT* count) {
    if (!count)
        return E_POINTER;
    *count = SUCCEEDED(Load()) ? 1 : 0;
    return S_OK;
}

HRESULT DualDispatch::GetTypeInfo(UINT index, ITypeInfo** out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (index != 0)
        return DISP_E_BADINDEX;
    const HRESULT hr = Load();
    if (FAILED(hr))
        return hr;
    // The caller gets a reference of its own; the member's is released by the destructor.
    info->AddRef();
    *out = info;
    return S_OK;
}

HRESULT DualDispatch::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, DISPID* ids) {
    if (!IsEqualIID(riid, IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    if ((!names || !ids) && count != 0)
        return E_POINTER;
    for (UINT i = 0; i < count; ++i) {
        if (!names[i])
            return E_POINTER;
    }
    const HRESULT hr = Load();
    if (FAILED(hr)) {
        // The ids are filled on this path too, so the caller finds no unset values.
        for (UINT i = 0; i < count; ++i)
            ids[i] = DISPID_UNKNOWN;
        return hr;
    }
    return DispGetIDsOfNames(info, names, count, ids);
}

namespace {

// The arguments of a call of func against its description, before the call
// (versions of oleaut32 differ in what they let through: Wine's takes extra
// and wrongly named arguments): S_OK or the refusal, with *argError set for
// DISP_E_PARAMNOTFOUND and DISP_E_TYPEMISMATCH. Named arguments other than
// a put's DISPID_PROPERTYPUT are not taken.
HRESULT CheckArguments(const FUNCDESC& func, const DISPPARAMS& params, UINT* argError) {
    const UINT count = params.cArgs;
    const UINT named = params.cNamedArgs;
    if ((count != 0 && !params.rgvarg) || (named != 0 && !params.rgdispidNamedArgs))
        return E_POINTER;
    if (named > count)
        return E_INVALIDARG;
    const UINT most = static_cast<UINT>(func.cParams);
    const UINT least = most - static_cast<UINT>(func.cParamsOpt < 0 ? 0 : func.cParamsOpt);
    // With 3 parameters, 1 of them optional, 2 or 3 arguments pass. A negative cParamsOpt counts
    // as no optional ones.
    if (count < least || count > most)
        return DISP_E_BADPARAMCOUNT;
    // The one named argument taken is a put's value, DISPID_PROPERTYPUT
    // (it comes first in rgvarg).
    const bool put = (func.invkind & (INVOKE_PROPERTYPUT | INVOKE_PROPERTYPUTREF)) != 0;
    for (UINT i = 0; i < named; ++i) {
        if (!put)
            return DISP_E_NONAMEDARGS;
        if (i != 0 || params.rgdispidNamedArgs[i] != DISPID_PROPERTYPUT) {
            if (argError)
                *argError = i;
            return DISP_E_PARAMNOTFOUND;
        }
    }
    if (put && named == 0)
        return DISP_E_PARAMNOTFOUND;
    // For example, a put with 2 arguments for 3 parameters checks rgvarg[0] against parameter 2
    // and rgvarg[1] against parameter 0.
    for (UINT i = 0; i < count; ++i) {
        // rgvarg holds the arguments last first; a put's value (rgvarg[0])
        // is the last parameter also when optional ones are left out.
        const UINT param = put && i == 0 ? most - 1 : count - i - 1;
        const VARIANT& arg = params.rgvarg[i];
        const ELEMDESC& desc = func.lprgelemdescParam[param];
        const bool optional = (desc.paramdesc.wParamFlags & PARAMFLAG_FOPT) != 0;
        // VT_ERROR with DISP_E_PARAMNOTFOUND is the Automation sign for an argument left out, so
        // it is accepted only for an optional parameter.
        if (V_VT(&arg) == VT_ERROR && V_ERROR(&arg) == DISP_E_PARAMNOTFOUND) {
            if (!optional)
                return DISP_E_PARAMNOTOPTIONAL;
            continue;
        }
        const VARTYPE wanted = desc.tdesc.vt;
        if (wanted == VT_VARIANT || wanted == VT_PTR || wanted == VT_USERDEFINED ||
            wanted == VT_SAFEARRAY)
            continue;  // left to the call
        VARIANT converted;
        VariantInit(&converted);
        // A trial conversion into a scratch variant: for a VT_I4 parameter the string "12" passes
        // and "abc" is a mismatch. The converted value is dropped, and DispInvoke gets the
        // original arguments.
        const HRESULT hr = VariantChangeType(&converted, const_cast<VARIANT*>(&arg), 0, wanted);
        VariantClear(&converted);
        if (FAILED(hr)) {
            if (hr == DISP_E_OVERFLOW)
                return hr;
            if (argError)
                *argError = i;
            return DISP_E_TYPEMISMATCH;
        }
    }
    return S_OK;
}

}  // namespace

HRESULT DualDispatch::Invoke(void* object, DISPID id, REFIID riid, WORD flags, DISPPARAMS* params,
                             VARIANT* result, EXCEPINFO* exception, UINT* argError) {
    if (!IsEqualIID(riid, IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    if (!params)
        return E_POINTER;
    HRESULT hr = Load();
    if (FAILED(hr))
        return hr;
    TYPEATTR* attr = nullptr;
    hr = info->GetTypeAttr(&attr);
    if (FAILED(hr))
        return hr;
    const WORD funcs = attr->cFuncs;
    info->ReleaseTypeAttr(attr);
    hr = DISP_E_MEMBERNOTFOUND;
    // CheckArguments never returns DISP_E_MEMBERNOTFOUND, so the loop ends at the first function
    // that fits, and that verdict stands. A property's get and put share one memid; flags tell
    // them apart.
    for (WORD i = 0; i < funcs && hr == DISP_E_MEMBERNOTFOUND; ++i) {
        FUNCDESC* func = nullptr;
        if (FAILED(info->GetFuncDesc(i, &func)))
            continue;
        if (func->memid == id && (func->invkind & flags) &&
            !(func->wFuncFlags & FUNCFLAG_FRESTRICTED))
            hr = CheckArguments(*func, *params, argError);
        info->ReleaseFuncDesc(func);
    }
    if (FAILED(hr))
        return hr;
    return DispInvoke(object, info, id, flags, params, result, exception, argError);
}
