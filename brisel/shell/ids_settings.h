/* The Settings page (template 153). Plain defines: the resource compiler
   reads this header too. */
#pragma once

#define IDD_SETTINGS 153
#define IDC_SET_LPT 1061         /* radio "LPT port" */
#define IDC_SET_RAW 1062         /* radio "Raw Output plugin" */
#define IDC_SET_PLUGIN_FILE 1004 /* disabled edit: the plug-in file */
#define IDC_SET_SETUP 1051       /* "Setup..." */
#define IDC_SET_UNLOCK 1002      /* "I know what I'm doing" */
#define IDC_SET_HEX 1000         /* address, hexadecimal */
#define IDC_SET_DEC 1001         /* address, decimal */
#define IDC_SET_HEX_LABEL 1048   /* "0x%lXh" */
#define IDC_SET_DEC_LABEL 1049   /* "%lu" */
#define IDC_SET_APPLY 1041
#define IDC_SET_DEFAULT 1043 /* "Reset to default (378h)" */
#define IDC_SET_REGTEXT 1047 /* hidden: the registry text */
#define IDC_SET_GROUP 1042
#define IDC_SET_HEX_CAPTION 1044
#define IDC_SET_DEC_CAPTION 1045
#define IDC_SET_CURRENT 1046
#define IDC_SET_REFUSED 1050 /* hidden until an address is refused */
