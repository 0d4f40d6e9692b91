// The main object: construction, destruction, the close request of the
// stand-alone program and the ownership of the audio source.
#include "mainobject.h"

#include <commctrl.h>

#include "kernelstatus.h"
#include "localized.h"
#include "musicvalues.h"
#include "portexports.h"
#include "oscspectrum.h"
#include "tmessager.h"
#include "trace.h"
#include "windowmessages.h"

// Builds and tears down the object that ties the engine together, and arbitrates who keeps its
// audio source running. The constructor connects the kernel, port and music host to this object
// but leaves g_BriselAlive at 0, so LiveMain gives null until the marker is set elsewhere. The
// destructor stops the audio first and then takes those connections away. RequestAudioSource keeps
// a single level in audioOwnerLevel, not a count, and IsAudioSourceHeld reports that level without
// changing it.
kbBrisel* volatile g_Brisel = nullptr;
volatile uint32_t g_BriselAlive = 0;

kbBrisel::kbBrisel()
    : sources(),
      audioOwnerLevel(0),
      bass(),
      kernel(),
      ledDrawer(),
      autoGain(1),
      join(1),
      mono(1),
      preview(1),
      colorIdx(0),
      form(1),
      ledCount(12),
      savedLedCount(12),
      field(0),
      vis(1),
      filter(1),
      easyFilterPos(100),
      plugin(0),
      langIndex(0),
      debugMode(0),
      installId(),
      runId(),
      runCounter(0),
      runningMarker(0),
      uiThread(nullptr),
      uiThreadId(0),
      hostCode(HOST_PROGRAM),
      keyPath(nullptr),
      hostParam(0),
      errorText(),
      errorLevel(0),
      visMode(0),
      startPending(0),
      savedPlayState(0),
      musicPage(nullptr),
      manualActive(0),
      manualPage(nullptr),
      pinsPage(nullptr),
      pinsView(nullptr),
      settingsPage(nullptr),
      playPage(nullptr),
      keyboardImageProc(nullptr),
      currentTab(TAB_NONE),
      visOwners(0),
      musicTabByScript(0),
      arrowsLike1234(0),
      arrowsPushOff(0),
      filterPopup(0),
      kernelShell(this),
      musicHost(this) {
    // The initializer list leaves this raw pointer array out; Text relies on a null entry to give
    // the empty string.
    for (uint32_t i = 0; i < TEXT_COUNT; ++i)
        texts[i] = nullptr;
    g_BriselAlive = 0;
    kernel.SetShell(&kernelShell);
    SetEnginePort(&kernel.port);
    SetRawLanguageCell(&g_UiLangId);
    g_MusicHost = &musicHost;
}

kbBrisel::~kbBrisel() {
    RequestAudioSource(this, 0, AUDIO_OWNER_TEARDOWN);
    DestroySpectrumWindow();
    g_BriselAlive = 0;
    runningMarker = 0;
    currentTab = TAB_NONE;
    visOwners = 0;
    // Cleared only while it still points at this object's host, so a host published by another
    // object stays.
    if (g_MusicHost == &musicHost)
        g_MusicHost = nullptr;
    // Members die in reverse order, kernelShell before kernel, so the kernel must drop its pointer
    // to the shell here.
    kernel.SetShell(nullptr);
    SetEnginePort(nullptr);
    Trace(TRACE_LOG_ERROR, L"Destroy kbBrisel");
    DrainMessageRing();
}

int kbBrisel::CloseRequest(int code) {
    if (code != 255)
        return 1;
    // Both messages are posted to one queue, so Hide is handled before the unload; without a
    // window the result is still 0.
    HWND window = kernel.mainWindow;
    if (window) {
        ::PostMessageW(window, WM_COMMAND, CMD_HIDE, 0);
        ::PostMessageW(window, WM_UNLOAD_PLUGIN, CMD_EXIT_PROGRAM, 0);
    }
    return 0;
}

const wchar_t* kbBrisel::Text(uint32_t entry) const {
    const wchar_t* text = entry < TEXT_COUNT ? texts[entry] : nullptr;
    return text ? text : L"";
}

uint32_t RequestAudioSource(kbBrisel* main, uint32_t on, uint32_t level) {
    if (!main)
        return 0;
    uint32_t& held = main->audioOwnerLevel;
    if (on) {
        // A start at 10 while 50 is held gives 1 and leaves 50. Starts are not counted: after two
        // at 50, one stop at 50 releases the line.
        if (held != AUDIO_OWNER_NONE) {
            if (level > held)
                held = level;
            return 1;
        }
        if (level == AUDIO_OWNER_NONE)
            return 0;
        const uint32_t channels = main->mono ? 1 : 2;
        if (main->sources.StartLine(kCurrentLine, channels) != 0) {
            // The list marks itself started even when the line refused; take
            // the mark back so that the next request really starts the line
            // instead of being told it runs.
            main->sources.StopCurrent();
            return 0;
        }
        HWND page = main->musicPage;
        if (page) {
            // Rounded to the nearest step, so that a gain set by the
            // trackbar gives its position back.
            SendDlgItemMessageW(page, kGainTrackbarId, TBM_SETPOS, TRUE,
                                GainToSlider(main->sources.GetGain(0)));
        }
        // Set only after the line has started, so a failed start leaves nothing held.
        held = level;
        return 1;
    }
    if (held == AUDIO_OWNER_NONE) {
        main->sources.StopCurrent();
        return 1;
    }
    // With 50 held, a stop at 49 is refused and one at 50 succeeds.
    if (held <= level) {
        main->sources.StopCurrent();
        held = AUDIO_OWNER_NONE;
        return 1;
    }
    return 0;
}

uint32_t IsAudioSourceHeld(kbBrisel* main, uint32_t* level) {
    if (!main)
        return 0;
    const uint32_t held = main->audioOwnerLevel;
    if (level)
        *level = held;
    return held != AUDIO_OWNER_NONE;
}
