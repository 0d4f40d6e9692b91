/* The Music strip (template 152) and the filter popup (template 156).
   Plain defines: the resource compiler reads this header too. */
#pragma once

#define IDD_MUSIC 152
#define IDC_MUSIC_GAIN 1021      /* trackbar 0..100: gain of the current line */
#define IDC_MUSIC_AUTO 1004      /* check box "Auto" */
#define IDC_MUSIC_MONO 1028      /* check box "Mono" */
#define IDC_MUSIC_FILTER 1030    /* check box "Filter"; right click: the popup */
#define IDC_MUSIC_LEDS 1029      /* read-only edit "Leds: %d" */
#define IDC_MUSIC_LEDS_SPIN 1027 /* up-down 1..32 */
#define IDC_MUSIC_LINE 1019      /* drop-down list of signal lines */

#define IDD_FILTER 156
#define IDC_FILTER_VALUE 1059  /* static "%d %%" */
#define IDC_FILTER_SLIDER 1058 /* vertical trackbar 0..1000 */
#define IDC_FILTER_RESET 1060  /* button "100 %" */
