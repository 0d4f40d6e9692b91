// The engine library's process-wide objects: they live for the whole time
// the library is loaded, independent of any main object, and are built in
// one fixed order when the library is loaded (before its entry point sees
// the attach) and destroyed in the reverse order when it is unloaded:
//
//   1 the log file holder          8 g_DroppedPath
//   2 lastScriptPath               9 g_KernelLine
//   3 EngineLock                  10 g_CompilerLine
//   4 the message ring            11 the COM module
//   5 the print callback holder   12 g_WmpInstances
//   6 the raw block's trace sinks 13 g_WmpSurface
//   7 the process-wide port object
//
// Several main objects may come and go while the library stays loaded; they
// all share these, and the three strings keep their values between them.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "letbuf.h"
#include "letstringw.h"

class MemoryBitmap;

// The engine library's instance (set by the library entry).
extern HINSTANCE g_hInstance;

// Characters of the title and class name buffers.
const uint32_t kTitleChars = 100;

// The library's version, from its version resource (all 0 without one).
struct BriselVersion {
    uint32_t productMajor, productMinor, productRelease, productBuild;
    uint32_t fileVersionMS, fileVersionLS;
    uint32_t fileFlags;
};

// The library's version and the main window's title, read and made at the
// start of the user interface (start-up); plain data.
extern BriselVersion g_Version;
extern wchar_t g_Title[kTitleChars];

// Closes an open log file when the library is unloaded; opens nothing.
class LogFileHolder {
public:
    LogFileHolder() {}
    ~LogFileHolder();

private:
    LogFileHolder(const LogFileHolder&) = delete;
    LogFileHolder& operator=(const LogFileHolder&) = delete;
};

// A path dropped on the main window, waiting to be started.
extern LetStringW g_DroppedPath;
// The last kernel and compiler status lines of the main window.
extern LetStringW g_KernelLine;
extern LetStringW g_CompilerLine;
// The Windows Media Player host's live effect instances.
extern LetBuf g_WmpInstances;
// The Windows Media Player host's picture surface (24-bit, 257 x 257, with
// its own memory device context); empty when it could not be built.
extern MemoryBitmap g_WmpSurface;
// Side of the surface in pixels.
const int kWmpSurfaceSide = 257;

// The COM module of the in-process server: counts the locks that keep the
// library loaded (live effects objects and class factory locks).
class BriselComModule {
public:
    BriselComModule() : lockCount(0) {}
    ~BriselComModule() {}
    LONG Lock() { return InterlockedIncrement(&lockCount); }
    LONG Unlock() { return InterlockedDecrement(&lockCount); }
    LONG LockCount() const { return lockCount; }

private:
    volatile LONG lockCount;
};
extern BriselComModule g_ComModule;

// The number of process-wide objects, and how many stand now (all while the
// library is loaded; counting down while it unloads).
const uint32_t kLibraryObjectCount = 13;
uint32_t LibraryObjectsBuilt();
// A watcher told of each object (1..13) just before it is destroyed at
// unload, in that order from 13 down to 1. It must outlive the library;
// null removes it.
typedef void (*LibraryObjectWatch)(uint32_t object);
void WatchLibraryObjects(LibraryObjectWatch watch);
