// The engine's windows in a test program: the engine library's resources
// are compiled into the program, whose instance stands in for the library's;
// the settings key of every host is cleared before and after each test;
// trace lines go to the ring (and the log file beside the program).
#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <shlwapi.h>

#include <string>

#include "globals.h"
#include "letlock.h"
#include "localized.h"
#include "mainobject.h"
#include "mainwindow.h"
#include "startup.h"
#include "testregistry.h"
#include "testwindow.h"
#include "trace.h"
#include "tracelog.h"

// Handles every message waiting for this thread's windows.
inline void Pump() { PumpFor(0); }

// Waits up to ms for cond, handling this thread's messages meanwhile.
template <typename Cond>
bool WaitFor(Cond cond, DWORD ms) {
    return PumpUntil(cond, ms);
}

// The text of the log file the engine writes, or empty.
inline std::wstring ReadLog() {
    wchar_t path[MAX_PATH] = L"";
    LogFilePath(path, MAX_PATH);
    if (!path[0])
        return std::wstring();
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::wstring();
    std::wstring text;
    wchar_t buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        text.append(buffer, got / sizeof(wchar_t));
    CloseHandle(file);
    return text;
}

// True when every text appears in log, each after the one before.
inline bool InOrder(const std::wstring& log, std::initializer_list<const wchar_t*> texts,
                    size_t from = 0) {
    size_t at = from;
    for (const wchar_t* t : texts) {
        at = log.find(t, at);
        if (at == std::wstring::npos)
            return false;
        ++at;
    }
    return true;
}

class EngineWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        g_hInstance = GetModuleHandleW(nullptr);
        EngineLock.Init(LOCK_LEVEL_LIBRARY);
        InstallTraceSink(TraceCallback);
    }
    void SetUp() override {
        g_UiLangId = kLangEnglish;
        ClearHostSettingsKeys();
    }
    void TearDown() override {
        ClearHostSettingsKeys();
        g_UiLangId = kLangAuto;
    }
};
