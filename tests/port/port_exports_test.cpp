// The port exports of vis_brisel.dll, called from a program of their own as
// any other program would: loaded by name, functions found by their names.
// The tests run in order: the export state is the process's.
#include <gtest/gtest.h>

#include <windows.h>

#include "simport.h"
#include "testprefix.h"

namespace {

typedef short(WINAPI* Inp32Fn)(short);
typedef void(WINAPI* Out32Fn)(short, short);
typedef uint32_t(WINAPI* GetValueFn)();
typedef void(WINAPI* SetValueFn)(uint32_t);
typedef int(WINAPI* CheckFn)(uint32_t);

struct Exports {
    HMODULE module = nullptr;
    Inp32Fn inp32 = nullptr;
    Out32Fn out32 = nullptr;
    GetValueFn getValue = nullptr;
    SetValueFn setValue = nullptr;
    CheckFn check = nullptr;
};

template <typename Fn>
Fn Find(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

Exports& Library() {
    static Exports e;
    if (!e.module) {
        e.module = LoadLibraryW(L"vis_brisel.dll");
        if (e.module) {
            e.inp32 = Find<Inp32Fn>(e.module, "Inp32");
            e.out32 = Find<Out32Fn>(e.module, "Out32");
            e.getValue = Find<GetValueFn>(e.module, "GetValue");
            e.setValue = Find<SetValueFn>(e.module, "SetValue");
            e.check = Find<CheckFn>(e.module, "Check");
        }
    }
    return e;
}

TEST(PortExports, AreFoundByName) {
    Exports& e = Library();
    ASSERT_NE(nullptr, e.module);
    EXPECT_NE(nullptr, e.inp32);
    EXPECT_NE(nullptr, e.out32);
    EXPECT_NE(nullptr, e.getValue);
    EXPECT_NE(nullptr, e.setValue);
    EXPECT_NE(nullptr, e.check);
}

TEST(PortExports, CheckBeforeAnyUseReportsNotOpen) {
    Exports& e = Library();
    ASSERT_NE(nullptr, e.check);
    EXPECT_EQ(0, e.check(0));
    EXPECT_EQ(0, e.check(0));  // asking does not open
    EXPECT_NE(0, e.check(4));  // the identification value
    EXPECT_EQ(e.check(4), e.check(4));
    EXPECT_EQ(0, e.check(7));
}

TEST(PortExports, FailedOpenIsKeptUntilRetry) {
    if (PrefixReportsWindowsXp())
        GTEST_SKIP() << "on XP inpout32.dll beside the program opens first, so a refusing "
                        "WinRing0 is never reached";
    Exports& e = Library();
    ASSERT_NE(nullptr, e.check);
    SetEnvironmentVariableW(L"LUMORA_WINRING0_INIT", L"0");  // the driver refuses
    uint32_t writes = SimPortWriteCount();
    e.setValue(0xFFF);
    EXPECT_EQ(0, e.check(0));
    EXPECT_EQ(1, e.check(2));                // WinRing0 failed
    EXPECT_EQ(writes, SimPortWriteCount());  // nothing reached the port
    SetEnvironmentVariableW(L"LUMORA_WINRING0_INIT", nullptr);
    e.setValue(0xFFF);
    EXPECT_EQ(0, e.check(0));  // not tried again by itself
    EXPECT_EQ(1, e.check(1));  // retried and open
    EXPECT_EQ(0, e.check(2));
}

TEST(PortExports, DriveTheTwelveOutputs) {
    Exports& e = Library();
    ASSERT_NE(nullptr, e.check);
    ASSERT_EQ(1, e.check(1));
    uint16_t base = static_cast<uint16_t>(e.check(3));
    ASSERT_NE(0, base);
    e.setValue(0xFFF);
    EXPECT_EQ(0xFF, SimPortRead(base));
    EXPECT_EQ(0x04, SimPortRead(base + 2));
    EXPECT_EQ(0xFFFu, e.getValue());
    e.setValue(0x1234);
    EXPECT_EQ(0x234u, e.getValue());  // at most 12 bits
    e.setValue(0);
    EXPECT_EQ(0x00, SimPortRead(base));
    EXPECT_EQ(0x0B, SimPortRead(base + 2));
}

TEST(PortExports, ReachAbsolutePortsLikeInpout32) {
    Exports& e = Library();
    ASSERT_NE(nullptr, e.check);
    ASSERT_EQ(1, e.check(1));
    uint16_t base = static_cast<uint16_t>(e.check(3));
    SimPortSet(base + 1, 0x5F);
    EXPECT_EQ(0x5F, e.inp32(static_cast<short>(base + 1)));
    e.out32(static_cast<short>(base), 0x15A);
    EXPECT_EQ(0x5A, SimPortRead(base));
    EXPECT_EQ(0x5A, e.inp32(static_cast<short>(base)));
}

}  // namespace
