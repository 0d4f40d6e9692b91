// The main object as the kernel's shell and as the music subsystem's host.
#include "mainobject.h"

#include "about.h"
#include "localized.h"
#include "settings.h"
#include "windowmessages.h"

// ---- the kernel's shell --------------------------------------------------------

bool BriselKernelShell::PostMain(UINT msg, WPARAM w, LPARAM l) {
    HWND window = main->kernel.mainWindow;
    // The handle is read once, so the null test and the post use the same value. The message is
    // only queued: true means it was posted, not that the window has handled it.
    return window && PostMessageW(window, msg, w, l);
}

bool BriselKernelShell::PostDebugger(UINT msg, WPARAM w, LPARAM l) {
    // A view that vanished without detaching gets nothing.
    HWND view = main->kernel.debuggerView;
    return view && IsWindow(view) && PostMessageW(view, msg, w, l);
}

bool BriselKernelShell::HasMainWindow() { return main->kernel.mainWindow != nullptr; }

bool BriselKernelShell::HasDebuggerView() { return main->kernel.debuggerView != nullptr; }

uint32_t BriselKernelShell::DebugMode() { return main->debugMode; }

uint32_t BriselKernelShell::VisMode() { return main->visMode; }

void BriselKernelShell::SetVisMode(uint32_t mode) { main->visMode = mode; }

void BriselKernelShell::SetMusicTabByScript() { main->musicTabByScript = 1; }

void BriselKernelShell::SetRunLedCount(uint32_t n) {
    // The count is stored before the post, so it changes even when there is no main window to
    // tell. savedLedCount stays as it was, which is what lets RestoreLedCount undo this.
    main->ledCount = n;
    PostMain(WM_KERNEL_LEDS, n, 0);
}

void BriselKernelShell::RestoreLedCount() {
    const uint32_t saved = main->savedLedCount;
    // Nothing is posted when the count never moved. With 8 saved and 12 set by a run, 8 is stored
    // again and posted.
    if (main->ledCount == saved)
        return;
    main->ledCount = saved;
    PostMain(WM_KERNEL_LEDS, saved, 0);
}

void BriselKernelShell::ShowBits(uint32_t transformed) { main->ledDrawer.SetBits(transformed); }

// ---- the music subsystem's host --------------------------------------------------

uint32_t BriselMusicHost::RunningMarker() { return main->runningMarker; }

bool BriselMusicHost::MusicWanted() {
    // Either reason is enough: a registered owner or a script that asked for music.
    return main->visOwners != 0 || main->kernel.musicByScript != 0;
}

uint32_t BriselMusicHost::KernelStopCount() { return main->kernel.stopCount; }

// Keeps the two low bits, so the result is 0 to 3; a visMode of 6 gives 2.
uint32_t BriselMusicHost::LiveMode() { return main->visMode & 3; }

void BriselMusicHost::GetMusicSettings(MusicSettings* out) {
    if (!out)
        return;
    out->hostCode = main->hostCode;
    out->autoGain = main->autoGain;
    out->mono = main->mono;
    out->form = main->form;
    // This is the count in force now, which a run may have changed, not savedLedCount.
    out->leds = main->ledCount;
    out->filter = main->filter;
    out->easyFilterPos = main->easyFilterPos;
}

kbSignalSources* BriselMusicHost::Sources() { return &main->sources; }

void BriselMusicHost::WriteOutput(uint32_t word) { main->kernel.port.Write(word); }

uint32_t BriselMusicHost::WaitOutputReady() { return main->kernel.port.WaitReady(); }

uint32_t BriselMusicHost::RawStop(uint32_t mode) { return CallRawStop(mode); }

void BriselMusicHost::SetPreviewBits(uint32_t bits) { main->ledDrawer.SetBits(bits); }

// Hands out the live flag that SetMusicTabByScript sets, not a copy.
volatile uint32_t* BriselMusicHost::MusicTabByScript() { return &main->musicTabByScript; }

const wchar_t* BriselMusicHost::Text(uint32_t entry) {
    // Later entries give null, so callers must be ready for it.
    return entry <= TEXT_TAB_BY_SCRIPT ? main->texts[entry] : nullptr;
}

bool BriselMusicHost::DebugMode() { return main->debugMode != 0; }

const wchar_t* BriselMusicHost::KeyPath() { return main->keyPath; }

HWND BriselMusicHost::MusicPage() { return main->musicPage; }

// The leading :: is needed: without it the name finds this method, which would call itself without
// end.
void BriselMusicHost::OpenWebPage(uint32_t link) { ::OpenWebPage(link); }

bool BriselMusicHost::LoadText(uint32_t id, wchar_t* buffer, uint32_t chars) {
    if (!buffer || chars == 0)
        return false;
    // The loader takes a 16-bit size. Unclamped, 65536 would become 0, which asks for the length
    // and leaves the buffer unwritten.
    const uint16_t size = chars > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(chars);
    // Size 0 asks for the length only: a missing block gives 0 there too,
    // but so does an empty entry, so ask the block itself.
    if (!FindLocalizedResource(LOCALIZED_STRINGS, id / kStringsPerBlock + 1))
        return false;
    LoadLocalizedString(id, buffer, size);
    return true;
}

HWND BriselMusicHost::TabsDialog() { return main->kernel.tabsDialog; }

HWND BriselMusicHost::PlayPage() { return main->playPage; }

uint32_t BriselMusicHost::SavedMode() { return main->vis; }

void BriselMusicHost::KeepMode(uint32_t mode) {
    // Unlike SetVisMode, this also changes the mode that SavedMode returns and has it saved.
    main->visMode = mode;
    main->vis = mode;
    main->sources.SaveSetting(SAVE_VIS, 0);
}
