// The serial plug-in's setup dialog, opened through RAW_Setup as the engine
// opens it, driven with window messages from a helper thread, and checked
// in the registry of the test prefix.
#include <gtest/gtest.h>

#include <windows.h>
#include <functional>
#include <stdlib.h>
#include <string.h>
#include <string>

#include "rawplugin.h"
#include "tarnexres.h"
#include "testregistry.h"

namespace {

// Keys of this process alone: the program also runs beside itself with
// other languages.
wchar_t kHostKey[128];
wchar_t kSettingsKey[160];

// Must run before RAW_Init and the registry helpers, since they use these buffers. _snwprintf
// writes no terminator when the text fills the count it is given, so the last element is set to
// zero by hand.
void MakeKeys() {
    _snwprintf(kHostKey, 127, L"SOFTWARE\\kelbor\\brisel\\SerialDialogTest%lu",
               GetCurrentProcessId());
    kHostKey[127] = 0;
    _snwprintf(kSettingsKey, 159, L"%ls\\GenericSerial", kHostKey);
    kSettingsKey[159] = 0;
}

typedef uint32_t(WINAPI* InitFn)(uint32_t, const RawHostInfo*, int, uint32_t);
typedef uint32_t(WINAPI* SetupFn)(HWND, const RawSetupBlock*, int, int);

HMODULE g_dll;
InitFn g_init;
SetupFn g_setup;

// What the host callback saw.
uint32_t g_opened, g_clicked;
HWND g_linkWindow;

uint32_t WINAPI HostCallback(uint32_t command, uint32_t a, uint32_t b, uint32_t c) {
    if (command == RAW_SETUP_LINK_OPENED) {
        g_opened++;
        // The handle travels as a 32-bit number. Windows keeps window handles within 32 bits in
        // 64-bit programs too, so widening it gives back the same handle.
        g_linkWindow = (HWND)(uintptr_t)a;
    } else if (command == RAW_SETUP_LINK_CLICKED) {
        g_clicked++;
    }
    return 0;
}

struct FindDialog {
    DWORD thread;
    HWND found;
};

// Knows the dialog by two of its controls and not by its caption, which depends on the language
// under test. FALSE ends the enumeration at the first match; without a match, found keeps the null
// that DriveTick put there.
BOOL CALLBACK FindDialogWindow(HWND w, LPARAM p) {
    FindDialog* f = (FindDialog*)p;
    if (GetDlgItem(w, IDC_PORT) && GetDlgItem(w, IDC_BAUDRATE)) {
        f->found = w;
        return FALSE;
    }
    return TRUE;
}

std::wstring ItemText(HWND dialog, int id) {
    wchar_t text[256] = {0};
    GetDlgItemTextW(dialog, id, text, 255);
    return text;
}

// Runs RAW_Setup on this thread; a thread timer, which fires inside the
// dialog's modal loop, finds the dialog and lets `drive` work it there.
struct DialogRun {
    std::function<void(HWND)> drive;
    bool sawDialog = false;
    int ticks = 0;
};

// A timer callback receives no pointer of its own, so the run in progress is reached through this
// global. It is null outside RunSetup, and only one run can be active at a time.
DialogRun* g_run;

void CALLBACK DriveTick(HWND, UINT, UINT_PTR id, DWORD) {
    DialogRun* run = g_run;
    // Drops ticks that arrive after the run has ended or while drive is already at work, so drive
    // runs at most once per RunSetup.
    if (!run || run->sawDialog)
        return;
    FindDialog f = {GetCurrentThreadId(), nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindDialogWindow, (LPARAM)&f);
    if (!f.found) {
        if (++run->ticks > 500)
            KillTimer(nullptr, id);
        return;
    }
    KillTimer(nullptr, id);
    run->sawDialog = true;
    run->drive(f.found);
}

// RAW_Setup blocks until the dialog closes, so drive has to end by pressing IDOK or IDCANCEL. The
// result is RAW_Setup's own answer, which the tests expect to be 1 after OK and 0 after Cancel. A
// run in which no dialog was found fails the test here, whatever the answer was.
uint32_t RunSetup(const RawSetupBlock* block, int size, int lang, std::function<void(HWND)> drive,
                  bool* sawDialog = nullptr) {
    DialogRun run;
    run.drive = drive;
    g_run = &run;
    // Without a window, SetTimer ignores the id passed and returns a new one, which is the one
    // KillTimer needs.
    UINT_PTR timer = SetTimer(nullptr, 0, 10, DriveTick);
    uint32_t r = g_setup(nullptr, block, size, lang);
    // Needed when RAW_Setup comes back before a tick has found the dialog; otherwise the timer is
    // already gone. g_run is cleared next because it points to a local, and a timer message
    // already queued could still be dispatched later.
    KillTimer(nullptr, timer);
    g_run = nullptr;
    if (sawDialog)
        *sawDialog = run.sawDialog;
    EXPECT_TRUE(run.sawDialog);
    return r;
}

void Press(HWND dialog, int id) {
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}

// Setting the text from code is not held to an edit control's typing limit, so over-long input can
// reach the dialog's own checks.
void Type(HWND dialog, int id, const wchar_t* text) { SetDlgItemTextW(dialog, id, text); }

void SetCheck(HWND dialog, int id, bool on) {
    SendMessageW(GetDlgItem(dialog, id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

class SetupDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        MakeKeys();
        g_dll = LoadLibraryW(L"raw_tarnex.dll");
        ASSERT_NE(g_dll, nullptr);
        g_init = (InitFn)(void*)GetProcAddress(g_dll, "RAW_Init");
        g_setup = (SetupFn)(void*)GetProcAddress(g_dll, "RAW_Setup");
        ASSERT_TRUE(g_init && g_setup);
        static RawHostInfo info;
        info.keyPath = kHostKey;
        info.keyLength = (uint32_t)lstrlenW(kHostKey);
        ASSERT_EQ(g_init(0, &info, 88, (uint32_t)-1), 0u);
    }
    void SetUp() override {
        RegDeleteKeyW(HKEY_CURRENT_USER, kSettingsKey);
        g_opened = g_clicked = 0;
        g_linkWindow = nullptr;
        block.size = 8;
        block.callback = HostCallback;
    }
    void TearDown() override {
        // The subkey goes first, because RegDeleteKeyW refuses a key that still has subkeys.
        RegDeleteKeyW(HKEY_CURRENT_USER, kSettingsKey);
        RegDeleteKeyW(HKEY_CURRENT_USER, kHostKey);
    }
    // Creates the key when it is absent, so a read after SetUp's deletion finds an empty key and
    // reports a missing value. The caller closes the handle.
    static HKEY Key() {
        HKEY k = nullptr;
        RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                        nullptr);
        return k;
    }
    static void Sz(const wchar_t* name, const wchar_t* text) {
        SetRegString(HKEY_CURRENT_USER, kSettingsKey, name, text);
    }
    static void Dw(const wchar_t* name, DWORD v) {
        SetRegDword(HKEY_CURRENT_USER, kSettingsKey, name, v);
    }
    static std::wstring ReadSz(const wchar_t* name) {
        wchar_t text[512] = {0};
        // Two bytes are held back so that the last character stays zero: a registry string may be
        // stored without its terminator.
        DWORD size = sizeof(text) - 2, type = 0;
        HKEY k = Key();
        LONG r = RegQueryValueExW(k, name, nullptr, &type, (BYTE*)text, &size);
        RegCloseKey(k);
        // The marker keeps a value that is absent, of another type or too long apart from one
        // stored as an empty string.
        return r == 0 && type == REG_SZ ? std::wstring(text) : std::wstring(L"<missing>");
    }
    static DWORD ReadDw(const wchar_t* name) {
        DWORD v = 0xDEADu, size = 4, type = 0;
        HKEY k = Key();
        LONG r = RegQueryValueExW(k, name, nullptr, &type, (BYTE*)&v, &size);
        RegCloseKey(k);
        return r == 0 && type == REG_DWORD ? v : 0xDEADu;
    }
    RawSetupBlock block;
};

TEST_F(SetupDialog, ShowsTheStoredSettings) {
    Sz(L"port", L"7");
    Sz(L"header", L"1 2 3");
    Sz(L"dataonstop", L"9");
    Dw(L"mindelay", 50);
    Dw(L"bitsmode", 1);
    Dw(L"skipdups", 2);  // only exactly 1 checks the box
    Dw(L"baudrate", 57600);
    // Copied out inside the callback, since the controls are gone once the dialog has closed. The
    // footer and databytes are not stored above, so their defaults, empty and 12, must show.
    std::wstring port, header, footer, stop, count, delay, baud;
    UINT bits = 0, skip = 0;
    HWND link = nullptr;
    uint32_t r = RunSetup(&block, 8, 1033, [&](HWND d) {
        port = ItemText(d, IDC_PORT);
        header = ItemText(d, IDC_HEADER);
        footer = ItemText(d, IDC_FOOTER);
        stop = ItemText(d, IDC_DATAONSTOP);
        count = ItemText(d, IDC_DATABYTES);
        delay = ItemText(d, IDC_MINDELAY);
        baud = ItemText(d, IDC_BAUDRATE);
        bits = IsDlgButtonChecked(d, IDC_BITSMODE);
        skip = IsDlgButtonChecked(d, IDC_SKIPDUPS);
        link = GetDlgItem(d, IDC_WEBLINK);
        Press(d, IDCANCEL);
    });
    EXPECT_EQ(r, 0u);
    EXPECT_EQ(port, L"7");
    EXPECT_EQ(header, L"1 2 3");
    EXPECT_EQ(footer, L"");
    EXPECT_EQ(stop, L"9");
    EXPECT_EQ(count, L"12");
    EXPECT_EQ(delay, L"50");
    EXPECT_EQ(baud, L"57600");
    EXPECT_EQ(bits, (UINT)BST_CHECKED);
    EXPECT_EQ(skip, (UINT)BST_UNCHECKED);
    EXPECT_EQ(g_opened, 1u);
    EXPECT_EQ(g_linkWindow, link);
}

TEST_F(SetupDialog, MissingSettingsShowDefaults) {
    std::wstring port, count, delay, baud;
    uint32_t r = RunSetup(&block, 8, 1033, [&](HWND d) {
        port = ItemText(d, IDC_PORT);
        count = ItemText(d, IDC_DATABYTES);
        delay = ItemText(d, IDC_MINDELAY);
        baud = ItemText(d, IDC_BAUDRATE);
        EXPECT_EQ(SendDlgItemMessageW(d, IDC_BAUDRATE, CB_GETCOUNT, 0, 0), 5);
        Press(d, IDCANCEL);
    });
    EXPECT_EQ(r, 0u);
    EXPECT_EQ(port, L"1");
    EXPECT_EQ(count, L"12");
    EXPECT_EQ(delay, L"0");
    EXPECT_EQ(baud, L"9600");
    EXPECT_EQ(ReadDw(L"databytes"), 0xDEADu);  // nothing written
}

TEST_F(SetupDialog, OkWritesCutAndClampedValues) {
    // Port 123 is stored as 12. Count 0 becomes 1 and 99 becomes 32, while 123 becomes 12, which
    // fits a cut to two digits before the range 1 to 32 is applied. Delay 999 becomes 200 and an
    // empty delay 0. The expected lists fit a rule that drops numbers outside 0 to 255 and reads a
    // word as 0: "1 300 abc 2" gives "1 0 2", and "255 256 -1 0" gives "255 0".
    struct Case {
        const wchar_t* port;
        const wchar_t* header;
        const wchar_t* count;
        const wchar_t* delay;
        int baudIndex;
        const wchar_t* wantPort;
        const wchar_t* wantHeader;
        DWORD wantCount, wantDelay, wantBaud;
    } cases[] = {
        {L"123", L"7   8", L"0", L"999", 4, L"12", L"7 8", 1, 200, 115200},
        {L"5", L"1 300 abc 2", L"99", L"150", 1, L"5", L"1 0 2", 32, 150, 19200},
        {L"22", L"", L"4", L"", 0, L"22", L"", 4, 0, 9600},
        {L"3", L"255 256 -1 0", L"123", L"2000", 2, L"3", L"255 0", 12, 200, 38400},
    };
    // The key is not cleared between rows, so each OK has to replace what the row before stored.
    // The third row's empty header must overwrite "1 0 2" with an empty string, not leave the old
    // text or remove the value.
    for (const Case& c : cases) {
        uint32_t r = RunSetup(&block, 8, 1033, [&](HWND d) {
            Type(d, IDC_PORT, c.port);
            Type(d, IDC_HEADER, c.header);
            Type(d, IDC_FOOTER, L"10 13");
            Type(d, IDC_DATAONSTOP, L"0 0 0");
            Type(d, IDC_DATABYTES, c.count);
            Type(d, IDC_MINDELAY, c.delay);
            SendDlgItemMessageW(d, IDC_BAUDRATE, CB_SETCURSEL, c.baudIndex, 0);
            SetCheck(d, IDC_BITSMODE, true);
            SetCheck(d, IDC_SKIPDUPS, false);
            Press(d, IDOK);
        });
        EXPECT_EQ(r, 1u);
        EXPECT_EQ(ReadSz(L"port"), c.wantPort);
        EXPECT_EQ(ReadSz(L"header"), c.wantHeader);
        EXPECT_EQ(ReadSz(L"footer"), L"10 13");
        EXPECT_EQ(ReadSz(L"dataonstop"), L"0 0 0");
        EXPECT_EQ(ReadDw(L"databytes"), c.wantCount);
        EXPECT_EQ(ReadDw(L"mindelay"), c.wantDelay);
        EXPECT_EQ(ReadDw(L"baudrate"), c.wantBaud);
        EXPECT_EQ(ReadDw(L"bitsmode"), 1u);
        EXPECT_EQ(ReadDw(L"skipdups"), 0u);
    }
}

TEST_F(SetupDialog, CancelLeavesEveryValue) {
    Sz(L"port", L"4");
    Dw(L"databytes", 8);
    uint32_t r = RunSetup(&block, 8, 1033, [&](HWND d) {
        Type(d, IDC_PORT, L"9");
        Type(d, IDC_DATABYTES, L"30");
        Type(d, IDC_HEADER, L"1 2");
        Press(d, IDCANCEL);
    });
    EXPECT_EQ(r, 0u);
    EXPECT_EQ(ReadSz(L"port"), L"4");
    EXPECT_EQ(ReadDw(L"databytes"), 8u);
    EXPECT_EQ(ReadSz(L"header"), L"<missing>");
}

TEST_F(SetupDialog, LinkClickReachesTheHost) {
    uint32_t r = RunSetup(&block, 8, 1033, [&](HWND d) {
        HWND link = GetDlgItem(d, IDC_WEBLINK);
        SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_WEBLINK, STN_CLICKED), (LPARAM)link);
        Press(d, IDCANCEL);
    });
    EXPECT_EQ(r, 0u);
    EXPECT_EQ(g_opened, 1u);
    EXPECT_EQ(g_clicked, 1u);
}

TEST_F(SetupDialog, NoBlockOrShortBlockStillWorks) {
    bool saw = false;
    // With no block there is no host to call, yet OK still saves: the port's default 1 is written
    // and g_opened stays at 0.
    EXPECT_EQ(RunSetup(
                  nullptr, 0, 1033, [&](HWND d) { Press(d, IDOK); }, &saw),
              1u);
    EXPECT_TRUE(saw);
    EXPECT_EQ(ReadSz(L"port"), L"1");
    EXPECT_EQ(g_opened, 0u);
    // The size word is not trusted: the callback is taken whatever it says.
    block.size = 3;
    EXPECT_EQ(RunSetup(&block, 3, 1033, [&](HWND d) { Press(d, IDCANCEL); }), 0u);
    EXPECT_EQ(g_opened, 1u);
}

TEST_F(SetupDialog, LanguagesWithEnglishFallback) {
    // Language ids: 1033 is US English, 1040 Italian, 1049 Russian and 1031 German. A null skip
    // means that label is not compared for the row.
    struct Case {
        int lang;
        const wchar_t* cancel;
        const wchar_t* skip;
    } cases[] = {
        {1033, L"Cancel", L"Skip duplicate packets"},
        {1040, L"Annulla", L"Salta i pacchetti duplicati"},
        {1049, L"\x041e\x0442\x043c\x0435\x043d\x0430", nullptr},
        {1031, L"Cancel", L"Skip duplicate packets"},  // German: not present, English
        {-1, L"Cancel", L"Skip duplicate packets"},    // the user's default (en_US here)
    };
    for (const Case& c : cases) {
        std::wstring cancel, skip, caption;
        RunSetup(&block, 8, c.lang, [&](HWND d) {
            cancel = ItemText(d, IDCANCEL);
            skip = ItemText(d, IDC_SKIPDUPS);
            wchar_t text[128] = {0};
            GetWindowTextW(d, text, 127);
            caption = text;
            Press(d, IDCANCEL);
        });
        EXPECT_EQ(cancel, c.cancel) << c.lang;
        if (c.skip) {
            EXPECT_EQ(skip, c.skip) << c.lang;
        }
        if (c.lang != 1049) {
            EXPECT_EQ(caption, L"Generic Serial ouput Setup") << c.lang;
        }
    }
}

// Language -1 takes the user's default language, which follows LANG here
// (run a second time with LUMORA_LANG=it_IT.UTF-8 and ru_RU.UTF-8).
TEST_F(SetupDialog, UserDefaultLanguage) {
    LANGID user = GetUserDefaultLangID();
    const char* lang = getenv("LUMORA_LANG");
    bool asked = lang && (!strncmp(lang, "it", 2) || !strncmp(lang, "ru", 2));
    // When Italian or Russian was asked for but the system still reports US English, the run could
    // not show the language choice, so it is skipped and not failed.
    if (asked && user == 1033)
        GTEST_SKIP() << "the locale " << lang << " is not installed on this machine";
    const wchar_t* want = L"Cancel";
    if (user == 1040) {
        want = L"Annulla";
    } else if (user == 1049) {
        want = L"\x041e\x0442\x043c\x0435\x043d\x0430";
    }
    std::wstring cancel;
    RunSetup(&block, 8, -1, [&](HWND d) {
        cancel = ItemText(d, IDCANCEL);
        Press(d, IDCANCEL);
    });
    EXPECT_EQ(cancel, want) << user;
}

}  // namespace
