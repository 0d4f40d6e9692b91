// The string list makes each new string in one buffer of its exact size:
// the same text, length and buffer size as the text constructor gives.
#include <gtest/gtest.h>

#include <string>

#include "stringlist.h"

namespace {

TEST(StringListPaths, NewStringsAsTheTextConstructorMakesThem) {
    std::wstring unbounded(LetStringW::kSourceBound, L'u');  // no NUL in the bound
    std::wstring longest(LetStringW::kSourceBound - 1, L'l');
    const wchar_t* texts[] = {L"", L"a", L"_label_", L"._sub_name_", L"caf\x00E9", longest.c_str()};
    StringList list;
    for (const wchar_t* t : texts) {
        LetStringW made(t);
        unsigned i = list.Add(t);
        ASSERT_NE(kLetNotFound, i);
        const LetStringW* s = list.At(i);
        ASSERT_NE(nullptr, s);
        EXPECT_EQ(made.Length(), s->Length());
        EXPECT_EQ(made.Capacity(), s->Capacity());
        EXPECT_EQ(std::wstring(made.CStr()), std::wstring(s->CStr()));
    }
    // Null and a text without a NUL in the bound read as empty.
    unsigned i = list.Add((const wchar_t*)nullptr);
    EXPECT_EQ(0u, list.At(i)->Length());
    EXPECT_EQ(LetStringW((const wchar_t*)nullptr).Capacity(), list.At(i)->Capacity());
    i = list.Add(unbounded.c_str());
    EXPECT_EQ(0u, list.At(i)->Length());
    EXPECT_EQ(LetStringW(unbounded.c_str()).Capacity(), list.At(i)->Capacity());
}

// A counted text may hold more than the bound and any unit, NUL included.
TEST(StringListPaths, CountedTexts) {
    StringList list;
    std::wstring big(LetStringW::kSourceBound + 10, L'b');
    big[5] = 0;
    unsigned i = list.Add(big.c_str(), (unsigned)big.size());
    ASSERT_EQ((unsigned)big.size(), list.At(i)->Length());
    EXPECT_EQ(0, list.At(i)->CharAt(5));
    EXPECT_EQ(L'b', list.At(i)->CharAt((unsigned)big.size() - 1));
    i = list.Add(L"abc", 2);
    EXPECT_STREQ(L"ab", list.At(i)->CStr());
    i = list.Add(nullptr, 7);
    EXPECT_EQ(0u, list.At(i)->Length());
    EXPECT_EQ(i, list.Find(LetStringW(L"")));
}

}  // namespace
