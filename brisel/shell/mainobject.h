// The main object kbBrisel: the one object that holds the engine together
// while it runs in any host. It embeds the signal-line list, the analysis
// owner and the script kernel, keeps the user settings, the host's identity,
// the tab pages' windows, the error banner's text and the localized texts.
//
// Exactly one exists at a time. It is created and destroyed by the host
// lifecycle (lifecycle.h) under EngineLock; the rest of the system reaches it
// through g_Brisel, and tests g_BriselAlive before using it. The kernel sees
// it as its KernelShell, the music subsystem as g_MusicHost (both below).
//
// No member has a lock of its own: the user-interface thread, the kernel
// thread and the analysis (render or recording timer thread) rely on plain
// 32-bit reads and writes.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "kbbass.h"
#include "kbsources.h"
#include "kernelplatform.h"
#include "ledpreview.h"
#include "letstringw.h"
#include "letthread.h"
#include "lptkernel.h"
#include "musichost.h"

class kbBrisel;

// ---- host codes (hostCode) ----
enum : uint32_t {
    HOST_PROGRAM = 0,  // stand-alone program through the launcher
    HOST_WINAMP = 1,
    HOST_AIMP = 2,
    HOST_WMP = 3,
    HOST_AIMP_SECOND = 4,  // a second code for AIMP2
    HOST_CODE_COUNT = 5    // codes at or above this are not allowed
};

// ---- owner levels of the audio source (RequestAudioSource) ----
enum : uint32_t {
    AUDIO_OWNER_NONE = 0,       // nothing held; a start at this level is refused
    AUDIO_OWNER_DISPLAY = 50,   // the music display switch (tab or script)
    AUDIO_OWNER_TEARDOWN = 255  // the destructor: stops whatever holds it
};

// ---- the tabs (field, currentTab) ----
enum : uint32_t {
    TAB_PLAY = 0,
    TAB_MUSIC = 1,
    TAB_MANUAL = 2,
    TAB_PINS = 3,
    TAB_SETTINGS = 4,
    TAB_NONE = 0xFFFFFFFFu  // currentTab before any tab was entered
};

// visOwners: two 16-bit flags in one word; a start by either owner is
// refused while the whole word is non-zero.
const uint32_t kVisOwnerScript = 0x00000001u;  // low half: on by a script
const uint32_t kVisOwnerTab = 0x00010000u;     // high half: on by the Music tab

// Value of g_BriselAlive while the object is usable, and of runningMarker
// while the analysis may work (the same word as musichost.h's).
const uint32_t kBriselAliveMarker = 0x13579246u;
static_assert(kBriselAliveMarker == kRunningMarker, "one marker value");

// ---- the localized text table (texts, textStore) ----
enum : uint32_t {
    TEXT_NEED_FOR_MUSIC = 0,  // string 233
    TEXT_TAB_BY_SCRIPT = 1,   // string 252
    TEXT_KERNEL_PREFIX = 2,   // string 170 "Kernel: "
    TEXT_KERNEL_STATUS = 3,   // 3..18: kernel status texts 0..15, strings 109..124
    TEXT_KERNEL_STATUS_COUNT = 16,
    TEXT_COUNT = 19
};

// The main object as the script kernel's shell: posts to the kernel's main
// window and debugger view, keeps the flags in the main object.
class BriselKernelShell : public KernelShell {
public:
    explicit BriselKernelShell(kbBrisel* main) : main(main) {}
    bool PostMain(UINT msg, WPARAM w, LPARAM l) override;
    bool PostDebugger(UINT msg, WPARAM w, LPARAM l) override;
    bool HasMainWindow() override;
    bool HasDebuggerView() override;
    uint32_t DebugMode() override;
    uint32_t VisMode() override;
    void SetVisMode(uint32_t mode) override;
    void SetMusicTabByScript() override;
    // ledCount = n for this run (savedLedCount stays); posts WM_KERNEL_LEDS.
    void SetRunLedCount(uint32_t n) override;
    // ledCount = savedLedCount when a run changed it; posts WM_KERNEL_LEDS.
    void RestoreLedCount() override;
    void ShowBits(uint32_t transformed) override;

private:
    kbBrisel* main;
};

// The main object as the music subsystem's host (published in g_MusicHost
// from the end of the construction to the start of the destruction; both
// run under EngineLock, held by the creator and destroyer).
class BriselMusicHost : public MusicHost {
public:
    explicit BriselMusicHost(kbBrisel* main) : main(main) {}
    uint32_t RunningMarker() override;
    bool MusicWanted() override;
    uint32_t KernelStopCount() override;
    uint32_t LiveMode() override;
    void GetMusicSettings(MusicSettings* out) override;
    kbSignalSources* Sources() override;
    void WriteOutput(uint32_t word) override;
    uint32_t WaitOutputReady() override;
    uint32_t RawStop(uint32_t mode) override;
    void SetPreviewBits(uint32_t bits) override;
    volatile uint32_t* MusicTabByScript() override;
    // texts[entry] for entries 0 and 1; null otherwise.
    const wchar_t* Text(uint32_t entry) override;
    bool DebugMode() override;
    const wchar_t* KeyPath() override;
    HWND MusicPage() override;
    void OpenWebPage(uint32_t link) override;
    bool LoadText(uint32_t id, wchar_t* buffer, uint32_t chars) override;
    HWND TabsDialog() override;
    HWND PlayPage() override;
    uint32_t SavedMode() override;
    void KeepMode(uint32_t mode) override;

private:
    kbBrisel* main;
};

// Characters of one banner text (errorText) or other loaded text, with
// its NUL.
const uint32_t kBannerTextChars = 100;

class kbBrisel : public LetThread {
public:
    // Builds the members in declaration order, zeroes the user-interface
    // members, sets currentTab to TAB_NONE and g_BriselAlive to 0, hands
    // itself to the kernel as its shell and publishes itself as g_MusicHost.
    kbBrisel();
    // Stops the audio source (level 255), destroys the spectrum window,
    // clears g_BriselAlive, runningMarker, currentTab, visOwners and
    // g_MusicHost, traces "Destroy kbBrisel" and drains the message ring.
    virtual ~kbBrisel();

    // What closing, Exit and shutdown do for the host: 0 handled, 1 the
    // caller closes by itself. Codes: 0 WM_CLOSE, 1 Exit in a player host,
    // 255 Exit of the program and the shutdown. This class: 255 posts Hide
    // and WM_UNLOAD_PLUGIN (105) to the main window and gives 0; others 1.
    virtual int CloseRequest(int code);

    // The host's settings key under HKEY_CURRENT_USER (keyPath); null
    // before the settings load.
    const wchar_t* KeyPath() const { return keyPath; }
    // Entry `entry` of the text table; "" while the entry is null (before
    // the localized texts are loaded) and for an entry past the table, so
    // that a caller never follows a null text.
    const wchar_t* Text(uint32_t entry) const;
    // The kernel's main window; 0 before the user interface has started.
    HWND MainWindow() const { return kernel.mainWindow; }

    // ---- members, in the order they are built ----
    kbSignalSources sources;   // the signal lines and the current line
    uint32_t audioOwnerLevel;  // holder of the running audio source, 0 none
    kbBass bass;               // owner of the analysis state
    LptKernel kernel;          // the script kernel (main window, tabs dialog, debugger handles)
    kbLedDrawBase ledDrawer;   // the LED preview (its window is the main window's child)

    uint32_t autoGain;                // Auto
    uint32_t join;                    // Join (kept and stored only)
    uint32_t mono;                    // Mono: lines start with one channel
    uint32_t preview;                 // Preview
    uint32_t colorIdx;                // ColorIdx 0..6
    uint32_t form;                    // Form: 1 Ring, 2 Horizontal, 3 Vertical
    volatile uint32_t ledCount;       // LED count in use (a script may change it for one run)
    uint32_t savedLedCount;           // Leds as stored
    uint32_t field;                   // Field: the selected tab 0..4
    uint32_t vis;                     // Vis as stored
    uint32_t filter;                  // Filter
    uint32_t easyFilterPos;           // EasyFilterPos 0..1000
    uint32_t plugin;                  // plugin: 0 LPT port, 1 raw output plug-in
    uint32_t langIndex;               // Lang: 0 Auto, 1 English, 2 Italian, 3 Russian
    volatile uint32_t debugMode;      // 1 after every settings load; the Window menu toggles it
    LetStringW installId;             // UTM: six-character install id
    LetStringW runId;                 // six-character id of this run
    uint32_t runCounter;              // stored UTC plus one
    volatile uint32_t runningMarker;  // kRunningMarker while the analysis may work
    HANDLE uiThread;                  // user-interface thread of a player host
    uint32_t uiThreadId;
    uint32_t hostCode;          // HOST_*
    const wchar_t* keyPath;     // constant text, never freed
    uint32_t hostParam;         // the Winamp window for HOST_WINAMP
    LetStringW errorText;       // error banner text; empty: no banner
    uint32_t errorLevel;        // banner colour level 0..2
    volatile uint32_t visMode;  // current visual mode (starts as Vis; a script may change it)
    uint32_t startPending;      // 1 until the Play tab is first entered
    uint32_t savedPlayState;    // kernel state when the Play tab was left
    HWND musicPage;             // the Music strip along the bottom of the tab area
    uint32_t manualActive;      // 1 while the Manual page exists
    HWND manualPage;
    HWND pinsPage;
    HWND pinsView;  // the pins drawing of the Pins page
    HWND settingsPage;
    HWND playPage;
    WNDPROC keyboardImageProc;           // the keyboard picture's own procedure while subclassed
    uint32_t currentTab;                 // the tab last entered, TAB_NONE none
    volatile uint32_t visOwners;         // kVisOwnerScript | kVisOwnerTab
    volatile uint32_t musicTabByScript;  // non-zero while a script has selected the Music tab
    uint32_t arrowsLike1234;             // ArrowsLike1234
    uint32_t arrowsPushOff;              // ArrowsPushOff
    uint32_t filterPopup;                // 1 while the filter popup is open
    const wchar_t* texts[TEXT_COUNT];    // the localized text table; entries point into textStore
    LetStringW textStore[TEXT_COUNT];    // 3 texts, then the 16 kernel status texts

    // The kernel's and the music subsystem's views of this object.
    BriselKernelShell kernelShell;
    BriselMusicHost musicHost;

private:
    kbBrisel(const kbBrisel&) = delete;
    kbBrisel& operator=(const kbBrisel&) = delete;
};

// The main object, null when none (set and cleared by the lifecycle).
extern kbBrisel* volatile g_Brisel;
// kBriselAliveMarker while the main object is usable, else 0.
extern volatile uint32_t g_BriselAlive;

// The main object while it is usable, else null.
inline kbBrisel* LiveMain() {
    kbBrisel* main = g_Brisel;
    return main && g_BriselAlive == kBriselAliveMarker ? main : nullptr;
}

// Starts (on != 0) or stops (on = 0) the current signal line for an owner
// of the given level. Start: absorbed with result 1 while a level is held
// (the held level becomes the larger); refused (0) at level 0; otherwise
// starts the current line with 1 channel for Mono, else 2, sets the Music
// page's gain trackbar to the line's gain times 100 and holds the level (1),
// or gives 0 when the line does not start. Stop: with nothing held, or held
// not above the level, stops the line and releases (1); refused (0) while a
// higher owner holds it.
uint32_t RequestAudioSource(kbBrisel* main, uint32_t on, uint32_t level);
// Non-zero while an owner level is held; the level goes to *level when
// level is not null.
uint32_t IsAudioSourceHeld(kbBrisel* main, uint32_t* level);
