// The three comparison scales, side by side with the string list's exact and
// case-blind searches that rely on them.
#include <gtest/gtest.h>

#include "letstringw.h"
#include "stringlist.h"

namespace {

struct ScaleCase {
    const wchar_t* a;
    const wchar_t* b;
    int compare;        // length first, ordinal: -1, 0, 1
    int compareNoCase;  // locale, ignoring case: 1, 2, 3
    int compareI;       // the same on -1, 0, 1
    bool find;          // StringList::Find of b in [a]
    bool findNoCase;    // StringList::FindNoCase of b in [a]
};

const ScaleCase kScales[] = {
    {L"abc", L"abc", 0, 2, 0, true, true},
    {L"abc", L"ABC", 1, 2, 0, false, true},  // 'a' > 'A' ordinally
    {L"ABC", L"abc", -1, 2, 0, false, true},
    {L"abc", L"abd", -1, 1, -1, false, false},
    {L"abd", L"abc", 1, 3, 1, false, false},
    {L"b", L"aa", -1, 3, 1, false, false},  // length first, unlike the locale order
    {L"aa", L"b", 1, 1, -1, false, false},
    {L"", L"", 0, 2, 0, true, true},
    {L"", L"a", -1, 1, -1, false, false},
    {L"Stra\x00DF"
     L"e",
     L"STRA\x00DF"
     L"E",
     1, 2, 0, false, true},
};

TEST(CompareScales, Table) {
    for (const ScaleCase& c : kScales) {
        LetStringW a(c.a), b(c.b);
        std::string label =
            std::string(c.a, c.a + wcslen(c.a)) + " vs " + std::string(c.b, c.b + wcslen(c.b));
        EXPECT_EQ(c.compare, a.Compare(b)) << label;
        EXPECT_EQ(c.compareNoCase, a.CompareNoCase(b)) << label;
        EXPECT_EQ(c.compareI, a.CompareI(b)) << label;
        EXPECT_EQ(c.compareI, a.CompareI(c.b)) << label;
        StringList list;
        list.Add(L"zzz-other");
        list.Add(a);
        EXPECT_EQ(c.find ? 1u : 0xFFFFFFFFu, list.Find(b)) << label;
        EXPECT_EQ(c.findNoCase ? 1u : 0xFFFFFFFFu, list.FindNoCase(b)) << label;
    }
}

TEST(CompareScales, CompareIFromAnsiText) {
    LetStringW a(L"Play");
    EXPECT_EQ(0, a.CompareI("PLAY"));
    EXPECT_EQ(-1, a.CompareI("pull"));
}

}  // namespace
