// The string list: owned copies, lookups, holes and the line files.
#include <gtest/gtest.h>

#include <string>

#include "stringlist.h"

namespace {

std::wstring TempPath(const wchar_t* name) {
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    return std::wstring(dir) + name;
}

std::wstring Text(const LetStringW* s) {
    return s ? std::wstring(s->CStr(), s->Length()) : L"<null>";
}

TEST(StringList, AddFindAndAt) {
    StringList list;
    EXPECT_EQ(0u, list.Add(L"abc"));
    EXPECT_EQ(1u, list.Add(L"abc"));
    EXPECT_EQ(2u, list.Add(static_cast<const wchar_t*>(nullptr)));
    EXPECT_EQ(0u, list.Find(LetStringW(L"abc")));
    EXPECT_EQ(0u, list.FindNoCase(LetStringW(L"ABC")));
    EXPECT_EQ(0xFFFFFFFFu, list.Find(LetStringW(L"ABC")));
    EXPECT_EQ(2u, list.Find(LetStringW()));
    EXPECT_EQ(nullptr, list.At(3));
    EXPECT_EQ(L"", Text(list.At(2)));
    // The list holds copies.
    LetStringW source(L"mine");
    list.Add(source);
    source = L"changed";
    EXPECT_EQ(L"mine", Text(list.At(3)));
}

TEST(StringList, HolesNeverMatch) {
    StringList list;
    list.Add(L"a");
    list.Add(L"");
    list.Add(L"b");
    LetStringW* taken = list.TakeAt(1);
    delete taken;
    EXPECT_EQ(3u, list.Count());
    EXPECT_EQ(0xFFFFFFFFu, list.Find(LetStringW(L"")));
    EXPECT_EQ(0xFFFFFFFFu, list.FindNoCase(LetStringW(L"")));
    EXPECT_EQ(2u, list.Find(LetStringW(L"b")));
    StringList copy;
    EXPECT_TRUE(copy.CopyFrom(list));
    ASSERT_EQ(2u, copy.Count());
    EXPECT_EQ(L"a", Text(copy.At(0)));
    EXPECT_EQ(L"b", Text(copy.At(1)));
}

TEST(StringList, InsertAt) {
    StringList list;
    list.Add(L"a");
    list.Add(L"c");
    EXPECT_EQ(1u, list.InsertAt(1, L"b"));
    EXPECT_EQ(3u, list.InsertAt(9, LetStringW(L"d")));
    ASSERT_EQ(4u, list.Count());
    EXPECT_EQ(L"b", Text(list.At(1)));
    EXPECT_EQ(L"d", Text(list.At(3)));
}

TEST(StringList, RemoveDuplicatesNoCase) {
    StringList list;
    for (const wchar_t* s : {L"a", L"B", L"A", L"b", L"c"})
        list.Add(s);
    list.RemoveDuplicatesNoCase();
    ASSERT_EQ(3u, list.Count());
    EXPECT_EQ(L"a", Text(list.At(0)));
    EXPECT_EQ(L"B", Text(list.At(1)));
    EXPECT_EQ(L"c", Text(list.At(2)));
}

TEST(StringList, SplitNumbers) {
    StringList list;
    EXPECT_FALSE(list.SplitNumbers(LetStringW(L"x12 y3z45"), 0));
    EXPECT_EQ(0u, list.Count());
    EXPECT_TRUE(list.SplitNumbers(LetStringW(L"x12 y3z45"), 1));
    ASSERT_EQ(3u, list.Count());
    EXPECT_EQ(L"12", Text(list.At(0)));
    EXPECT_EQ(L"3", Text(list.At(1)));
    EXPECT_EQ(L"45", Text(list.At(2)));
}

TEST(StringList, LoadLines) {
    std::wstring path = TempPath(L"lumora_strings_loadlines.txt");
    std::string longLine(600, 'L');
    std::string content = "first\r\n" + longLine + "\n\ncaf\xE9\nlast";
    FILE* f = _wfopen(path.c_str(), L"wb");
    ASSERT_TRUE(f);
    fwrite(content.data(), 1, content.size(), f);
    fclose(f);
    StringList list;
    EXPECT_TRUE(list.LoadLines(path.c_str()));
    DeleteFileW(path.c_str());
    ASSERT_EQ(5u, list.Count());
    EXPECT_EQ(L"first", Text(list.At(0)));
    EXPECT_EQ(600u, list.At(1)->Length());
    EXPECT_EQ(L"", Text(list.At(2)));
    EXPECT_EQ(L"caf\x00E9", Text(list.At(3)));
    EXPECT_EQ(L"last", Text(list.At(4)));
    StringList none;
    EXPECT_FALSE(none.LoadLines(TempPath(L"lumora_strings_no_such_file.txt").c_str()));
}

TEST(StringList, SaveLinesWritesUtf16) {
    std::wstring path = TempPath(L"lumora_strings_savelines.txt");
    StringList list;
    list.Add(L"ab");
    list.Add(L"\x0416");
    EXPECT_TRUE(list.SaveLines(path.c_str()));
    FILE* f = _wfopen(path.c_str(), L"rb");
    ASSERT_TRUE(f);
    char bytes[64];
    size_t n = fread(bytes, 1, sizeof bytes, f);
    fclose(f);
    DeleteFileW(path.c_str());
    const char want[] = {'a', 0, 'b', 0, 13, 0, 10, 0, 0x16, 0x04, 13, 0, 10, 0};
    ASSERT_EQ(sizeof want, n);
    EXPECT_EQ(0, memcmp(want, bytes, n));
}

}  // namespace
