// A main object made as the host lifecycle makes it: built, published in
// g_Brisel, its host code set; the settings keys of every host cleared
// before and after each test, and the engine library's resources taken from
// the test program itself.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <shlwapi.h>
#include <wchar.h>

#include "globals.h"
#include "localized.h"
#include "mainobject.h"
#include "testregistry.h"

const wchar_t kAppKey[] = L"SOFTWARE\\kelbor\\brisel\\App";

// The four hosts' settings keys, cleared (testregistry.h).
inline void ClearSettingsKeys() { ClearHostSettingsKeys(); }

class MainObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_hInstance = GetModuleHandleW(nullptr);
        g_UiLangId = kLangAuto;
        ClearSettingsKeys();
    }
    void TearDown() override {
        Destroy();
        ClearSettingsKeys();
        g_UiLangId = kLangAuto;
    }
    // A new main object for the host, without its settings.
    kbBrisel* Make(uint32_t host) {
        Destroy();
        main = new kbBrisel();
        g_Brisel = main;
        main->hostCode = host;
        return main;
    }
    // A new main object for the host with its settings loaded.
    kbBrisel* Load(uint32_t host) {
        Make(host);
        main->sources.LoadSettings();
        return main;
    }
    void Destroy() {
        if (!main)
            return;
        g_Brisel = nullptr;
        delete main;
        main = nullptr;
    }

    kbBrisel* main = nullptr;
};
