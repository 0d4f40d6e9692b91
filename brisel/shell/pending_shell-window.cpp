// TEMPORARY stand-in until the start-up, the main window and the banner
// land: no logic, only what lets the library link.
#include "banner.h"
#include "mainwindow.h"
#include "startup.h"

BriselVersion g_Version = {};
wchar_t g_Title[100] = L"";
uint8_t g_ShowAtStart = 1;
uint32_t g_BackgroundTab = 0;

void LayoutMainWindow(kbBrisel*) {}
uint32_t OpenOutputAndReport(HMODULE) { return 0; }
