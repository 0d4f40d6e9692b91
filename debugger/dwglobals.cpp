/*
 * Sets the shared values to their state before any engine or window exists, and sends engine
 * commands as debugMsg39 through PostDebugMessage.
 */
#include "dwglobals.h"

#include "debugrecords.h"

HWND engineWindow = nullptr;
HWND viewWindow = nullptr;
HWND frameWindow = nullptr;
uint32_t editFlags = 0;
int32_t currentLine = 0;
bool engineScriptRefused = false;
UINT debugMsg37 = 0, debugMsg38 = 0, debugMsg39 = 0, debugMsg40 = 0;
int marginLeft = 0, borderTop = 0, borderBottom = 0;

bool PostToEngine(WPARAM code, LPARAM argument) {
    return PostDebugMessage(engineWindow, debugMsg39, code, argument);
}
