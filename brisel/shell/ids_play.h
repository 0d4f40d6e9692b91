/* The Play page (template 151). Plain defines: the resource compiler reads
   this header too. */
#pragma once

#define IDD_PLAY 151
#define IDC_PLAY_PLAY 1002    /* check box "Play" (set only by the program) */
#define IDC_PLAY_PAUSE 1004   /* check box "Pause" */
#define IDC_PLAY_STOP 1005    /* check box "Stop" */
#define IDC_PLAY_RESTART 1052 /* flat button "Restart" */
#define IDC_PLAY_STEP 1055    /* flat button "Step" */
#define IDC_PLAY_STATUS 1007  /* the three status lines */
#define IDC_PLAY_KEYS 1056    /* key help */
