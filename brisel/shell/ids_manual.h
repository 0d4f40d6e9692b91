/* The Manual page (template 149) and its keyboard pictures. Plain defines:
   the resource compiler reads this header too. */
#pragma once

#define IDD_MANUAL 149
#define IDC_MANUAL_ARROWS 1002   /* check box "Arrows like 1, 2, 3, 4" */
#define IDC_MANUAL_LATCH 1003    /* check box "Latch-mode" (ArrowsPushOff) */
#define IDC_MANUAL_KEYBOARD 1054 /* the keyboard picture */

#define IDB_KEYBOARD_OUTPUTS 154 /* keys labelled with their output numbers */
#define IDB_KEYBOARD_KEYS 155    /* keys labelled with their key names */
