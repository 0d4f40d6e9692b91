// framewnd.h - the main frame of a one-view program: a menu, a rebar with a
// flat toolbar (tooltips and fly-by prompts in the status bar), a status
// bar of a message pane and key indicators, and the view filling the rest.
// Commands from the menu, the accelerators and the toolbar all run through
// the frame's CommandTable; the menu and the buttons follow its enable and
// check tests (the buttons on every idle update).
//
// Prompt strings are string resources of the command id, "status text\n
// tooltip" (one text serves both when there is no line break).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "commandtable.h"

// A key indicator of the status bar: its text (shown while the key's
// toggle is on) and the virtual key it follows.
struct StatusIndicator {
    UINT textId;
    int key;
};

class FrameBase {
public:
    FrameBase();
    virtual ~FrameBase();

    // Registers the class and creates the frame with the menu, accelerator
    // and icon resources of resourceId. False when it fails.
    bool Create(HINSTANCE instance, UINT resourceId, const wchar_t* title);
    HWND Window() const { return window; }
    HWND Toolbar() const { return toolbar; }
    HWND Rebar() const { return rebar; }
    HWND StatusBar() const { return status; }

    // Bars, called from OnCreate. buttons: command ids in order, 0 for a
    // separator; images from the bitmap resource (16 x 16 each, magenta
    // transparent), one for every non-zero id.
    bool CreateToolbar(UINT bitmapId, const UINT* buttons, int count);
    bool CreateRebar();
    // Panes: the message pane, then the key indicators.
    bool CreateStatusBar(const StatusIndicator* indicators, int count);

    // The view window that fills the space between the bars.
    void SetView(HWND view);
    HWND View() const { return view; }
    void RecalcLayout();
    // Text of the status bar's message pane (null: the idle message).
    void SetMessageText(const wchar_t* text);
    // Idle update: button states from the command table, key indicators.
    void UpdateBars();
    // Shows or hides a bar (toolbar: the rebar that holds it).
    void ShowBar(HWND bar, bool show);

    // Text of a command's prompt: part 0 the status text, 1 the tooltip.
    std::wstring Prompt(UINT id, int part) const;

    CommandTable commands;
    UINT idleMessageId;  // string of the message pane when idle

protected:
    // After the window exists: create the bars; false fails the creation.
    virtual bool OnCreate() { return true; }
    // Every message of the frame; the default handling is Default().
    virtual LRESULT WindowProc(UINT message, WPARAM w, LPARAM l);
    LRESULT Default(UINT message, WPARAM w, LPARAM l);
    // WM_CLOSE: true lets the frame be destroyed.
    virtual bool CanClose() { return true; }
    // WM_DESTROY, before the loop is asked to end.
    virtual void OnDestroy() {}

    HINSTANCE instance;
    HWND window;
    HWND toolbar;
    HWND rebar;
    HWND status;
    HWND view;
    HIMAGELIST images;
    std::vector<UINT> buttonIds;
    std::vector<StatusIndicator> indicators;
    std::vector<std::wstring> indicatorShown;
    std::vector<int> paneWidths;

private:
    static LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT OnNotify(NMHDR* header);
    std::wstring tooltip;  // kept while the tooltip shows it
};

// Loads string resource id of the program; empty when missing.
std::wstring LoadResourceString(HINSTANCE instance, UINT id);
