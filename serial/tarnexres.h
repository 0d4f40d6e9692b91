// Resource ids of the serial plug-in's setup dialog.
#pragma once

#define IDD_SERIAL_SETUP 158

#define IDC_PORT 1000
#define IDC_HEADER 1001
#define IDC_FOOTER 1002
#define IDC_DATABYTES 1003
#define IDC_BITSMODE 1004
#define IDC_DATAONSTOP 1005
#define IDC_SKIPDUPS 1006
#define IDC_MINDELAY 1007
#define IDC_WEBLINK 1008
#define IDC_BAUDRATE 1062
