/* The Pins pages: 12 outputs of the LPT port (template 150) and 32 outputs
   of the raw output plug-in (template 157). Plain defines: the resource
   compiler reads this header too. */
#pragma once

#define IDD_PINS 150
/* output boxes of bits 0..11 */
#define IDC_PIN2 1002
#define IDC_PIN3 1003
#define IDC_PIN4 1004
#define IDC_PIN5 1005
#define IDC_PIN6 1032
#define IDC_PIN7 1033
#define IDC_PIN8 1034
#define IDC_PIN9 1014
#define IDC_PIN1 1035
#define IDC_PIN14 1036
#define IDC_PIN16 1037
#define IDC_PIN17 1012
/* input boxes */
#define IDC_PIN10 1013
#define IDC_PIN11 1015
#define IDC_PIN12 1016
#define IDC_PIN13 1017
#define IDC_PIN15 1018
#define IDC_PINS_NOPORT 1057 /* "LPT port not found or locked!" */

#define IDD_PINS32 157
#define IDC_OUT32_FIRST 1100 /* 1100..1131: output bits 0..31 */
#define IDC_IN32_FIRST 1200  /* 1200..1207: input bits 0..7 */
