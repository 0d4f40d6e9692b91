// The effect as a script host sees it: what a type library and its type
// information say, as short lines of text that a test compares with literal
// lines (a difference shows as a line), and a late-bound client's put and
// get of a text property.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <string>
#include <vector>

// guid in braces, upper case: "{6C0D3A52-...}".
std::wstring GuidString(const GUID& guid);

// One line for the type: "<kind> <name> <guid> \"<doc string>\"", with
// " dual" after the kind for a dual interface; kind is one of interface,
// dispatch, coclass, other.
std::wstring TypeRow(ITypeInfo* info);

// One line per member that is not restricted (the inherited IUnknown and
// IDispatch operations are): "<invoke kind> <name> id=<dispid>
// (<parameter types>) -> <result type> \"<doc string>\"", invoke kind one
// of func, propget, propput, propputref; the types as BSTR, BSTR*,
// HRESULT, void or vt=<n>.
std::vector<std::wstring> MemberRows(ITypeInfo* info);

// IBrisel's members as its type information gives them to a script host
// (the dispatch view of the dual interface).
const wchar_t* const kBriselDispatchRows[] = {
    L"propget foregroundColor id=1 () -> BSTR \"property foregroundColor\"",
    L"propput foregroundColor id=1 (BSTR) -> void \"property foregroundColor\"",
};

// One line per interface a coclass implements: "<name>" with " default"
// when it is the default one.
std::vector<std::wstring> ImplementedRows(ITypeInfo* coclass);

// The type information an object's IDispatch gives (GetTypeInfoCount must
// answer 1, GetTypeInfo(0) must succeed) as TypeRow's line, or a line that
// says which step failed.
std::wstring DispatchTypeRow(IUnknown* object);

// A late-bound put of text into property id: Invoke with the value as the
// named argument DISPID_PROPERTYPUT; Invoke's result.
HRESULT PutText(IDispatch* object, DISPID id, const wchar_t* text);
// A late-bound get of property id with flags into *text ("(not a text)"
// when the result is of another type); Invoke's result.
HRESULT GetText(IDispatch* object, DISPID id, WORD flags, std::wstring* text);
