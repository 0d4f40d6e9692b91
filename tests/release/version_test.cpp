// Every deliverable carries the version block of the one version set in
// the top-level CMakeLists.txt (LUMORA_VERSION, LUMORA_BUILD), and the texts
// that show the version read as that block says.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dwres.h"
#include "ids_strings.h"
#include "testfiles.h"
#include "winampvis.h"

namespace {

struct VersionBlock {
    bool found = false;
    VS_FIXEDFILEINFO fixed = {};
    std::wstring productVersion;
    std::wstring originalName;
};

std::wstring StringValue(std::vector<char>& data, const wchar_t* name) {
    std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    void* value = nullptr;
    UINT chars = 0;
    if (!VerQueryValueW(data.data(), key.c_str(), &value, &chars) || !value)
        return std::wstring();
    return static_cast<const wchar_t*>(value);
}

VersionBlock ReadVersion(const std::wstring& path) {
    VersionBlock block;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size == 0)
        return block;
    std::vector<char> data(size + 16);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data()))
        return block;
    void* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\", &fixed, &length) || length < sizeof(VS_FIXEDFILEINFO))
        return block;
    block.found = true;
    block.fixed = *static_cast<const VS_FIXEDFILEINFO*>(fixed);
    block.productVersion = StringValue(data, L"ProductVersion");
    block.originalName = StringValue(data, L"OriginalFilename");
    return block;
}

// "0.2.9 (Build 14)" as the block of the file at path gives it: the product
// version text and the last part of the file version.
struct VersionWords {
    std::wstring version, build;
};

VersionWords WordsOf(const std::wstring& path) {
    const VersionBlock v = ReadVersion(path);
    return {v.productVersion, std::to_wstring(LOWORD(v.fixed.dwFileVersionLS))};
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// A library's resources, without running any of its code.
struct ResourceFile {
    explicit ResourceFile(const std::wstring& path)
        : module(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
    ~ResourceFile() {
        if (module)
            FreeLibrary(module);
    }
    std::wstring String(UINT id) const {
        const wchar_t* text = nullptr;
        const int chars = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
        return chars > 0 ? std::wstring(text, chars) : std::wstring();
    }
    // The bytes of resource id of the type.
    std::string Bytes(const wchar_t* type, UINT id) const {
        HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
        HGLOBAL data = found ? LoadResource(module, found) : nullptr;
        const char* bytes = data ? static_cast<const char*>(LockResource(data)) : nullptr;
        return bytes ? std::string(bytes, SizeofResource(module, found)) : std::string();
    }
    HMODULE module;
};

// True when text stands in bytes as UTF-16 (a dialog template's texts).
bool HoldsWide(const std::string& bytes, const std::wstring& text) {
    const std::string wide(reinterpret_cast<const char*>(text.data()),
                           text.size() * sizeof(wchar_t));
    return bytes.find(wide) != std::string::npos;
}

}  // namespace

TEST(Version, EveryDeliverableCarriesTheOneVersion) {
    std::vector<std::wstring> deliverables = {L"vis_brisel.dll", L"raw_tarnex.dll", L"parvex.exe",
                                              L"brisel.exe"};
    if (FileExists(ExeFolder() + L"brisel_dw.exe"))
        deliverables.push_back(L"brisel_dw.exe");
    for (const std::wstring& name : deliverables) {
        SCOPED_TRACE(testing::Message() << "deliverable " << std::string(name.begin(), name.end()));
        const VersionBlock v = ReadVersion(ExeFolder() + name);
        ASSERT_TRUE(v.found);
        // Product version 1.MAJOR.MINOR.PATCH: the engine's title shows the
        // last three parts; file version MAJOR.MINOR.PATCH.BUILD.
        EXPECT_EQ(MAKELONG(LUMORA_VERSION_MAJOR, 1), v.fixed.dwProductVersionMS);
        EXPECT_EQ(MAKELONG(LUMORA_VERSION_PATCH, LUMORA_VERSION_MINOR), v.fixed.dwProductVersionLS);
        EXPECT_EQ(MAKELONG(LUMORA_VERSION_MINOR, LUMORA_VERSION_MAJOR), v.fixed.dwFileVersionMS);
        EXPECT_EQ(MAKELONG(LUMORA_BUILD, LUMORA_VERSION_PATCH), v.fixed.dwFileVersionLS);
        EXPECT_EQ(LUMORA_VERSION_TEXT, v.productVersion);
        EXPECT_EQ(name, v.originalName);
    }
}

// The engine library's texts: the Winamp header and the WMP description.
TEST(Version, EngineTextsShowItsVersionBlock) {
    const std::wstring path = ExeFolder() + L"vis_brisel.dll";
    const VersionWords v = WordsOf(path);
    ASSERT_FALSE(v.version.empty());
    const ResourceFile resources(path);
    ASSERT_NE(nullptr, resources.module);
    EXPECT_EQ(L"Lumora-v" + v.version + L" Visualization for WMP",
              resources.String(IDS_WMP_DESCRIPTION));
    // The header is data the export hands out: the library is mapped with
    // its addresses fixed but none of its code run.
    HMODULE mapped = LoadLibraryExW(path.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(nullptr, mapped);
    auto header = reinterpret_cast<WinampVisHeader*(__cdecl*)()>(
        reinterpret_cast<void*>(GetProcAddress(mapped, "winampVisGetHeader")));
    ASSERT_NE(nullptr, header);
    EXPECT_STREQ(("Lumora-v" + Narrow(v.version) + " - Plugin for Winamp").c_str(),
                 header()->description);
    FreeLibrary(mapped);
}

// The debugger's title, About box and manifest.
TEST(Version, DebuggerTextsShowItsVersionBlock) {
    const std::wstring path = ExeFolder() + L"brisel_dw.exe";
    if (!FileExists(path))
        GTEST_SKIP() << "brisel_dw.exe is not built";
    const VersionWords v = WordsOf(path);
    ASSERT_FALSE(v.version.empty());
    const ResourceFile resources(path);
    ASSERT_NE(nullptr, resources.module);
    const std::wstring shown = L"Lumora Debug v" + v.version + L" (Build " + v.build + L")";
    const std::wstring document = resources.String(IDR_MAINFRAME);
    EXPECT_EQ(shown + L"\n", document.substr(0, shown.size() + 1));
    EXPECT_TRUE(HoldsWide(resources.Bytes(RT_DIALOG, IDD_ABOUTBOX), L"Kelbor " + shown + L'\0'));
    const std::string manifest = resources.Bytes(RT_MANIFEST, 1);
    EXPECT_NE(std::string::npos,
              manifest.find("version=\"" + Narrow(v.version) + "." + Narrow(v.build) + "\""))
        << manifest;
}
