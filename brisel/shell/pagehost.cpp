// What the tab pages share.
#include "pagehost.h"

#include <commctrl.h>

#include "globals.h"
#include "ids_tabs.h"
#include "ledpreview.h"
#include "localized.h"
#include "mainobject.h"
#include "settings.h"

// Places the tab pages inside the tab control and gives them shared helpers for the preview and
// for settings. CreatePage depends on TabControl for the parent and on TabDisplayArea for the
// position, so no page is made before the tabs dialog exists.
HWND TabControl(kbBrisel* main) {
    HWND tabs = main ? main->kernel.tabsDialog : nullptr;
    return tabs ? GetDlgItem(tabs, IDC_TABS_TAB) : nullptr;
}

RECT TabDisplayArea(kbBrisel* main) {
    RECT area = {0, 0, 0, 0};
    HWND tab = TabControl(main);
    if (tab) {
        GetClientRect(tab, &area);
        TabCtrl_AdjustRect(tab, FALSE, &area);
    }
    return area;
}

HWND CreatePage(kbBrisel* main, uint32_t templateId, DLGPROC proc, int bottomCut) {
    HWND tab = TabControl(main);
    const void* dialog = FindLocalizedResource(LOCALIZED_DIALOG, templateId);
    if (!tab || !dialog)
        return nullptr;
    HWND page =
        CreateDialogIndirectParamW(g_hInstance, static_cast<LPCDLGTEMPLATEW>(dialog), tab, proc, 0);
    if (!page)
        return nullptr;
    const RECT area = TabDisplayArea(main);
    // For example, an area from 24 to 300 with a bottomCut of 40 gives a page 236 pixels high.
    SetWindowPos(page, HWND_TOP, area.left, area.top, area.right - area.left,
                 area.bottom - area.top - bottomCut, 0);
    ShowWindow(page, SW_SHOW);
    return page;
}

void DestroyPage(HWND& page) {
    // IsWindow covers a page already destroyed along with its parent; the handle is cleared either
    // way.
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
    // Stored before the save, because SaveSetting passes on only the id, not the new tab.
    main->field = tab;
    SaveSetting(main, SAVE_FIELD);
}
