/* The tabs dialog (template 101) and the tab captions. Plain defines: the
   resource compiler reads this header too. */
#pragma once

#define IDD_TABS 101
#define IDC_TABS_TAB 1001     /* the tab control */
#define IDC_TABS_PREVIEW 1002 /* check box "Preview" */
#define IDC_TABS_HIDE 1003    /* check box "Hide" */
#define IDC_TABS_UNUSED 1007  /* hidden static */
