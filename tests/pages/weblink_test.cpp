// The web links reach the user's browser and mail program: a recorder
// program stands in for both (registered for https and mailto in the
// prefix for the time of the test) and the address it receives is checked.
// Also the About box and its hyperlinks.
#include <stdio.h>

#include <string>

#include "about.h"
#include "globals.h"
#include "ids_music.h"
#include "kbsources.h"
#include "localized.h"
#include "pages_fixture.h"
#include "startup.h"
#include "testfiles.h"

using namespace pagestest;

namespace {

// Points the open commands of both schemes at the recorder program, opens links through the
// program's own code and compares the address that arrives in a file. SetUp saves the old commands
// and TearDown puts them back, with had and saved indexed in the order of this array. The recorder
// learns the file's path from an environment variable, so that must be set before a link is
// opened. Received polls for the file and deletes it, so each address is read once, while Query
// builds the expected query from the fields of main.
const wchar_t* const kSchemes[] = {L"Software\\Classes\\https\\shell\\open\\command",
                                   L"Software\\Classes\\mailto\\shell\\open\\command"};

bool ReadDefault(const wchar_t* path, std::wstring* out) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    wchar_t text[1024] = {0};
    // Leaves the last character out of the size, so the text stays terminated even if the stored
    // value has no terminator.
    DWORD size = sizeof text - sizeof(wchar_t);
    // A null value name means the key's default value, which is where the shell looks for the
    // command.
    const bool ok = RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(text),
                                     &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    *out = text;
    return ok;
}

void WriteDefault(const wchar_t* path, const std::wstring& text) {
    HKEY key;
    // Opens the key, or creates it together with any missing parents.
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    // The size of a REG_SZ value is in bytes and includes the terminator, hence the + 1.
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

class WebLink : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        record = TempPath(L"pages_url", L".txt");
        // A file left from an earlier run would be taken for a received address.
        DeleteFileW(record.c_str());
        SetEnvironmentVariableW(L"LUMORA_URL_RECORD", record.c_str());
        // The quotes allow for spaces in the folder name. The address follows unquoted, so the
        // recorder can write its argument text as it stands.
        const std::wstring command = L"\"" + ExeFolder() + L"urlrecorder.exe\" %1";
        for (int i = 0; i < 2; ++i) {
            // The old command has to be read before the next line overwrites it.
            had[i] = ReadDefault(kSchemes[i], &saved[i]);
            WriteDefault(kSchemes[i], command);
        }
    }
    void TearDown() override {
        for (int i = 0; i < 2; ++i) {
            // A scheme without a readable command before the test loses its command key again.
            if (had[i])
                WriteDefault(kSchemes[i], saved[i]);
            else
                RegDeleteKeyW(HKEY_LOCAL_MACHINE, kSchemes[i]);
        }
        DeleteFileW(record.c_str());
        PagesTest::TearDown();
    }
    // What the recorder received, waiting for it up to 20 s.
    std::wstring Received() {
        std::wstring text;
        PumpUntil(
            [&] {
                // The recorder opens the file without sharing, so this open fails until it has
                // closed the file, and the next poll tries again. A half-written address is
                // therefore not read.
                HANDLE file =
                    CreateFileW(record.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
                if (file == INVALID_HANDLE_VALUE)
                    return false;
                wchar_t buffer[2048] = {0};
                DWORD got = 0;
                ReadFile(file, buffer, sizeof buffer - sizeof(wchar_t), &got, nullptr);
                CloseHandle(file);
                // The recorder writes no terminator, so the length comes from the byte count.
                text.assign(buffer, got / sizeof(wchar_t));
                return got > 0;
            },
            20000);
        // Without this the next call would return the same address again. After a timeout the
        // returned text is empty.
        DeleteFileW(record.c_str());
        return text;
    }
    std::wstring Query() {
        const DWORD version = GetVersion();
        wchar_t q[256];
        // The language id is sent only when langIndex is not 0. The low word of GetVersion has the
        // major number in its low byte and the minor in its high byte: 0x0106 gives 6.1.
        _snwprintf(q, 256, L"?c=0&l=%d&i=%s&r=%s&t=%u&b=%u&v=%u.%u",
                   main->langIndex ? g_UiLangId : 0, main->installId.CStr(), main->runId.CStr(),
                   main->runCounter, g_Version.fileVersionLS, LOBYTE(LOWORD(version)),
                   HIBYTE(LOWORD(version)));
        // _snwprintf writes no terminator when the text fills the buffer.
        q[255] = 0;
        return q;
    }
    std::wstring record;
    std::wstring saved[2];
    bool had[2] = {false, false};
};

}  // namespace

TEST_F(WebLink, TheAudioPageWithTheQuery) {
    ASSERT_EQ(0u, main->langIndex);
    ASSERT_EQ(6u, main->installId.Length());
    ASSERT_EQ(1u, main->runCounter);
    OpenWebPage(LINK_AUDIO_HELP);
    const std::wstring got = Received();
    EXPECT_EQ(std::wstring(kProjectSite) + L"audio/" + Query(), got);
    EXPECT_NE(std::wstring::npos, got.find(L"&l=0&"));
    EXPECT_TRUE(Traced(L"Browse URL 3", 0x23));
}

TEST_F(WebLink, RussianPagesAndMail) {
    // Both are needed: a langIndex other than 0 makes the query carry g_UiLangId, here the Russian
    // id.
    main->langIndex = 3;
    g_UiLangId = kLangRussian;
    OpenWebPage(LINK_SERIAL_HELP);
    EXPECT_EQ(std::wstring(kProjectSite) + L"ru/raw-generic-serial-output/" + Query(), Received());
    OpenWebPage(LINK_FEEDBACK);
    const std::wstring mail = Received();
    // Compares just the start of the address, up to the first Russian letter of the subject.
    EXPECT_EQ(0u, mail.find(std::wstring(L"mailto:") + kFeedbackAddress +
                            L"?subject=Lumora-0.2.9%20\x043E"));
    EXPECT_EQ(std::wstring::npos, mail.find(L"&c="));
    // This is a global, so it is put back for the tests that follow.
    g_UiLangId = kLangEnglish;
}

TEST_F(WebLink, NothingOpensForAnUnknownNumber) {
    OpenWebPage(0);
    OpenWebPage(7);
    Pump(1500);
    // Looks for the file directly, since Received would wait its full 20 s for nothing.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(record.c_str()));
}

// The help line about recording inputs opens its web page when the user
// picks it, and not when it is started again by a Mono toggle.
TEST_F(WebLink, TheAudioHelpLineOpensItsPageWhenChosen) {
    main->sources.Add(new kbSourceNoSignal(6));
    // The new source is the last one, and the line added to the list below has to stand at this
    // same index.
    const uint32_t index = main->sources.Count() - 1;
    HWND page = main->musicPage;
    HWND list = GetDlgItem(page, IDC_MUSIC_LINE);
    SendMessageW(list, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(main->sources.GetItem(index)->title.CStr()));
    SendMessageW(list, CB_SETCURSEL, index, 0);
    // CB_SETCURSEL does not notify the parent, so the test sends the selection change itself.
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_MUSIC_LINE, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    EXPECT_EQ(index, main->sources.CurrentIndex());
    EXPECT_EQ(std::wstring(kProjectSite) + L"audio/" + Query(), Received());
    // Drops the trace of the page just opened, which the check after the toggles would otherwise
    // find.
    traces.clear();
    main->visMode = 1;
    Click(page, IDC_MUSIC_MONO);
    Click(page, IDC_MUSIC_MONO);
    Pump(1500);
    EXPECT_FALSE(Traced(L"Browse URL 3"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(record.c_str()));
}

TEST_F(WebLink, TheAboutBoxAndItsLinks) {
    lstrcpynW(g_Title, L"Lumora v0.2.9 (Build 14)", 100);
    // A modeless box returns at once, so the test can send messages to its controls.
    HWND about = CreateDialogIndirectParamW(
        g_hInstance,
        static_cast<LPCDLGTEMPLATEW>(FindLocalizedResource(LOCALIZED_DIALOG, IDD_ABOUT)), window,
        AboutDialogProc, 0);
    ASSERT_NE(nullptr, about);
    wchar_t title[64];
    GetWindowTextW(about, title, 64);
    EXPECT_STREQ(L"About", title);
    EXPECT_EQ(L"Lumora v0.2.9 (Build 14)", Text(about, IDC_ABOUT_TITLE));
    HWND site = GetDlgItem(about, IDC_ABOUT_SITE);
    // Without SS_NOTIFY a static control does not report clicks to its parent.
    EXPECT_NE(0, GetWindowLongW(site, GWL_STYLE) & SS_NOTIFY);
    EXPECT_EQ(reinterpret_cast<HANDLE>(1), GetPropW(site, L"_Hyperlink_From_Static_"));
    HANDLE plain = GetPropW(site, L"_Hyperlink_Original_Font_");
    HANDLE underline = GetPropW(site, L"_Hyperlink_Underline_Font_");
    ASSERT_NE(nullptr, underline);
    // The mouse over the link underlines it; moving out takes it back.
    SendMessageW(site, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(underline, reinterpret_cast<HANDLE>(SendMessageW(site, WM_GETFONT, 0, 0)));
    // The capture lets the control receive mouse moves outside its own area, which is how it
    // learns that the mouse has left.
    EXPECT_EQ(site, GetCapture());
    SendMessageW(site, WM_MOUSEMOVE, 0, MAKELPARAM(-50, -50));
    EXPECT_EQ(plain, reinterpret_cast<HANDLE>(SendMessageW(site, WM_GETFONT, 0, 0)));
    EXPECT_NE(site, GetCapture());

    // The 0 in the high word is STN_CLICKED, so this stands for a click on the link.
    SendMessageW(about, WM_COMMAND, MAKEWPARAM(IDC_ABOUT_MAKER, 0),
                 reinterpret_cast<LPARAM>(GetDlgItem(about, IDC_ABOUT_MAKER)));
    EXPECT_EQ(std::wstring(kMakerSite) + Query(), Received());
    DestroyWindow(about);
    EXPECT_EQ(nullptr, GetPropW(site, L"_Hyperlink_From_Static_"));
}
