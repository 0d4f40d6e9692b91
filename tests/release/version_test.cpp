// Every deliverable carries the version block of the one version set in
// the top-level CMakeLists.txt (LUMORA_VERSION, LUMORA_BUILD).
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testfiles.h"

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
