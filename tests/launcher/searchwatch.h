// The launcher run with the test as its debugger, to see what it asks of
// the system's library search: a breakpoint on SetDllDirectoryW catches the
// call and its argument, and the load events show whether it came before
// the engine library was loaded. Nothing of the launcher is changed.
#pragma once

#include <windows.h>

#include <string>

struct SearchRequest {
    bool started = false;
    bool watched = false;       // the breakpoint was set in the launcher
    bool called = false;        // SetDllDirectoryW was called
    bool nullArgument = false;  // ... with a null pointer
    std::wstring argument;      // ... else with this text
    bool engineLoaded = false;  // the engine library was loaded
    bool beforeEngine = false;  // the call came before that load
    DWORD exitCode = 0xFFFFFFFF;
};

// Runs exe (with its quoted path as command line) in currentFolder until it
// ends (at most 30 s, then it is ended by force); engine is the path of the
// engine library it is expected to load.
SearchRequest WatchLibrarySearch(const std::wstring& exe, const std::wstring& currentFolder,
                                 const std::wstring& engine);
