/* The engine's main window as other programs find and drive it: its two
   window classes (the stand-alone program's, which a second start and the
   tools look for, and the player plug-in's), and the menu commands that the
   kernel, the player hosts, a second start and the tools send it. Plain
   defines: the resource compiler reads this header too (the main menu). */
#pragma once

#define MAIN_CLASS_PROGRAM L"BRISEL"
#define MAIN_CLASS_PLUGIN L"BRISEL_PLUGIN"

/* WM_COMMAND identifiers of the main window's menu. */
#define IDM_EXIT 105
#define IDM_HIDE 32779
#define IDM_SHOW 32780
