// Loading string-table entries compiled into this test program.
#include <gtest/gtest.h>

#include "letstringa.h"
#include "letstringw.h"

namespace {

TEST(LoadString, FromTheProgramsTable) {
    LetStringW s(L"old text");
    EXPECT_EQ(17u, s.LoadString(101));
    EXPECT_STREQ(L"Compiled %d lines", s.CStr());
    EXPECT_EQ(14u, s.LoadString(102, GetModuleHandleW(nullptr)));
    EXPECT_STREQ(L"Hello, strings", s.CStr());
    LetStringA a;
    EXPECT_EQ(14u, a.LoadString(102));
    EXPECT_STREQ("Hello, strings", a.CStr());
}

TEST(LoadString, MissingEntryGivesLengthZero) {
    LetStringW s(L"old text");
    EXPECT_EQ(0u, s.LoadString(4711));
    EXPECT_EQ(0u, s.Length());
    EXPECT_STREQ(L"", s.CStr());
    LetStringA a("old");
    EXPECT_EQ(0u, a.LoadString(4711));
    EXPECT_EQ(0u, a.Length());
}

TEST(LoadString, LongEntryIsCutAt255) {
    LetStringW s;
    EXPECT_EQ(255u, s.LoadString(103));
    EXPECT_EQ(L'4', s.LastChar());  // the 255th character of 0123456789...
}

TEST(LoadString, RecordedModuleIsUsedWhenNoneIsGiven) {
    LetStringW::SetResourceModule(GetModuleHandleW(nullptr));
    LetStringW s;
    EXPECT_EQ(14u, s.LoadString(102));
    LetStringW::SetResourceModule(nullptr);
}

}  // namespace
