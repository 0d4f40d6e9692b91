/*
 * Renders COM type information as text rows, reading it through ITypeInfo. The three row builders
 * share one pattern: fetch a descriptor, copy what is needed into wide strings, then give the
 * descriptor back to the ITypeInfo that lent it. A failed descriptor call becomes a parenthesised
 * row instead of an error code, so it shows up in a comparison. No state is kept between calls,
 * and the caller keeps its own reference to the ITypeInfo passed in.
 */
#include "typeinforows.h"

#include <stdio.h>

// A GUID in braces takes 38 characters plus the terminator, so 40 is enough.
std::wstring GuidString(const GUID& guid) {
    wchar_t text[40] = L"";
    StringFromGUID2(guid, text, 40);
    return text;
}

namespace {

// A null BSTR is a valid empty string, so it prints as "".
std::wstring Quoted(BSTR text) { return L"\"" + std::wstring(text ? text : L"") + L"\""; }

std::wstring TypeName(const TYPEDESC& type) {
    switch (type.vt) {
    case VT_BSTR:
        return L"BSTR";
    case VT_HRESULT:
        return L"HRESULT";
    case VT_VOID:
        return L"void";
    case VT_PTR:
        // Only VT_PTR makes lptdesc the valid union member here. Each level adds one star: VT_PTR
        // to VT_BSTR gives "BSTR*".
        return TypeName(*type.lptdesc) + L"*";
    default:
        return L"vt=" + std::to_wstring(type.vt);
    }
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
    // The GUID is turned into text before ReleaseTypeAttr, since attr must not be read after that
    // call.
    const std::wstring guid = GuidString(attr->guid);
    info->ReleaseTypeAttr(attr);
    BSTR name = nullptr, doc = nullptr;
    // MEMBERID_NIL asks for the documentation of the type itself, not of a member. The caller owns
    // both returned strings.
    info->GetDocumentation(MEMBERID_NIL, &name, &doc, nullptr, nullptr);
    const std::wstring row = kind + L" " + (name ? name : L"") + L" " + guid + L" " + Quoted(doc);
    SysFreeString(name);
    SysFreeString(doc);
    return row;
}

std::vector<std::wstring> MemberRows(ITypeInfo* info) {
    std::vector<std::wstring> rows;
    TYPEATTR* attr = nullptr;
    if (FAILED(info->GetTypeAttr(&attr)))
        return {L"(no type attributes)"};
    const WORD count = attr->cFuncs;
    info->ReleaseTypeAttr(attr);
    for (WORD i = 0; i < count; ++i) {
        FUNCDESC* func = nullptr;
        // Nothing was lent on failure, so the loop can go on without a release, and later members
        // still get their rows.
        if (FAILED(info->GetFuncDesc(i, &func))) {
            rows.push_back(L"(no function " + std::to_wstring(i) + L")");
            continue;
        }
        if (!(func->wFuncFlags & FUNCFLAG_FRESTRICTED)) {
            BSTR name = nullptr, doc = nullptr;
            info->GetDocumentation(func->memid, &name, &doc, nullptr, nullptr);
            std::wstring params;
            // The separator precedes all but the first parameter: two BSTR parameters give "BSTR,
            // BSTR", none gives "()".
            for (SHORT p = 0; p < func->cParams; ++p)
                params += (p ? L", " : L"") + TypeName(func->lprgelemdescParam[p].tdesc);
            rows.push_back(KindName(func->invkind) + L" " + (name ? name : L"") + L" id=" +
                           std::to_wstring(func->memid) + L" (" + params + L") -> " +
                           TypeName(func->elemdescFunc.tdesc) + L" " + Quoted(doc));
            SysFreeString(name);
            SysFreeString(doc);
        }
        // Runs for restricted members too, and only after the row is built, because the row reads
        // memid and the types from func.
        info->ReleaseFuncDesc(func);
    }
    return rows;
}

std::vector<std::wstring> ImplementedRows(ITypeInfo* coclass) {
    std::vector<std::wstring> rows;
    TYPEATTR* attr = nullptr;
    if (FAILED(coclass->GetTypeAttr(&attr)))
        return {L"(no type attributes)"};
    const WORD count = attr->cImplTypes;
    coclass->ReleaseTypeAttr(attr);
    for (WORD i = 0; i < count; ++i) {
        HREFTYPE ref = 0;
        ITypeInfo* implemented = nullptr;
        INT flags = 0;
        BSTR name = nullptr;
        // The calls stop at the first failure, so implemented is already set when only
        // GetImplTypeFlags fails; that reference must then be released.
        if (FAILED(coclass->GetRefTypeOfImplType(i, &ref)) ||
            FAILED(coclass->GetRefTypeInfo(ref, &implemented)) ||
            FAILED(coclass->GetImplTypeFlags(i, &flags))) {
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
