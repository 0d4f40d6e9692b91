// vis_brisel.dll as the media player uses its effect: loaded by its path,
// the class factory from DllGetClassObject, an object from CreateInstance,
// the core (a stand-in with its connection point) handed over with
// SetCore, the titles and presets read, Create with the player's window
// (the engine starts: its window appears), renders into a DIB in both
// presets while playing and paused, windowed renders that give the player
// window's DC back, the property page, Destroy (the engine goes),
// SetCore(NULL), Release and DllCanUnloadNow; the type library in the DLL as
// a script host reads it, and a late-bound client of the colour.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>
#include <shlwapi.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "briselids.h"
#include "canvas.h"
#include "enginewindow.h"
#include "fakecore.h"
#include "playerfolder.h"
#include "scripthost.h"
#include "simport.h"
#include "testregistry.h"
#include "testwindow.h"
#include "winampvis.h"
#include "wmpplayer.h"

namespace {

const wchar_t kWmpKey[] = L"SOFTWARE\\kelbor\\brisel\\WMP";

typedef HRESULT(WINAPI* GetClassObjectFn)(REFCLSID, REFIID, void**);
typedef HRESULT(WINAPI* CanUnloadFn)();

void Pump(DWORD ms) { PumpFor(ms); }

bool WaitUntil(const std::function<bool()>& done, DWORD ms) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > ms)
            return false;
        Pump(20);
    }
    return true;
}

// The engine's main window of this process, or null.
HWND EngineWindow() {
    for (HWND w = FindWindowW(MAIN_CLASS_PLUGIN, nullptr); w;
         w = FindWindowExW(nullptr, w, MAIN_CLASS_PLUGIN, nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == GetCurrentProcessId())
            return w;
    }
    return nullptr;
}

HWND PreviewWindow() {
    HWND engine = EngineWindow();
    return engine ? FindWindowExW(engine, nullptr, L"Brisel_Preview_LEDs", nullptr) : nullptr;
}

// The engine window's descendant of the class, or null.
HWND EngineDescendant(const wchar_t* className) {
    return EngineDescendant(EngineWindow(), className);
}

std::wstring LibraryPath() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    wchar_t* slash = wcsrchr(path, L'\\');
    lstrcpyW(slash + 1, L"vis_brisel.dll");
    return path;
}

struct Player : ::testing::Test {
    void SetUp() override {
        library = LoadLibraryW(LibraryPath().c_str());
        ASSERT_NE(nullptr, library);
        getClassObject =
            reinterpret_cast<GetClassObjectFn>(GetProcAddress(library, "DllGetClassObject"));
        canUnload = reinterpret_cast<CanUnloadFn>(GetProcAddress(library, "DllCanUnloadNow"));
        ASSERT_NE(nullptr, getClassObject);
        ASSERT_NE(nullptr, canUnload);
        ASSERT_EQ(S_OK, getClassObject(CLSID_Brisel, IID_IClassFactory,
                                       reinterpret_cast<void**>(&factory)));
        window = MakeTestWindow(L"LumoraTestPlayer", PlainWindowProc, L"Player",
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, 420, 320, nullptr);
        ASSERT_NE(nullptr, window);
        memset(&levels, 0, sizeof(levels));
        for (int i = 0; i < 1024; ++i) {
            levels.waveform[0][i] = static_cast<unsigned char>(128 + 100 * ((i / 16) % 2));
            levels.waveform[1][i] = static_cast<unsigned char>(i % 256);
        }
    }
    void TearDown() override {
        if (window)
            DestroyWindow(window);
        if (factory)
            factory->Release();
        if (library)
            FreeLibrary(library);
    }
    IWMPEffects2* NewEffect() {
        IWMPEffects2* effect = nullptr;
        EXPECT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IWMPEffects2,
                                                reinterpret_cast<void**>(&effect)));
        return effect;
    }

    HMODULE library = nullptr;
    GetClassObjectFn getClassObject = nullptr;
    CanUnloadFn canUnload = nullptr;
    IClassFactory* factory = nullptr;
    HWND window = nullptr;
    TimedLevel levels;
};

TEST_F(Player, ClassFactoryAnswers) {
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, getClassObject(IID_IWMPEffects, IID_IClassFactory, &out));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(E_POINTER, getClassObject(CLSID_Brisel, IID_IClassFactory, nullptr));
    EXPECT_EQ(E_NOINTERFACE, getClassObject(CLSID_Brisel, IID_IWMPEffects, &out));
    EXPECT_EQ(CLASS_E_NOAGGREGATION, factory->CreateInstance(reinterpret_cast<IUnknown*>(factory),
                                                             IID_IWMPEffects2, &out));
    EXPECT_EQ(S_OK, canUnload());
    EXPECT_EQ(S_OK, factory->LockServer(TRUE));
    EXPECT_EQ(S_FALSE, canUnload());
    EXPECT_EQ(S_OK, factory->LockServer(FALSE));
    EXPECT_EQ(S_OK, canUnload());
}

// The type library is resource TYPELIB 1 of the DLL, and LoadTypeLibEx on
// the DLL's path (not registering it) gives BRISELLib with the coclass and
// the dual interface.
TEST(TypeLibrary, InTheDllAsAScriptHostReadsIt) {
    const std::wstring path = LibraryPath();
    HMODULE data = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, data);
    HRSRC resource = FindResourceW(data, MAKEINTRESOURCEW(1), L"TYPELIB");
    EXPECT_NE(nullptr, resource);
    EXPECT_LT(0u, resource ? SizeofResource(data, resource) : 0);
    FreeLibrary(data);

    ITypeLib* library = nullptr;
    ASSERT_EQ(S_OK, LoadTypeLibEx(path.c_str(), REGKIND_NONE, &library));
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(S_OK, library->GetLibAttr(&attr));
    EXPECT_EQ(L"{6C0D3A53-9E1B-4F7A-B8D4-2A5E91C7F013}", GuidString(attr->guid));
    EXPECT_EQ(1, attr->wMajorVerNum);
    EXPECT_EQ(0, attr->wMinorVerNum);
    EXPECT_EQ(SYS_WIN32, attr->syskind);
    library->ReleaseTLibAttr(attr);
    BSTR name = nullptr, doc = nullptr;
    ASSERT_EQ(S_OK, library->GetDocumentation(-1, &name, &doc, nullptr, nullptr));
    EXPECT_STREQ(L"BRISELLib", name);
    EXPECT_STREQ(L"Brisel 1.0 Type Library", doc);
    SysFreeString(name);
    SysFreeString(doc);

    std::vector<std::wstring> types;
    for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
        ITypeInfo* info = nullptr;
        ASSERT_EQ(S_OK, library->GetTypeInfo(i, &info));
        types.push_back(TypeRow(info));
        info->Release();
    }
    std::sort(types.begin(), types.end());
    const std::vector<std::wstring> expectedTypes = {
        L"coclass Brisel {6C0D3A52-9E1B-4F7A-B8D4-2A5E91C7F013} \"Brisel Class\"",
        L"dispatch dual IBrisel {6C0D3A54-9E1B-4F7A-B8D4-2A5E91C7F013} \"IBrisel Interface\"",
    };
    EXPECT_EQ(expectedTypes, types);

    GUID clsid;
    ASSERT_EQ(S_OK, CLSIDFromString(L"{6C0D3A52-9E1B-4F7A-B8D4-2A5E91C7F013}", &clsid));
    ITypeInfo* coclass = nullptr;
    ASSERT_EQ(S_OK, library->GetTypeInfoOfGuid(clsid, &coclass));
    EXPECT_EQ(std::vector<std::wstring>{L"IBrisel default"}, ImplementedRows(coclass));
    coclass->Release();

    GUID iid;
    ASSERT_EQ(S_OK, CLSIDFromString(L"{6C0D3A54-9E1B-4F7A-B8D4-2A5E91C7F013}", &iid));
    ITypeInfo* dispatch = nullptr;
    ASSERT_EQ(S_OK, library->GetTypeInfoOfGuid(iid, &dispatch));
    EXPECT_EQ(
        std::vector<std::wstring>(std::begin(kBriselDispatchRows), std::end(kBriselDispatchRows)),
        MemberRows(dispatch));
    // The table of operations behind it: IDispatch's, then get and put.
    HREFTYPE ref = 0;
    ITypeInfo* vtable = nullptr;
    ASSERT_EQ(S_OK, dispatch->GetRefTypeOfImplType(-1, &ref));
    ASSERT_EQ(S_OK, dispatch->GetRefTypeInfo(ref, &vtable));
    EXPECT_EQ(
        L"interface dual IBrisel {6C0D3A54-9E1B-4F7A-B8D4-2A5E91C7F013} \"IBrisel Interface\"",
        TypeRow(vtable));
    const std::vector<std::wstring> slots = {
        L"propget foregroundColor id=1 (BSTR*) -> HRESULT \"property foregroundColor\"",
        L"propput foregroundColor id=1 (BSTR) -> HRESULT \"property foregroundColor\"",
    };
    EXPECT_EQ(slots, MemberRows(vtable));
    TYPEATTR* vattr = nullptr;
    ASSERT_EQ(S_OK, vtable->GetTypeAttr(&vattr));
    EXPECT_EQ(9 * sizeof(void*), vattr->cbSizeVft);  // IUnknown 3, IDispatch 4, get, put
    vtable->ReleaseTypeAttr(vattr);
    vtable->Release();
    dispatch->Release();
    library->Release();
}

// A late-bound client of the DLL's effect, as a script host: the type
// information, the name's id, then put and get through Invoke; the
// early-bound interface reads the same colour.
TEST_F(Player, LateBoundClientSetsTheColour) {
    IWMPEffects2* effect = NewEffect();
    ASSERT_NE(nullptr, effect);
    EXPECT_EQ(L"dispatch dual IBrisel {6C0D3A54-9E1B-4F7A-B8D4-2A5E91C7F013} \"IBrisel Interface\"",
              DispatchTypeRow(effect));
    IDispatch* dispatch = nullptr;
    ASSERT_EQ(S_OK, effect->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)));
    LPOLESTR name = const_cast<LPOLESTR>(L"foregroundColor");
    DISPID id = 0;
    ASSERT_EQ(S_OK, dispatch->GetIDsOfNames(IID_NULL, &name, 1, 0, &id));
    EXPECT_EQ(1, id);
    EXPECT_EQ(S_OK, PutText(dispatch, id, L"#123456"));
    std::wstring text;
    EXPECT_EQ(S_OK, GetText(dispatch, id, DISPATCH_PROPERTYGET | DISPATCH_METHOD, &text));
    EXPECT_EQ(L"#123456", text);

    IBrisel* brisel = nullptr;
    ASSERT_EQ(S_OK, effect->QueryInterface(IID_IBrisel, reinterpret_cast<void**>(&brisel)));
    BSTR early = nullptr;
    EXPECT_EQ(S_OK, brisel->get_foregroundColor(&early));
    EXPECT_STREQ(L"#123456", early);
    SysFreeString(early);
    brisel->Release();
    dispatch->Release();
    EXPECT_EQ(0u, effect->Release());
    EXPECT_EQ(S_OK, canUnload());
}

// Finds the property dialog of this process, writes text into its edit
// control and presses the button (IDOK or IDCANCEL); the text it showed on
// opening lands in shown.
struct DialogDriver {
    const wchar_t* write;
    int button;
    std::wstring shown;
    bool found = false;
    static DWORD WINAPI Run(void* p) {
        DialogDriver* d = static_cast<DialogDriver*>(p);
        for (int i = 0; i < 500 && !d->found; ++i) {
            HWND dialog = FindWindowW(L"#32770", L"Lumora properties");
            if (dialog && IsWindowVisible(dialog)) {
                wchar_t text[300] = {};
                GetDlgItemTextW(dialog, 1000, text, 300);
                d->shown = text;
                SetDlgItemTextW(dialog, 1000, d->write);
                PostMessageW(dialog, WM_COMMAND, d->button, 0);
                d->found = true;
                break;
            }
            Sleep(20);
        }
        return 0;
    }
};

bool RunPropertyPage(IWMPEffects2* effect, HWND owner, DialogDriver& driver) {
    HANDLE thread = CreateThread(nullptr, 0, DialogDriver::Run, &driver, 0, nullptr);
    const HRESULT hr = effect->DisplayPropertyPage(owner);
    WaitForSingleObject(thread, 15000);
    CloseHandle(thread);
    return hr == S_OK && driver.found;
}

TEST_F(Player, WholeLifeWithTheEngine) {
    IWMPEffects2* effect = NewEffect();
    ASSERT_NE(nullptr, effect);
    EXPECT_EQ(S_FALSE, canUnload());  // the object lives

    // The core and its events.
    FakeCore core;
    core.playState = WMP_STATE_PLAYING;
    EXPECT_EQ(S_OK, effect->SetCore(&core));
    EXPECT_EQ(1u, core.advises);
    EXPECT_NE(nullptr, core.sink);
    const unsigned reads = core.playStateReads;
    core.ChangeState(WMP_STATE_PAUSED);
    EXPECT_EQ(reads + 1, core.playStateReads);  // PlayStateChange asks the core

    // Titles and presets.
    BSTR title = nullptr;
    EXPECT_EQ(S_OK, effect->GetTitle(&title));
    EXPECT_STREQ(L"Lumora", title);
    SysFreeString(title);
    const wchar_t* presets[] = {L"Leds", L"LiveScope"};
    for (LONG i = 0; i < 2; ++i) {
        EXPECT_EQ(S_OK, effect->GetPresetTitle(i, &title));
        EXPECT_STREQ(presets[i], title);
        SysFreeString(title);
    }
    title = nullptr;
    EXPECT_EQ(E_INVALIDARG, effect->GetPresetTitle(2, &title));
    EXPECT_EQ(nullptr, title);
    LONG count = 0;
    EXPECT_EQ(S_OK, effect->GetPresetCount(&count));
    EXPECT_EQ(2, count);

    // Create: the engine starts with its LED preview, on the Play tab (the
    // spectrum window is not made: there is no analysis picture).
    ASSERT_TRUE(SetRegDword(HKEY_CURRENT_USER, kWmpKey, L"Field", 0));
    ASSERT_EQ(S_OK, effect->Create(window));
    ASSERT_TRUE(WaitUntil([] { return PreviewWindow() != nullptr; }, 20000)) << "no engine window";
    EXPECT_EQ(S_FALSE, canUnload());
    RECT preview;
    GetClientRect(PreviewWindow(), &preview);
    ASSERT_EQ(147, preview.right);  // the Ring area
    ASSERT_EQ(146, preview.bottom);
    Pump(300);

    // Leds: the preview's picture at twice its size, centred in black.
    EXPECT_EQ(S_OK, effect->SetCurrentPreset(0));
    for (int32_t state : {0, 1}) {
        levels.state = state;
        Canvas canvas(400, 300);
        RECT rect = {0, 0, 400, 300};
        EXPECT_EQ(S_OK, effect->Render(&levels, canvas.dc, &rect));
        const RECT borders[] = {
            {0, 0, 400, 4}, {0, 296, 400, 300}, {0, 4, 53, 296}, {347, 4, 400, 296}};
        for (const RECT& b : borders)
            EXPECT_EQ(0, canvas.Count(b, [](uint32_t c) { return c != 0; }))
                << "border " << b.left << "," << b.top;
        const RECT centre = {53, 4, 347, 296};
        EXPECT_EQ(0, canvas.Count(centre, [](uint32_t c) { return c == Canvas::kUnpainted; }));
        EXPECT_LT(0, canvas.Count(centre, [](uint32_t c) { return c != 0; })) << "no LED drawn";
    }

    // LiveScope: the blue picture, moving while playing, still when paused
    // (the spectrum window's half-height flag is set from the engine's
    // start until the window is placed at full size).
    EXPECT_EQ(S_OK, effect->SetCurrentPreset(1));
    Canvas scope(380, 285);
    RECT whole = {0, 0, 380, 285};
    levels.state = 0;
    EXPECT_EQ(S_OK, effect->Render(&levels, scope.dc, &whole));
    EXPECT_EQ(0, scope.Count(whole, [](uint32_t c) { return (c & 0xFF) != 0xFF; }))
        << "not the blue palette: " << std::hex << scope.At(0, 0) << " " << scope.At(190, 142);
    std::vector<uint32_t> first = scope.Copy();
    EXPECT_EQ(S_OK, effect->Render(&levels, scope.dc, &whole));
    EXPECT_TRUE(first != scope.Copy()) << "a playing track scrolls";
    levels.state = 1;
    std::vector<uint32_t> paused = scope.Copy();
    EXPECT_EQ(S_OK, effect->Render(&levels, scope.dc, &whole));
    EXPECT_EQ(S_OK, effect->Render(&levels, scope.dc, &whole));
    EXPECT_TRUE(paused == scope.Copy()) << "a paused track stands still";
    EXPECT_EQ(S_OK, effect->RenderWindowed(&levels, TRUE));

    // The engine goes while this instance still owns it (another plug-in of
    // the library in the player, the Winamp module, quits): without a main
    // object the owner draws Leds, and with no analysis picture that is
    // black, whatever the preset.
    typedef WinampVisHeader*(__cdecl * HeaderFn)();
    HeaderFn header = reinterpret_cast<HeaderFn>(GetProcAddress(library, "winampVisGetHeader"));
    ASSERT_NE(nullptr, header);
    WinampVisModule* winamp = header()->getModule(0);
    ASSERT_NE(nullptr, winamp);
    winamp->Quit(winamp);
    ASSERT_EQ(nullptr, EngineWindow());
    for (LONG preset : {1, 0}) {
        EXPECT_EQ(S_OK, effect->SetCurrentPreset(preset));
        Canvas canvas(400, 300);
        RECT rect = {0, 0, 400, 300};
        EXPECT_EQ(S_OK, effect->Render(&levels, canvas.dc, &rect));
        EXPECT_EQ(0, canvas.Count(rect, [](uint32_t c) { return c != 0; }))
            << "preset " << preset << ": not the Leds drawing, " << std::hex << canvas.At(0, 0);
    }

    // The property page: OK keeps the text, Cancel drops it.
    DialogDriver ok = {L"first words", IDOK};
    ASSERT_TRUE(RunPropertyPage(effect, window, ok));
    EXPECT_EQ(L"", ok.shown);
    DialogDriver cancel = {L"dropped", IDCANCEL};
    ASSERT_TRUE(RunPropertyPage(effect, window, cancel));
    EXPECT_EQ(L"first words", cancel.shown);
    DialogDriver check = {L"", IDCANCEL};
    ASSERT_TRUE(RunPropertyPage(effect, nullptr, check));
    EXPECT_EQ(L"first words", check.shown);

    // Destroy: the engine goes, the events are disconnected.
    EXPECT_EQ(S_OK, effect->Destroy());
    EXPECT_EQ(nullptr, EngineWindow());
    EXPECT_EQ(1u, core.unadvises);
    EXPECT_EQ(core.lastCookie, core.unadvisedCookie);
    EXPECT_EQ(nullptr, core.sink);
    EXPECT_EQ(S_OK, effect->SetCore(nullptr));
    EXPECT_EQ(1u, core.unadvises);
    EXPECT_EQ(0u, effect->Release());
    EXPECT_EQ(0, core.references);  // every reference the effect took is back
    EXPECT_EQ(S_OK, canUnload());
}

// Every windowed render gives the player window's device context back. On
// a plain window (no DC of its own) GetDC then hands out the same DC after
// every frame; a DC a frame kept would make GetDC hand out another one.
TEST_F(Player, WindowedRendersGiveTheWindowsDcBack) {
    ASSERT_EQ(0u, GetClassLongW(window, GCL_STYLE) & (CS_OWNDC | CS_CLASSDC | CS_PARENTDC));
    IWMPEffects2* effect = NewEffect();
    ASSERT_NE(nullptr, effect);
    ASSERT_EQ(S_OK, effect->Create(window));
    ASSERT_TRUE(WaitUntil([] { return PreviewWindow() != nullptr; }, 20000)) << "no engine window";
    HDC free = GetDC(window);
    ASSERT_NE(nullptr, free);
    ReleaseDC(window, free);
    for (int32_t preset : {0, 1}) {
        EXPECT_EQ(S_OK, effect->SetCurrentPreset(preset));
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE(testing::Message() << "preset " << preset << " frame " << frame);
            EXPECT_EQ(S_OK, effect->RenderWindowed(&levels, FALSE));
            HDC dc = GetDC(window);
            EXPECT_EQ(free, dc);
            ReleaseDC(window, dc);
        }
    }
    EXPECT_EQ(S_OK, effect->Destroy());
    EXPECT_EQ(0u, effect->Release());
}

TEST_F(Player, SecondInstanceSharesTheEngineAndCreateTwiceCountsOnce) {
    IWMPEffects2* first = NewEffect();
    IWMPEffects2* second = NewEffect();
    ASSERT_TRUE(first && second);
    ASSERT_EQ(S_OK, first->Create(window));
    ASSERT_TRUE(WaitUntil([] { return PreviewWindow() != nullptr; }, 20000));
    ASSERT_EQ(S_OK, second->Create(window));
    // The second instance has no LiveScope picture: both presets draw Leds.
    second->SetCurrentPreset(1);
    Canvas canvas(400, 300);
    RECT rect = {0, 0, 400, 300};
    EXPECT_EQ(S_OK, second->Render(&levels, canvas.dc, &rect));
    EXPECT_EQ(0u, canvas.At(0, 0));  // black border, not the blue scope
    EXPECT_EQ(S_OK, second->Destroy());
    Pump(200);
    EXPECT_NE(nullptr, EngineWindow());      // the first instance owns it
    EXPECT_EQ(S_OK, first->Create(window));  // again on the same instance
    EXPECT_EQ(S_OK, first->Destroy());
    EXPECT_EQ(nullptr, EngineWindow());
    // The list is empty again: a new Create owns a new engine.
    ASSERT_EQ(S_OK, second->Create(window));
    EXPECT_TRUE(WaitUntil([] { return PreviewWindow() != nullptr; }, 20000))
        << "the instance was listed twice";
    EXPECT_EQ(S_OK, second->Destroy());
    EXPECT_EQ(nullptr, EngineWindow());
    EXPECT_EQ(0u, first->Release());
    EXPECT_EQ(0u, second->Release());
    EXPECT_EQ(S_OK, canUnload());
}

// A loud waveform: a full-scale square wave of 64 samples a half period (a
// low tone, where the LED bars sit); silence is 128 everywhere.
void FillLevels(TimedLevel& levels, bool loud) {
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 1024; ++i)
            levels.waveform[c][i] =
                static_cast<unsigned char>(loud ? ((i / 64) % 2 ? 255 : 0) : 128);
    levels.state = 0;
}

// With the Music tab shown at the start, the player's line runs: each render
// hands the level record to the analysis, whose word reaches the port; the
// owner's LiveScope preset shows the analysis picture at full size; a click
// in the effect's window steps the spectrum window's display mode.
TEST_F(Player, TheSoundReachesThePortAndClicksTheSpectrum) {
    SHDeleteKeyW(HKEY_CURRENT_USER, kWmpKey);
    ASSERT_TRUE(SetRegDword(HKEY_CURRENT_USER, kWmpKey, L"plugin", 0));  // the LPT port
    ASSERT_TRUE(SetRegDword(HKEY_CURRENT_USER, kWmpKey, L"Field", 1));   // the Music tab
    ASSERT_TRUE(SetRegDword(HKEY_CURRENT_USER, kWmpKey, L"Vis", 1));
    ASSERT_TRUE(
        SetRegString(HKEY_CURRENT_USER, kWmpKey, L"SrcLine", L"Plugin -> Windows Media Player"));
    IWMPEffects2* effect = NewEffect();
    ASSERT_NE(nullptr, effect);
    ASSERT_EQ(S_OK, effect->Create(window));
    ASSERT_TRUE(WaitUntil([] { return EngineDescendant(L"OSCSpectrum") != nullptr; }, 20000))
        << "no spectrum window";
    Pump(500);

    Canvas canvas(400, 300);
    RECT rect = {0, 0, 400, 300};
    std::vector<unsigned> loud, quiet;
    for (int frame = 0; frame < 300; ++frame) {
        FillLevels(levels, frame < 200);
        EXPECT_EQ(S_OK, effect->Render(&levels, canvas.dc, &rect));
        (frame < 200 ? loud : quiet).push_back(PortOutputs());
        Pump(25);
    }
    size_t lit = 0;
    for (unsigned w : loud)
        lit += w != 0;
    EXPECT_GT(lit, loud.size() / 4) << "the player's sound does not reach the port";
    EXPECT_EQ(0u, quiet.back()) << "silence leaves outputs lit";

    // LiveScope preset of the owner while the spectrum shows at full size:
    // the analysis picture (368 x 127) centred, not the blue scope.
    EXPECT_EQ(S_OK, effect->SetCurrentPreset(1));
    Canvas scope(400, 300);
    EXPECT_EQ(S_OK, effect->Render(&levels, scope.dc, &rect));
    EXPECT_EQ(0u, scope.At(0, 0));
    EXPECT_EQ(0u, scope.At(10, 150));  // left of the picture (it starts at 16)
    EXPECT_EQ(0,
              scope.Count({16, 86, 384, 213}, [](uint32_t c) { return c == Canvas::kUnpainted; }));

    // A left click in the effect's window goes to the spectrum window: the
    // display mode steps from 1 to 2 and is saved when the engine ends.
    LRESULT result = 5;
    EXPECT_EQ(S_FALSE,
              effect->OnWindowMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10), &result));
    EXPECT_EQ(0, result);
    Pump(300);
    EXPECT_EQ(S_OK, effect->Destroy());
    EXPECT_EQ(0u, effect->Release());
    DWORD vis = 0, type = 0, size = sizeof vis;
    ASSERT_TRUE(GetRegValue(HKEY_CURRENT_USER, kWmpKey, L"Vis", &type, &vis, &size));
    EXPECT_EQ(2u, vis);
}

}  // namespace
