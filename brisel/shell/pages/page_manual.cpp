// The Manual page and its keyboard picture.
#include "page_manual.h"

#include <windowsx.h>

#include "globals.h"
#include "mainobject.h"
#include "pagehost.h"
#include "settings.h"

namespace {

// The page's own state, in its window (pagehost.h).
struct ManualPage {
    // It goes from message to message as KeyToOutputBits left it, that is, masked to the output
    // width of that moment.
    uint32_t word = 0;  // the manual word
    HotZoneTable zones;
};

// The picture's choice outlives the page: on, the picture shows the output
// numbers (154), off the key names (155).
bool g_OutputPicture = false;

// Null when there is no main object, so ManualKey and ManualWord get by with a single test.
ManualPage* PageOf(kbBrisel* main) {
    return main ? PageObjectOf<ManualPage>(main->manualPage) : nullptr;
}

void WriteWord(kbBrisel* main, uint32_t word) {
    main->kernel.port.Write(word);
    ShowOnPreview(word);
}

// Works on a copy of the word, so a key outside the mapping leaves the page untouched. A key that
// is taken without a change still writes the port and the preview again. WM_SYSKEYDOWN counts as
// neither down nor up: F10 loads its pattern, while a digit leaves the word as it is.
uint32_t ApplyKey(kbBrisel* main, ManualPage& page, WPARAM key, UINT message) {
    uint32_t word = page.word;
    if (KeyToOutputBits(static_cast<uint32_t>(key), word, main->ledCount, message) ==
        KEY_NOT_MAPPED)
        return 0;
    page.word = word;
    WriteWord(main, word);
    return 1;
}

INT_PTR ManualMessage(ManualPage& page, kbBrisel* main, HWND window, UINT message, WPARAM wParam,
                      LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        CheckDlgButton(window, IDC_MANUAL_ARROWS,
                       main->arrowsLike1234 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(window, IDC_MANUAL_LATCH, main->arrowsPushOff ? BST_CHECKED : BST_UNCHECKED);
        // Counting and rotating arrows need a lit bit to move, since rotating 0 gives 0. From 1 at
        // width 8, Left gives 0x80. When the arrows are bit keys, the page starts dark.
        page.word = main->arrowsLike1234 ? 0 : 1;
        main->manualActive = 1;
        WriteWord(main, page.word);
        SetFocus(window);
        FillKeyboardZones(page.zones);
        HWND picture = GetDlgItem(window, IDC_MANUAL_KEYBOARD);
        // The former procedure must be kept: KeyboardImageProc hands every message on to it.
        if (picture)
            main->keyboardImageProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
                picture, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(KeyboardImageProc)));
        // FALSE is the answer of a dialog procedure that has set the focus itself.
        return FALSE;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
        return ApplyKey(main, page, wParam, message);
    case WM_COMMAND:
        // 0 is BN_CLICKED; other notifications are of no interest.
        if (HIWORD(wParam) != 0)
            return 0;
        if (LOWORD(wParam) == IDC_MANUAL_ARROWS) {
            main->arrowsLike1234 = IsDlgButtonChecked(window, IDC_MANUAL_ARROWS) == BST_CHECKED;
            SaveSetting(main, SAVE_ARROWS_LIKE_1234);
        } else if (LOWORD(wParam) == IDC_MANUAL_LATCH) {
            main->arrowsPushOff = IsDlgButtonChecked(window, IDC_MANUAL_LATCH) == BST_CHECKED;
            SaveSetting(main, SAVE_ARROWS_PUSH_OFF);
        }
        return 0;
    // Clears only the page's own state; nothing is written to the port here.
    case WM_DESTROY:
        main->manualActive = 0;
        page.word = 0;
        page.zones.Clear();
        return 0;
    }
    return 0;
}

}  // namespace

// Reads both modes anew for each message, so a changed check box counts from the next key on.
uint32_t KeyToOutputBits(uint32_t key, uint32_t& word, uint32_t width, uint32_t message) {
    kbBrisel* main = LiveMain();
    KeyMode mode = {0, 0};
    if (main) {
        mode.arrowsLike1234 = main->arrowsLike1234;
        mode.latch = main->arrowsPushOff;
    }
    return KeyToOutputBitsWith(key, word, width, message, mode);
}

uint32_t ManualWord() {
    const ManualPage* page = PageOf(LiveMain());
    return page ? page->word : 0;
}

uint32_t ManualKey(kbBrisel* main, WPARAM key, UINT message) {
    ManualPage* page = PageOf(main);
    return page ? ApplyKey(main, *page, key, message) : 0;
}

INT_PTR CALLBACK ManualPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DispatchPage<ManualPage>(ManualMessage, window, message, wParam, lParam);
}

LRESULT CALLBACK KeyboardImageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    kbBrisel* main = LiveMain();
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    // Windows reports the second press of a quick pair as a double click. It must count as a
    // key-down, or fast toggling would lose every other press.
    case WM_LBUTTONDBLCLK: {
        const ManualPage* page = PageObjectOf<ManualPage>(GetParent(window));
        const uint32_t key =
            page ? page->zones.KeyAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)) : 0;
        if (key && main)
            ManualKey(main, key, message == WM_LBUTTONUP ? WM_KEYUP : WM_KEYDOWN);
        break;
    }
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: {
        g_OutputPicture = !g_OutputPicture;
        // With LR_SHARED the system owns the bitmap, so switching back and forth leaves nothing to
        // delete.
        HANDLE picture =
            LoadImageW(g_hInstance,
                       MAKEINTRESOURCEW(g_OutputPicture ? IDB_KEYBOARD_OUTPUTS : IDB_KEYBOARD_KEYS),
                       IMAGE_BITMAP, 0, 0, LR_SHARED | LR_DEFAULTSIZE);
        if (picture)
            SendMessageW(window, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
        break;
    }
    }
    // Runs after the page's own handling too, so the picture control still sees its clicks.
    WNDPROC own = main ? main->keyboardImageProc : nullptr;
    return own ? CallWindowProcW(own, window, message, wParam, lParam)
               : DefWindowProcW(window, message, wParam, lParam);
}
