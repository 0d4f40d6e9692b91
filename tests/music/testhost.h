// A stand-in for the main object in the music tests: settings the test sets,
// the words written to the port, the LED preview bits, and a gain trackbar
// position that follows WM_GAIN_STEP like the spectrum window's handler.
#pragma once

#include <windows.h>
#include <vector>

#include "kbbass.h"
#include "kbsources.h"
#include "letlock.h"
#include "musichost.h"
#include "testwindow.h"

class TestHost : public MusicHost {
public:
    TestHost() {
        settings = MusicSettings{0, 1, 0, 2, 12, 0, 100};
        stepThread = GetCurrentThreadId();
    }

    uint32_t RunningMarker() override { return running; }
    // Only the test's own thread runs steps, so that a timer thread of a
    // started recording line does nothing in between.
    bool MusicWanted() override {
        return wanted && (anyThread || GetCurrentThreadId() == stepThread);
    }
    uint32_t KernelStopCount() override { return stopCount; }
    uint32_t LiveMode() override { return mode; }
    void GetMusicSettings(MusicSettings* out) override { *out = settings; }
    kbSignalSources* Sources() override { return sources; }
    void WriteOutput(uint32_t word) override {
        words.push_back(word);
        times.push_back(timeGetTime());
    }
    uint32_t WaitOutputReady() override {
        ++waits;
        return 0;
    }
    uint32_t RawStop(uint32_t mode) override {
        rawStops.push_back(mode);
        return 1;
    }
    void SetPreviewBits(uint32_t bits) override { preview = bits; }
    volatile uint32_t* MusicTabByScript() override { return &musicTabByScript; }
    const wchar_t* Text(uint32_t entry) override { return entry < 2 ? texts[entry] : nullptr; }
    bool DebugMode() override { return debug; }
    const wchar_t* KeyPath() override { return keyPath; }
    HWND MusicPage() override { return musicPage; }
    void OpenWebPage(uint32_t link) override { links.push_back(link); }
    bool LoadText(uint32_t id, wchar_t* buffer, uint32_t chars) override { return false; }

    uint32_t running = kRunningMarker;
    bool wanted = true;
    bool anyThread = false;
    DWORD stepThread;
    uint32_t stopCount = 0;
    uint32_t mode = 0;
    MusicSettings settings;
    kbSignalSources* sources = nullptr;
    std::vector<uint32_t> words;
    std::vector<DWORD> times;
    std::vector<uint32_t> rawStops;
    std::vector<uint32_t> links;
    uint32_t waits = 0;
    uint32_t preview = 0;
    volatile uint32_t musicTabByScript = 0;
    const wchar_t* texts[2] = {nullptr, nullptr};
    bool debug = false;
    const wchar_t* keyPath = nullptr;
    HWND musicPage = nullptr;
};

// A window in place of the spectrum window: counts WM_GAIN_STEP and moves a
// trackbar position, setting the gain of the current line as the window does.
class GainWindow {
public:
    explicit GainWindow(kbSignalSources* list) : sources(list) {
        hwnd = MakeTestWindow(L"MusicTestSpectrum", Proc, L"test", WS_POPUP, 368, 127, nullptr);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~GainWindow() { DestroyWindow(hwnd); }

    void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, hwnd, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }

    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        GainWindow* self = reinterpret_cast<GainWindow*>(GetWindowLongPtrW(h, GWLP_USERDATA));
        if (m == WM_GAIN_STEP && self) {
            const int step = static_cast<int>(l);
            step > 0 ? ++self->ups : ++self->downs;
            if (w == 0 || self->position <= static_cast<int>(w)) {
                self->position += step;
                if (self->position < 0)
                    self->position = 0;
                if (self->position > 100)
                    self->position = 100;
                if (self->sources && self->closeLoop)
                    self->sources->SetGain(0, (self->position + 0.5) / 100);
            }
            return 0;
        }
        return DefWindowProcW(h, m, w, l);
    }

    HWND hwnd;
    kbSignalSources* sources;
    bool closeLoop = true;
    int position = 50;
    int ups = 0, downs = 0;
};
