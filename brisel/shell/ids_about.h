/* The About box (template 103). Plain defines: the resource compiler reads
   this header too. */
#pragma once

#define IDD_ABOUT 103
#define IDC_ABOUT_TITLE 1015 /* g_Title */
#define IDC_ABOUT_SITE 1064  /* link 1: the project's web site */
#define IDC_ABOUT_MAKER 1065 /* link 2: the maker's web site */
#define IDC_ABOUT_MAIL 1066  /* link 100: the feedback mail */
