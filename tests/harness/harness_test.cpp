// Checks that test programs run as 32-bit Windows programs in the build's prefix.
#include <windows.h>
#include <gtest/gtest.h>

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
