// The effects object's parts inside the test program (the shell and the
// effect linked in, the string tables compiled in, no engine started): the
// colour property directly and through IDispatch, the presets and titles,
// the LiveScope frame against a plain reference, the Leds placement, the
// instance list, the level record's life, the registrar's paths and
// DllCanUnloadNow.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>
#include <string.h>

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

namespace {

struct EffectFixture : ::testing::Test {
    void SetUp() override {
        g_hInstance = GetModuleHandleW(nullptr);
        ASSERT_EQ(S_OK,
                  CBrisel::CreateInstance(IID_IWMPEffects2, reinterpret_cast<void**>(&effect)));
        ASSERT_EQ(S_OK, effect->QueryInterface(IID_IBrisel, reinterpret_cast<void**>(&brisel)));
    }
    void TearDown() override {
        if (brisel)
            brisel->Release();
        if (effect)
            EXPECT_EQ(0u, effect->Release());
    }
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
        BSTR value = c.put ? SysAllocString(c.put) : nullptr;
        EXPECT_EQ(c.hr, brisel->put_foregroundColor(value)) << (c.put ? c.put : L"(null)");
        SysFreeString(value);
        EXPECT_EQ(c.after, Colour()) << (c.put ? c.put : L"(null)");
    }
    EXPECT_EQ(E_POINTER, brisel->get_foregroundColor(nullptr));
    COLORREF colour = 0;
    ASSERT_TRUE(HexStringToColor(L"#102030", 7, &colour));
    EXPECT_EQ(0x302010u, colour);  // red in the low byte
}

TEST_F(EffectFixture, DispatchNamesGetAndPut) {
    LPOLESTR name = const_cast<LPOLESTR>(L"foregroundcolor");
    DISPID id = 0;
    EXPECT_EQ(S_OK, brisel->GetIDsOfNames(IID_NULL, &name, 1, 0, &id));
    EXPECT_EQ(1, id);
    LPOLESTR other = const_cast<LPOLESTR>(L"backgroundColor");
    EXPECT_EQ(DISP_E_UNKNOWNNAME, brisel->GetIDsOfNames(IID_NULL, &other, 1, 0, &id));

    VARIANT arg;
    VariantInit(&arg);
    V_VT(&arg) = VT_BSTR;
    V_BSTR(&arg) = SysAllocString(L"#0A0B0C");
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS put = {&arg, &named, 1, 1};
    EXPECT_EQ(S_OK, brisel->Invoke(1, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr,
                                   nullptr));
    VariantClear(&arg);

    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(S_OK, brisel->Invoke(1, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr,
                                   nullptr));
    ASSERT_EQ(VT_BSTR, V_VT(&result));
    EXPECT_STREQ(L"#0A0B0C", V_BSTR(&result));
    VariantClear(&result);
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND, brisel->Invoke(2, IID_NULL, 0, DISPATCH_PROPERTYGET, &none,
                                                    &result, nullptr, nullptr));
}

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
    LRESULT handled = 7;
    EXPECT_EQ(S_FALSE, effect->OnWindowMessage(WM_LBUTTONDOWN, 0, 0, &handled));
    EXPECT_EQ(0, handled);
}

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
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, effect->QueryInterface(IID_IClassFactory, &none));
    EXPECT_EQ(nullptr, none);
}

TEST_F(EffectFixture, RenderWithoutEngineIsBlackAndForgetsTheLevels) {
    TimedLevel levels = {};
    memset(levels.waveform, 128, sizeof(levels.waveform));
    g_WmpSourceMarker = SourceOnMarker;
    Canvas canvas(40, 30);
    RECT rect = {0, 0, 40, 30};
    EXPECT_EQ(S_OK, effect->Render(&levels, canvas.dc, &rect));
    EXPECT_EQ(nullptr, g_WmpLevels);  // the player's record is not kept past the call
    EXPECT_EQ(0u, canvas.At(0, 0));
    EXPECT_EQ(0u, canvas.At(39, 29));
    RECT empty = {10, 10, 10, 30};  // no width: nothing drawn
    Canvas untouched(40, 30);
    EXPECT_EQ(S_OK, effect->Render(&levels, untouched.dc, &empty));
    EXPECT_EQ(Canvas::kUnpainted, untouched.At(10, 10));
    g_WmpSourceMarker = 0;
    EXPECT_EQ(E_POINTER, effect->Render(&levels, canvas.dc, nullptr));
}

// With an engine standing (the marker set), Create neither creates nor
// owns one; a second Create on one instance keeps one entry in the list.
TEST_F(EffectFixture, CreateTwiceAddsTheInstanceOnce) {
    const uint32_t alive = g_BriselAlive;
    g_BriselAlive = kBriselAliveMarker;
    EXPECT_EQ(S_OK, effect->Create(nullptr));
    EXPECT_EQ(S_OK, effect->Create(nullptr));
    uint32_t used = 0;
    for (uint32_t i = 0; i < g_WmpInstances.Size(); ++i)
        used += g_WmpInstances.At(i) != 0;
    EXPECT_EQ(1u, used);
    EXPECT_EQ(S_FALSE, DllCanUnloadNow());  // the object lives
    // The first instance has the LiveScope picture even without owning the
    // engine, and draws it in either preset.
    TimedLevel levels = {};
    Canvas canvas(380, 285);
    RECT rect = {0, 0, 380, 285};
    EXPECT_EQ(S_OK, effect->Render(&levels, canvas.dc, &rect));
    EXPECT_EQ(0xFFu, canvas.At(0, 0) & 0xFF) << std::hex << canvas.At(0, 0);
    EXPECT_EQ(S_OK, effect->Destroy());
    used = 0;
    for (uint32_t i = 0; i < g_WmpInstances.Size(); ++i)
        used += g_WmpInstances.At(i) != 0;
    EXPECT_EQ(0u, used);
    g_BriselAlive = alive;
}

TEST(ComServer, CanUnloadOnlyWithoutObjectsLocksAndEngine) {
    const uint32_t alive = g_BriselAlive;
    g_BriselAlive = 0;
    EXPECT_EQ(S_OK, DllCanUnloadNow());
    g_BriselAlive = kBriselAliveMarker;
    EXPECT_EQ(S_FALSE, DllCanUnloadNow());  // an engine runs code of the library
    g_BriselAlive = 0;
    IClassFactory* factory = BriselClassFactory();
    EXPECT_EQ(S_OK, factory->LockServer(TRUE));
    EXPECT_EQ(S_FALSE, DllCanUnloadNow());
    EXPECT_EQ(S_OK, factory->LockServer(FALSE));
    EXPECT_EQ(S_OK, DllCanUnloadNow());
    g_BriselAlive = alive;
}

// ---- LiveScope ----

// The blur as written out: every shown pixel, rows top to bottom, in place.
void ReferenceBlur(std::vector<uint8_t>& p) {
    auto at = [&](int x, int y) -> uint8_t& { return p[y * kScopeWidth + x]; };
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
    uint32_t seed = 12345;
    for (uint8_t& v : a) {
        seed = seed * 1103515245u + 12345u;
        v = static_cast<uint8_t>(seed >> 24);
    }
    b = a;
    BlurLiveScope(a.data());
    ReferenceBlur(b);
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
    for (int x = 0; x < 380; ++x) {
        expect[206 * kScopeWidth + x] = index;
        expect[0 * kScopeWidth + x] = index;
    }
    ReferenceBlur(expect);
    LiveScopeFrame(bits.data(), state, levels);
    EXPECT_TRUE(bits == expect);
    EXPECT_EQ(1u, state.counter);
    // The counter moves the traces down one row a frame, wrapping at 285.
    state.counter = 284;
    std::fill(bits.begin(), bits.end(), 0);
    LiveScopeFrame(bits.data(), state, levels);
    EXPECT_EQ(285u, state.counter);
    RGBQUAD palette[256];
    LiveScopePalette(palette);
    EXPECT_EQ(255, palette[0].rgbBlue);
    EXPECT_EQ(32, palette[0].rgbRed);
    EXPECT_EQ(32, palette[0].rgbGreen);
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
    const DWORD length = static_cast<DWORD>(wcslen(full));
    wchar_t exact[MAX_PATH * 4];
    EXPECT_TRUE(ModulePath(nullptr, exact, length + 1));  // room for the terminator
    EXPECT_STREQ(full, exact);
    wchar_t cut[MAX_PATH * 4];
    EXPECT_FALSE(ModulePath(nullptr, cut, length));  // one short
    EXPECT_EQ(0, cut[0]);
    EXPECT_EQ(E_INVALIDARG, RegisterEffect(L""));
    EXPECT_EQ(E_INVALIDARG, RegisterEffect(nullptr));
}

TEST(Registrar, DeleteKeyTreeRemovesSubkeysAndRefusesAnEmptyPath) {
    const wchar_t* base = L"Software\\LumoraTests\\Tree";
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\LumoraTests\\Tree\\a\\b", 0, nullptr,
                              0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
    RegCloseKey(key);
    EXPECT_EQ(ERROR_INVALID_PARAMETER, DeleteKeyTree(HKEY_CURRENT_USER, L""));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, DeleteKeyTree(HKEY_CURRENT_USER, nullptr));
    EXPECT_EQ(ERROR_SUCCESS, DeleteKeyTree(HKEY_CURRENT_USER, base));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(HKEY_CURRENT_USER, base, 0, KEY_READ, &key));
    EXPECT_EQ(ERROR_SUCCESS,
              RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\LumoraTests", 0, KEY_READ, &key));
    RegCloseKey(key);
    EXPECT_EQ(ERROR_SUCCESS, DeleteKeyTree(HKEY_CURRENT_USER, base));  // missing: nothing to do
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\LumoraTests");
}

}  // namespace
