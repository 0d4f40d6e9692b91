// String ids of the engine library's string tables (res/strings.rc). Every
// language table (English, Italian, Russian) carries the same ids; strings
// 400 to 405 are language-neutral. Plain defines: the resource compiler
// reads this file too.
#pragma once

// Kernel status texts 0..15 (status code 0x80000000 + i).
#define IDS_KERNEL_STATUS_FIRST 109
#define IDS_KERNEL_STATUS_LAST 124
// Compiler status texts 0..2 (status code 0x40000000 + i).
#define IDS_COMPILER_STATUS_FIRST 150
#define IDS_COMPILER_STATUS_LAST 152
// Line prefixes.
#define IDS_KERNEL_PREFIX 170
#define IDS_COMPILER_PREFIX 171
#define IDS_SCRIPT_FILE_PREFIX 172
// The music output's texts.
#define IDS_NEED_FOR_MUSIC 233
#define IDS_TAB_BY_SCRIPT 252
// Tab captions Play, Music, Manual, Pins, Settings.
#define IDS_TAB_FIRST 235
#define IDS_TAB_LAST 239
// Names of the no-signal line: its name and its device.
#define IDS_LINE_NONE 249
#define IDS_LINE_NO_SIGNAL 250
// The About box's title.
#define IDS_ABOUT 251
// Help lines about missing recording devices, 0..7.
#define IDS_HELP_LINE_FIRST 260
#define IDS_HELP_LINE_LAST 267
// Output device errors 1..3 (300 + error - 1) and raw plug-in errors 10..12
// (300 + error).
#define IDS_OUTPUT_ERROR_FIRST 300
#define IDS_OUTPUT_ERROR_LAST 302
#define IDS_RAW_ERROR_FIRST 310
#define IDS_RAW_ERROR_LAST 312
// Language-neutral: the Windows Media Player effect's title, preset titles
// and registry description.
#define IDS_WMP_TITLE 401
#define IDS_WMP_PRESET_LEDS 402
#define IDS_WMP_PRESET_LIVESCOPE 403
#define IDS_WMP_DESCRIPTION 405
// The Language menu.
#define IDS_LANGUAGE 500
#define IDS_RESTART_REQUIRED 503
#define IDS_LANGUAGE_AUTO 504
#define IDS_LANGUAGE_ENGLISH 510
#define IDS_LANGUAGE_ITALIAN 511
#define IDS_LANGUAGE_RUSSIAN 512
