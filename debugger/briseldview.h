// briseldview.h - the script view: the edit that holds the script, with a
// 50-pixel margin at its left (outside the edit's client area) that numbers
// the visible lines and marks the line the engine executes. It takes the
// engine's records and line reports and turns the play keys into commands
// for the engine.
#pragma once

#include "editview.h"

class Cbrisel_dView : public EditViewBase {
public:
    Cbrisel_dView();
    ~Cbrisel_dView();

    // Registers the four messages of the link.
    static void CreateObject();
    // Creates the edit in the frame and sets viewWindow, the scrolling
    // style, the text limit and the font.
    bool OnInitialUpdate(HWND frame);

    // Paints the margin; 1: the marks only.
    void DrawLineMargin(int marksOnly);
    // Scrolls so that the current line shows.
    void ScrollToCurrentLine();
    // Idle update: repaints the margin when the first visible line moved.
    void CheckFirstLine();

    // The play commands.
    void OnDebugStop();
    void OnDebugPause();
    void OnDebugContinue();
    void OnDebugStep();
    void OnDebugTrace();
    // F6: restart from the file when the text is the file's, or when the
    // engine's script was refused here (the text is not the engine's), else
    // send the text to the engine (which restarts from it).
    void SendTextAndRestart();

    // A posted BRISEL_DEBUG_MSG39 from the engine; true when handled.
    bool OnEngineCommand(WPARAM code, LPARAM argument);
    // WM_COPYDATA from the engine; 1 when the record was taken.
    LRESULT OnCopyData(HWND sender, const COPYDATASTRUCT* data);

protected:
    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override;

private:
    HFONT font;
    int shownFirstLine;
};
