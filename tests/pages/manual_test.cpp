// The Manual page: keys posted to the page and clicks on the keyboard
// picture reach the simulated port; the latch mode and the picture swap.
#include <windowsx.h>

#include "page_manual.h"
#include "pages_fixture.h"
#include "settings.h"
#include "tabs.h"

using namespace pagestest;

namespace {

class Manual : public PagesTest {
protected:
    HWND Page() {
        HWND tab = GetDlgItem(tabs, IDC_TABS_TAB);
        for (HWND child = GetWindow(tab, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (GetDlgItem(child, IDC_MANUAL_KEYBOARD))
                return child;
        return nullptr;
    }
    void Key(UINT message, WPARAM key) {
        PostMessageW(Page(), message, key, 0);
        Pump(5);
    }
    // The outputs 0..11 as the port's data and control registers hold them.
    uint32_t Outputs() { return Register(0) | ((Register(2) ^ 0x0B) & 0x0F) << 8; }
    void ClickPicture(UINT message, int x, int y) {
        SendDlgItemMessageW(Page(), IDC_MANUAL_KEYBOARD, message, 0, MAKELPARAM(x, y));
        Pump(5);
    }
};

}  // namespace

TEST_F(Manual, KeysDriveThePort) {
    main->kernel.port.Write(0xABC);
    Choose(TAB_MANUAL);
    ASSERT_NE(nullptr, Page());
    EXPECT_EQ(1u, main->manualActive);
    EXPECT_EQ(0x001u, Outputs());  // output 0 on when the arrows count
    Key(WM_KEYDOWN, '5');
    EXPECT_EQ(0x011u, Outputs());
    Key(WM_KEYUP, '5');
    EXPECT_EQ(0x011u, Outputs());
    Key(WM_KEYDOWN, 'Q');  // bit 12: outside the 12 LEDs
    EXPECT_EQ(0x011u, Outputs());
    Key(WM_SYSKEYDOWN, VK_F10);
    EXPECT_EQ(0x7FCu, Outputs());
    Key(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(0x803u, Outputs());
    Key(WM_KEYDOWN, VK_LEFT);
    EXPECT_EQ(0xC01u, Outputs());
    Key(WM_KEYDOWN, VK_HOME);
    EXPECT_EQ(0x000u, Outputs());
    // As the message loop hands on the keys of any window of the thread.
    EXPECT_EQ(0u, ManualKey(main, 'Z', WM_KEYDOWN));
    EXPECT_EQ(1u, ManualKey(main, VK_END, WM_KEYDOWN));
    EXPECT_EQ(0xFFFu, Outputs());

    // Leaving keeps the outputs; entering again starts from output 0.
    Choose(TAB_PLAY);
    EXPECT_EQ(0u, main->manualActive);
    EXPECT_EQ(nullptr, main->manualPage);
    EXPECT_EQ(0u, ManualKey(main, VK_HOME, WM_KEYDOWN));  // no page: the keys go on
    EXPECT_EQ(0xFFFu, Outputs());
    Choose(TAB_MANUAL);
    EXPECT_EQ(0x001u, Outputs());
}

TEST_F(Manual, LatchModeAndArrowsAsKeys) {
    Choose(TAB_MANUAL);
    Click(Page(), IDC_MANUAL_LATCH);
    EXPECT_EQ(1u, main->arrowsPushOff);
    Click(Page(), IDC_MANUAL_ARROWS);
    EXPECT_EQ(1u, main->arrowsLike1234);
    Key(WM_KEYDOWN, '5');
    EXPECT_EQ(0x011u, Outputs());
    Key(WM_KEYDOWN, '5');  // held
    EXPECT_EQ(0x011u, Outputs());
    Key(WM_KEYUP, '5');
    EXPECT_EQ(0x001u, Outputs());
    Key(WM_KEYDOWN, VK_RIGHT);  // output 3 while held
    EXPECT_EQ(0x009u, Outputs());
    Key(WM_KEYUP, VK_RIGHT);
    EXPECT_EQ(0x001u, Outputs());
    // The page starts from 0 when the arrows are keys.
    Choose(TAB_PINS);
    Choose(TAB_MANUAL);
    EXPECT_EQ(0x000u, Outputs());
}

TEST_F(Manual, ThePictureActsAsTheKeyboard) {
    Choose(TAB_MANUAL);
    ClickPicture(WM_LBUTTONDOWN, 230, 60);  // the Enter key
    EXPECT_EQ(0xFFEu, Outputs());
    ClickPicture(WM_LBUTTONUP, 230, 60);
    EXPECT_EQ(0xFFEu, Outputs());
    ClickPicture(WM_LBUTTONDOWN, 90, 25);  // key 5
    EXPECT_EQ(0xFEEu, Outputs());
    ClickPicture(WM_LBUTTONDOWN, 5, 5);  // no key there
    EXPECT_EQ(0xFEEu, Outputs());

    HWND picture = GetDlgItem(Page(), IDC_MANUAL_KEYBOARD);
    const LRESULT first = SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0);
    ASSERT_NE(0, first);
    ClickPicture(WM_RBUTTONDOWN, 10, 10);
    const LRESULT second = SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0);
    EXPECT_NE(first, second);
    ClickPicture(WM_RBUTTONDOWN, 10, 10);
    EXPECT_NE(second, SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    RECT r;
    GetClientRect(picture, &r);
    EXPECT_EQ(kKeyboardBitmapWidth, r.right);
    EXPECT_EQ(kKeyboardBitmapHeight, r.bottom);
}

// The pictures stand on the hot zones: inside each zone, one pixel in from
// its corner, is a key's border or face, and the panel around them shows
// no key.
TEST_F(Manual, BitmapsAlignWithTheHotZones) {
    HotZoneTable zones;
    FillKeyboardZones(zones);
    for (int id : {IDB_KEYBOARD_KEYS, IDB_KEYBOARD_OUTPUTS}) {
        HBITMAP bitmap =
            static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id),
                                            IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_NE(nullptr, bitmap) << id;
        BITMAP info;
        GetObjectW(bitmap, sizeof info, &info);
        EXPECT_EQ(kKeyboardBitmapWidth, info.bmWidth);
        EXPECT_EQ(kKeyboardBitmapHeight, info.bmHeight);
        EXPECT_EQ(4, info.bmBitsPixel);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        const COLORREF panel = GetPixel(dc, 2, 2);
        for (uint32_t i = 0; i < zones.Count(); ++i) {
            const RECT& z = zones.At(i).rect;
            EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc, z.left, z.top)) << id << " zone " << i;
            EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc, z.right - 1, z.bottom - 1)) << id << " zone " << i;
            EXPECT_NE(panel, GetPixel(dc, z.left + 2, z.bottom - 3)) << id << " zone " << i;
        }
        EXPECT_EQ(panel, GetPixel(dc, 300, 10));  // beside the Home key
        EXPECT_EQ(panel, GetPixel(dc, 105, 10));  // between F4 and F5
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
}
