// The user-interface start-up (pending: only what the tab pages, the
// command line and the About box need so far).
#pragma once

#include <windows.h>
#include <stdint.h>

// The library's version from its version resource (all 0 when unread).
struct BriselVersion {
    uint32_t productMajor;
    uint32_t productMinor;
    uint32_t productRelease;
    uint32_t productBuild;
    uint32_t fileVersionMS;
    uint32_t fileVersionLS;
    uint32_t fileFlags;
};
extern BriselVersion g_Version;
// The main window's title.
extern wchar_t g_Title[100];
// 0 when a background option asked for a hidden start.
extern uint8_t g_ShowAtStart;
// The tab a background option asked for: 0 as saved, 1 Play, 2 Music.
extern uint32_t g_BackgroundTab;
