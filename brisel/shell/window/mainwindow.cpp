// The main window: classes, creation, layout and the window procedure.
#include "mainwindow.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <stdio.h>

#include "about.h"
#include "banner.h"
#include "debuglink.h"
#include "globals.h"
#include "ids_icons.h"
#include "ids_play.h"
#include "ids_strings.h"
#include "ids_tabs.h"
#include "kernelstatus.h"
#include "letfilelist.h"
#include "localized.h"
#include "mainobject.h"
#include "page_music.h"
#include "page_play.h"
#include "page_settings.h"
#include "pagehost.h"
#include "settings.h"
#include "shutdown.h"
#include "startup.h"
#include "tabs.h"
#include "tmessager.h"
#include "trace.h"
#include "tracelog.h"
#include "tray.h"
#include "windowmessages.h"

// Builds the engine's main window and answers its messages. RegisterWindowClasses has to run
// before CreateMainWindow, which names the class; WM_CREATE arrives inside that call and applies
// the saved colour and area before the tabs, the preview and the tray window exist. MainWindowProc
// then hands menu commands, timers, debugger data and the program's own messages to helpers that
// change the main object, save settings and set controls. A new raw setup is finished later by a
// timer with a shared tick counter. WM_DESTROY removes the window from the shared state and ends
// the message loop.
HICON g_SmallIcon = nullptr;
// The area command that the next kNextAreaRequest carries out; 0 until the first area command has
// run. The cycle is ring, horizontal, vertical, ring.
uint32_t g_NextForm = 0;
wchar_t g_ScriptFileName[kScriptFileChars];

namespace {

// Ticks of timer 215 in the present wait for the raw plug-in's stop.
uint32_t g_rawReopenTicks = 0;

// text is the resource id of the caption, while language goes into the menu item as its data. The
// id's distance from IDM_LANGUAGE_FIRST is the index that LanguageCommand uses in g_LanguageTable.
struct LanguageItem {
    UINT id;
    uint32_t text;
    int32_t language;
};
// In the order they are inserted, each at position 0.
const LanguageItem kLanguageItems[] = {
    {IDM_LANGUAGE_FIRST + 3, IDS_LANGUAGE_RUSSIAN, kLangRussian},
    {IDM_LANGUAGE_FIRST + 2, IDS_LANGUAGE_ITALIAN, kLangItalian},
    {IDM_LANGUAGE_FIRST + 1, IDS_LANGUAGE_ENGLISH, kLangEnglish},
    {IDM_LANGUAGE_FIRST, IDS_LANGUAGE_AUTO, 0},
};

// The fallback goes in first, cut to chars - 1 characters, so the buffer holds a terminated text
// before the localized string is looked up; the result of that lookup is not tested.
void LoadText(uint32_t id, wchar_t* buffer, uint16_t chars, const wchar_t* fallback) {
    lstrcpynW(buffer, fallback, chars);
    LoadLocalizedString(id, buffer, chars);
}

// Inserts by index: the TRUE makes position a place in the menu and not a command id. state is the
// item's complete state, so 0 means enabled and unchecked.
void InsertTextItem(HMENU menu, UINT position, UINT id, const wchar_t* text, ULONG_PTR data,
                    UINT state) {
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_ID | MIIM_STRING | MIIM_DATA | MIIM_STATE;
    item.wID = id;
    item.dwTypeData = const_cast<wchar_t*>(text);
    item.dwItemData = data;
    item.fState = state;
    InsertMenuItemW(menu, position, TRUE, &item);
}

// The Language menu: Auto, English, Italiano, Russian, a separator and the
// grayed restart note.
HMENU BuildLanguageMenu() {
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return nullptr;
    wchar_t text[kBannerTextChars];
    // Must stay in the order of kLanguageItems, because both are read with the same index.
    const wchar_t* fallbacks[] = {L"Русский", L"Italiano", L"English", L"Auto"};
    for (uint32_t i = 0; i < 4; ++i) {
        const LanguageItem& l = kLanguageItems[i];
        LoadText(l.text, text, kBannerTextChars, fallbacks[i]);
        // Each insertion at 0 pushes the earlier items down, so Russian, put in first, ends at
        // index 3 and Auto, put in last, at 0. Auto is also the default item, which Windows draws
        // in bold.
        InsertTextItem(menu, 0, l.id, text, static_cast<ULONG_PTR>(l.language),
                       l.id == IDM_LANGUAGE_FIRST ? MFS_DEFAULT : 0);
    }
    LoadText(IDS_RESTART_REQUIRED, text, kBannerTextChars, L"Program restart required");
    // The menu has four items here, so the note goes to the end at index 4; the separator inserted
    // at 4 below then moves it to 5.
    InsertTextItem(menu, 5, IDM_RESTART_REQUIRED, text, 0, MFS_GRAYED);
    MENUITEMINFOW separator = {};
    separator.cbSize = sizeof(separator);
    separator.fMask = MIIM_ID | MIIM_FTYPE;
    separator.fType = MFT_SEPARATOR;
    separator.wID = IDM_LANGUAGE_SEPARATOR;
    InsertMenuItemW(menu, 4, TRUE, &separator);
    return menu;
}

// MIIM_STATE replaces the whole state of the item, not only its check mark: a grayed item would
// become enabled by this call.
void SetItemChecked(HWND window, UINT id, bool checked) {
    HMENU menu = GetMenu(window);
    if (!menu)
        return;
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_STATE;
    item.fState = checked ? MFS_CHECKED : MFS_UNCHECKED;
    SetMenuItemInfoW(menu, id, FALSE, &item);
}

// Marks id and clears the mark of the other items from first to last, so the ids of a group must
// be consecutive.
void RadioCheck(HWND window, UINT first, UINT last, UINT id) {
    HMENU menu = GetMenu(window);
    if (menu)
        CheckMenuRadioItem(menu, first, last, id, MF_BYCOMMAND);
}

// The area command of a Form value (any other value: Ring).
UINT AreaCommandOf(uint32_t form) {
    if (form == LED_LAYOUT_HORIZONTAL)
        return IDM_AREA_HORIZONTAL;
    if (form == LED_LAYOUT_VERTICAL)
        return IDM_AREA_VERTICAL;
    return IDM_AREA_RING;
}

// Three callers' cases meet here: a menu choice (lParam 0), the start from OnCreate (lParam 1,
// nothing saved) and the request for the next area, which arrives as the ring command with
// kNextAreaRequest and is replaced by the command kept in g_NextForm.
void AreaCommand(kbBrisel* main, HWND window, UINT id, LPARAM lParam) {
    const bool nextRequest = id == IDM_AREA_RING && lParam == kNextAreaRequest;
    // Before any area has been applied there is no next one, so only the menu mark is set and the
    // drawer stays as it is.
    if (nextRequest && g_NextForm == 0) {
        RadioCheck(window, IDM_AREA_HORIZONTAL, IDM_AREA_VERTICAL, id);
        return;
    }
    if (nextRequest)
        id = g_NextForm;
    RadioCheck(window, IDM_AREA_HORIZONTAL, IDM_AREA_VERTICAL, id);
    // Ring is the preset and needs no branch. For example, after a horizontal command g_NextForm
    // is vertical, so the next request loads the vertical bitmap and leaves ring as the one to
    // follow.
    uint32_t bitmap = IDB_LED_RING, kind = LED_LAYOUT_RING;
    UINT next = IDM_AREA_HORIZONTAL;
    if (id == IDM_AREA_HORIZONTAL) {
        bitmap = IDB_LED_HORIZONTAL;
        kind = LED_LAYOUT_HORIZONTAL;
        next = IDM_AREA_VERTICAL;
    } else if (id == IDM_AREA_VERTICAL) {
        bitmap = IDB_LED_VERTICAL;
        kind = LED_LAYOUT_VERTICAL;
        next = IDM_AREA_RING;
    }
    kbLedDrawBase& drawer = main->ledDrawer;
    drawer.LoadBackground(bitmap);
    drawer.layout.Make(kind, 0);
    g_NextForm = next;
    // The start passes 1 because it only applies the form that the settings already gave; saving
    // it again would also replace an unknown stored form by ring.
    if (lParam != 1) {
        main->form = kind;
        main->sources.SaveSetting(SAVE_FORM, 0);
    }
    if (main->kernel.mainWindow) {
        // The new background can have another size, so the window is laid out before the preview
        // is repainted.
        LayoutMainWindow(main);
        if (drawer.window)
            InvalidateRect(drawer.window, nullptr, TRUE);
    }
}

void ColourCommand(kbBrisel* main, HWND window, UINT id, LPARAM lParam) {
    RadioCheck(window, IDM_COLOUR_FIRST, IDM_COLOUR_LAST, id);
    kbLedDrawBase& drawer = main->ledDrawer;
    // The index is the command's distance from the first colour command; it is set before Draw,
    // which then shows the bits the drawer already has in the new colour.
    drawer.colorIdx = id - IDM_COLOUR_FIRST;
    drawer.Draw(drawer.bits, nullptr, nullptr);
    main->colorIdx = id - IDM_COLOUR_FIRST;
    // Only a command with lParam 0, as a menu choice sends it, is stored; OnCreate sends 1.
    if (lParam == 0)
        main->sources.SaveSetting(SAVE_COLOR_IDX, 0);
}

void LanguageCommand(kbBrisel* main, HWND window, UINT id) {
    RadioCheck(window, IDM_LANGUAGE_FIRST, IDM_LANGUAGE_LAST, id);
    const uint32_t index = id - IDM_LANGUAGE_FIRST;
    // The index is saved as the setting and the language id goes into g_UiLangId. Only the
    // messages are loaded again here: menus and dialogs that are already built keep their texts,
    // hence the restart note in the menu.
    g_UiLangId = g_LanguageTable[index];
    main->langIndex = index;
    main->sources.SaveSetting(SAVE_LANG, 0);
    LoadLocalizedMessages(main);
}

void LoadScriptCommand(HWND window) {
    // The dialog reads this buffer as its initial file name, so the name of the last choice has to
    // be cleared.
    g_ScriptFileName[0] = 0;
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = window;
    // The pairs end with an empty string: the written \0 closes the last pattern and the literal's
    // own terminator closes the list.
    ofn.lpstrFilter = L"Text files\0*.txt\0All Files\0*.*\0";
    ofn.lpstrFile = g_ScriptFileName;
    ofn.nMaxFile = kScriptFileChars;
    ofn.lpstrDefExt = L"txt";
    ofn.Flags =
        OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_LONGNAMES | OFN_ENABLESIZING;
    // Zero means cancelled or failed; the current script then stays in use.
    if (!GetOpenFileNameW(&ofn))
        return;
    g_ScriptFileName[kScriptFileChars - 1] = 0;
    LoadScriptFile(g_ScriptFileName, 0);
}

void DropFiles(kbBrisel* main, HDROP drop) {
    // The running script is ended before the new path is taken, whatever the drop contains.
    main->kernel.Terminate(1);
    LetFileList files;
    files.OnDropFiles(drop);
    // Only the first dropped file counts. When the list gives none, g_DroppedPath keeps its former
    // value and that path is loaded.
    if (files.Count() > 0 && files.At(0))
        g_DroppedPath = *files.At(0);
    LoadScriptFile(g_DroppedPath.CStr(), 0);
    UpdateScriptStatus(main);
}

// Shows the raw plug-in's setup; a result of 0 means cancelled and leaves the output running.
// Otherwise the plug-in is asked to stop and the timer polls for its end, so the output is
// reopened without blocking this thread in a wait.
void RawSettings(HWND window) {
    RawSetupBlock block = {RAW_SETUP_BLOCK_SIZE, RawSetupCallback};
    Trace(TRACE_LOG_ERROR, L"Open raw Settings");
    if (CallRawSetup(window, &block, RAW_SETUP_BLOCK_SIZE, static_cast<uint32_t>(g_UiLangId)) ==
        0) {
        Trace(TRACE_LOG_ERROR, L"Cancel raw Settings");
        return;
    }
    Trace(TRACE_LOG_ERROR, L"Apply raw Settings");
    CallRawStop(RAW_STOP_CLOSE);
    g_rawReopenTicks = 0;
    // Setting a timer with the same window and id replaces the old one, so a second setup during
    // the wait starts the count afresh and does not add a timer.
    SetTimer(window, kRawReopenTimer, kRawReopenPeriodMs, nullptr);
}

// One poll for each timer tick. The timer is killed before the output is opened, so the reopening
// happens once; after kRawReopenMaxTicks polls without an end the wait is given up and the output
// stays closed.
void RawReopenTick(kbBrisel* main, HWND window) {
    if (CallRawStop(RAW_STOP_POLL_ENDED) != 0) {
        KillTimer(window, kRawReopenTimer);
        OpenOutputAndReport(main, g_hInstance);
        return;
    }
    if (++g_rawReopenTicks >= kRawReopenMaxTicks) {
        KillTimer(window, kRawReopenTimer);
        Trace(TRACE_STATUS, L"Raw plugin did not stop; output not reopened");
    }
}

// Shows a reported state on the three Play page buttons. Each comparison gives 1 or 0, the checked
// and unchecked values, so at most one button is down and an unknown state releases them all.
// BM_SETCHECK sends no click notification, so the display does not come back as a user command.
void ScriptState(kbBrisel* main, WPARAM tag, LPARAM state) {
    HWND page = main->playPage;
    if (tag != kScriptStateTag || state == 0 || !page)
        return;
    SendDlgItemMessageW(page, IDC_PLAY_PLAY, BM_SETCHECK, state == REPORTED_PLAY, 0);
    SendDlgItemMessageW(page, IDC_PLAY_PAUSE, BM_SETCHECK, state == REPORTED_PAUSE, 0);
    SendDlgItemMessageW(page, IDC_PLAY_STOP, BM_SETCHECK, state == REPORTED_STOP, 0);
    // A stop also does what WM_MUSIC_VIS with lParam 0 does.
    if (state == REPORTED_STOP)
        SwitchMusicVisualisation(main, true, false);
}

void KernelFault(HWND window, WPARAM point) {
    wchar_t text[64];
    _snwprintf(text, 63, kFaultTextFormat, static_cast<unsigned>(point));
    // _snwprintf writes no terminator when the text fills all 63 characters.
    text[63] = 0;
    // The box runs its own message loop, so the main window procedure can be entered again while
    // it is open.
    MessageBoxW(window, text, kFaultCaption, MB_OK | MB_ICONERROR);
}

// The language and colour commands are ranges, so they are tested before the switch; their index
// comes from the id itself.
LRESULT Command(kbBrisel* main, HWND window, WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id >= IDM_LANGUAGE_FIRST && id <= IDM_LANGUAGE_LAST) {
        LanguageCommand(main, window, id);
        return 0;
    }
    if (id >= IDM_COLOUR_FIRST && id <= IDM_COLOUR_LAST) {
        ColourCommand(main, window, id, lParam);
        return 0;
    }
    switch (id) {
    case IDM_ABOUT: {
        const void* about = FindLocalizedResource(LOCALIZED_DIALOG, IDD_ABOUT);
        if (about)
            DialogBoxIndirectParamW(g_hInstance, static_cast<LPCDLGTEMPLATEW>(about), window,
                                    AboutDialogProc, 0);
        return 0;
    }
    case IDM_EXIT:
        // Nonzero from CloseRequest means that the window is to be taken down here. The player
        // classes post a command of their own and give 0, so Exit inside a player starts no
        // shutdown at this point.
        if (main->CloseRequest(main->hostCode == HOST_PROGRAM ? 255 : 1) != 0)
            SendMessageW(window, WM_UNLOAD_PROGRAM, 0, 0);
        return 0;
    case IDM_TRACE:
        main->kernel.TraceLines();
        return 0;
    case IDM_HIDE:
        main->kernel.hidden = 1;
        ShowWindow(window, SW_HIDE);
        SetShowHideMenu(window, true);
        return 0;
    case IDM_SHOW:
        main->kernel.hidden = 0;
        ShowWindow(window, SW_SHOW);
        SetShowHideMenu(window, false);
        return 0;
    case IDM_AREA_HORIZONTAL:
    case IDM_AREA_RING:
    case IDM_AREA_VERTICAL:
        AreaCommand(main, window, id, lParam);
        return 0;
    case IDM_LOAD_SCRIPT:
        LoadScriptCommand(window);
        return 0;
    case IDM_SHOW_DEBUGGER:
        DebuggerLink(window, main->kernel.debugMsg37, 0, 0);
        return 0;
    case IDM_DEBUG_MODE: {
        HMENU menu = GetMenu(window);
        // The menu's check mark is the state that is toggled, and debugMode follows it; OnCreate
        // sets the mark from debugMode so that the two start equal.
        const bool checked =
            menu && (GetMenuState(menu, IDM_DEBUG_MODE, MF_BYCOMMAND) & MF_CHECKED) != 0;
        SetItemChecked(window, IDM_DEBUG_MODE, !checked);
        main->debugMode = checked ? 0 : 1;
        UpdateScriptStatus(main);
        return 0;
    }
    default:
        return DefWindowProcW(window, WM_COMMAND, wParam, lParam);
    }
}

void OnCreate(kbBrisel* main, HWND window) {
    LetFileList::EnableDrop(window);
    // Must come before the area command below, which lays out the window only when this handle is
    // set.
    main->kernel.mainWindow = window;
    ConnectBannerToRing(window);
    // Posted, not sent: the ring is drained once the message loop runs, which brings out the
    // messages traced before this window could be notified.
    PostMessageW(window, WM_TRACE_QUEUED, TRACE_QUEUED_PARAM, TRACE_QUEUED_PARAM + 1);
    // The remainder keeps a stored colour index below kLedColourCount, and ColourCommand writes
    // the reduced value back to the main object.
    SendMessageW(window, WM_COMMAND, IDM_COLOUR_FIRST + main->colorIdx % kLedColourCount, 1);
    SendMessageW(window, WM_COMMAND, AreaCommandOf(main->form), 1);
    SetItemChecked(window, IDM_DEBUG_MODE, main->debugMode != 0);
}

// main is null when the window outlives the main object; the timers, the tray icon and the quit
// message are still dealt with then.
void OnDestroy(kbBrisel* main, HWND window) {
    LetFileList::DisableDrop(window);
    KillTimer(window, kShutdownTimer);
    KillTimer(window, kRawReopenTimer);
    HWND tray = g_TrayWindow;
    if (tray) {
        TrayIcon(tray, TRAY_DELETE);
        // The main window itself stands in as g_TrayWindow when the tray window could not be
        // created; it is being destroyed already and must not be destroyed again.
        if (tray != window)
            DestroyWindow(tray);
        g_TrayWindow = nullptr;
    }
    PostQuitMessage(0);
    // The notifications are cut off before the object's handles are cleared, so that no new trace
    // is announced to a window that is going away.
    SetTraceNotifyWindow(nullptr);
    ConnectBannerToRing(nullptr);
    if (main) {
        main->kernel.mainWindow = nullptr;
        main->kernel.tabsDialog = nullptr;
        main->musicPage = nullptr;
        main->ledDrawer.window = nullptr;
        main->ledDrawer.parent = nullptr;
    }
}

}  // namespace

// Keeps exactly one of Hide and Show enabled; hidden is the state the window has now.
void SetShowHideMenu(HWND window, bool hidden) {
    HMENU menu = GetMenu(window);
    if (!menu)
        return;
    EnableMenuItem(menu, IDM_HIDE, MF_BYCOMMAND | (hidden ? MF_GRAYED : MF_ENABLED));
    EnableMenuItem(menu, IDM_SHOW, MF_BYCOMMAND | (hidden ? MF_ENABLED : MF_GRAYED));
}

void RegisterWindowClasses(HMODULE module) {
    WNDCLASSEXW tray = {};
    tray.cbSize = sizeof(tray);
    tray.lpfnWndProc = TrayWindowProc;
    tray.hInstance = module;
    // A class brush given as a system colour is the colour's index plus 1, so that colour 0
    // differs from no brush.
    tray.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    tray.lpszClassName = TRAY_CLASS;
    RegisterClassExW(&tray);

    // Loaded once and kept in the global, so a repeated registration uses the same icon.
    if (!g_SmallIcon)
        g_SmallIcon = static_cast<HICON>(
            LoadImageW(module, MAKEINTRESOURCEW(IDI_BRISEL), IMAGE_ICON, 16, 16, 0));
    WNDCLASSEXW main = {};
    main.cbSize = sizeof(main);
    main.style = CS_HREDRAW | CS_VREDRAW;
    main.lpfnWndProc = MainWindowProc;
    main.hInstance = module;
    main.hIcon = g_SmallIcon;
    main.hIconSm = g_SmallIcon;
    main.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    main.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    // This class menu is used when CreateMainWindow passes no menu, that is, when the localized
    // one was not found or not loaded.
    main.lpszMenuName = MAKEINTRESOURCEW(IDM_MAIN);
    main.lpszClassName = g_ClassName;
    RegisterClassExW(&main);
}

// Gives 1 once the main window exists, 0 without a main object or window. Missing tabs, music page
// or tray window do not make it fail.
uint32_t CreateMainWindow(kbBrisel* main, HMODULE module, int showCode) {
    if (!main)
        return 0;
    const void* menuTemplate = FindLocalizedResource(LOCALIZED_MENU, IDM_MAIN);
    HMENU bar =
        menuTemplate ? LoadMenuIndirectW(static_cast<const MENUTEMPLATEW*>(menuTemplate)) : nullptr;
    // WM_CREATE is handled before this returns. main goes along as the creation parameter, but the
    // window procedure gets its object from LiveMain.
    HWND window =
        CreateWindowExW(0, g_ClassName, g_Title, kMainWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                        kMainWindowWidth, kMainWindowHeight, nullptr, bar, module, main);
    if (!window) {
        // A window destroys its menu along with itself; without a window the bar is still owned
        // here.
        if (bar)
            DestroyMenu(bar);
        return 0;
    }

    HMENU language = bar ? BuildLanguageMenu() : nullptr;
    SetTraceNotifyWindow(window);
    if (language) {
        wchar_t title[kBannerTextChars];
        LoadText(IDS_LANGUAGE, title, kBannerTextChars, L"Language");
        InsertMenuW(bar, kLanguageMenuPosition, MF_BYPOSITION | MF_POPUP,
                    reinterpret_cast<UINT_PTR>(language), title);
        // A stored index outside the table marks Auto and is not passed on as a command id.
        const uint32_t index =
            main->langIndex < LANG_INDEX_COUNT ? main->langIndex : LANG_INDEX_AUTO;
        CheckMenuRadioItem(bar, IDM_LANGUAGE_FIRST, IDM_LANGUAGE_LAST, IDM_LANGUAGE_FIRST + index,
                           MF_BYCOMMAND);
        // The bar belongs to an existing window by now, and a changed bar is not redrawn by
        // itself.
        DrawMenuBar(window);
    }

    const void* tabsTemplate = FindLocalizedResource(LOCALIZED_DIALOG, IDD_TABS);
    HWND tabs = tabsTemplate
                    ? CreateDialogIndirectParamW(module, static_cast<LPCDLGTEMPLATEW>(tabsTemplate),
                                                 window, TabsDialogProc, 0)
                    : nullptr;
    main->kernel.tabsDialog = tabs;
    HWND tabControl = tabs ? GetDlgItem(tabs, IDC_TABS_TAB) : nullptr;
    if (tabControl) {
        RECT area;
        GetClientRect(tabControl, &area);
        // FALSE turns the control's client area into the part below the tabs, where pages go; the
        // music page takes a strip of kMusicStripHeight at its lower edge.
        SendMessageW(tabControl, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
        const void* musicTemplate = FindLocalizedResource(LOCALIZED_DIALOG, IDD_MUSIC);
        HWND music = musicTemplate ? CreateDialogIndirectParamW(
                                         module, static_cast<LPCDLGTEMPLATEW>(musicTemplate),
                                         tabControl, MusicPageProc, 0)
                                   : nullptr;
        if (music) {
            main->musicPage = music;
            MoveWindow(music, area.left, area.bottom - kMusicStripHeight, area.right - area.left,
                       kMusicStripHeight, TRUE);
        }
    }

    kbLedDrawBase& drawer = main->ledDrawer;
    drawer.parent = window;
    RECT tabsRect = {0, 0, 0, 0};
    if (tabs)
        GetWindowRect(tabs, &tabsRect);
    // Only differences of the screen coordinates are used. Tabs of 400 x 300 and a preview 200
    // high give x = 400 + kPreviewGap and y = (300 - 200) / 2 = 50.
    drawer.x = tabsRect.right - tabsRect.left + kPreviewGap;
    drawer.y = (tabsRect.bottom - tabsRect.top - drawer.Height()) / 2;
    drawer.CreatePreviewWindow();
    LayoutMainWindow(main);

    HWND tray = CreateWindowExW(0, TRAY_CLASS, TRAY_CLASS, WS_DISABLED, 0, 0, 0, 0, nullptr,
                                nullptr, module, nullptr);
    // The icon needs a window for its messages, so the main window takes over when there is no
    // tray window; OnDestroy tests for this case.
    g_TrayWindow = tray ? tray : window;
    TrayIcon(g_TrayWindow, TRAY_ADD);

    if (g_ShowAtStart)
        SetShowHideMenu(window, showCode == SW_HIDE);
    LayoutMainWindow(main);
    // With another tab in field the window is not shown here, even when g_ShowAtStart is set.
    if (g_ShowAtStart && main->field == TAB_PLAY) {
        ShowWindow(window, showCode);
        UpdateWindow(window);
    }
    return 1;
}

// Called by the raw plug-in's setup. For command 18, a is a window handle carried in 32 bits, and
// 0 is skipped; other commands than 18 and 19 do nothing. Always 0.
uint32_t WINAPI RawSetupCallback(uint32_t command, uint32_t a, uint32_t, uint32_t) {
    if (command == 18 && a != 0)
        MakeHyperlink(reinterpret_cast<HWND>(static_cast<uintptr_t>(a)));
    else if (command == 19)
        OpenWebPage(LINK_SERIAL_HELP);
    return 0;
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    kbBrisel* main = LiveMain();
    // Without a live main object only WM_DESTROY gets its own handling, because its quit message
    // is what ends the message loop.
    if (!main)
        return message == WM_DESTROY ? (OnDestroy(nullptr, window), 0)
                                     : DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        OnCreate(main, window);
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_DESTROY:
        OnDestroy(main, window);
        return 0;
    case WM_PAINT:
        // The default procedure is not called, so PaintBanner has to validate the window itself;
        // otherwise WM_PAINT would keep coming.
        PaintBanner(window, main);
        return 0;
    case WM_CLOSE:
        return CloseMainWindow(window, main);
    case WM_TIMER:
        if (wParam == kShutdownTimer)
            ShutdownPass(window, main);
        else if (wParam == kRawReopenTimer)
            RawReopenTick(main, window);
        return 0;
    case WM_NCACTIVATE:
        // While the filter popup is open, the title bar keeps its active look: TRUE permits the
        // deactivation, and leaving out the default procedure leaves out the redraw.
        if (main->filterPopup && !wParam)
            return TRUE;
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_COMMAND:
        return Command(main, window, wParam, lParam);
    case WM_DROPFILES:
        DropFiles(main, reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_COPYDATA:
        // The null test comes first because a sender of 0 would otherwise equal a view that is not
        // attached.
        if (!main->kernel.debuggerView ||
            reinterpret_cast<HWND>(wParam) != main->kernel.debuggerView)
            return 0;
        return DebuggerCopyData(window, wParam, reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    default:
        break;
    }
    if (message == WM_KERNEL_REPORT)
        return HandleKernelReport(main, wParam, lParam);
    if (message == WM_UNLOAD_PLUGIN) {
        Trace(TRACE_LOG_ERROR, L"Unload plugin");
        return BeginShutdown(window);
    }
    if (message == WM_UNLOAD_PROGRAM)
        return BeginShutdown(window);
    if (message == WM_RAW_SETTINGS) {
        RawSettings(window);
        return 0;
    }
    if (message == WM_SCRIPT_STATE) {
        ScriptState(main, wParam, lParam);
        return 0;
    }
    if (message == WM_TRACE_QUEUED) {
        if (wParam == TRACE_QUEUED_PARAM)
            DrainMessageRing();
        return 0;
    }
    if (message == WM_MUSIC_TAB) {
        // Set before ShowTab, so that the tab change already finds the flag.
        main->musicTabByScript = 1;
        ShowTab(main, TAB_MUSIC);
        return 0;
    }
    if (message == WM_MUSIC_VIS) {
        SwitchMusicVisualisation(main, true, lParam != 0);
        return 0;
    }
    if (message == WM_KERNEL_FAULT) {
        KernelFault(window, wParam);
        return 0;
    }
    if (message == WM_KERNEL_LEDS) {
        SetLedCount(main, static_cast<uint32_t>(wParam), 1);
        return 0;
    }
    if (message == WM_RAW_ERROR) {
        ShowRawError(main, static_cast<uint32_t>(wParam));
        return 0;
    }
    // The link's numbers are registered at run time and so cannot be case labels.
    if (IsDebuggerMessage(message)) {
        DebuggerLink(window, message, wParam, lParam);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
