// Checks that test programs run as 32-bit Windows programs in the build's prefix.
#include <gtest/gtest.h>
#include <windows.h>
#include <thread>

TEST(Harness, RunsAs32BitWindowsProgram) {
    EXPECT_EQ(sizeof(void*), 4u);
    BOOL wow = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow);
    EXPECT_FALSE(wow) << "the prefix must be a win32 prefix";
}

TEST(Harness, PosixThreadsWork) {
    int value = 0;
    std::thread t([&] { value = 42; });
    t.join();
    EXPECT_EQ(value, 42);
}

TEST(Harness, HasDisplay) {
    HWND w = CreateWindowExW(0, L"STATIC", L"x", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(w, nullptr);
    if (w) DestroyWindow(w);
}
