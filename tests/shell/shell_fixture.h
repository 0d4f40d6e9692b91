// A main object made as the host lifecycle makes it: built, published in
// g_Brisel, its host code set; the settings keys of every host cleared
// before and after each test, and the engine library's resources taken from
// the test program itself.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <shlwapi.h>

#include "globals.h"
#include "localized.h"
#include "mainobject.h"

// The root of the hosts' settings keys.
const wchar_t kSettingsRoot[] = L"SOFTWARE\\kelbor\\brisel";
const wchar_t kAppKey[] = L"SOFTWARE\\kelbor\\brisel\\App";

class MainObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_hInstance = GetModuleHandleW(nullptr);
        g_UiLangId = kLangAuto;
        SHDeleteKeyW(HKEY_CURRENT_USER, kSettingsRoot);
    }
    void TearDown() override {
        Destroy();
        SHDeleteKeyW(HKEY_CURRENT_USER, kSettingsRoot);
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
