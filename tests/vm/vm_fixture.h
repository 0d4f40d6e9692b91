// vm_fixture.h - runs script text through the real kernel (load, compiler,
// machine, output step) on the kernel thread with a virtual clock, and
// collects the port words and the posted reports in the order they happen.
#pragma once

#include <windows.h>
#include <gtest/gtest.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "lptkernel.h"
#include "testfiles.h"
#include "virtualclock.h"

// One thing the kernel did: an output word at a virtual time, or a report.
struct VmEvent {
    enum Kind { EV_OUT, EV_STATUS, EV_STATE, EV_POST } kind;
    uint32_t a;  // OUT: ms since the first output; STATUS: code; STATE: state; POST: msg
    uint32_t b;  // OUT: word; STATUS: argument; POST: wParam
    bool operator==(const VmEvent& o) const { return kind == o.kind && a == o.a && b == o.b; }
};

inline VmEvent Out(uint32_t ms, uint32_t word) { return {VmEvent::EV_OUT, ms, word}; }
inline VmEvent St(uint32_t code, uint32_t arg) { return {VmEvent::EV_STATUS, code, arg}; }

inline std::string Describe(const std::vector<VmEvent>& ev) {
    std::string s;
    char line[64];
    for (const VmEvent& e : ev) {
        switch (e.kind) {
        case VmEvent::EV_OUT:
            snprintf(line, sizeof line, "  Out(%u, 0x%08X)\n", e.a, e.b);
            break;
        case VmEvent::EV_STATUS:
            snprintf(line, sizeof line, "  St(0x%08X, 0x%08X)\n", e.a, e.b);
            break;
        case VmEvent::EV_STATE:
            snprintf(line, sizeof line, "  state %u\n", e.a);
            break;
        case VmEvent::EV_POST:
            snprintf(line, sizeof line, "  post %u %u\n", e.a, e.b);
            break;
        }
        s += line;
    }
    return s;
}

// Records every post; the kernel thread is the only writer during a run.
class RecordingShell : public KernelShell {
public:
    bool PostMain(UINT msg, WPARAM w, LPARAM l) override {
        if (msg == WM_KERNEL_REPORT)
            events.push_back({VmEvent::EV_STATUS, (uint32_t)w, (uint32_t)l});
        else if (msg == WM_SCRIPT_STATE)
            events.push_back({VmEvent::EV_STATE, (uint32_t)l, 0});
        else
            posts.push_back({VmEvent::EV_POST, msg, (uint32_t)w});
        if (msg == WM_KERNEL_LEDS)
            ledCount = (uint32_t)w;
        return true;
    }
    bool PostDebugger(UINT msg, WPARAM w, LPARAM l) override { return false; }
    bool HasMainWindow() override { return windowKnown; }
    bool HasDebuggerView() override { return false; }
    uint32_t DebugMode() override { return debugMode; }
    uint32_t VisMode() override { return vis; }
    void SetVisMode(uint32_t m) override { vis = m; }
    void SetMusicTabByScript() override { musicTab = 1; }
    void SetRunLedCount(uint32_t n) override { ledCount = n; }
    void RestoreLedCount() override {}
    void ShowBits(uint32_t) override {}

    std::vector<VmEvent> events;
    std::vector<VmEvent> posts;
    bool windowKnown = false;
    uint32_t debugMode = 0;
    uint32_t vis = 0;
    uint32_t musicTab = 0;
    uint32_t ledCount = 0;
};

// Records every port word with its virtual time; stops the run after a
// number of outputs so that endless scripts end.
class RecordingPort : public KernelPort {
public:
    RecordingPort(LptKernel* k, VirtualClock* c, RecordingShell* s)
        : kernel(k), clock(c), shell(s) {}
    void Write(uint32_t word) override {
        uint64_t now = clock->ElapsedMs();
        if (!haveFirst) {
            first = now;
            haveFirst = true;
        }
        shell->events.push_back({VmEvent::EV_OUT, (uint32_t)(now - first), word});
        words.push_back(word);
        if (maxOutputs && words.size() >= maxOutputs) {
            kernel->stopCount = kernel->stopCount + 1;
            kernel->requestedState = STATE_TERMINATE;
            SetEvent(kernel->stateEvent);
        }
    }
    uint32_t WaitRaw() override { return 0; }
    uint32_t WaitReady() override { return 0; }
    bool GetInput(uint32_t i) override { return i < 5 && ((inputs >> i) & 1); }
    bool GetOutputBit(uint32_t i) override { return (readBack >> (i % 32)) & 1; }
    bool GetPin(uint32_t pin) override { return pin < 32 && ((pins >> pin) & 1); }
    void SetBase(uint32_t b) override { base = b; }
    bool SetWidth(uint32_t) override { return true; }
    void RawStop(uint32_t) override { ++rawStops; }

    std::vector<uint32_t> words;
    size_t maxOutputs = 0;
    uint32_t inputs = 0, readBack = 0, pins = 0, base = 0, rawStops = 0;

private:
    LptKernel* kernel;
    VirtualClock* clock;
    RecordingShell* shell;
    bool haveFirst = false;
    uint64_t first = 0;
};

// A script file of the test program's own in the temporary folder.
class TempScript {
public:
    TempScript(const char* tag, const void* bytes, size_t n)
        : path(TempPath(L"vm_" + std::wstring(tag, tag + strlen(tag)), L".txt")) {
        WriteWholeFile(path, bytes, n);
    }
    ~TempScript() { DeleteFileW(path.c_str()); }
    const wchar_t* Path() const { return path.c_str(); }

private:
    std::wstring path;
};

// A kernel on the virtual clock with recording edges.
struct VmRun {
    LptKernel kernel;
    VirtualClock clock;
    RecordingShell shell;
    RecordingPort port{&kernel, &clock, &shell};

    VmRun() {
        kernel.SetClock(&clock);
        kernel.SetShell(&shell);
        kernel.SetPortIo(&port);
    }
    ~VmRun() {
        kernel.SetShell(nullptr);
        kernel.SetPortIo(nullptr);
        kernel.SetClock(nullptr);
    }

    // Runs the text to its end (or maxOutputs outputs); returns Start's result.
    uint32_t Run(const std::string& text, size_t maxOutputs = 200, uint32_t seed = 1) {
        port.maxOutputs = maxOutputs;
        clock.SetSeed(seed);
        TempScript file("run", text.data(), text.size());
        uint32_t r = kernel.Start(file.Path());
        if (r == 0) {
            kernel.Wait();
            kernel.Terminate(1);
        }
        return r;
    }

    // The events after the load reports (compiled, executed).
    std::vector<VmEvent> RunEvents(bool withStates = false) const {
        std::vector<VmEvent> out;
        size_t skip = 0;
        while (skip < shell.events.size() && skip < 2 &&
               shell.events[skip].kind == VmEvent::EV_STATUS)
            ++skip;
        for (size_t i = skip; i < shell.events.size(); ++i) {
            if (!withStates && shell.events[i].kind == VmEvent::EV_STATE)
                continue;
            out.push_back(shell.events[i]);
        }
        return out;
    }
    std::vector<uint32_t> Words() const { return port.words; }
};

const uint32_t L_ = kLineArgFlag;

const uint32_t EXECUTED = KERNEL_EXECUTED;
const uint32_t STOPPED = KERNEL_STOPPED;

// One row of a table: a script and the events its run must give.
struct Case {
    const char* name;
    const char* script;
    std::vector<VmEvent> expected;
};

// Runs every row on a fresh machine and compares the events it gave.
inline void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        VmRun vm;
        ASSERT_EQ(0u, vm.Run(c.script)) << c.name;
        std::vector<VmEvent> got = vm.RunEvents();
        EXPECT_EQ(c.expected, got) << c.name << "\nexpected:\n"
                                   << Describe(c.expected) << "got:\n"
                                   << Describe(got);
    }
}
