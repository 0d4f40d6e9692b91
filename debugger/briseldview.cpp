#include "briseldview.h"

#include <string.h>

#include "briseldapp.h"
#include "debugrecords.h"
#include "dwglobals.h"
#include "dwres.h"
#include "dwrules.h"
#include "gdihold.h"

Cbrisel_dView::Cbrisel_dView() : font(nullptr), shownFirstLine(-1) {}

Cbrisel_dView::~Cbrisel_dView() {
    if (window)
        DestroyWindow(window);
    if (font)
        DeleteObject(font);
}

void Cbrisel_dView::CreateObject() {
    debugMsg37 = RegisterWindowMessageW(kDebugMsg37Name);
    debugMsg38 = RegisterWindowMessageW(kDebugMsg38Name);
    debugMsg39 = RegisterWindowMessageW(kDebugMsg39Name);
    debugMsg40 = RegisterWindowMessageW(kDebugMsg40Name);
}

bool Cbrisel_dView::OnInitialUpdate(HWND frame) {
    CreateObject();
    if (!Create(frame, IDC_SCRIPT_VIEW))
        return false;
    viewWindow = window;
    // A fixed-pitch font for the script; the margin draws with the same one
    // so that its rows follow the edit's lines.
    font = CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       FIXED_PITCH | FF_MODERN, L"Courier New");
    if (font)
        SendMessageW(window, WM_SETFONT, (WPARAM)font, FALSE);
    SetLimit(kEditTextLimit);
    return true;
}

// ---- the margin ------------------------------------------------------------

void Cbrisel_dView::DrawLineMargin(int marksOnly) {
    if (!window)
        return;
    WindowDcHold windowDc(window, WindowDcHold::kWholeWindow);
    HDC dc = windowDc.Get();
    if (!dc)
        return;
    SelectHold selectedFont(dc, font);
    RECT client;
    GetClientRect(window, &client);
    RECT margin = {marginLeft + 1, borderTop, marginLeft + 1 + kMarginWidth,
                   client.bottom + borderTop + borderBottom};
    TEXTMETRICW tm = {};
    GetTextMetricsW(dc, &tm);
    int h = tm.tmHeight > 0 ? tm.tmHeight : 1;
    int b = tm.tmHeight - tm.tmInternalLeading - tm.tmExternalLeading;
    int lead = tm.tmInternalLeading;
    int first = (int)SendMessageW(window, EM_GETFIRSTVISIBLELINE, 0, 0) + 1;
    if (marksOnly == 0) {
        // The margin lies outside the edit's own painting: clear it first.
        RECT clear = {marginLeft, borderTop, marginLeft + 1 + kMarginWidth,
                      margin.bottom - borderBottom};
        FillRect(dc, &clear, (HBRUSH)GetStockObject(WHITE_BRUSH));
    }
    for (int i = 0; i < kMarginRows; ++i) {
        int y = i * h + borderTop;
        RECT box = {marginLeft + 3, y + lead + 1, marginLeft + b, y + b + lead - 1};
        COLORREF colour;
        if (MarkColour(first + i, currentLine, editFlags, marksOnly, &colour)) {
            GdiObjectHold brush(CreateSolidBrush(colour));
            FillRect(dc, &box, static_cast<HBRUSH>(brush.Get()));
        }
        if (y + h + 1 >= margin.bottom - borderBottom)
            break;
    }
    if (marksOnly == 0) {
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, RGB(255, 255, 255));
        SetTextColor(dc, RGB(0, 0, 0));
        for (int m = 0; m < kMarginRows; ++m) {
            int y = m * h + borderTop + 1;
            wchar_t number[16];
            int n = wsprintfW(number, L"%d", first + m);
            TextOutW(dc, 16, y, number, n);
            MoveToEx(dc, margin.left, y, nullptr);
            LineTo(dc, margin.right - 3, y);
            if (y + h >= margin.bottom - borderBottom)
                break;
        }
        shownFirstLine = first - 1;
    }
}

void Cbrisel_dView::CheckFirstLine() {
    if (!window)
        return;
    int first = (int)SendMessageW(window, EM_GETFIRSTVISIBLELINE, 0, 0);
    if (first != shownFirstLine)
        DrawLineMargin(0);
}

void Cbrisel_dView::ScrollToCurrentLine() {
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    if (!GetScrollInfo(window, SB_VERT, &si)) {
        si.nMin = si.nMax = si.nPos = 0;
        si.nPage = 1;
    }
    ScrollState state = {si.nMin, si.nMax, (int)SendMessageW(window, EM_GETFIRSTVISIBLELINE, 0, 0),
                         (int)si.nPage};
    int delta = ScrollToLineDelta(currentLine, state);
    if (delta != 0) {
        SendMessageW(window, EM_LINESCROLL, 0, delta);
        DrawLineMargin(0);
    }
}

// ---- commands --------------------------------------------------------------

void Cbrisel_dView::OnDebugStop() { PostToEngine(DBGCMD_CONTROL, DBGCTL_STOP); }
void Cbrisel_dView::OnDebugPause() { PostToEngine(DBGCMD_CONTROL, DBGCTL_PAUSE); }
void Cbrisel_dView::OnDebugContinue() { PostToEngine(DBGCMD_CONTROL, DBGCTL_CONTINUE); }
void Cbrisel_dView::OnDebugStep() { PostToEngine(DBGCMD_CONTROL, DBGCTL_STEP); }
void Cbrisel_dView::OnDebugTrace() { PostToEngine(DBGCMD_CONTROL, DBGCTL_TRACE); }

void Cbrisel_dView::SendTextAndRestart() {
    if (engineScriptRefused) {
        // The text is not the engine's script: it restarts its own file.
        PostToEngine(DBGCMD_CONTROL, DBGCTL_RESTART);
    } else if (!(editFlags & EDIT_UNSAVED)) {
        editFlags = 0;
        PostToEngine(DBGCMD_CONTROL, DBGCTL_RESTART);
    } else {
        std::wstring text = GetText();
        // Only a text the engine took is no longer "unsent".
        if (SendDebugRecord(engineWindow, viewWindow, COPY_SCRIPT_TEXT, text.data(),
                            (uint32_t)(text.size() * sizeof(wchar_t))))
            editFlags &= ~EDIT_UNSENT;
    }
    DrawLineMargin(1);
}

// ---- messages from the engine ---------------------------------------------

bool Cbrisel_dView::OnEngineCommand(WPARAM code, LPARAM argument) {
    switch (code) {
    case DBGCMD_LINE:
        currentLine = (int32_t)argument;
        DrawLineMargin(1);
        ScrollToCurrentLine();
        return true;
    case DBGCMD_QUIT:
        currentLine = 0;
        DrawLineMargin(1);
        if (frameWindow)
            PostMessageW(frameWindow, WM_CLOSE, 0, 0);
        return true;
    case DBGCMD_SAVE_RESTART:
        SendTextAndRestart();
        return true;
    }
    return false;
}

LRESULT Cbrisel_dView::OnCopyData(HWND sender, const COPYDATASTRUCT* data) {
    // Records come only from the engine this debugger talks to.
    if (!data || !engineWindow || sender != engineWindow)
        return 0;
    if (data->dwData == COPY_PATHS) {
        wchar_t path[kCopyPathsWideUnits];
        uint32_t length = 0;
        if (!DecodeCopyPaths(data->lpData, data->cbData, path, &length))
            return 0;
        // The engine goes on while the document opens (which may ask to
        // save the current text first).
        ReplyMessage(1);
        Cbrisel_dApp::Instance()->OpenDocumentFile(path);
        return 1;
    }
    if (data->dwData == COPY_SCRIPT_VIEW) {
        if (!data->lpData || data->cbData > kScriptViewMaxBytes)
            return 0;
        std::vector<unsigned char> bytes(data->cbData + 4, 0);
        memcpy(bytes.data(), data->lpData, data->cbData);
        const wchar_t* text = reinterpret_cast<const wchar_t*>(bytes.data());
        SetText(text, wcslen(text));
        Cbrisel_dApp::Instance()->TextReplacedByEngine();
        DrawLineMargin(0);
        return 1;
    }
    return 0;
}

LRESULT Cbrisel_dView::WindowProc(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_NCCALCSIZE: {
        RECT* proposed = reinterpret_cast<RECT*>(l);
        RECT windowRect = *proposed;
        LRESULT r = Default(message, w, l);
        borderTop = proposed->top - windowRect.top;
        borderBottom = windowRect.bottom - proposed->bottom;
        marginLeft = proposed->left - windowRect.left;
        proposed->left += kMarginWidth;
        if (proposed->left > proposed->right)
            proposed->left = proposed->right;
        return r;
    }
    case WM_NCHITTEST: {
        LRESULT r = Default(message, w, l);
        return r == HTNOWHERE ? HTBORDER : r;
    }
    case WM_NCPAINT: {
        LRESULT r = Default(message, w, l);
        DrawLineMargin(0);
        return r;
    }
    case WM_VSCROLL: {
        LRESULT r = Default(message, w, l);
        DrawLineMargin(0);
        return r;
    }
    case WM_NCLBUTTONUP:
        ScrollToCurrentLine();
        return Default(message, w, l);
    case WM_COPYDATA:
        return OnCopyData((HWND)w, reinterpret_cast<const COPYDATASTRUCT*>(l));
    }
    if (message == debugMsg39 && debugMsg39 && OnEngineCommand(w, l))
        return 0;
    return Default(message, w, l);
}
