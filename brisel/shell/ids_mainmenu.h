/* The main window's menu (resource 201), its commands and its accelerator
   table (also 201). Plain defines: the resource compiler reads this header
   too. */
#pragma once

#include "enginewindow.h" /* IDM_EXIT, IDM_HIDE, IDM_SHOW */

#define IDM_MAIN 201
#define IDA_MAIN 201

/* Help and Window */
#define IDM_ABOUT 104
#define IDM_TRACE 32778
#define IDM_ACCEL_F11 32783 /* taken by the accelerator, no handler */
#define IDM_ACCEL_F5 32784  /* taken by the accelerator, no handler */
#define IDM_LOAD_SCRIPT 32800
#define IDM_SHOW_DEBUGGER 32802
/* Leds: areas, colours, debug mode */
#define IDM_AREA_HORIZONTAL 32788
#define IDM_AREA_RING 32789
#define IDM_AREA_VERTICAL 32790
#define IDM_COLOUR_FIRST 32791 /* Red */
#define IDM_COLOUR_LAST 32797  /* Purple */
#define IDM_DEBUG_MODE 32805
/* The Language menu, built at run time */
#define IDM_LANGUAGE_FIRST 2000 /* Auto; + 1 English, + 2 Italian, + 3 Russian */
#define IDM_LANGUAGE_LAST 2003
#define IDM_LANGUAGE_SEPARATOR 2100
#define IDM_RESTART_REQUIRED 2101
