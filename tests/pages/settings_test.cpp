// The Settings page: the two address boxes kept in step, Apply and its
// refusal, the output device written at once; and the LED count, from the
// Music strip and from a script.
#include <commctrl.h>

#include <string>

#include "../shell/shell_fixture.h"
#include "ids_music.h"
#include "ledpreview.h"
#include "page_pins.h"
#include "page_settings.h"
#include "pages_fixture.h"
#include "simport.h"
#include "tabs.h"
#include "testregistry.h"

using namespace pagestest;

namespace {

class SettingsPage : public PagesTest {
protected:
    HWND Page() { return main->settingsPage; }
    // Replacing the text makes the edit box notify the page as typing does, which is what brings
    // the other box into step.
    void Type(int id, const wchar_t* text) {
        SetDlgItemTextW(Page(), id, text);
        Pump(5);
    }
    DWORD StoredDword(HKEY root, const wchar_t* path, const wchar_t* name) {
        // The marker stays when the key or the value is missing, so a value that was never stored
        // fails the comparison instead of passing for 0.
        DWORD value = 0xDEADBEEF, size = sizeof value;
        HKEY key;
        if (RegOpenKeyExW(root, path, 0, KEY_READ, &key) == ERROR_SUCCESS) {
            RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
            RegCloseKey(key);
        }
        return value;
    }
};

class LedCount : public PagesTest {
protected:
    std::wstring Shown() { return Text(main->musicPage, IDC_MUSIC_LEDS); }
};

// Runs on a second thread with the main object as its parameter; the test waits for it, so the
// object outlives its use.
DWORD WINAPI SetLedsElsewhere(void* param) {
    SetLedCount(static_cast<kbBrisel*>(param), 7, true);
    return 0;
}

}  // namespace

TEST_F(SettingsPage, StartsFromThePortAndGreysTheAddress) {
    Choose(TAB_SETTINGS);
    ASSERT_NE(nullptr, Page());
    EXPECT_EQ(L"888", Text(Page(), IDC_SET_DEC));
    EXPECT_EQ(L"378", Text(Page(), IDC_SET_HEX));
    EXPECT_EQ(L"0x378h", Text(Page(), IDC_SET_HEX_LABEL));
    EXPECT_EQ(L"888", Text(Page(), IDC_SET_DEC_LABEL));
    EXPECT_EQ(L"raw_tarnex.dll", Text(Page(), IDC_SET_PLUGIN_FILE));
    // The text names a fixed registry path, while the port of these tests stores its address under
    // kLptKey; only the number follows the address in use.
    EXPECT_EQ(L"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Qeltor\\LPT_port]\r\n\"addr\"=dword:00000378",
              Text(Page(), IDC_SET_REGTEXT));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(Page(), IDC_SET_LPT));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Page(), IDC_SET_SETUP)));
    for (int id : {IDC_SET_HEX, IDC_SET_DEC, IDC_SET_APPLY, IDC_SET_DEFAULT})
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Page(), id))) << id;
    Click(Page(), IDC_SET_UNLOCK);
    for (int id : {IDC_SET_HEX, IDC_SET_DEC, IDC_SET_APPLY, IDC_SET_DEFAULT})
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Page(), id))) << id;
}

TEST_F(SettingsPage, TheAddressBoxesKeepInStep) {
    Choose(TAB_SETTINGS);
    Click(Page(), IDC_SET_UNLOCK);
    // 0x3BC is 3 * 256 + 11 * 16 + 12 = 956; in the other direction 632 is 0x278.
    Type(IDC_SET_HEX, L"3bc");
    EXPECT_EQ(L"956", Text(Page(), IDC_SET_DEC));
    Type(IDC_SET_DEC, L"632");
    EXPECT_EQ(L"278", Text(Page(), IDC_SET_HEX));
    // "Current port:" shows the address in use, not the one typed.
    EXPECT_EQ(L"0x378h", Text(Page(), IDC_SET_HEX_LABEL));
    EXPECT_EQ(L"888", Text(Page(), IDC_SET_DEC_LABEL));
    // The boxes are read as 8 and 9 characters.
    Type(IDC_SET_HEX, L"1FFFFFFFF");
    // Only the first eight characters count: 1FFFFFFF is 536870911.
    EXPECT_EQ(L"536870911", Text(Page(), IDC_SET_DEC));
    Type(IDC_SET_DEC, L"4294967295");
    // Only the first nine digits count: 429496729 is 0x19999999.
    EXPECT_EQ(L"19999999", Text(Page(), IDC_SET_HEX));
}

// The I/O address space ends at FFFFh: an address above it is refused, the
// boxes go back to the address in use and the page says why; nothing is
// stored and no port is written. One after the other, from 378h.
TEST_F(SettingsPage, AnAddressAboveTheIoSpaceIsRefused) {
    struct Case {
        const wchar_t* typed;
        bool taken;
        uint32_t base;  // in use afterwards
        const wchar_t *hex, *dec, *current;
    };
    // The order of the rows matters, since a refused row expects the address the last accepted row
    // left. 3BC after two refusals also checks that the refusal text disappears again.
    const Case cases[] = {
        {L"FFFF", true, 0xFFFF, L"FFFF", L"65535", L"0xFFFFh"},
        {L"10000", false, 0xFFFF, L"FFFF", L"65535", L"0xFFFFh"},
        {L"3783BC", false, 0xFFFF, L"FFFF", L"65535", L"0xFFFFh"},
        {L"3BC", true, 0x3BC, L"3BC", L"956", L"0x3BCh"},
        {L"FFFFFFFF", false, 0x3BC, L"3BC", L"956", L"0x3BCh"},
    };
    Choose(TAB_SETTINGS);
    Click(Page(), IDC_SET_UNLOCK);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(Page(), IDC_SET_REFUSED)));
    for (const Case& c : cases) {
        Type(IDC_SET_HEX, c.typed);
        // Counted after the typing and just before Apply, so the comparison below covers what
        // Apply itself does to the port.
        const uint32_t writes = SimPortWriteCount();
        Click(Page(), IDC_SET_APPLY);
        EXPECT_EQ(c.base, main->kernel.port.GetBase()) << c.typed;
        EXPECT_EQ(c.base, StoredDword(HKEY_LOCAL_MACHINE, kLptKey, L"addr")) << c.typed;
        EXPECT_EQ(c.hex, Text(Page(), IDC_SET_HEX)) << c.typed;
        EXPECT_EQ(c.dec, Text(Page(), IDC_SET_DEC)) << c.typed;
        EXPECT_EQ(c.current, Text(Page(), IDC_SET_HEX_LABEL)) << c.typed;
        EXPECT_EQ(c.dec, Text(Page(), IDC_SET_DEC_LABEL)) << c.typed;
        EXPECT_EQ(!c.taken, IsWindowVisible(GetDlgItem(Page(), IDC_SET_REFUSED)) != FALSE)
            << c.typed;
        EXPECT_EQ(writes, SimPortWriteCount()) << c.typed;
    }
    // The last row was refused, so its text and its trace line are the ones found here.
    EXPECT_FALSE(Text(Page(), IDC_SET_REFUSED).empty());
    EXPECT_TRUE(Traced(L"Port address FFFFFFFFh refused"));
    // Writes still go to the address in use.
    main->kernel.port.Write(0x5A);
    EXPECT_EQ(0x5A, SimPortRead(0x3BC));
}

TEST_F(SettingsPage, ApplyStoresTheAddress) {
    Choose(TAB_SETTINGS);
    Click(Page(), IDC_SET_UNLOCK);
    Type(IDC_SET_HEX, L"278");
    Click(Page(), IDC_SET_APPLY);
    EXPECT_EQ(0x278u, main->kernel.port.GetBase());
    EXPECT_EQ(0x278u, StoredDword(HKEY_LOCAL_MACHINE, kLptKey, L"addr"));
    // The trace shows the address as eight hexadecimal digits, unlike the refusal line, which does
    // not pad it.
    EXPECT_TRUE(Traced(L"Apply settings port=00000278", 0x23));
    EXPECT_EQ(L"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Qeltor\\LPT_port]\r\n\"addr\"=dword:00000278",
              Text(Page(), IDC_SET_REGTEXT));
    // Default fills the boxes and applies the address in one step; no click on Apply follows.
    Click(Page(), IDC_SET_DEFAULT);
    EXPECT_EQ(L"378", Text(Page(), IDC_SET_HEX));
    EXPECT_EQ(0x378u, main->kernel.port.GetBase());
    EXPECT_EQ(0x378u, StoredDword(HKEY_LOCAL_MACHINE, kLptKey, L"addr"));
}

// A refused registry write is a status line (the banner shows it); the
// address is used for this run all the same.
TEST_F(SettingsPage, ARefusedStoreIsReported) {
    // A registry key name may have at most 255 characters, so creating this one with 300 fails
    // whatever rights the test runs with.
    static const std::wstring refused = L"Software\\LumoraTest\\" + std::wstring(300, L'x');
    // The address is given outright, as nothing can be stored under this key for the port to read.
    main->kernel.port.SetBaseAndKey(0x378, refused.c_str());
    Choose(TAB_SETTINGS);
    Click(Page(), IDC_SET_UNLOCK);
    Type(IDC_SET_HEX, L"3BC");
    Click(Page(), IDC_SET_APPLY);
    EXPECT_TRUE(Traced(L"Port address 3BCh not stored in the registry", 0x33));
    EXPECT_EQ(0x3BCu, main->kernel.port.GetBase());
    // Back to the usual key, where base 0 picks up the 0x378 that SetUp stored.
    main->kernel.port.SetBaseAndKey(0, kLptKey);
}

TEST_F(SettingsPage, TheOutputDeviceIsWrittenAtOnce) {
    Choose(TAB_SETTINGS);
    Click(Page(), IDC_SET_RAW);
    EXPECT_EQ(1u, main->plugin);
    // Checked straight after the click, without Apply: the choice of device does not wait for it.
    EXPECT_EQ(1u, StoredDword(HKEY_CURRENT_USER, kAppKey, L"plugin"));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Page(), IDC_SET_SETUP)));
    // The Pins tab now shows the 32 outputs.
    Choose(TAB_PINS);
    EXPECT_NE(nullptr, GetDlgItem(main->pinsPage, IDC_OUT32_FIRST));
    Choose(TAB_SETTINGS);
    // The page is entered anew here, so the button must be set from the stored choice and not left
    // over from the click.
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(Page(), IDC_SET_RAW));
    Click(Page(), IDC_SET_LPT);
    EXPECT_EQ(0u, main->plugin);
    EXPECT_EQ(0u, StoredDword(HKEY_CURRENT_USER, kAppKey, L"plugin"));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Page(), IDC_SET_SETUP)));
}

TEST_F(LedCount, AScriptsLedsAndTheirRestore) {
    ASSERT_EQ(12u, main->savedLedCount);
    EXPECT_EQ(L"Leds: 12", Shown());
    // The script loops without end, so its 20 LEDs stay in force until Terminate and cannot be
    // restored too early.
    main->kernel.scriptPath =
        Script("leds 20\nlabel top\non\nsleep 50\noff\nsleep 50\ngoto top\n").c_str();
    // Has to be set before the Play tab is chosen, as entering that tab is what starts the script.
    main->startPending = 1;
    Choose(TAB_PLAY);
    ASSERT_TRUE(PumpUntil([&] { return Shown() == L"Leds: 20"; }));
    EXPECT_EQ(20u, main->ledCount);
    EXPECT_EQ(12u, main->savedLedCount);
    EXPECT_EQ(20u, main->ledDrawer.layout.count);
    EXPECT_EQ(20, static_cast<int>(SendDlgItemMessageW(main->musicPage, IDC_MUSIC_LEDS_SPIN,
                                                       UDM_GETPOS32, 0, 0)));
    main->kernel.Terminate(1);
    ASSERT_TRUE(PumpUntil([&] { return Shown() == L"Leds: 12"; }));
    EXPECT_EQ(12u, main->ledCount);
    EXPECT_EQ(12u, main->ledDrawer.layout.count);
}

TEST_F(LedCount, LimitsSavingAndOtherThreads) {
    // Counts are held within 1 to 32: 0 becomes 1 and 33 becomes 32. Passing true changes the
    // count without saving it, so savedLedCount stays 12.
    SetLedCount(main, 0, true);
    EXPECT_EQ(1u, main->ledCount);
    EXPECT_EQ(L"Leds: 1", Shown());
    SetLedCount(main, 33, true);
    EXPECT_EQ(32u, main->ledCount);
    EXPECT_EQ(12u, main->savedLedCount);
    // The up-down saves the count.
    SendMessageW(main->musicPage, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 16),
                 reinterpret_cast<LPARAM>(GetDlgItem(main->musicPage, IDC_MUSIC_LEDS_SPIN)));
    EXPECT_EQ(16u, main->ledCount);
    EXPECT_EQ(16u, main->savedLedCount);
    // From another thread the count is handed to the user-interface thread
    // and the caller does not wait for it.
    HANDLE thread = CreateThread(nullptr, 0, SetLedsElsewhere, main, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    // This wait pumps no messages. If SetLedCount waited for the window to answer, the thread
    // would hang and the wait would time out.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 5000));
    CloseHandle(thread);
    // Still 16, because the request lies in the queue until PumpUntil dispatches it.
    EXPECT_EQ(16u, main->ledCount);
    ASSERT_TRUE(PumpUntil([&] { return Shown() == L"Leds: 7"; }));
    EXPECT_EQ(16u, main->savedLedCount);
}
