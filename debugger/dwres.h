// dwres.h - resource and command ids of the debugger brisel_dw. The
// standard commands keep the numbers the usual application frameworks give
// them, so the menu, the accelerators and the toolbar agree with what users
// of such editors know.
#pragma once

// ---- resources ----
#define IDR_MAINFRAME 128  // menu, accelerators, toolbar, icon, document string
#define IDD_ABOUTBOX 100
#define IDC_ABOUT_VERSION 1001
#define IDC_ABOUT_NOTICE 1002
#define IDC_ABOUT_ICON 1003
#define IDC_SCRIPT_VIEW 59648  // the edit view's child id

// ---- standard commands ----
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104
#define ID_FILE_MRU_FILE1 0xE110
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_PASTE 0xE125
#define ID_EDIT_UNDO 0xE12B
#define ID_APP_ABOUT 0xE140
#define ID_APP_EXIT 0xE141
#define ID_VIEW_TOOLBAR 0xE800
#define ID_VIEW_STATUS_BAR 0xE801
#define ID_NEXT_PANE 0xE831
#define ID_PREV_PANE 0xE832

// ---- the debugger's commands: toolbar ids, then accelerator ids ----
#define ID_DEBUG_STOP 32771
#define ID_DEBUG_PAUSE 32772
#define ID_DEBUG_CONTINUE 32773
#define ID_DEBUG_STEP 32774
#define ID_DEBUG_SAVE_RESTART 32775
#define ID_DEBUG_TRACE 32784
#define ID_KEY_CONTINUE 32776
#define ID_KEY_STEP 32777
#define ID_KEY_TRACE 32778
#define ID_KEY_SAVE_RESTART 32779
#define ID_KEY_STOP 32781
#define ID_KEY_PAUSE 32782
// Buttons and keys without a handler (always disabled).
#define ID_BUTTON_NEW 32786
#define ID_BUTTON_OPEN 32787
#define ID_KEY_NEW 32788
#define ID_KEY_OPEN 32789
#define ID_BUTTON_PRINT 32790
#define ID_BUTTON_HELP 32791

// ---- strings ----
#define IDS_APP_TITLE 57344       // "Lumora Debug"
#define IDS_IDLE_MESSAGE 57345    // "Ready"
#define IDS_UNTITLED 61443        // title of a new document
#define IDS_ASK_TO_SAVE 61444     // "Save changes to %s?"
#define IDS_SAVE_FAILED 61445     // "Could not save %s."
#define IDS_FILE_TOO_LARGE 61446  // "%s is too large for the editor."
#define IDS_SAVE_FILTER 61447     // filter of the Save As dialog, '|' between parts
#define ID_INDICATOR_CAPS 0xE701
#define ID_INDICATOR_NUM 0xE702
#define ID_INDICATOR_SCRL 0xE703
