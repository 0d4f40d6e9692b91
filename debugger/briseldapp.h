// briseldapp.h - the debugger program's application object, its main
// frame and its About box. The application finds the engine (its window in
// the process start-up information, or a running engine by its window
// class), builds the frame with its view and document, and attaches.
#pragma once

#include <windows.h>

#include <string>

#include "briselddoc.h"
#include "briseldview.h"
#include "framewnd.h"
#include "winapp.h"

class CMainFrame : public FrameBase {
public:
    CMainFrame();
    // The caption for the current document and edit flags.
    void UpdateFrameTitleForDocument(const wchar_t* documentTitle);

protected:
    bool OnCreate() override;
    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override;
    bool CanClose() override;
    void OnDestroy() override;
};

class CAboutDlg {
public:
    static INT_PTR DoModal(HINSTANCE instance, HWND owner);
};

class Cbrisel_dApp : public AppBase {
public:
    Cbrisel_dApp();
    ~Cbrisel_dApp();

    bool InitInstance() override;
    // Lets every message through; the engine's greeting needs no action.
    bool PreTranslateMessage(MSG* msg) override;
    void OnIdle() override;

    // Opens path as the document: nothing when it is already the open
    // file; asks to save a modified text first; a refused file keeps the
    // current text. True when path is the document afterwards.
    bool OpenDocumentFile(const wchar_t* path);
    // The engine's in-memory text replaced the edit's.
    void TextReplacedByEngine();
    // The edit's text changed (EN_CHANGE from the user).
    void TextChanged();
    // Refreshes the frame's caption.
    void UpdateTitle();

    // Attach: the engine from the start-up information, else a running
    // engine found by its window class. Tests call the steps one by one.
    static HWND EngineFromStartupInfo();
    static HWND FindRunningEngine();
    void Attach();

    static Cbrisel_dApp* Instance() { return static_cast<Cbrisel_dApp*>(AppBase::Current()); }

    // Look for a running engine by its window class when the start-up
    // information names none (tests that build the windows turn it off).
    bool findRunningEngine;

    CMainFrame frame;
    Cbrisel_dView view;
    Cbrisel_dDoc document;
    std::wstring appTitle;

private:
    void AddCommands();
};
