// Every deliverable carries one manifest (resource type 24): a program as
// resource 1, a DLL as resource 2. The launcher, the plug-in library, the
// serial plug-in and the port tool ask for administrator rights, the
// debugger for the invoking user's; none lists supported systems, which
// Windows XP would refuse; and the system makes an activation context of
// each.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testfiles.h"

namespace {

struct Expected {
    const wchar_t* file;
    WORD id;
    const char* level;
};

const Expected kDeliverables[] = {
    {L"brisel.exe", 1, "requireAdministrator"},
    {L"vis_brisel.dll", 2, "requireAdministrator"},
    {L"raw_tarnex.dll", 2, "requireAdministrator"},
    {L"parvex.exe", 1, "requireAdministrator"},
    {L"brisel_dw.exe", 1, "asInvoker"},
};

BOOL CALLBACK CollectId(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param) {
    reinterpret_cast<std::vector<WORD>*>(param)->push_back(IS_INTRESOURCE(name) ? LOWORD(name)
                                                                                : 0xFFFF);
    return TRUE;
}

size_t CountOf(const std::string& text, const char* word) {
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

std::string Narrow(const wchar_t* text) {
    std::string s;
    for (; *text; ++text)
        s += static_cast<char>(*text);
    return s;
}

}  // namespace

TEST(Manifest, EveryDeliverableRequestsItsLevelInItsOneManifest) {
    for (const Expected& e : kDeliverables) {
        SCOPED_TRACE(Narrow(e.file));
        const std::wstring path = ExeFolder() + e.file;
        if (!FileExists(path) && std::wstring(e.file) == L"brisel_dw.exe")
            continue;  // the debugger is optional in a build
        HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(nullptr, module);

        std::vector<WORD> ids;
        EnumResourceNamesW(module, MAKEINTRESOURCEW(24), CollectId,
                           reinterpret_cast<LONG_PTR>(&ids));
        EXPECT_EQ(std::vector<WORD>{e.id}, ids);

        HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(e.id), MAKEINTRESOURCEW(24));
        ASSERT_NE(nullptr, found);
        const char* text = static_cast<const char*>(LockResource(LoadResource(module, found)));
        ASSERT_NE(nullptr, text);
        const std::string manifest(text, SizeofResource(module, found));
        FreeLibrary(module);

        EXPECT_NE(std::string::npos,
                  manifest.find(std::string("<requestedExecutionLevel level=\"") + e.level +
                                "\" uiAccess=\"false\"/>"))
            << manifest;
        EXPECT_EQ(1u, CountOf(manifest, "requestedExecutionLevel")) << manifest;
        EXPECT_EQ(std::string::npos, manifest.find("supportedOS")) << manifest;
        EXPECT_EQ(std::string::npos, manifest.find("compatibility")) << manifest;

        ACTCTXW context = {};
        context.cbSize = sizeof(context);
        context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        context.lpSource = path.c_str();
        context.lpResourceName = MAKEINTRESOURCEW(e.id);
        HANDLE made = CreateActCtxW(&context);
        EXPECT_NE(INVALID_HANDLE_VALUE, made) << "error " << GetLastError();
        if (made != INVALID_HANDLE_VALUE)
            ReleaseActCtx(made);
    }
}
