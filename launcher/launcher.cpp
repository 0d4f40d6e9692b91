// brisel.exe: the program entry. Under the name "launch" it first tries to
// start a player beside it; otherwise, or when none starts, it loads
// vis_brisel.dll (or brisel.dll), runs the engine through its launcher entry
// and ends with the engine's exit code.
#include <windows.h>
#include <commctrl.h>

#include "launcherentry.h"
#include "launcher.h"
#include "launcherres.h"

void RemoveCurrentFolderFromSearch() {
    typedef BOOL(WINAPI * SetDllDirectoryProc)(const wchar_t*);
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    SetDllDirectoryProc setDllDirectory =
        kernel ? reinterpret_cast<SetDllDirectoryProc>(
                     reinterpret_cast<void*>(GetProcAddress(kernel, "SetDllDirectoryW")))
               : nullptr;
    if (setDllDirectory)
        setDllDirectory(L"");
}

// The file name of the running program without folder and extension.
static void OwnName(wchar_t* name, DWORD chars) {
    name[0] = 0;
    wchar_t path[LAUNCHER_PATH_CHARS];
    const DWORD length = GetModuleFileNameW(nullptr, path, LAUNCHER_PATH_CHARS);
    if (length == 0 || length >= LAUNCHER_PATH_CHARS)
        return;
    const wchar_t* start = path;
    for (const wchar_t* p = path; *p; ++p) {
        if (*p == L'\\' || *p == L'/')
            start = p + 1;
    }
    lstrcpynW(name, start, chars);
    wchar_t* dot = nullptr;
    for (wchar_t* p = name; *p; ++p) {
        if (*p == L'.')
            dot = p;
    }
    if (dot)
        *dot = 0;
}

// Loads the engine's entry: vis_brisel.dll, then brisel.dll, each from the
// launcher's own folder first and then by the system's search.
static int LoadEngine(HMODULE* module, BriselEntryProc* entry) {
    static const wchar_t* const kLibraries[] = {L"vis_brisel.dll", L"brisel.dll"};
    wchar_t folder[LAUNCHER_PATH_CHARS];
    const DWORD folderLength = OwnFolder(folder, LAUNCHER_PATH_CHARS);
    FARPROC function = nullptr;
    for (const wchar_t* library : kLibraries) {
        if (folderLength != 0) {
            wchar_t path[LAUNCHER_PATH_CHARS + 16];
            wsprintfW(path, L"%s\\%s", folder, library);
            if (LoadEntry(path, kBriselEntryName, module, &function))
                break;
        }
        if (LoadEntry(library, kBriselEntryName, module, &function))
            break;
    }
    if (!function)
        return 0;
    *entry = reinterpret_cast<BriselEntryProc>(reinterpret_cast<void*>(function));
    return 1;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, wchar_t* commandLine, int showCode) {
    RemoveCurrentFolderFromSearch();

    wchar_t name[LAUNCHER_PATH_CHARS];
    OwnName(name, LAUNCHER_PATH_CHARS);
    if (lstrcmpiW(name, L"launch") == 0 && FindAndStartPlayer())
        return 0;

    INITCOMMONCONTROLSEX controls = {sizeof controls,
                                     ICC_STANDARD_CLASSES | ICC_USEREX_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);

    HMODULE module = nullptr;
    BriselEntryProc entry = nullptr;
    if (!LoadEngine(&module, &entry)) {
        ShowLoadError(L"WinMain", IDS_LOAD_ERROR);
        return 1;
    }

    EntryParams params;
    params.code = ENTRY_CODE;
    params.instance = reinterpret_cast<uint32_t>(instance);
    params.previous = reinterpret_cast<uint32_t>(previous);
    params.commandLine = reinterpret_cast<uint32_t>(commandLine);
    params.showCode = static_cast<uint32_t>(showCode);
    params.one = 1;
    params.marker = LAUNCHER_MARKER;
    params.engineModule = reinterpret_cast<uint32_t>(module);
    const int result = entry(ENTRY_CODE, &params);
    FreeLibrary(module);
    return result;
}
