// brisel_dw.exe against a fake engine window in this process: the attach,
// the records the engine sends, the play keys, the edited text, the save
// report and the detach when the debugger closes.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "debugrecords.h"
#include "fakeengine.h"
#include "testfiles.h"

namespace {

const DWORD kDebuggerStartsMs = 15000;

std::wstring WindowText(HWND w) {
    wchar_t buf[512] = {};
    DWORD_PTR n = 0;
    SendMessageTimeoutW(w, WM_GETTEXT, 512, (LPARAM)buf, SMTO_ABORTIFHUNG, 2000, &n);
    return buf;
}

std::wstring EditText(HWND edit) {
    DWORD_PTR length = 0;
    SendMessageTimeoutW(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length);
    std::wstring text(length + 1, L'\0');
    DWORD_PTR got = 0;
    SendMessageTimeoutW(edit, WM_GETTEXT, length + 1, (LPARAM)&text[0], SMTO_ABORTIFHUNG, 2000,
                        &got);
    text.resize(got);
    return text;
}

std::vector<unsigned char> Utf16File(const std::wstring& text) {
    std::vector<unsigned char> b = {0xFF, 0xFE};
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    b.insert(b.end(), p, p + text.size() * 2);
    return b;
}

std::vector<unsigned char> ReadFileBytes(const std::wstring& path) {
    std::vector<unsigned char> bytes;
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return bytes;
    DWORD size = GetFileSize(f, nullptr), got = 0;
    bytes.resize(size);
    if (size)
        ReadFile(f, bytes.data(), size, &got, nullptr);
    CloseHandle(f);
    bytes.resize(got);
    return bytes;
}

// A UTF-16 file of exactly bytes bytes: the mark, lines of text, and a
// last byte of its own when bytes is odd.
std::vector<unsigned char> Utf16FileOf(size_t bytes) {
    std::wstring text;
    while (2 + (text.size() + 8) * 2 <= bytes)
        text += L"; line\r\n";
    while (2 + (text.size() + 1) * 2 <= bytes)
        text += L";";
    std::vector<unsigned char> b = Utf16File(text);
    if (b.size() < bytes)
        b.push_back('x');
    return b;
}

class DebuggerProgram : public ::testing::Test {
protected:
    void TearDown() override {
        if (process.hProcess) {
            if (WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0)
                TerminateProcess(process.hProcess, 9);
            WaitForSingleObject(process.hProcess, 5000);
            CloseHandle(process.hProcess);
            CloseHandle(process.hThread);
        }
        for (const std::wstring& f : files)
            DeleteFileW(f.c_str());
    }

    // Starts brisel_dw.exe from this program's folder, naming engine (when
    // not null) in the start-up information as the engine does.
    bool Start(HWND engineWindow) {
        std::wstring exe = ExeFolder() + L"brisel_dw.exe";
        std::wstring command = L"\"" + exe + L"\"";
        STARTUPINFOW si = {};
        si.cb = sizeof(si);
        if (engineWindow) {
            si.dwFlags = STARTF_USECOUNTCHARS;
            si.dwXCountChars = (DWORD)(UINT_PTR)engineWindow;
        }
        return CreateProcessW(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &si, &process) != 0;
    }

    // Waits for the attach message; frame and view from it.
    bool WaitAttach() {
        if (!PumpUntil([&] { return engine.Find(engine.msg40) != nullptr; }, kDebuggerStartsMs))
            return false;
        const EngineMessage* m = engine.Find(engine.msg40);
        frame = (HWND)m->w;
        view = (HWND)m->l;
        return true;
    }

    std::wstring File(const wchar_t* stem, const std::vector<unsigned char>& bytes) {
        std::wstring path = TempPath(stem, L".txt");
        WriteWholeFile(path, bytes.data(), bytes.size());
        files.push_back(path);
        return path;
    }

    LRESULT SendRecord(HWND from, ULONG_PTR kind, const void* data, DWORD size) {
        COPYDATASTRUCT cd = {kind, size, const_cast<void*>(data)};
        DWORD_PTR result = 0;
        SendMessageTimeoutW(view, WM_COPYDATA, (WPARAM)from, (LPARAM)&cd, SMTO_ABORTIFHUNG, 5000,
                            &result);
        return (LRESULT)result;
    }

    LRESULT SendPaths(HWND from, const std::wstring& path) {
        CopyPathsRecord r;
        EXPECT_TRUE(EncodeCopyPaths(path.c_str(), (uint32_t)path.size(), &r));
        return SendRecord(from, COPY_PATHS, &r, sizeof(r));
    }

    // A key press as the keyboard gives it to the debugger's queue.
    void Key(UINT vk) { PostMessageW(view, WM_KEYDOWN, vk, 1); }

    bool WaitTitle(const std::wstring& title) {
        return PumpUntil([&] { return WindowText(frame) == title; }, 5000);
    }

    bool WaitExit() {
        return PumpUntil([&] { return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; },
                         10000);
    }

    FakeEngine engine;
    PROCESS_INFORMATION process = {};
    HWND frame = nullptr;
    HWND view = nullptr;
    std::vector<std::wstring> files;
};

TEST(DebuggerResources, ManifestAsksForTheInvokingUsersRights) {
    HMODULE exe =
        LoadLibraryExW((ExeFolder() + L"brisel_dw.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, exe);
    HRSRC found = FindResourceW(exe, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST 1
    ASSERT_NE(nullptr, found);
    const char* text = static_cast<const char*>(LockResource(LoadResource(exe, found)));
    std::string manifest(text, SizeofResource(exe, found));
    EXPECT_NE(std::string::npos, manifest.find("level=\"asInvoker\""));
    EXPECT_EQ(std::string::npos, manifest.find("requireAdministrator"));
    EXPECT_NE(std::string::npos, manifest.find("Microsoft.Windows.Common-Controls"));
    FreeLibrary(exe);
}

TEST_F(DebuggerProgram, AttachesToTheEngineNamedInTheStartupInformation) {
    ASSERT_TRUE(Start(engine.Window()));
    ASSERT_TRUE(WaitAttach());
    EXPECT_TRUE(IsWindow(frame));
    EXPECT_TRUE(IsWindow(view));
    EXPECT_EQ(frame, GetParent(view));
    wchar_t cls[64] = {};
    GetClassNameW(view, cls, 64);
    EXPECT_STREQ(L"Edit", cls);
    EXPECT_TRUE(WaitTitle(L"Untitled - Lumora Debug"));
    // Closing the unchanged document detaches at once.
    PostMessageW(frame, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitExit());
    PumpFor(100);
    const EngineMessage* detach = engine.Find(engine.msg39, DBGCMD_DETACH);
    ASSERT_NE(nullptr, detach);
    EXPECT_EQ((LPARAM)view, detach->l);
}

TEST_F(DebuggerProgram, StartedByHandFindsTheEngineByItsWindowClass) {
    FakeEngine program(L"BRISEL");
    ASSERT_TRUE(Start(nullptr));
    ASSERT_TRUE(
        PumpUntil([&] { return program.Find(program.msg40) != nullptr; }, kDebuggerStartsMs));
    view = (HWND)program.Find(program.msg40)->l;
    PostMessageW(view, program.msg39, DBGCMD_QUIT, 0);
    ASSERT_TRUE(WaitExit());
    PumpFor(100);
    EXPECT_NE(nullptr, program.Find(program.msg39, DBGCMD_DETACH));
}

TEST_F(DebuggerProgram, SessionWithTheEngine) {
    const std::wstring script = L"; demo\r\nspeed 10\r\n:loop\r\nout 1\r\nout 2\r\ngoto loop\r\n";
    std::wstring path = File(L"dwsession", Utf16File(script));
    std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
    ASSERT_TRUE(Start(engine.Window()));
    ASSERT_TRUE(WaitAttach());

    // A paths record from another window is ignored.
    HWND stranger =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(0, SendPaths(stranger, path));
    PumpFor(200);
    EXPECT_EQ(L"Untitled - Lumora Debug", WindowText(frame));
    DestroyWindow(stranger);

    // The engine's paths record opens the file; the mark stays the first
    // character of the text.
    EXPECT_EQ(1, SendPaths(engine.Window(), path));
    ASSERT_TRUE(WaitTitle(name + L" - Lumora Debug"));
    EXPECT_EQ(std::wstring(L"\xFEFF") + script, EditText(view));

    // An 8-bit file is refused without a word; the text stays.
    std::string ansi = "out 1\r\n";
    std::wstring ansiPath = File(L"dwansi", std::vector<unsigned char>(ansi.begin(), ansi.end()));
    SendPaths(engine.Window(), ansiPath);
    PumpFor(300);
    EXPECT_EQ(name + L" - Lumora Debug", WindowText(frame));
    EXPECT_EQ(std::wstring(L"\xFEFF") + script, EditText(view));

    // The play keys post their commands; F6 on the file's text asks for a
    // restart from the file.
    const struct {
        UINT vk;
        LPARAM control;
    } keys[] = {{VK_F3, DBGCTL_STOP}, {VK_F4, DBGCTL_PAUSE},  {VK_F5, DBGCTL_CONTINUE},
                {VK_F8, DBGCTL_STEP}, {VK_F11, DBGCTL_TRACE}, {VK_F6, DBGCTL_RESTART}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.vk);
        engine.Clear();
        Key(k.vk);
        ASSERT_TRUE(
            PumpUntil([&] { return engine.Find(engine.msg39, DBGCMD_CONTROL) != nullptr; }, 5000));
        EXPECT_EQ(k.control, engine.Find(engine.msg39, DBGCMD_CONTROL)->l);
        EXPECT_EQ(nullptr, engine.FindRecord(COPY_SCRIPT_TEXT));
    }

    // The engine's in-memory text replaces the edit's and counts as unsaved.
    const std::wstring memory = L"out 7\r\n";
    std::vector<unsigned char> record(memory.size() * 2 + 2, 0);
    memcpy(record.data(), memory.data(), memory.size() * 2);
    EXPECT_EQ(1,
              SendRecord(engine.Window(), COPY_SCRIPT_VIEW, record.data(), (DWORD)record.size()));
    ASSERT_TRUE(WaitTitle(name + L"* - Lumora Debug"));
    EXPECT_EQ(memory, EditText(view));

    // The user edits; F6 sends the whole text as UTF-16 without terminator.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(view, EM_SETSEL, memory.size(), memory.size(), SMTO_ABORTIFHUNG, 2000,
                        &ignored);
    SendMessageTimeoutW(view, EM_REPLACESEL, TRUE, (LPARAM)L"out 8\r\n", SMTO_ABORTIFHUNG, 2000,
                        &ignored);
    const std::wstring edited = memory + L"out 8\r\n";
    EXPECT_EQ(edited, EditText(view));
    engine.Clear();
    Key(VK_F6);
    ASSERT_TRUE(PumpUntil([&] { return engine.FindRecord(COPY_SCRIPT_TEXT) != nullptr; }, 5000));
    const EngineRecord* text = engine.FindRecord(COPY_SCRIPT_TEXT);
    EXPECT_EQ(view, text->sender);
    ASSERT_EQ(edited.size() * 2, text->bytes.size());
    EXPECT_EQ(0, memcmp(text->bytes.data(), edited.data(), text->bytes.size()));
    EXPECT_EQ(nullptr, engine.Find(engine.msg39, DBGCMD_CONTROL));

    // F2 saves the text's code units unchanged and reports the save.
    engine.Clear();
    Key(VK_F2);
    ASSERT_TRUE(
        PumpUntil([&] { return engine.Find(engine.msg39, DBGCMD_SAVED) != nullptr; }, 5000));
    EXPECT_EQ(DBGARG_ONE, engine.Find(engine.msg39, DBGCMD_SAVED)->l);
    EXPECT_TRUE(WaitTitle(name + L" - Lumora Debug"));
    std::vector<unsigned char> saved = ReadFileBytes(path);
    ASSERT_EQ(edited.size() * 2, saved.size());
    EXPECT_EQ(0, memcmp(saved.data(), edited.data(), saved.size()));

    // The engine ends: the debugger closes and detaches.
    engine.Clear();
    PostMessageW(view, engine.msg39, DBGCMD_QUIT, 0);
    ASSERT_TRUE(WaitExit());
    PumpFor(100);
    const EngineMessage* detach = engine.Find(engine.msg39, DBGCMD_DETACH);
    ASSERT_NE(nullptr, detach);
    EXPECT_EQ((LPARAM)view, detach->l);
}

// A file over the editor's limit of 133,120 bytes is refused with the
// program's own message and the empty document stays; F6 on what is typed
// there asks the engine to restart its own file and hands it no text. A
// file of the limit itself opens and is the engine's script again: F6 on
// an edit of it sends the text.
TEST_F(DebuggerProgram, AFileOverTheLimitIsRefusedWithAMessage) {
    const std::wstring over = File(L"dwover", Utf16FileOf(133121));
    const std::wstring limit = File(L"dwlimit", Utf16FileOf(133120));
    ASSERT_EQ(133121u, ReadFileBytes(over).size());
    ASSERT_EQ(133120u, ReadFileBytes(limit).size());
    const std::wstring overName = over.substr(over.find_last_of(L'\\') + 1);
    const std::wstring limitName = limit.substr(limit.find_last_of(L'\\') + 1);
    ASSERT_TRUE(Start(engine.Window()));
    ASSERT_TRUE(WaitAttach());
    ASSERT_TRUE(WaitTitle(L"Untitled - Lumora Debug"));

    EXPECT_EQ(1, SendPaths(engine.Window(), over));
    HWND box = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (box = VisibleOwnedDialog(frame)) != nullptr; }, 10000))
        << "the refusal shows nothing";
    EXPECT_EQ(overName + L" is too large for the editor.", WindowText(GetDlgItem(box, 0xFFFF)));
    EXPECT_EQ(L"Lumora Debug", WindowText(box));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(box); }, 5000));
    EXPECT_EQ(L"Untitled - Lumora Debug", WindowText(frame));
    EXPECT_EQ(L"", EditText(view));

    // Typed into the empty document, then F6: the engine's file restarts.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(view, EM_REPLACESEL, TRUE, (LPARAM)L"out 9\r\n", SMTO_ABORTIFHUNG, 2000,
                        &ignored);
    ASSERT_TRUE(WaitTitle(L"Untitled* - Lumora Debug"));
    engine.Clear();
    Key(VK_F6);
    ASSERT_TRUE(
        PumpUntil([&] { return engine.Find(engine.msg39, DBGCMD_CONTROL) != nullptr; }, 5000));
    EXPECT_EQ(DBGCTL_RESTART, engine.Find(engine.msg39, DBGCMD_CONTROL)->l);
    PumpFor(300);
    EXPECT_EQ(nullptr, engine.FindRecord(COPY_SCRIPT_TEXT)) << "the typed text became the script";

    // The file of the limit opens (the typed text is dropped on the way).
    EXPECT_EQ(1, SendPaths(engine.Window(), limit));
    ASSERT_TRUE(PumpUntil([&] { return (box = VisibleOwnedDialog(frame)) != nullptr; }, 10000));
    EXPECT_EQ(L"Save changes to Untitled?", WindowText(GetDlgItem(box, 0xFFFF)));
    PostMessageW(box, WM_COMMAND, IDNO, 0);
    ASSERT_TRUE(WaitTitle(limitName + L" - Lumora Debug"));
    EXPECT_EQ((133120u - 2) / 2 + 1, EditText(view).size());
    // The edit is full: its first line (after the mark) is replaced.
    SendMessageTimeoutW(view, EM_SETSEL, 1, 9, SMTO_ABORTIFHUNG, 2000, &ignored);
    SendMessageTimeoutW(view, EM_REPLACESEL, TRUE, (LPARAM)L"out 9\r\n", SMTO_ABORTIFHUNG, 2000,
                        &ignored);
    ASSERT_TRUE(WaitTitle(limitName + L"* - Lumora Debug"));
    engine.Clear();
    Key(VK_F6);
    ASSERT_TRUE(PumpUntil([&] { return engine.FindRecord(COPY_SCRIPT_TEXT) != nullptr; }, 5000));
    EXPECT_EQ(nullptr, engine.Find(engine.msg39, DBGCMD_CONTROL));
}

}  // namespace
