// The effects object's parts inside the test program (the shell and the
// effect linked in, the string tables compiled in, no engine started): the
// colour property directly and through IDispatch (from the type library,
// a resource of the test program as of the DLL), the presets and titles,
// the LiveScope frame against a plain reference, the Leds placement, the
// instance list, the level record's life, the registrar's paths and
// DllCanUnloadNow.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>
#include <string.h>

#include <string>
#include <vector>

#include "canvas.h"
#include "cbrisel.h"
#include "colortext.h"
#include "comserver.h"
#include "effectframe.h"
#include "globals.h"
#include "livescope.h"
#include "mainobject.h"
#include "playerdata.h"
#include "registrar.h"
#include "scripthost.h"
#include "trace.h"

namespace {

// Each test gets a fresh object held by two references: one from CreateInstance and one from
// QueryInterface. TearDown also runs when SetUp stops at a failed ASSERT, hence its null checks.
struct EffectFixture : ::testing::Test {
    void SetUp() override {
        // Must come before CreateInstance: the object looks for its type library in the module
        // that g_hInstance names at creation.
        g_hInstance = GetModuleHandleW(nullptr);
        ASSERT_EQ(S_OK,
                  CBrisel::CreateInstance(IID_IWMPEffects2, reinterpret_cast<void**>(&effect)));
        ASSERT_EQ(S_OK, effect->QueryInterface(IID_IBrisel, reinterpret_cast<void**>(&brisel)));
    }
    void TearDown() override {
        if (brisel)
            brisel->Release();
        // The last Release has to reach 0, so a reference leaked by a test or by the object fails
        // here, and one released too often shows up as well.
        if (effect)
            EXPECT_EQ(0u, effect->Release());
    }
    // The getter hands over a BSTR that the caller must free. It is copied first, and a null one
    // becomes the text "(null)", so that a comparison fails readably.
    std::wstring Colour() {
        BSTR text = nullptr;
        EXPECT_EQ(S_OK, brisel->get_foregroundColor(&text));
        std::wstring s = text ? text : L"(null)";
        SysFreeString(text);
        return s;
    }
    IWMPEffects2* effect = nullptr;
    IBrisel* brisel = nullptr;
};

// The rows run in order on one object, and "after" is the colour once that row is done. A refused
// row therefore repeats the last accepted text: #ABCDEF stands through six refusals until #000000
// is taken.
TEST_F(EffectFixture, ForegroundColourTextsAndRefusals) {
    EXPECT_EQ(L"#FF0000", Colour());  // 0x0000FF, red
    struct Case {
        const wchar_t* put;  // null: a null BSTR
        HRESULT hr;
        const wchar_t* after;
    } cases[] = {
        {L"#00FF80", S_OK, L"#00FF80"},         {L"#abcdef", S_OK, L"#ABCDEF"},
        {nullptr, E_INVALIDARG, L"#ABCDEF"},    {L"", E_INVALIDARG, L"#ABCDEF"},
        {L"#12345", E_INVALIDARG, L"#ABCDEF"},  {L"#1234567", E_INVALIDARG, L"#ABCDEF"},
        {L"#12G456", E_INVALIDARG, L"#ABCDEF"}, {L"0123456", E_INVALIDARG, L"#ABCDEF"},
        {L"#000000", S_OK, L"#000000"},         {L"#FFFFFF", S_OK, L"#FFFFFF"},
        {L"#102030", S_OK, L"#102030"},
    };
    for (const Case& c : cases) {
        // SysAllocString of an empty text gives a BSTR of length 0, not null, so the null row and
        // the empty row are two different inputs.
        BSTR value = c.put ? SysAllocString(c.put) : nullptr;
        EXPECT_EQ(c.hr, brisel->put_foregroundColor(value)) << (c.put ? c.put : L"(null)");
        SysFreeString(value);
        EXPECT_EQ(c.after, Colour()) << (c.put ? c.put : L"(null)");
    }
    EXPECT_EQ(E_POINTER, brisel->get_foregroundColor(nullptr));
    COLORREF colour = 0;
    // The length 7 counts the # and the six digits, not the terminator. Red 0x10 goes to bits 0 to
    // 7, green 0x20 to bits 8 to 15 and blue 0x30 to bits 16 to 23, which gives 0x302010.
    ASSERT_TRUE(HexStringToColor(L"#102030", 7, &colour));
    EXPECT_EQ(0x302010u, colour);  // red in the low byte
}

// ---- IDispatch from the type library ----

// The property as a script host sees it, from this program's own TYPELIB
// resource (the library is not registered).
TEST_F(EffectFixture, TypeInfoDescribesIBrisel) {
    // Starts at a value that is neither 0 nor 1, so a call that succeeds without writing the count
    // is noticed.
    UINT count = 7;
    EXPECT_EQ(S_OK, brisel->GetTypeInfoCount(&count));
    EXPECT_EQ(1u, count);
    EXPECT_EQ(E_POINTER, brisel->GetTypeInfoCount(nullptr));
    ITypeInfo* info = nullptr;
    ASSERT_EQ(S_OK, brisel->GetTypeInfo(0, 0, &info));
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(L"dispatch dual IBrisel {6C0D3A54-9E1B-4F7A-B8D4-2A5E91C7F013} \"IBrisel Interface\"",
              TypeRow(info));
    const std::vector<std::wstring> members(std::begin(kBriselDispatchRows),
                                            std::end(kBriselDispatchRows));
    // The whole lists are compared, so an added, missing or reordered member fails, not just a
    // changed one.
    EXPECT_EQ(members, MemberRows(info));
    info->Release();
    for (UINT index : {1u, 2u, 0xFFFFFFFFu}) {
        // A pointer that is not null goes in, to prove that a refused index clears the out
        // parameter. The real type information has to be released before this, as the variable is
        // reused.
        info = reinterpret_cast<ITypeInfo*>(1);
        EXPECT_EQ(DISP_E_BADINDEX, brisel->GetTypeInfo(index, 0, &info)) << index;
        EXPECT_EQ(nullptr, info);
    }
    EXPECT_EQ(E_POINTER, brisel->GetTypeInfo(0, 0, nullptr));
}

// A late-bound client: the name's id, then put and get through Invoke, as
// a script host does; the early-bound get reads what the put stored.
TEST_F(EffectFixture, LateBoundPutAndGet) {
    // GetIDsOfNames takes names through a pointer that is not const, hence the cast of the
    // literal.
    LPOLESTR name = const_cast<LPOLESTR>(L"foregroundColor");
    DISPID id = 0;
    ASSERT_EQ(S_OK, brisel->GetIDsOfNames(IID_NULL, &name, 1, 0, &id));
    EXPECT_EQ(1, id);
    EXPECT_EQ(S_OK, PutText(brisel, id, L"#0A0B0C"));
    EXPECT_EQ(L"#0A0B0C", Colour());

    // A reference to a text converts.
    BSTR referenced = SysAllocString(L"#00ff80");
    VARIANT arg;
    VariantInit(&arg);
    // With VT_BYREF the variant only points at the caller's BSTR. The text stays owned here and is
    // freed with SysFreeString after the call; the variant itself needs no clearing.
    V_VT(&arg) = VT_BSTR | VT_BYREF;
    V_BSTRREF(&arg) = &referenced;
    // Automation marks the new value of a property put by naming that argument DISPID_PROPERTYPUT.
    // The call below thus passes one argument, and that one is named.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS put = {&arg, &named, 1, 1};
    EXPECT_EQ(S_OK, brisel->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr,
                                   nullptr));
    SysFreeString(referenced);
    EXPECT_EQ(L"#00FF80", Colour());

    // A get as a script host asks for it (property or method), and as a
    // property alone.
    for (WORD flags : {WORD(DISPATCH_PROPERTYGET), WORD(DISPATCH_PROPERTYGET | DISPATCH_METHOD)}) {
        // An empty text each round, so that a get which stores nothing cannot pass on the text of
        // the round before.
        std::wstring text;
        EXPECT_EQ(S_OK, GetText(brisel, id, flags, &text)) << flags;
        EXPECT_EQ(L"#00FF80", text) << flags;
    }
    // Without a place for the result the get still succeeds.
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    EXPECT_EQ(S_OK, brisel->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, nullptr, nullptr,
                                   nullptr));
}

// The first name is looked up as a member and the others as that member's arguments. One unknown
// name fails the call, yet the ids already found stay: foregroundColor with "colour" gives 1 and
// DISPID_UNKNOWN. Without a known member the argument name "value" is not found either.
TEST_F(EffectFixture, GetIDsOfNamesRefusals) {
    struct Case {
        std::vector<const wchar_t*> names;
        HRESULT hr;
        std::vector<DISPID> ids;
    } cases[] = {
        {{L"foregroundColor"}, S_OK, {1}},
        {{L"FOREGROUNDCOLOR"}, S_OK, {1}},  // letter case does not matter
        {{L"foregroundcolor"}, S_OK, {1}},
        {{L"backgroundColor"}, DISP_E_UNKNOWNNAME, {DISPID_UNKNOWN}},
        {{L""}, DISP_E_UNKNOWNNAME, {DISPID_UNKNOWN}},
        {{L"foregroundColo"}, DISP_E_UNKNOWNNAME, {DISPID_UNKNOWN}},
        {{L"foregroundColorX"}, DISP_E_UNKNOWNNAME, {DISPID_UNKNOWN}},
        // The names after the first are the member's argument names.
        {{L"foregroundColor", L"value"}, S_OK, {1, 0}},
        {{L"foregroundColor", L"colour"}, DISP_E_UNKNOWNNAME, {1, DISPID_UNKNOWN}},
        {{L"backgroundColor", L"value"}, DISP_E_UNKNOWNNAME, {DISPID_UNKNOWN, DISPID_UNKNOWN}},
    };
    for (const Case& c : cases) {
        std::vector<LPOLESTR> names;
        for (const wchar_t* n : c.names)
            names.push_back(const_cast<LPOLESTR>(n));
        // Filled with a number that no row expects, so each id must have been written by the call,
        // on failure too.
        std::vector<DISPID> ids(names.size(), 12345);
        EXPECT_EQ(c.hr, brisel->GetIDsOfNames(IID_NULL, names.data(),
                                              static_cast<UINT>(names.size()), 0, ids.data()))
            << names[0];
        EXPECT_EQ(c.ids, ids) << names[0];
    }
    LPOLESTR name = const_cast<LPOLESTR>(L"foregroundColor");
    DISPID id = 12345;
    // The interface id is a reserved parameter of IDispatch and has to be IID_NULL; even the
    // object's own interface is refused.
    EXPECT_EQ(DISP_E_UNKNOWNINTERFACE, brisel->GetIDsOfNames(IID_IBrisel, &name, 1, 0, &id));
    EXPECT_EQ(E_POINTER, brisel->GetIDsOfNames(IID_NULL, nullptr, 1, 0, &id));
    EXPECT_EQ(E_POINTER, brisel->GetIDsOfNames(IID_NULL, &name, 1, 0, nullptr));
    // A valid array with a null name in it is refused like a null array.
    LPOLESTR missing = nullptr;
    EXPECT_EQ(E_POINTER, brisel->GetIDsOfNames(IID_NULL, &missing, 1, 0, &id));
}

// One argument of an Invoke.
struct Arg {
    // Chooses which of the other two fields is read. VT_UNKNOWN reads neither: the loop below puts
    // in the fixture's own object.
    VARTYPE vt;
    const wchar_t* text;  // VT_BSTR
    LONG number;          // VT_I4, VT_ERROR
};

// The start colour differs from the texts in the table, so a put that stores its value in spite of
// an error is seen in the Colour check after each row.
TEST_F(EffectFixture, InvokeRefusalsChangeNothing) {
    BSTR start = SysAllocString(L"#102030");
    ASSERT_EQ(S_OK, brisel->put_foregroundColor(start));
    SysFreeString(start);
    // The calls pass two arguments at most, so 77 cannot be a real argument index. That separates
    // "not set" from "argument 0 is wrong".
    const UINT kUntouched = 77;
    const DISPID put[] = {DISPID_PROPERTYPUT};
    // Id 0 is that of the argument "value", as GetIDsOfNames reports it. A put that names its
    // argument this way, and not DISPID_PROPERTYPUT, is refused with the index of that argument.
    const DISPID other[] = {0};
    // Goes with two arguments. The row expects DISP_E_BADPARAMCOUNT, so the number of arguments
    // decides before their names do.
    const DISPID both[] = {DISPID_PROPERTYPUT, 0};
    struct Case {
        const char* what;
        DISPID id;
        WORD flags;
        std::vector<Arg> args;  // in DISPPARAMS order (last argument first)
        const DISPID* named;
        UINT namedCount;
        HRESULT hr;
        UINT argError;  // kUntouched: not set
        HRESULT scode;  // the member's failure for DISP_E_EXCEPTION
    } cases[] = {
        {"unknown id, get",
         2,
         DISPATCH_PROPERTYGET,
         {},
         nullptr,
         0,
         DISP_E_MEMBERNOTFOUND,
         kUntouched,
         S_OK},
        {"unknown id, put",
         2,
         DISPATCH_PROPERTYPUT,
         {{VT_BSTR, L"#FFFFFF", 0}},
         put,
         1,
         DISP_E_MEMBERNOTFOUND,
         kUntouched,
         S_OK},
        {"id 0", 0, DISPATCH_PROPERTYGET, {}, nullptr, 0, DISP_E_MEMBERNOTFOUND, kUntouched, S_OK},
        {"a property called as a method",
         1,
         DISPATCH_METHOD,
         {},
         nullptr,
         0,
         DISP_E_MEMBERNOTFOUND,
         kUntouched,
         S_OK},
        {"put without the value",
         1,
         DISPATCH_PROPERTYPUT,
         {},
         nullptr,
         0,
         DISP_E_BADPARAMCOUNT,
         kUntouched,
         S_OK},
        {"put with two values",
         1,
         DISPATCH_PROPERTYPUT,
         {{VT_BSTR, L"#FFFFFF", 0}, {VT_BSTR, L"#FFFFFF", 0}},
         put,
         1,
         DISP_E_BADPARAMCOUNT,
         kUntouched,
         S_OK},
        {"get with an argument",
         1,
         DISPATCH_PROPERTYGET,
         {{VT_BSTR, L"#FFFFFF", 0}},
         nullptr,
         0,
         DISP_E_BADPARAMCOUNT,
         kUntouched,
         S_OK},
        {"put with a missing value",
         1,
         DISPATCH_PROPERTYPUT,
         {{VT_ERROR, nullptr, DISP_E_PARAMNOTFOUND}},
         put,
         1,
         DISP_E_PARAMNOTOPTIONAL,
         kUntouched,
         S_OK},
        {"put with a named argument",
         1,
         DISPATCH_PROPERTYPUT,
         {{VT_BSTR, L"#FFFFFF", 0}},
         other,
         1,
         DISP_E_PARAMNOTFOUND,
         0,
         S_OK},
        {"put without DISPID_PROPERTYPUT",
         1,
         DISPATCH_PROPERTYPUT,
         {{VT_BSTR, L"#FFFFFF", 0}},
         nullptr,
         0,
         DISP_E_PARAMNOTFOUND,
         kUntouched,
         S_OK},
        {"put with a second named argument",
         1,
         DISPATCH_PROPERTYPUT,
         {{VT_BSTR, L"#FFFFFF", 0}, {VT_BSTR, L"#FFFFFF", 0}},
         both,
         2,
         DISP_E_BADPARAMCOUNT,
         kUntouched,
         S_OK},
        {"get with a named argument",
         1,
         DISPATCH_PROPERTYGET,
         {{VT_BSTR, L"#FFFFFF", 0}},
         other,
         1,
         DISP_E_BADPARAMCOUNT,
         kUntouched,
         S_OK},
        {"a number converts, but is no colour",
         1,
         DISPATCH_PROPERTYPUT,
         {{VT_I4, nullptr, 123}},
         put,
         1,
         DISP_E_EXCEPTION,
         kUntouched,
         E_INVALIDARG},
        {"an object does not convert",
         1,
         DISPATCH_PROPERTYPUT,
         {{VT_UNKNOWN, nullptr, 0}},
         put,
         1,
         DISP_E_TYPEMISMATCH,
         0,
         S_OK},
        {"a text that is no colour",
         1,
         DISPATCH_PROPERTYPUT,
         {{VT_BSTR, L"#12G456", 0}},
         put,
         1,
         DISP_E_EXCEPTION,
         kUntouched,
         E_INVALIDARG},
    };
    // Two kinds of refusal meet here. A value that cannot become a text ends in
    // DISP_E_TYPEMISMATCH with its argument index. A value that can, such as the number 123,
    // reaches the setter as a text, and the setter's E_INVALIDARG comes back as DISP_E_EXCEPTION
    // with that code in scode.
    for (const Case& c : cases) {
        std::vector<VARIANT> args(c.args.size());
        for (size_t i = 0; i < args.size(); ++i) {
            VariantInit(&args[i]);
            V_VT(&args[i]) = c.args[i].vt;
            if (c.args[i].vt == VT_BSTR)
                V_BSTR(&args[i]) = SysAllocString(c.args[i].text);
            else if (c.args[i].vt == VT_UNKNOWN)
                V_UNKNOWN(&args[i]) =
                    effect;  // held by the fixture; cleared below without a release
            else if (c.args[i].vt == VT_ERROR)
                V_ERROR(&args[i]) = c.args[i].number;
            else
                V_I4(&args[i]) = c.args[i].number;
        }
        // An empty vector is passed as a null pointer with count 0, the usual form of a call
        // without arguments. The cast only fits the DISPPARAMS field, which is not const.
        DISPPARAMS params = {args.empty() ? nullptr : args.data(), const_cast<DISPID*>(c.named),
                             static_cast<UINT>(args.size()), c.namedCount};
        // Goes into puts and gets alike and must still be VT_EMPTY afterwards, so a refused call
        // leaves no half-made result.
        VARIANT result;
        VariantInit(&result);
        // Zeroed, so scode reads S_OK in the rows where Invoke reports no exception, and the three
        // strings are null if they are not filled in.
        EXCEPINFO exception = {};
        UINT argError = kUntouched;
        EXPECT_EQ(c.hr, brisel->Invoke(c.id, IID_NULL, 0, c.flags, &params, &result, &exception,
                                       &argError))
            << c.what;
        EXPECT_EQ(c.argError, argError) << c.what;
        EXPECT_EQ(c.scode, exception.scode) << c.what;
        EXPECT_EQ(VT_EMPTY, V_VT(&result)) << c.what;
        // The caller of Invoke owns the strings of an EXCEPINFO. SysFreeString ignores null, so
        // the rows without an exception need no test.
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
        // VariantClear would release the object of a VT_UNKNOWN, but no reference was added when
        // it was put in. Marking it VT_EMPTY first keeps the fixture's count right; otherwise the
        // check in TearDown would fail.
        for (VARIANT& v : args) {
            if (V_VT(&v) == VT_UNKNOWN)
                V_VT(&v) = VT_EMPTY;
            VariantClear(&v);
        }
        EXPECT_EQ(L"#102030", Colour()) << c.what;
    }
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    // Even a get, which has no arguments, needs a DISPPARAMS; null is refused.
    EXPECT_EQ(E_POINTER, brisel->Invoke(1, IID_NULL, 0, DISPATCH_PROPERTYGET, nullptr, &result,
                                        nullptr, nullptr));
    EXPECT_EQ(DISP_E_UNKNOWNINTERFACE, brisel->Invoke(1, IID_IBrisel, 0, DISPATCH_PROPERTYGET,
                                                      &none, &result, nullptr, nullptr));
    EXPECT_EQ(VT_EMPTY, V_VT(&result));
    EXPECT_EQ(L"#102030", Colour());
}

// What the trace sink was handed, formatted.
std::vector<std::wstring> g_traced;
// _vsnwprintf writes no terminator when the text fills the 511 characters, so the last element is
// set by hand. A longer line is cut, not lost.
void CollectTrace(uint32_t, const wchar_t* format, va_list args) {
    wchar_t line[512];
    _vsnwprintf(line, 511, format, args);
    line[511] = 0;
    g_traced.push_back(line);
}

// A module without the TYPELIB resource: no type information, the other
// operations refused, one trace line; the early-bound interface still works.
TEST(EffectWithoutTypeLibrary, DispatchRefusesAndTracesOnce) {
    // The module is swapped only around the creation and put back before the ASSERT, so a failure
    // leaves the right one for later tests. The calls below still fail for kernel32.dll: the
    // object remembers the module it was created with.
    const HINSTANCE own = g_hInstance;
    g_hInstance = GetModuleHandleW(L"kernel32.dll");
    ASSERT_NE(nullptr, g_hInstance);
    IBrisel* brisel = nullptr;
    HRESULT created = CBrisel::CreateInstance(IID_IBrisel, reinterpret_cast<void**>(&brisel));
    g_hInstance = own;
    ASSERT_EQ(S_OK, created);
    // Installed after the creation, so the line expected below comes from the calls that follow.
    // The old sink returns before the first ASSERT after it, which could otherwise leave
    // CollectTrace in place for other tests.
    const TraceSink sink = InstalledTraceSink();
    g_traced.clear();
    InstallTraceSink(CollectTrace);

    UINT count = 7;
    EXPECT_EQ(S_OK, brisel->GetTypeInfoCount(&count));
    // A count of 0 with S_OK is how IDispatch says that an object offers no type information; it
    // is not an error.
    EXPECT_EQ(0u, count);
    ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
    EXPECT_EQ(TYPE_E_CANTLOADLIBRARY, brisel->GetTypeInfo(0, 0, &info));
    EXPECT_EQ(nullptr, info);
    LPOLESTR name = const_cast<LPOLESTR>(L"foregroundColor");
    DISPID id = 12345;
    EXPECT_EQ(TYPE_E_CANTLOADLIBRARY, brisel->GetIDsOfNames(IID_NULL, &name, 1, 0, &id));
    // The id is overwritten although the call fails, so a client that ignores the result does not
    // go on with an old id.
    EXPECT_EQ(DISPID_UNKNOWN, id);
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(TYPE_E_CANTLOADLIBRARY, brisel->Invoke(1, IID_NULL, 0, DISPATCH_PROPERTYGET, &none,
                                                     &result, nullptr, nullptr));
    EXPECT_EQ(VT_EMPTY, V_VT(&result));
    InstallTraceSink(sink);
    // Three calls above were refused for want of the library, yet one line is expected: the
    // failure is reported once for the object. The ASSERT also guards the index 0 used next.
    ASSERT_EQ(1u, g_traced.size());
    EXPECT_NE(std::wstring::npos, g_traced[0].find(L"Type library of \""));
    EXPECT_NE(std::wstring::npos, g_traced[0].find(L"kernel32.dll\" not loaded, error 0x80029C4A"))
        << std::string(g_traced[0].begin(), g_traced[0].end());

    BSTR value = nullptr;
    EXPECT_EQ(S_OK, brisel->get_foregroundColor(&value));
    EXPECT_STREQ(L"#FF0000", value);
    SysFreeString(value);
    // There is no fixture here to count references; 0 shows that the refused calls kept none.
    EXPECT_EQ(0u, brisel->Release());
}

// With a count of 2 the valid indices are 0 and 1, and the table tries both and their outer
// neighbours -1 and 2. The title and the selection have to accept and refuse the same indices.
TEST_F(EffectFixture, PresetsTitlesAndCapabilities) {
    LONG count = 0;
    EXPECT_EQ(S_OK, effect->GetPresetCount(&count));
    EXPECT_EQ(2, count);
    struct Case {
        LONG index;
        HRESULT hr;
        const wchar_t* title;
    } cases[] = {{-1, E_INVALIDARG, nullptr},
                 {0, S_OK, L"Leds"},
                 {1, S_OK, L"LiveScope"},
                 {2, E_INVALIDARG, nullptr}};
    for (const Case& c : cases) {
        BSTR title = nullptr;
        EXPECT_EQ(c.hr, effect->GetPresetTitle(c.index, &title)) << c.index;
        if (c.title)
            EXPECT_STREQ(c.title, title);
        else
            EXPECT_EQ(nullptr, title);
        SysFreeString(title);
        EXPECT_EQ(c.hr, effect->SetCurrentPreset(c.index)) << c.index;
    }
    // The table ended with the refused index 2, so reading 1 here shows that a refused selection
    // leaves the current preset alone.
    LONG preset = -5;
    EXPECT_EQ(S_OK, effect->GetCurrentPreset(&preset));
    EXPECT_EQ(1, preset);  // the last accepted one
    BSTR title = nullptr;
    EXPECT_EQ(S_OK, effect->GetTitle(&title));
    EXPECT_STREQ(L"Lumora", title);
    SysFreeString(title);
    DWORD caps = 0;
    EXPECT_EQ(S_OK, effect->GetCapabilities(&caps));
    EXPECT_EQ(2u, caps);
    EXPECT_EQ(E_POINTER, effect->GetCapabilities(nullptr));
    EXPECT_EQ(E_POINTER, effect->GetTitle(nullptr));
    EXPECT_EQ(E_POINTER, effect->GetPresetTitle(0, nullptr));
    EXPECT_EQ(E_POINTER, effect->GetPresetCount(nullptr));
    EXPECT_EQ(E_POINTER, effect->GetCurrentPreset(nullptr));
    EXPECT_EQ(E_NOTIMPL, effect->GoFullscreen(TRUE));
    EXPECT_EQ(E_NOTIMPL, effect->RenderFullScreen(nullptr));
    EXPECT_EQ(E_UNEXPECTED, effect->RenderWindowed(nullptr, FALSE));  // no parent yet
    // The 7 must become 0: the result is written even when S_FALSE says that the message was not
    // taken.
    LRESULT handled = 7;
    EXPECT_EQ(S_FALSE, effect->OnWindowMessage(WM_LBUTTONDOWN, 0, 0, &handled));
    EXPECT_EQ(0, handled);
}

// COM tells whether two pointers mean the same object by comparing their IUnknown. Asking for it
// through each interface must therefore give the same address, however many base classes the
// object has.
TEST_F(EffectFixture, InterfacesShareOneIdentity) {
    const IID* iids[] = {&IID_IUnknown,   &IID_IDispatch,   &IID_IBrisel,
                         &IID_IWMPEvents, &IID_IWMPEffects, &IID_IWMPEffects2};
    IUnknown* identity = nullptr;
    ASSERT_EQ(S_OK, effect->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)));
    for (const IID* iid : iids) {
        IUnknown* p = nullptr;
        ASSERT_EQ(S_OK, effect->QueryInterface(*iid, reinterpret_cast<void**>(&p)));
        IUnknown* back = nullptr;
        ASSERT_EQ(S_OK, p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&back)));
        EXPECT_EQ(identity, back);
        back->Release();
        p->Release();
    }
    identity->Release();
    // A refused interface also has to null the pointer, so that a caller does not use what was
    // there before.
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, effect->QueryInterface(IID_IClassFactory, &none));
    EXPECT_EQ(nullptr, none);
}

TEST_F(EffectFixture, RenderWithoutEngineIsBlackAndForgetsTheLevels) {
    // This record lives on the test's stack, so a pointer to it that outlived the call would
    // dangle.
    TimedLevel levels = {};
    memset(levels.waveform, 128, sizeof(levels.waveform));
    // The marker is global; it goes back to 0 near the end so that later tests do not inherit it.
    g_WmpSourceMarker = SourceOnMarker;
    Canvas canvas(40, 30);
    RECT rect = {0, 0, 40, 30};
    EXPECT_EQ(S_OK, effect->Render(&levels, canvas.dc, &rect));
    EXPECT_EQ(nullptr, g_WmpLevels);  // the player's record is not kept past the call
    EXPECT_EQ(0u, canvas.At(0, 0));
    EXPECT_EQ(0u, canvas.At(39, 29));
    RECT empty = {10, 10, 10, 30};  // no width: nothing drawn
    // A second canvas, as the first one is already painted black. Its pixel must still hold the
    // canvas's own start value, which tells "not drawn" from "drawn black".
    Canvas untouched(40, 30);
    EXPECT_EQ(S_OK, effect->Render(&levels, untouched.dc, &empty));
    EXPECT_EQ(Canvas::kUnpainted, untouched.At(10, 10));
    g_WmpSourceMarker = 0;
    EXPECT_EQ(E_POINTER, effect->Render(&levels, canvas.dc, nullptr));
}

// With an engine standing (the marker set), Create neither creates nor
// owns one; a second Create on one instance keeps one entry in the list.
TEST_F(EffectFixture, CreateTwiceAddsTheInstanceOnce) {
    // Saved here and restored on the last line, because the marker is shared by the whole test
    // program.
    const uint32_t alive = g_BriselAlive;
    g_BriselAlive = kBriselAliveMarker;
    EXPECT_EQ(S_OK, effect->Create(nullptr));
    EXPECT_EQ(S_OK, effect->Create(nullptr));
    // Counts the slots that are not 0. The list can hold empty slots, so its size alone does not
    // say how many instances are in it.
    uint32_t used = 0;
    for (uint32_t i = 0; i < g_WmpInstances.Size(); ++i)
        used += g_WmpInstances.At(i) != 0;
    EXPECT_EQ(1u, used);
    EXPECT_EQ(S_FALSE, DllCanUnloadNow());  // the object lives
    // The first instance has the LiveScope picture even without owning the
    // engine, and draws it in either preset.
    TimedLevel levels = {};
    // This is the shown size of the LiveScope picture: the blur writes columns 0 to 379 and rows 0
    // to 284.
    Canvas canvas(380, 285);
    RECT rect = {0, 0, 380, 285};
    EXPECT_EQ(S_OK, effect->Render(&levels, canvas.dc, &rect));
    // Without a LiveScope picture Render leaves 0 at this corner, as the black render test checks,
    // so 0xFF in the low byte tells the picture from plain black.
    EXPECT_EQ(0xFFu, canvas.At(0, 0) & 0xFF) << std::hex << canvas.At(0, 0);
    // Destroy takes the instance out of the list while the object itself lives on until TearDown.
    EXPECT_EQ(S_OK, effect->Destroy());
    used = 0;
    for (uint32_t i = 0; i < g_WmpInstances.Size(); ++i)
        used += g_WmpInstances.At(i) != 0;
    EXPECT_EQ(0u, used);
    g_BriselAlive = alive;
}

TEST(ComServer, CanUnloadOnlyWithoutObjectsLocksAndEngine) {
    const uint32_t alive = g_BriselAlive;
    // Rules out an engine, so the S_OK below also proves that the tests before this one left no
    // object alive.
    g_BriselAlive = 0;
    EXPECT_EQ(S_OK, DllCanUnloadNow());
    g_BriselAlive = kBriselAliveMarker;
    EXPECT_EQ(S_FALSE, DllCanUnloadNow());  // an engine runs code of the library
    g_BriselAlive = 0;
    IClassFactory* factory = BriselClassFactory();
    EXPECT_EQ(S_OK, factory->LockServer(TRUE));
    EXPECT_EQ(S_FALSE, DllCanUnloadNow());
    // Takes back the one lock. Locks are counted for the whole module, and one left over would
    // keep DllCanUnloadNow at S_FALSE in later tests.
    EXPECT_EQ(S_OK, factory->LockServer(FALSE));
    EXPECT_EQ(S_OK, DllCanUnloadNow());
    g_BriselAlive = alive;
}

// ---- LiveScope ----

// The blur as written out: every shown pixel, rows top to bottom, in place.
void ReferenceBlur(std::vector<uint8_t>& p) {
    auto at = [&](int x, int y) -> uint8_t& { return p[y * kScopeWidth + x]; };
    // The reads reach two columns and two rows past the picture, to x = 381 and y = 286. These
    // margins repeat the first two rows and columns, so the picture wraps. They must be copied
    // before the blur, as row 0 and column 0 are overwritten long before the far edge reads them.
    for (int x = 0; x < kScopeWidth; ++x) {
        at(x, 285) = at(x, 0);
        at(x, 286) = at(x, 1);
    }
    for (int y = 0; y < kScopeHeight; ++y) {
        at(380, y) = at(0, y);
        at(381, y) = at(1, y);
    }
    for (int y = 0; y <= 284; ++y)
        for (int x = 0; x <= 379; ++x)
            at(x, y) = static_cast<uint8_t>((at(x + 1, y) + at(x, y + 1) + at(x + 1, y + 1) +
                                             at(x + 2, y + 1) + at(x + 2, y + 2)) /
                                            5);
}

TEST(LiveScope, BlurMatchesThePlainReference) {
    std::vector<uint8_t> a(kScopeWidth * kScopeHeight), b;
    // A fixed seed gives the same noise in each run, so a failure can be repeated. The top byte is
    // taken because the low bits of such a generator repeat after few steps.
    uint32_t seed = 12345;
    for (uint8_t& v : a) {
        seed = seed * 1103515245u + 12345u;
        v = static_cast<uint8_t>(seed >> 24);
    }
    b = a;
    BlurLiveScope(a.data());
    ReferenceBlur(b);
    // Compares the whole buffer, so the wrapped margins have to match too, not just the shown
    // pixels.
    EXPECT_TRUE(a == b);
}

TEST(LiveScope, FramePlotsBothChannelsInThePhaseColour) {
    std::vector<uint8_t> bits(kScopeWidth * kScopeHeight, 0);
    TimedLevel levels = {};
    memset(levels.waveform[0], 128, 1024);  // y0 = (0 + 64 + 142) mod 285 = 206
    memset(levels.waveform[1], 0, 1024);    // y1 = 0
    LiveScopeState state = {0.0, 0};
    // Without the blur: plot by hand, then compare with the frame.
    std::vector<uint8_t> expect = bits;
    // Phase pi/60 after one frame: trunc(sin(3 degrees) * 70 + 150) = 153.
    const uint8_t index = 153;
    // Both channels are constant, so each trace is a straight line across the 380 shown columns;
    // the margin columns are left for the blur to fill.
    for (int x = 0; x < 380; ++x) {
        expect[206 * kScopeWidth + x] = index;
        expect[0 * kScopeWidth + x] = index;
    }
    // The frame blurs after plotting, so the fresh traces are softened too. Row 206 becomes 153 /
    // 5 = 30, and row 205 sees three plotted pixels below it: 459 / 5 = 91. The trace in row 0
    // reaches row 284 in the same way through the wrapped margin.
    ReferenceBlur(expect);
    LiveScopeFrame(bits.data(), state, levels);
    EXPECT_TRUE(bits == expect);
    EXPECT_EQ(1u, state.counter);
    // The counter moves the traces down one row a frame, wrapping at 285.
    state.counter = 284;
    std::fill(bits.begin(), bits.end(), 0);
    LiveScopeFrame(bits.data(), state, levels);
    // The counter itself runs on to 285; only the row worked out from it wraps. For the first
    // channel at counter 284 that is (284 + 64 + 142) mod 285 = 205, one row above the 206 of
    // counter 0.
    EXPECT_EQ(285u, state.counter);
    RGBQUAD palette[256];
    LiveScopePalette(palette);
    EXPECT_EQ(255, palette[0].rgbBlue);
    EXPECT_EQ(32, palette[0].rgbRed);
    EXPECT_EQ(32, palette[0].rgbGreen);
    // Red and green start at 32 and rise with the index, wrapping as a byte: 223 + 32 = 255 is the
    // last value before the jump to 0.
    EXPECT_EQ(0, palette[224].rgbRed);  // (224 + 32) mod 256
    EXPECT_EQ(255, palette[223].rgbGreen);
}

// ---- Leds placement ----

TEST(EffectCentre, ScaleShrinkAndCentre) {
    struct Case {
        int sw, sh;
        RECT rect;
        bool drawn;
        RECT centre;
    } cases[] = {
        {147, 146, {0, 0, 400, 300}, true, {53, 4, 347, 296}},   // whole factor 2
        {368, 127, {0, 0, 400, 300}, true, {16, 86, 384, 213}},  // factor 1
        {368, 127, {0, 0, 200, 100}, true, {8, 18, 192, 81}},    // shrunk by 2
        {257, 257, {0, 0, 258, 258}, true, {0, 0, 257, 257}},    // one pixel to spare: whole
        {257,
         257,
         {10, 20, 267, 277},
         true,
         {74, 84, 202, 212}},  // as large as the rectangle: half
        {257, 257, {0, 0, 256, 256}, true, {64, 64, 192, 192}},
        {0, 146, {0, 0, 400, 300}, false, {}},  // no source
        {147, 0, {0, 0, 400, 300}, false, {}},
        {147, 146, {5, 5, 5, 300}, false, {}},  // no width
        {147, 146, {5, 5, 400, 4}, false, {}},  // negative height
    };
    for (const Case& c : cases) {
        // Starts outside all the expected rectangles, so a call that returns true without filling
        // it in fails. For refused rows the contents are left unchecked.
        RECT centre = {-1, -1, -1, -1};
        ASSERT_EQ(c.drawn, EffectCentre(c.sw, c.sh, c.rect, &centre)) << c.sw << "x" << c.sh;
        if (!c.drawn)
            continue;
        EXPECT_EQ(c.centre.left, centre.left) << c.sw << "x" << c.sh;
        EXPECT_EQ(c.centre.top, centre.top) << c.sw << "x" << c.sh;
        EXPECT_EQ(c.centre.right, centre.right) << c.sw << "x" << c.sh;
        EXPECT_EQ(c.centre.bottom, centre.bottom) << c.sw << "x" << c.sh;
    }
}

// ---- Registrar ----

TEST(Registrar, ModulePathRefusesACutPath) {
    wchar_t full[MAX_PATH * 4];
    ASSERT_TRUE(ModulePath(nullptr, full, MAX_PATH * 4));
    // wcslen leaves out the terminator, so length + 1 is the smallest buffer that holds the path
    // and length is one character short.
    const DWORD length = static_cast<DWORD>(wcslen(full));
    wchar_t exact[MAX_PATH * 4];
    EXPECT_TRUE(ModulePath(nullptr, exact, length + 1));  // room for the terminator
    EXPECT_STREQ(full, exact);
    wchar_t cut[MAX_PATH * 4];
    EXPECT_FALSE(ModulePath(nullptr, cut, length));  // one short
    // On failure the buffer holds an empty text, not the cut path, so a caller cannot register a
    // file name that does not exist.
    EXPECT_EQ(0, cut[0]);
    EXPECT_EQ(E_INVALIDARG, RegisterEffect(L""));
    EXPECT_EQ(E_INVALIDARG, RegisterEffect(nullptr));
}

TEST(Registrar, DeleteKeyTreeRemovesSubkeysAndRefusesAnEmptyPath) {
    const wchar_t* base = L"Software\\LumoraTests\\Tree";
    HKEY key = nullptr;
    // Creating the deepest key also creates Tree and a above it. RegDeleteKeyW refuses a key that
    // has subkeys, so the tree has to be removed from the bottom up.
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\LumoraTests\\Tree\\a\\b", 0, nullptr,
                              0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
    RegCloseKey(key);
    // An empty path would name the root itself and put everything below HKEY_CURRENT_USER at
    // stake, so it is refused like null.
    EXPECT_EQ(ERROR_INVALID_PARAMETER, DeleteKeyTree(HKEY_CURRENT_USER, L""));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, DeleteKeyTree(HKEY_CURRENT_USER, nullptr));
    EXPECT_EQ(ERROR_SUCCESS, DeleteKeyTree(HKEY_CURRENT_USER, base));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(HKEY_CURRENT_USER, base, 0, KEY_READ, &key));
    // The parent has to survive: only the named key and what is below it may go.
    EXPECT_EQ(ERROR_SUCCESS,
              RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\LumoraTests", 0, KEY_READ, &key));
    RegCloseKey(key);
    EXPECT_EQ(ERROR_SUCCESS, DeleteKeyTree(HKEY_CURRENT_USER, base));  // missing: nothing to do
    // Tidies up the parent, which has no subkeys left from this test.
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\LumoraTests");
}

}  // namespace
