// The About box, hyperlinks and the browser thread.
#include "about.h"

#include <objbase.h>
#include <shellapi.h>

#include "globals.h"
#include "ids_strings.h"
#include "letthread.h"
#include "localized.h"
#include "mainobject.h"
#include "trace.h"

namespace {

const wchar_t kOriginalProc[] = L"_Hyperlink_Original_Proc_";
const wchar_t kOriginalFont[] = L"_Hyperlink_Original_Font_";
const wchar_t kUnderlineFont[] = L"_Hyperlink_Underline_Font_";
const wchar_t kFromStatic[] = L"_Hyperlink_From_Static_";
const COLORREF kLinkColour = 0xC00000;

WNDPROC OriginalProc(HWND window) {
    return reinterpret_cast<WNDPROC>(GetPropW(window, kOriginalProc));
}

LRESULT CallOriginal(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc = OriginalProc(window);
    return proc ? CallWindowProcW(proc, window, message, wParam, lParam)
                : DefWindowProcW(window, message, wParam, lParam);
}

void SwitchFont(HWND control, const wchar_t* which) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetPropW(control, which)), FALSE);
    InvalidateRect(control, nullptr, FALSE);
}

}  // namespace

void MakeHyperlink(HWND control) {
    if (!control)
        return;
    HWND parent = GetParent(control);
    if (parent &&
        reinterpret_cast<WNDPROC>(GetWindowLongPtrW(parent, GWLP_WNDPROC)) != HyperlinkParentProc) {
        SetPropW(parent, kOriginalProc,
                 reinterpret_cast<HANDLE>(GetWindowLongPtrW(parent, GWLP_WNDPROC)));
        SetWindowLongPtrW(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HyperlinkParentProc));
    }
    SetWindowLongPtrW(control, GWL_STYLE, GetWindowLongPtrW(control, GWL_STYLE) | SS_NOTIFY);
    SetPropW(control, kOriginalProc,
             reinterpret_cast<HANDLE>(GetWindowLongPtrW(control, GWLP_WNDPROC)));
    SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HyperlinkStaticProc));

    HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    SetPropW(control, kOriginalFont, font);
    LOGFONTW description = {};
    GetObjectW(font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT),
               sizeof description, &description);
    description.lfUnderline = TRUE;
    SetPropW(control, kUnderlineFont, CreateFontIndirectW(&description));
    SetPropW(control, kFromStatic, reinterpret_cast<HANDLE>(1));
}

LRESULT CALLBACK HyperlinkParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLORSTATIC) {
        HWND control = reinterpret_cast<HWND>(lParam);
        if (control && GetPropW(control, kFromStatic)) {
            const LRESULT brush = CallOriginal(window, message, wParam, lParam);
            SetTextColor(reinterpret_cast<HDC>(wParam), kLinkColour);
            return brush;
        }
    } else if (message == WM_DESTROY) {
        WNDPROC proc = OriginalProc(window);
        if (proc) {
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
            RemovePropW(window, kOriginalProc);
            return CallWindowProcW(proc, window, message, wParam, lParam);
        }
    }
    return CallOriginal(window, message, wParam, lParam);
}

LRESULT CALLBACK HyperlinkStaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETCURSOR: {
        HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
        SetCursor(hand ? hand : LoadCursorW(nullptr, IDC_ARROW));
        return TRUE;
    }
    case WM_MOUSEMOVE:
        if (GetCapture() != window) {
            SwitchFont(window, kUnderlineFont);
            SetCapture(window);
        } else {
            RECT box;
            GetWindowRect(window, &box);
            POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            ClientToScreen(window, &at);
            if (!PtInRect(&box, at)) {
                SwitchFont(window, kOriginalFont);
                ReleaseCapture();
            }
        }
        break;
    case WM_DESTROY: {
        WNDPROC proc = OriginalProc(window);
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(GetPropW(window, kOriginalFont)),
                     FALSE);
        HGDIOBJ underline = GetPropW(window, kUnderlineFont);
        if (underline)
            DeleteObject(underline);
        RemovePropW(window, kOriginalProc);
        RemovePropW(window, kOriginalFont);
        RemovePropW(window, kUnderlineFont);
        RemovePropW(window, kFromStatic);
        return proc ? CallWindowProcW(proc, window, message, wParam, lParam)
                    : DefWindowProcW(window, message, wParam, lParam);
    }
    }
    return CallOriginal(window, message, wParam, lParam);
}

uint32_t BriselQuery(kbBrisel* main, wchar_t* out, uint32_t chars) {
    QueryFields f = {};
    const int32_t language = g_UiLangId;
    f.langId =
        main && main->langIndex == LANG_INDEX_AUTO ? 0 : (language == kLangAuto ? 0 : language);
    if (main) {
        f.hostCode = main->hostCode;
        f.installId = main->installId.CStr();
        f.runId = main->runId.CStr();
        f.runCounter = main->runCounter;
    }
    f.build = g_Version.fileVersionLS;
    const DWORD version = GetVersion();
    f.windowsMajor = LOBYTE(LOWORD(version));
    f.windowsMinor = HIBYTE(LOWORD(version));
    return FormatBriselQuery(f, out, chars);
}

uint32_t OpenWebPage(uint32_t link) {
    if (!g_hInstance || link == 0)
        return 0;
    Trace(TRACE_LOG_ERROR, L"Browse URL %d", link);
    kbBrisel* main = LiveMain();
    wchar_t query[kWebTextChars];
    BriselQuery(main, query, kWebTextChars);
    const bool russian = main && main->langIndex == LANG_INDEX_RUSSIAN;
    wchar_t* address =
        static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, kWebTextChars * sizeof(wchar_t)));
    if (!address)
        return 0;
    if (!WebLinkTarget(link, russian, query, address, kWebTextChars)) {
        HeapFree(GetProcessHeap(), 0, address);
        return 0;
    }
    // The thread holds the library while it runs, so that an unload cannot
    // take its code away.
    HMODULE pinned = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                            reinterpret_cast<LPCWSTR>(&BrowserThreadFunc), &pinned)) {
        HeapFree(GetProcessHeap(), 0, address);
        return 0;
    }
    HANDLE thread = CreateThread(nullptr, 0, BrowserThreadFunc, address, 0, nullptr);
    if (!thread) {
        Trace(TRACE_LOG_ERROR, L"Browser thread not started");
        HeapFree(GetProcessHeap(), 0, address);
        FreeLibrary(pinned);
        return 0;
    }
    CloseHandle(thread);
    return 0;
}

DWORD WINAPI BrowserThreadFunc(void* address) {
    SetThreadName(GetCurrentThreadId(), "BrowserThreadFunc");
    const wchar_t* target = static_cast<const wchar_t*>(address);
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    ShellExecuteW(nullptr, L"open", target, nullptr, nullptr, SW_SHOWNORMAL);
    if (SUCCEEDED(com))
        CoUninitialize();
    HeapFree(GetProcessHeap(), 0, address);
    HMODULE self = nullptr;
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&BrowserThreadFunc), &self);
    FreeLibraryAndExitThread(self, 0);
    return 0;
}

INT_PTR CALLBACK AboutDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        MakeHyperlink(GetDlgItem(window, IDC_ABOUT_SITE));
        MakeHyperlink(GetDlgItem(window, IDC_ABOUT_MAKER));
        MakeHyperlink(GetDlgItem(window, IDC_ABOUT_MAIL));
        wchar_t title[64] = {0};
        LoadLocalizedString(IDS_ABOUT, title, 64);
        SetWindowTextW(window, title[0] ? title : L"About");
        SetDlgItemTextW(window, IDC_ABOUT_TITLE, g_Title);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
        case IDCANCEL:
            EndDialog(window, LOWORD(wParam));
            return TRUE;
        case IDC_ABOUT_SITE:
        case IDC_ABOUT_MAKER:
        case IDC_ABOUT_MAIL:
            if (HIWORD(wParam) == 0) {
                static const uint32_t kLinks[3] = {LINK_PROJECT, LINK_MAKER, LINK_FEEDBACK};
                OpenWebPage(kLinks[LOWORD(wParam) - IDC_ABOUT_SITE]);
                return TRUE;
            }
            return FALSE;
        }
        return FALSE;
    }
    return FALSE;
}
