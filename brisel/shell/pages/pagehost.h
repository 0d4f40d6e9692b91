// What the tab pages share: the tab control and its display area, making a
// page in it, the LED preview, saving a setting, the main window and its
// layout around the tabs dialog, opening the output.
#pragma once

#include <windows.h>
#include <stdint.h>

#include <new>

#include "mainobject.h"

// The tab control of the tabs dialog; null before the main window exists.
HWND TabControl(kbBrisel* main);
// The tab control's display area in its client coordinates.
RECT TabDisplayArea(kbBrisel* main);
// Creates the localized page `templateId` with proc as a child of the tab
// control, placed in the display area less bottomCut pixels, and shows it.
// Null when the template or the tab control is missing.
HWND CreatePage(kbBrisel* main, uint32_t templateId, DLGPROC proc, int bottomCut);
// Destroys a page window when it exists and clears the handle.
void DestroyPage(HWND& page);
// Draws bits in the LED preview now (nothing while it has no window).
void ShowOnPreview(uint32_t bits);
// kbSignalSources::SaveSetting (id).
void SaveSetting(kbBrisel* main, uint32_t id);
// Sets field to tab and saves it (SAVE_FIELD).
void SetField(kbBrisel* main, uint32_t tab);

// ---- the main window around the tabs dialog ----

// Space around the tabs dialog: to its right, with the preview beside it,
// below it, and the banner's strip.
const int kTabsRightMargin = 6;
const int kPreviewGap = 10;
const int kPreviewRightMargin = 13;
const int kTabsBottomMargin = 10;
const int kBannerStrip = 20;

// The kernel's main window, or null (no main object, or no window).
HWND MainWindowOf(kbBrisel* main);
// Opens the output device (InitIO with the main object's key path) and sets
// the banner: empty on success, else the reason in light red. Always 0.
uint32_t OpenOutputAndReport(kbBrisel* main, HMODULE module);
// The same for the live main object (nothing without one).
uint32_t OpenOutputAndReport(HMODULE module);
// Sizes the main window around the tabs dialog and places the preview;
// nothing while the window, the tabs dialog or the preview is missing.
void LayoutMainWindow(kbBrisel* main);

// ---- a page's own state ----
// A page that keeps state keeps it in an object of type Page, made at the
// page's WM_INITDIALOG and kept in the dialog's user data (DWLP_USER) until
// its WM_NCDESTROY, when it is freed; the page's window reaches it, and so
// does anyone who holds the window.

// The object of a page window, null when page is null or has none.
template <class Page>
Page* PageObjectOf(HWND page) {
    return page ? reinterpret_cast<Page*>(GetWindowLongPtrW(page, DWLP_USER)) : nullptr;
}

// The dialog procedure's body for a page with an object: handle gets every
// message while the page has its object and the main object is alive, and
// its result; any other message gets FALSE. A page whose object cannot be
// made handles nothing.
template <class Page>
INT_PTR DispatchPage(INT_PTR (*handle)(Page&, kbBrisel*, HWND, UINT, WPARAM, LPARAM),
                     HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Page* self = PageObjectOf<Page>(window);
    if (message == WM_INITDIALOG && !self) {
        self = new (std::nothrow) Page();
        SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
    }
    kbBrisel* main = LiveMain();
    const INT_PTR result =
        self && main ? handle(*self, main, window, message, wParam, lParam) : FALSE;
    if (message == WM_NCDESTROY && self) {
        SetWindowLongPtrW(window, DWLP_USER, 0);
        delete self;
    }
    return result;
}
