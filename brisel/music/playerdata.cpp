/*
 * Starts every player record as null and every marker as 0, which differs from SourceOnMarker.
 */
#include "playerdata.h"

WinampVisModule* volatile g_WinampModule = nullptr;
AimpVisualData* volatile g_AimpData = nullptr;
TimedLevel* volatile g_WmpLevels = nullptr;
volatile uint32_t g_AimpBassPeak = 0;

volatile uint32_t g_WinampSourceMarker = 0;
volatile uint32_t g_AimpSourceMarker = 0;
volatile uint32_t g_WmpSourceMarker = 0;
