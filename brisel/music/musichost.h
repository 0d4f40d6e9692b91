// What the music subsystem needs from the main object. The main object
// implements MusicHost and publishes itself in g_MusicHost while it lives
// (set under EngineLock after it is built, cleared under the lock before it
// is torn down); the analysis, the signal lines and the kbBass owner reach
// the settings, the port object, the LED preview and the pages through it.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "musiccore.h"

class kbSignalSources;

// Value of the main object's running marker while the analysis may work.
const uint32_t kRunningMarker = 0x13579246;

class MusicHost {
public:
    virtual ~MusicHost() {}

    // ---- read by the analysis step (under EngineLock) ----
    // runningMarker of the main object.
    virtual uint32_t RunningMarker() = 0;
    // The Music tab is shown, or a script has switched the music on.
    virtual bool MusicWanted() = 0;
    // The kernel's stop counter; the analysis does nothing while it is not 0.
    virtual uint32_t KernelStopCount() = 0;
    // The live display mode (visMode), 0..3.
    virtual uint32_t LiveMode() = 0;
    // hostCode, Auto, Mono, Form, the LED count in use, Filter, EasyFilterPos.
    virtual void GetMusicSettings(MusicSettings* out) = 0;
    // The signal-line list (member sources).
    virtual kbSignalSources* Sources() = 0;
    // The kernel's port object: LptOutput::Write and LptOutput::WaitReady.
    virtual void WriteOutput(uint32_t word) = 0;
    virtual uint32_t WaitOutputReady() = 0;
    // CallRawStop (mode) of the raw output plug-in host.
    virtual uint32_t RawStop(uint32_t mode) = 0;
    // kbLedDrawBase::SetBits of the kernel's LED drawer (nothing without one).
    virtual void SetPreviewBits(uint32_t bits) = 0;
    // musicTabByScript: the analysis reads it and counts it up while it
    // shows the script text.
    virtual volatile uint32_t* MusicTabByScript() = 0;
    // Entry 0 (need for music) or 1 (tab selected by script) of the text
    // table; null or empty gives the built-in English text.
    virtual const wchar_t* Text(uint32_t entry) = 0;
    // The Window menu's debug mode.
    virtual bool DebugMode() = 0;

    // ---- used by the signal lines (user-interface thread) ----
    // keyPath of the host's settings key under HKEY_CURRENT_USER.
    virtual const wchar_t* KeyPath() = 0;
    // The Music page (its trackbar 1021 is the gain control); 0 when none.
    virtual HWND MusicPage() = 0;
    // OpenWebPage (link number).
    virtual void OpenWebPage(uint32_t link) = 0;
    // LoadLocalizedString (id) into buffer; false (buffer unchanged) when
    // the string is missing.
    virtual bool LoadText(uint32_t id, wchar_t* buffer, uint32_t chars) = 0;

    // ---- used by the spectrum window (user-interface thread) ----
    // The tabs dialog (the window's parent) and the Play page; 0 when none.
    virtual HWND TabsDialog() { return nullptr; }
    virtual HWND PlayPage() { return nullptr; }
    // The stored display mode (Vis).
    virtual uint32_t SavedMode() { return 0; }
    // A click chose a display mode: live and stored mode (Vis) become it,
    // and Vis is saved.
    virtual void KeepMode(uint32_t mode) {}
};

// The main object while it lives; null otherwise.
extern MusicHost* volatile g_MusicHost;
