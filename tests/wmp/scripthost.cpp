/*
 * Turns COM type information into one-line text rows that tests compare with expected strings, and
 * reads or writes a text property through IDispatch::Invoke. The row builders share the helpers of
 * the unnamed namespace, which format names, types and call kinds. A failed type information query
 * mostly becomes a row in parentheses, so it shows up as a mismatch in the comparison.
 * DispatchTypeRow goes from a live object to its type information and then uses TypeRow. No state
 * is kept between calls, and references and strings obtained here are released before returning.
 */
#include "scripthost.h"

#include <stdio.h>

std::wstring GuidString(const GUID& guid) {
    // The braced form takes 38 characters and a terminator, so 40 is enough.
    wchar_t text[40] = L"";
    StringFromGUID2(guid, text, 40);
    return text;
}

namespace {

// The name of member (MEMBERID_NIL: of the type) and its doc string in
// quotes, as "name \"doc\"".
std::wstring NameAndDoc(ITypeInfo* info, MEMBERID member) {
    // Both stay null if the call fails or there is no text; the row then has an empty part, and
    // SysFreeString accepts null.
    BSTR name = nullptr, doc = nullptr;
    info->GetDocumentation(member, &name, &doc, nullptr, nullptr);
    const std::wstring text =
        std::wstring(name ? name : L"") + L" \"" + std::wstring(doc ? doc : L"") + L"\"";
    SysFreeString(name);
    SysFreeString(doc);
    return text;
}

std::wstring TypeName(const TYPEDESC& type) {
    switch (type.vt) {
    case VT_BSTR:
        return L"BSTR";
    case VT_HRESULT:
        return L"HRESULT";
    case VT_VOID:
        return L"void";
    case VT_PTR:
        // Recurses through the pointed-to type, so a pointer to a BSTR gives "BSTR*".
        return TypeName(*type.lptdesc) + L"*";
    default:
        return L"vt=" + std::to_wstring(type.vt);
    }
}

// The type's attributes, copied; false when there are none.
bool TypeAttributes(ITypeInfo* info, TYPEATTR* out) {
    // The structure is copied so that it can be released here. The copy is shallow: callers should
    // read plain values such as the counts, not follow its pointers.
    TYPEATTR* attr = nullptr;
    if (FAILED(info->GetTypeAttr(&attr)))
        return false;
    *out = *attr;
    info->ReleaseTypeAttr(attr);
    return true;
}

std::wstring KindName(INVOKEKIND kind) {
    switch (kind) {
    case INVOKE_FUNC:
        return L"func";
    case INVOKE_PROPERTYGET:
        return L"propget";
    case INVOKE_PROPERTYPUT:
        return L"propput";
    case INVOKE_PROPERTYPUTREF:
        return L"propputref";
    }
    return L"?";
}

}  // namespace

std::wstring TypeRow(ITypeInfo* info) {
    TYPEATTR* attr = nullptr;
    if (FAILED(info->GetTypeAttr(&attr)))
        return L"(no type attributes)";
    std::wstring kind = attr->typekind == TKIND_INTERFACE  ? L"interface"
                        : attr->typekind == TKIND_DISPATCH ? L"dispatch"
                        : attr->typekind == TKIND_COCLASS  ? L"coclass"
                                                           : L"other";
    if (attr->wTypeFlags & TYPEFLAG_FDUAL)
        kind += L" dual";
    // Formatted before the release, since attr belongs to the type information.
    const std::wstring guid = GuidString(attr->guid);
    info->ReleaseTypeAttr(attr);
    // "<kind> <name> <guid> \"<doc>\"": the GUID goes between the two.
    const std::wstring nameAndDoc = NameAndDoc(info, MEMBERID_NIL);
    // NameAndDoc puts a space and a quote after the name even when the doc is empty, so the search
    // succeeds. For IBrisel "IBrisel Interface" it finds 7, and the GUID goes in there.
    const size_t space = nameAndDoc.find(L" \"");
    return kind + L" " + nameAndDoc.substr(0, space) + L" " + guid + nameAndDoc.substr(space);
}

std::vector<std::wstring> MemberRows(ITypeInfo* info) {
    std::vector<std::wstring> rows;
    TYPEATTR attr;
    if (!TypeAttributes(info, &attr))
        return {L"(no type attributes)"};
    for (WORD i = 0; i < attr.cFuncs; ++i) {
        FUNCDESC* func = nullptr;
        if (FAILED(info->GetFuncDesc(i, &func))) {
            rows.push_back(L"(no function " + std::to_wstring(i) + L")");
            continue;
        }
        // Restricted functions get no row, which keeps the IUnknown and IDispatch methods out of
        // the list for a dual interface's dispatch view.
        if (!(func->wFuncFlags & FUNCFLAG_FRESTRICTED)) {
            const std::wstring nameAndDoc = NameAndDoc(info, func->memid);
            const size_t space = nameAndDoc.find(L" \"");
            std::wstring params;
            for (SHORT p = 0; p < func->cParams; ++p)
                params += (p ? L", " : L"") + TypeName(func->lprgelemdescParam[p].tdesc);
            // A getter reads: propget foregroundColor id=1 (BSTR*) -> HRESULT "property
            // foregroundColor".
            rows.push_back(KindName(func->invkind) + L" " + nameAndDoc.substr(0, space) + L" id=" +
                           std::to_wstring(func->memid) + L" (" + params + L") -> " +
                           TypeName(func->elemdescFunc.tdesc) + nameAndDoc.substr(space));
        }
        // Released only after the row is built, because the parameter descriptions are read from
        // func's memory.
        info->ReleaseFuncDesc(func);
    }
    return rows;
}

std::vector<std::wstring> ImplementedRows(ITypeInfo* coclass) {
    std::vector<std::wstring> rows;
    TYPEATTR attr;
    if (!TypeAttributes(coclass, &attr))
        return {L"(no type attributes)"};
    for (WORD i = 0; i < attr.cImplTypes; ++i) {
        HREFTYPE ref = 0;
        ITypeInfo* implemented = nullptr;
        INT flags = 0;
        BSTR name = nullptr;
        if (FAILED(coclass->GetRefTypeOfImplType(i, &ref)) ||
            FAILED(coclass->GetRefTypeInfo(ref, &implemented)) ||
            FAILED(coclass->GetImplTypeFlags(i, &flags))) {
            // The type information may already have been obtained when reading the flags fails.
            if (implemented)
                implemented->Release();
            rows.push_back(L"(no implemented type " + std::to_wstring(i) + L")");
            continue;
        }
        implemented->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
        rows.push_back(std::wstring(name ? name : L"") +
                       (flags & IMPLTYPEFLAG_FDEFAULT ? L" default" : L""));
        SysFreeString(name);
        implemented->Release();
    }
    return rows;
}

std::wstring DispatchTypeRow(IUnknown* object) {
    IDispatch* dispatch = nullptr;
    if (FAILED(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
        return L"(no IDispatch)";
    UINT count = 0;
    ITypeInfo* info = nullptr;
    std::wstring row;
    if (FAILED(dispatch->GetTypeInfoCount(&count)) || count != 1)
        row = L"(type information count " + std::to_wstring(count) + L")";
    else if (FAILED(dispatch->GetTypeInfo(0, 0, &info)) || !info)
        row = L"(no type information 0)";
    else
        row = TypeRow(info);
    if (info)
        info->Release();
    // Gives back the reference from QueryInterface, so the caller's own Release count is
    // unaffected.
    dispatch->Release();
    return row;
}

HRESULT PutText(IDispatch* object, DISPID id, const wchar_t* text) {
    VARIANT value;
    VariantInit(&value);
    V_VT(&value) = VT_BSTR;
    V_BSTR(&value) = SysAllocString(text);
    // A property put passes its new value as an argument named DISPID_PROPERTYPUT, hence one
    // argument and one named argument below.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS put = {&value, &named, 1, 1};
    const HRESULT hr =
        object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr);
    // Frees the BSTR; the caller of Invoke still owns its arguments.
    VariantClear(&value);
    return hr;
}

HRESULT GetText(IDispatch* object, DISPID id, WORD flags, std::wstring* text) {
    VARIANT value;
    // Starts as VT_EMPTY, so a call that returns no value leaves "(not a text)" in the output,
    // while a null BSTR reads as empty text.
    VariantInit(&value);
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    const HRESULT hr = object->Invoke(id, IID_NULL, 0, flags, &none, &value, nullptr, nullptr);
    *text = V_VT(&value) == VT_BSTR ? std::wstring(V_BSTR(&value) ? V_BSTR(&value) : L"")
                                    : L"(not a text)";
    VariantClear(&value);
    return hr;
}
