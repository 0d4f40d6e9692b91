// The user interface as the main window builds it, without the main
// window's own procedure: a main object with its settings loaded, a plain
// top-level window standing in for the main window (it applies the
// kernel's LED requests as the main window does and keeps the kernel's
// state reports), the tabs dialog and the Music strip in it, the LED
// preview, and the kernel's port object on the simulated port through the
// WinRing0 stand-in. Trace lines are kept for the checks. The engine
// library's resources come from the test program itself.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "localized.h"
#include "mainobject.h"

namespace pagestest {

// The base address the kernel's port object uses, stored under a test key.
const uint16_t kBase = 0x378;
extern const wchar_t kLptKey[];

struct TraceLine {
    uint32_t flags;
    std::wstring text;
};

class PagesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Pumps the thread's messages for ms milliseconds, or until done.
    void Pump(DWORD ms);
    bool PumpUntil(const std::function<bool()>& done, DWORD ms = 8000);
    // Selects a tab as the user does: the tab control's selection changes
    // and reports it.
    void Choose(uint32_t tab);
    // A script file of this test.
    std::wstring Script(const std::string& text);
    // The register at base + offset of the simulated port.
    uint8_t Register(int offset);
    // True when a trace line equal to text was made (with flags, unless 0).
    bool Traced(const std::wstring& text, uint32_t flags = 0) const;
    size_t TraceCount() const { return traces.size(); }
    std::wstring Text(HWND dialog, int id);
    void Click(HWND dialog, int id);

    // The user-interface language the windows are made in (a derived
    // fixture sets it before SetUp).
    int32_t language = kLangEnglish;
    kbBrisel* main = nullptr;
    HWND window = nullptr;  // stands in for the main window
    HWND tabs = nullptr;    // the tabs dialog
    std::vector<TraceLine> traces;
    std::vector<uint32_t> states;  // WM_SCRIPT_STATE reports
    std::vector<std::wstring> files;
};

}  // namespace pagestest
