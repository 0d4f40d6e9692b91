// What the tab pages share.
#include "pagehost.h"

#include <commctrl.h>

#include "globals.h"
#include "ids_strings.h"
#include "ids_tabs.h"
#include "ledpreview.h"
#include "localized.h"
#include "lptoutput.h"
#include "mainobject.h"
#include "settings.h"

HWND TabControl(kbBrisel* main) {
    HWND tabs = main ? main->kernel.tabsDialog : nullptr;
    return tabs ? GetDlgItem(tabs, IDC_TABS_TAB) : nullptr;
}

// Without a tab control the result is an empty rectangle at 0, 0.
RECT TabDisplayArea(kbBrisel* main) {
    RECT area = {0, 0, 0, 0};
    HWND tab = TabControl(main);
    if (tab) {
        GetClientRect(tab, &area);
        // FALSE turns the control's whole client area into the part left for a page, below or
        // beside the tabs.
        TabCtrl_AdjustRect(tab, FALSE, &area);
    }
    return area;
}

HWND CreatePage(kbBrisel* main, uint32_t templateId, DLGPROC proc, int bottomCut) {
    HWND tab = TabControl(main);
    const void* dialog = FindLocalizedResource(LOCALIZED_DIALOG, templateId);
    if (!tab || !dialog)
        return nullptr;
    // proc gets WM_INITDIALOG before this call returns, so a page sets itself up at its template
    // size and before the caller has its handle.
    HWND page =
        CreateDialogIndirectParamW(g_hInstance, static_cast<LPCDLGTEMPLATEW>(dialog), tab, proc, 0);
    if (!page)
        return nullptr;
    const RECT area = TabDisplayArea(main);
    // The page is a child of the tab control, so the area's client coordinates serve as its
    // position unchanged.
    SetWindowPos(page, HWND_TOP, area.left, area.top, area.right - area.left,
                 area.bottom - area.top - bottomCut, 0);
    ShowWindow(page, SW_SHOW);
    return page;
}

// The handle is cleared even when the window is already gone, so a second call does nothing.
void DestroyPage(HWND& page) {
    if (page && IsWindow(page))
        DestroyWindow(page);
    page = nullptr;
}

void ShowOnPreview(uint32_t bits) {
    kbLedDrawBase* drawer = g_LedPreview;
    if (drawer)
        drawer->Draw(bits, nullptr, nullptr);
}

void SaveSetting(kbBrisel* main, uint32_t id) {
    if (main)
        main->sources.SaveSetting(id, 0);
}

void SetField(kbBrisel* main, uint32_t tab) {
    main->field = tab;
    SaveSetting(main, SAVE_FIELD);
}

HWND MainWindowOf(kbBrisel* main) { return main ? main->kernel.mainWindow : nullptr; }

void LayoutMainWindow(kbBrisel* main) {
    HWND window = MainWindowOf(main);
    HWND tabs = main ? main->kernel.tabsDialog : nullptr;
    HWND preview = main ? main->ledDrawer.window : nullptr;
    if (!window || !tabs || !preview)
        return;
    RECT outer, client, tabsRect, tabsClient;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    GetWindowRect(tabs, &tabsRect);
    GetClientRect(tabs, &tabsClient);
    // The frame is what the window has beyond its client area. It is added again at the end
    // because MoveWindow takes outer sizes.
    const int frameW = (outer.right - outer.left) - (client.right - client.left);
    const int frameH = (outer.bottom - outer.top) - (client.bottom - client.top);
    const int tabsW = tabsRect.right - tabsRect.left;
    const int tabsH = tabsRect.bottom - tabsRect.top;
    const int previewW = main->ledDrawer.Width();
    const int previewH = main->ledDrawer.Height();
    int width = tabsW + kTabsRightMargin;
    // With tabs 400 wide and a preview of 100, the client width is 400 + 6 + 100 + 13 = 519 and
    // the preview starts at 410. Unchecked, the width is 406, so the preview lies beyond the right
    // edge without being hidden.
    if (IsDlgButtonChecked(tabs, IDC_TABS_PREVIEW) == BST_CHECKED)
        width += previewW + kPreviewRightMargin;
    const int height = tabsH + kTabsBottomMargin + kBannerStrip;
    MoveWindow(window, outer.left, outer.top, width + frameW, height + frameH, TRUE);
    MoveWindow(preview, tabsW + kPreviewGap, (tabsClient.bottom - tabsClient.top - previewH) / 2,
               previewW, previewH, TRUE);
}

uint32_t OpenOutputAndReport(kbBrisel* main, HMODULE) {
    if (!main)
        return 0;
    if (InitIO(0, main->keyPath) != INITIO_FAILED) {
        main->errorText.Empty();
    } else {
        wchar_t text[kBannerTextChars] = L"Unknown Error";
        // Read before any other call can change the thread's last error.
        const DWORD error = GetLastError();
        if ((error >= IOERR_WINRING0 && error <= IOERR_WINDOWS_VERSION) ||
            (error >= IOERR_RAW_MISSING && error <= IOERR_RAW_START)) {
            // The string numbers follow the error codes, but codes below IOERR_RAW_MISSING sit one
            // lower. A code outside both ranges keeps "Unknown Error".
            const uint32_t id = error < IOERR_RAW_MISSING ? IDS_OUTPUT_ERROR_FIRST + error - 1
                                                          : IDS_OUTPUT_ERROR_FIRST + error;
            LoadLocalizedString(id, text, static_cast<uint16_t>(kBannerTextChars));
        }
        main->errorLevel = 0;
        main->errorText = text;
    }
    HWND window = MainWindowOf(main);
    // Repainted after success too, so that an earlier error leaves the banner.
    if (window)
        InvalidateRect(window, nullptr, TRUE);
    return 0;
}

uint32_t OpenOutputAndReport(HMODULE module) { return OpenOutputAndReport(LiveMain(), module); }
