// A kernel shell without a main object: posts to the window it is given as
// the main window (and to a debugger view when one is set), keeps the flags
// and the LED counts a main object keeps, shows no bits. For tests and
// benchmarks that take the kernel's messages in a window of their own.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "kernelplatform.h"
#include "kernelstatus.h"

class PostingShell : public KernelShell {
public:
    explicit PostingShell(HWND main = nullptr) : mainWindow(main) {}

    bool PostMain(UINT msg, WPARAM w, LPARAM l) override {
        return mainWindow && PostMessageW(mainWindow, msg, w, l);
    }
    bool PostDebugger(UINT msg, WPARAM w, LPARAM l) override {
        return debuggerView && PostMessageW(debuggerView, msg, w, l);
    }
    bool HasMainWindow() override { return mainWindow != nullptr; }
    bool HasDebuggerView() override { return debuggerView != nullptr; }
    uint32_t DebugMode() override { return debugMode; }
    uint32_t VisMode() override { return visMode; }
    void SetVisMode(uint32_t mode) override { visMode = mode; }
    void SetMusicTabByScript() override { musicTabByScript = 1; }
    void SetRunLedCount(uint32_t n) override {
        ledCount = n;
        PostMain(WM_KERNEL_LEDS, n, 0);
    }
    void RestoreLedCount() override {
        if (ledCount == savedLedCount)
            return;
        ledCount = savedLedCount;
        PostMain(WM_KERNEL_LEDS, savedLedCount, 0);
    }
    void ShowBits(uint32_t) override {}

    HWND mainWindow;
    HWND debuggerView = nullptr;
    volatile uint32_t debugMode = 0;
    volatile uint32_t visMode = 0;
    volatile uint32_t musicTabByScript = 0;
    volatile uint32_t ledCount = 12;
    volatile uint32_t savedLedCount = 12;
};
