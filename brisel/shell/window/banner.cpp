// The error banner: drawing, the output device's failure, the raw plug-in's
// error callback, the kernel and compiler status lines and the ring's status
// records.
#include "banner.h"

#include <stdio.h>
#include <wchar.h>

#include "gdihold.h"
#include "globals.h"
#include "ids_strings.h"
#include "kernelstatus.h"
#include "localized.h"
#include "lptoutput.h"
#include "mainobject.h"
#include "page_play.h"
#include "pagehost.h"
#include "tmessager.h"
#include "windowmessages.h"

namespace {

// Stores the banner and asks for a repaint (erase: the text may shrink).
void SetBanner(kbBrisel* main, const wchar_t* text, uint32_t level, BOOL erase) {
    // The text is stored whether or not a window exists; without one only the repaint request is
    // dropped, and a later paint picks the text up from main.
    main->errorText = text;
    main->errorLevel = level;
    HWND window = MainWindowOf(main);
    if (window)
        InvalidateRect(window, nullptr, erase);
}

// Stores the text and level but requests no repaint itself, unlike SetBanner. False means that no
// main object is live and the record was not taken.
bool TakeRingStatus(void*, uint32_t level, const wchar_t* text, uint32_t chars) {
    kbBrisel* main = LiveMain();
    if (!main)
        return false;
    LetStringW line;
    line.FromUtf16(text, chars);
    main->errorText = line;
    main->errorLevel = level;
    return true;
}

// Kernel reports whose line the banner quotes from the script.
bool QuotesLine(uint32_t status) {
    return status == KernelStatusNumber(KERNEL_BREAK) ||
           status == KernelStatusNumber(KERNEL_STACK_CORRUPTION) ||
           status == KernelStatusNumber(KERNEL_EXECUTED_LINE);
}

// A string of the user-interface language into a buffer that keeps its
// fall-back when the string's block is missing.
void LoadInto(uint32_t id, wchar_t* buffer, uint32_t chars) {
    LoadLocalizedString(id, buffer, static_cast<uint16_t>(chars));
}

}  // namespace

// Any level above 1 gets the error-mark colour, so an unexpected value such as 7 still paints.
COLORREF BannerColour(uint32_t level) {
    if (level == 0)
        return kBannerOutputError;
    if (level == 1)
        return kBannerStatus;
    return kBannerErrorMark;
}

RECT BannerRect(const RECT& client) {
    RECT r = client;
    r.left += kBannerInset;
    r.right -= kBannerInset;
    r.top = client.bottom - kBannerRise;
    // A narrow window lets the frame run past its right edge: a client 300 wide gives 9 to 291,
    // which is 282, so right becomes 396. A client of 18 pixels or less leaves no positive width
    // and is not widened.
    if (r.right - r.left > 0 && r.right - r.left < kBannerMinWidth)
        r.right = r.left + kBannerMinWidth;
    r.bottom = r.top + kBannerHeight;
    return r;
}

namespace {

// The banner's frame and text into the window's paint DC.
void DrawBanner(HWND window, HDC dc, const kbBrisel& main) {
    // The brush and pen are declared before the SelectHolds, so C++ destroys them after those
    // holds; a GDI object must not be deleted while it is still selected into a DC.
    GdiObjectHold brush(CreateSolidBrush(BannerColour(main.errorLevel)));
    GdiObjectHold pen(CreatePen(PS_SOLID, 0, kBannerFrame));
    SelectHold useBrush(dc, brush.Get());
    SelectHold usePen(dc, pen.Get());
    RECT client;
    GetClientRect(window, &client);
    const RECT r = BannerRect(client);
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    // The text may reach down to the client's bottom edge, not just the frame's: in a client 600
    // high the frame spans 575 to 595 and the text 578 to 600.
    RECT text = {r.left + kBannerTextInsetX, r.top + kBannerTextInsetY, r.right - kBannerTextInsetX,
                 client.bottom};
    SetBkMode(dc, TRANSPARENT);
    SelectHold useFont(dc, GetStockObject(DEFAULT_GUI_FONT));
    DrawTextW(dc, main.errorText.CStr(), -1, &text, 0);
}

}  // namespace

void PaintBanner(HWND window, kbBrisel* main) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    // With an empty text nothing is drawn, yet BeginPaint and EndPaint still run, because they
    // validate the update region; otherwise Windows would keep sending WM_PAINT.
    if (dc && main && main->errorText.Length() != 0)
        DrawBanner(window, dc, *main);
    EndPaint(window, &ps);
}

void ShowRawError(kbBrisel* main, uint32_t code) {
    if (!main)
        return;
    // This wording stays in the buffer when the code has no string of its own.
    wchar_t text[kBannerTextChars] = L"Output plugin error";
    LoadInto(IDS_OUTPUT_ERROR_FIRST + code, text, kBannerTextChars);
    SetBanner(main, text, 1, FALSE);
}

uint32_t WINAPI RawErrorCallback(uint32_t, uint32_t, uint32_t code, uint32_t, uint32_t) {
    kbBrisel* main = LiveMain();
    HWND window = MainWindowOf(main);
    if (!main)
        return 0;
    // The banner belongs to the user-interface thread: a plug-in's own
    // thread hands the code over.
    if (window && GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) {
        // Posting returns at once, so the plug-in's thread never waits for the user interface.
        PostMessageW(window, WM_RAW_ERROR, code, 0);
        return 0;
    }
    ShowRawError(main, code);
    return 0;
}

void FormatReportLine(const wchar_t* line, uint32_t argument, wchar_t* out, uint32_t chars) {
    if (!out || chars == 0)
        return;
    out[0] = 0;
    if (!line)
        return;
    // Without an argument the line is copied literally and not used as a format.
    if (argument == 0) {
        lstrcpynW(out, line, static_cast<int>(chars));
        return;
    }
    // _snwprintf returns a negative count on truncation and adds no terminator when the output
    // fills the limit exactly, so the next line writes the terminator itself. With chars 8 at most
    // 7 characters are kept.
    const int n = _snwprintf(out, chars - 1, line, static_cast<int>(argument & kReportNumberMask));
    out[n < 0 ? chars - 1 : static_cast<uint32_t>(n)] = 0;
}

// The kernel flag is tested before the compiler flag. A code with neither changes no line but
// still refreshes the Play page's status.
LRESULT HandleKernelReport(kbBrisel* main, WPARAM code, LPARAM lParam) {
    if (!main)
        return 0;
    const uint32_t w = static_cast<uint32_t>(code);
    const uint32_t a = static_cast<uint32_t>(lParam);
    const uint32_t number = a & kReportNumberMask;
    if (w & kKernelCodeFlag) {
        const uint32_t status = KernelStatusNumber(w);
        const wchar_t* prefix = main->texts[TEXT_KERNEL_PREFIX];
        // The remainder keeps the index inside the block of status texts, whatever number the code
        // carries.
        const wchar_t* text = main->texts[TEXT_KERNEL_STATUS + status % TEXT_KERNEL_STATUS_COUNT];
        LetStringW line(prefix ? prefix : L"");
        line += text ? text : L"";
        if (a != 0) {
            // 100 characters for the number plus one for the terminator.
            const uint32_t room = line.Length() + 101;
            LetStringW formatted(room);
            FormatReportLine(line.CStr(), a, formatted.Buffer(), room);
            formatted.UpdateLength();
            line = formatted;
        }
        // Line numbers in reports start at 1. Number 0 wraps to 0xFFFFFFFF here and fails the
        // comparison, so one test covers both ends.
        if (QuotesLine(status) && number - 1 < main->kernel.LineCount()) {
            LetStringW source;
            main->kernel.GetLine(source, number - 1);
            // The script's line is added only after formatting, so a percent sign in it is never
            // read as a conversion.
            line += L" > ";
            line += source;
        }
        g_KernelLine = line;
    } else if (w & kCompilerCodeFlag) {
        wchar_t prefix[kBannerTextChars] = L"---";
        wchar_t text[kBannerTextChars] = L"---";
        LoadInto(IDS_COMPILER_PREFIX, prefix, kBannerTextChars);
        // Only the low 16 bits choose the string; the flag bits above them must not reach the id.
        LoadInto(IDS_COMPILER_STATUS_FIRST + (w & 0xFFFFu), text, kBannerTextChars);
        // A compiler report replaces both lines, while a kernel report leaves g_CompilerLine as it
        // was.
        g_KernelLine = prefix;
        if (a != 0) {
            wchar_t formatted[kBannerTextChars + 100];
            FormatReportLine(text, a, formatted, kBannerTextChars + 100);
            g_CompilerLine = formatted;
        } else {
            g_CompilerLine = text;
        }
    }
    UpdateScriptStatus(main);
    return 0;
}

void ConnectBannerToRing(HWND window) { SetRingStatusSink(TakeRingStatus, nullptr, window); }
