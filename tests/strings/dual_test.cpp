// The dual-width string and the conversions that go through it.
#include <gtest/gtest.h>

#include <string>

#include "letstring.h"
#include "letstringa.h"
#include "letstringw.h"

namespace {

TEST(DualString, ConvertsBetweenWidths) {
    LetString s("caf\xE9");
    EXPECT_EQ(0u, s.GetWidth());
    EXPECT_EQ(4u, s.Length());
    EXPECT_STREQ(L"caf\x00E9", s.WideBuffer());
    EXPECT_EQ(1u, s.GetWidth());
    EXPECT_EQ(4u, s.Length());
    EXPECT_STREQ("caf\xE9", s.NarrowBuffer());
    EXPECT_EQ(0u, s.GetWidth());
    LetString e;
    e.SetWidth(1);
    EXPECT_EQ(1u, e.GetWidth());
    EXPECT_STREQ(L"", e.WideBuffer());
}

TEST(DualString, ConvertTwoRefusesTheOtherWidth) {
    LetString s(L"wide");
    s.SetConvert(2);
    EXPECT_STREQ("Error! If you see this string then programm is buggy! :)", s.NarrowBuffer());
    EXPECT_EQ(1u, s.GetWidth());
    EXPECT_STREQ(L"wide", s.WideBuffer());
    EXPECT_STREQ(L"Error! If you see this string then programm is buggy! :)", WideTextOf(nullptr));
}

TEST(DualString, Format) {
    LetString s;
    EXPECT_TRUE(s.Format("%d-%s", 42, "x"));
    EXPECT_STREQ("42-x", s.NarrowBuffer());
    std::string mid(1500, 'm');
    EXPECT_TRUE(s.Format("%s", mid.c_str()));
    EXPECT_EQ(1500u, s.Length());
    std::string big(2100, 'b');
    EXPECT_FALSE(s.Format("%s", big.c_str()));
    EXPECT_EQ(0u, s.Length());
}

TEST(DualString, AppendIntAndMixedAppend) {
    LetString s("n=");
    EXPECT_TRUE(s.AppendInt(-2147483647 - 1));
    EXPECT_STREQ("n=-2147483648", s.NarrowBuffer());
    LetString w(L"w");
    w.Append(LetString("+narrow"));
    EXPECT_STREQ(L"w+narrow", w.WideBuffer());
    w.Append(w);
    EXPECT_STREQ(L"w+narroww+narrow", w.WideBuffer());
}

TEST(DualString, CharAtAndCompare) {
    LetString s("ab");
    EXPECT_EQ(L'b', s.CharAt(1));
    EXPECT_EQ(0, s.CharAt(2));
    EXPECT_EQ(0, s.CharAt(9));
    EXPECT_EQ(2, LetString("ABC").CompareNoCase(LetString(L"abc")));
    EXPECT_EQ(0, LetString(L"ABC").CompareI(LetString("abc")));
}

TEST(DualString, AssignList) {
    LetString s;
    s.AssignList(L"one\0two\0");
    EXPECT_EQ(1u, s.GetWidth());
    EXPECT_EQ(9u, s.Length());
    EXPECT_EQ(L't', s.CharAt(4));
}

TEST(DualString, WideStringAssignments) {
    LetStringA narrow("x\xE9y");
    LetStringW w;
    w = narrow;
    EXPECT_STREQ(L"x\x00E9y", w.CStr());
    LetStringA wide(L"uv");
    w = wide;
    EXPECT_STREQ(L"uv", w.CStr());
    EXPECT_EQ(2u, w.Length());
    LetString dual("dual");
    w = dual;
    EXPECT_STREQ(L"dual", w.CStr());
    LetString dw(L"wide dual");
    w = dw;
    EXPECT_STREQ(L"wide dual", w.CStr());
}

TEST(DualString, SubstringsAndPaths) {
    LetString s(L"C:\\dir\\file.txt");
    EXPECT_TRUE(s.RemoveExtension());
    EXPECT_STREQ(L"file.", s.WideBuffer());
    LetString n("  a  b ");
    n.CollapseSpaces();
    EXPECT_STREQ("a b", n.NarrowBuffer());
    LetString m("abcdef");
    EXPECT_STREQ("cd", m.Mid(2, 2).NarrowBuffer());
}

TEST(DualString, RestOfTheOperationSet) {
    LetString w(L"C:\\dir\\tune.mp3");
    LetString title;
    EXPECT_TRUE(w.FileTitle(title, false));
    EXPECT_STREQ(L"tune", title.WideBuffer());
    LetString n("abcdef");
    n.KeepRight(2);
    EXPECT_STREQ("ef", n.NarrowBuffer());
    EXPECT_EQ(1, LetString("abc").Compare(LetString("ab")));
    EXPECT_EQ(0, LetString("abc").Compare(LetString("abc")));
    LetString i(L"");
    i.FromInt(-2147483647 - 1);
    EXPECT_EQ(1u, i.GetWidth());
    EXPECT_STREQ(L"-2147483648", i.WideBuffer());
    EXPECT_EQ(-2147483647 - 1, i.ToInt());
    LetString c("a\tb");
    c.BlankControls();
    EXPECT_STREQ("a b", c.NarrowBuffer());
    EXPECT_EQ(2u, LetString("abx").CommonPrefix(LetString("aby")));
    LetString r;
    EXPECT_EQ(14u, r.LoadString(102));
    EXPECT_STREQ("Hello, strings", r.NarrowBuffer());
}

}  // namespace
