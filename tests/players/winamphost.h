// A stand-in for Winamp that uses a visualisation plug-in as the player
// does: it loads the library from its plug-in folder by its full path, asks
// for the header with winampVisGetHeader, checks the header's version,
// walks getModule(0, 1, ...), writes its window, the library's instance and
// the sound format into a module before Init, and calls Render on a
// visualisation thread of its own every delayMs milliseconds with fresh
// spectrum and waveform data, and Config and Quit on its own thread. Like
// the player, it calls Quit of every module still running before it frees
// the library (a library freed under a running engine crashes the process).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "winampvis.h"

class WinampHost {
public:
    // Fills the module's sound data before Render number `frame` (0, 1,
    // ...); false ends the rendering instead.
    typedef std::function<bool(unsigned frame, WinampVisModule& module)> Fill;
    // Called on the visualisation thread after each Render with its result.
    typedef std::function<void(unsigned frame, int result)> After;

    // Makes the player's main window on the calling thread.
    WinampHost();
    // Stops the rendering and frees the library.
    ~WinampHost();

    // Loads the library and takes its header; false when the library does
    // not load, lacks the export, or gives no header of version 0x101.
    bool Load(const std::wstring& path);
    // Stops rendering, calls Quit of each module whose Init succeeded and
    // that has not quit since, and frees the library (nothing when none is
    // loaded).
    void Unload();
    HMODULE Library() const { return library; }
    WinampVisHeader* Header() const { return header; }
    // The modules getModule gives for 0, 1, ... up to the first null.
    std::vector<WinampVisModule*> Modules() const;

    // Writes the player's window, the library's instance, 44100 Hz and two
    // channels into module `index` and calls its Init; a module whose Init
    // gives 0 is running until its Quit.
    int Init(int index);
    // Writes the player's window and the library's instance into module
    // `index` and calls its Config.
    void Config(int index);
    void Quit(int index);

    // Renders module `index` on the visualisation thread until fill says
    // false or StopRendering.
    void StartRendering(int index, Fill fill, After after = After());
    // Waits up to ms for the thread to end by itself; true when it has.
    bool WaitRenderingEnds(DWORD ms);
    void StopRendering();
    // Renders done since StartRendering.
    unsigned Rendered() const { return rendered; }

    HWND Window() const { return window; }
    // Posted to the player's window: it calls Config of module wParam from
    // its window procedure, as the player's menu does (also while a modal
    // box of the plug-in runs its loop on this thread).
    static const UINT kCallConfig = WM_APP + 1;
    // Config calls made from the window procedure that have returned.
    unsigned ConfigsReturned() const { return configsReturned; }
    // Handles the messages of the calling thread for ms milliseconds.
    static void Pump(DWORD ms);
    // WM_COMMAND identifiers the player's window has received.
    std::vector<WPARAM> Commands() const { return commands; }

private:
    static DWORD WINAPI RenderThread(void* self);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l);

    HWND window = nullptr;
    HMODULE library = nullptr;
    WinampVisHeader* header = nullptr;
    HANDLE thread = nullptr;
    HANDLE stop = nullptr;
    int renderIndex = 0;
    // Bit n: module n's Init succeeded and it has not quit since.
    unsigned running = 0;
    Fill fill;
    After after;
    volatile unsigned rendered = 0;
    std::vector<WPARAM> commands;
    volatile unsigned configsReturned = 0;
};
