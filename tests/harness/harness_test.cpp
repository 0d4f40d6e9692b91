// Checks that test programs run as 32-bit Windows programs in the build's prefix.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

TEST(Harness, RunsAs32BitWindowsProgram) {
    EXPECT_EQ(sizeof(void*), 4u);
    BOOL wow = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow);
    EXPECT_FALSE(wow) << "the prefix must be a win32 prefix";
}

static DWORD WINAPI SetTo42(void* p) {
    *static_cast<volatile int*>(p) = 42;
    return 0;
}

TEST(Harness, Win32ThreadsWork) {
    volatile int value = 0;
    HANDLE t = CreateThread(nullptr, 0, SetTo42, (void*)&value, 0, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(WaitForSingleObject(t, 10000), WAIT_OBJECT_0);
    CloseHandle(t);
    EXPECT_EQ(value, 42);
}

TEST(Harness, HasDisplay) {
    HWND w = CreateWindowExW(0, L"STATIC", L"x", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr);
    EXPECT_NE(w, nullptr);
    if (w)
        DestroyWindow(w);
}

// A test program that crashes must end, with the debugger's backtrace in its
// output, not wait for a click on Wine's crash box until its time-out: the
// suite's scripts turn the box off in every prefix they make.
TEST(Harness, ACrashEndsTheProgramWithItsBacktrace) {
    wchar_t self[MAX_PATH];
    ASSERT_NE(0u, GetModuleFileNameW(nullptr, self, MAX_PATH));
    wchar_t folder[MAX_PATH];
    ASSERT_NE(0u, GetTempPathW(MAX_PATH, folder));
    wchar_t outName[MAX_PATH];
    ASSERT_NE(0u, GetTempFileNameW(folder, L"crh", 0, outName));
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE out = CreateFileW(outName, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, out);
    std::wstring command = std::wstring(L"\"") + self +
                           L"\" --gtest_filter=Harness.CrashesWhenAsked --gtest_color=no";
    STARTUPINFOW start = {};
    start.cb = sizeof(start);
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = out;
    start.hStdError = out;
    PROCESS_INFORMATION child = {};
    SetEnvironmentVariableW(L"LUMORA_HARNESS_CRASH", L"1");
    BOOL started = CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr,
                                  nullptr, &start, &child);
    SetEnvironmentVariableW(L"LUMORA_HARNESS_CRASH", nullptr);
    CloseHandle(out);
    ASSERT_TRUE(started);
    // Generous: the debugger starts and walks the stack on a busy machine.
    const DWORD waited = WaitForSingleObject(child.hProcess, 180000);
    DWORD code = 0;
    GetExitCodeProcess(child.hProcess, &code);
    if (waited != WAIT_OBJECT_0)
        TerminateProcess(child.hProcess, 1);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    std::string text;
    HANDLE in = CreateFileW(outName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
    if (in != INVALID_HANDLE_VALUE) {
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(in, buffer, sizeof buffer, &got, nullptr) && got > 0)
            text.append(buffer, got);
        CloseHandle(in);
    }
    DeleteFileW(outName);
    ASSERT_EQ(WAIT_OBJECT_0, waited) << "the crashed program did not end:\n" << text;
    EXPECT_NE(0u, code);
    EXPECT_NE(std::string::npos, text.find("Backtrace")) << text;
}

// The crashing half of the case above; passes at once when run on its own.
TEST(Harness, CrashesWhenAsked) {
    if (!GetEnvironmentVariableW(L"LUMORA_HARNESS_CRASH", nullptr, 0))
        GTEST_SKIP() << "runs only as the child of ACrashEndsTheProgramWithItsBacktrace";
    volatile int* nowhere = nullptr;
    *nowhere = 1;
}
