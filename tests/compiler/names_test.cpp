// Name resolution whatever the names: names crafted to collide in the hash
// the index once probed on, and the sorted table the index falls back to
// when a chain grows long.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collidingnames.h"
#include "compiler_fixture.h"
#include "nameindex.h"

namespace {

// label i defined by "NAME:" before an "on" (3 words at 11 + 3 i), then one
// "goto NAME" per name in reverse order (5 words each).
std::string LabelsAndGotos(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names)
        s += n + ":\non\n";
    for (size_t i = names.size(); i-- > 0;)
        s += "goto " + names[i] + "\n";
    return s;
}

void ExpectGotosResolved(const Words& w, size_t n) {
    size_t at = 11 + 3 * n;
    for (size_t i = n; i-- > 0;) {
        ASSERT_LT(at + 4, w.size());
        ASSERT_EQ(O(OP_GOTO), w[at + 2]) << i;
        ASSERT_EQ((uint32_t)(11 + 3 * i), w[at + 3]) << "label " << i;
        at += 5;
    }
}

DWORD WINAPI CompileText(void* text) {
    Compilation* c = new Compilation(*static_cast<const std::string*>(text));
    return (DWORD)(uintptr_t)c;
}

TEST(Names, CraftedCollidingNamesResolveInBoundedTime) {
    // 200,000 names whose decorated forms share the low 20 bits of FNV-1a:
    // an index probing on those bits takes minutes over them (quadratic).
    const size_t n = 200000;
    std::vector<std::string> names = CollidingNames(n, 20);
    ASSERT_EQ(n, names.size());
    const std::wstring a = L"_" + std::wstring(names[0].begin(), names[0].end()) + L"_";
    const std::wstring b = L"_" + std::wstring(names[n - 1].begin(), names[n - 1].end()) + L"_";
    ASSERT_NE(a, b);
    ASSERT_EQ(Fnv1a(a.c_str(), a.size()) & 0xFFFFF, Fnv1a(b.c_str(), b.size()) & 0xFFFFF);

    std::string text = LabelsAndGotos(names);
    DWORD id = 0;
    HANDLE worker = CreateThread(nullptr, 0, CompileText, &text, 0, &id);
    ASSERT_NE(nullptr, worker);
    // A hang guard, not a speed goal: compile_bench prints the figures
    // (well under a second here).
    DWORD waited = WaitForSingleObject(worker, 30000);
    EXPECT_EQ((DWORD)WAIT_OBJECT_0, waited) << "compiling the crafted names takes too long";
    WaitForSingleObject(worker, INFINITE);
    DWORD result = 0;
    GetExitCodeThread(worker, &result);
    CloseHandle(worker);
    Compilation* c = reinterpret_cast<Compilation*>((uintptr_t)result);
    ASSERT_NE(nullptr, c);
    EXPECT_FALSE(c->compiler.Overflowed());
    ExpectGotosResolved(c->words, n);
    delete c;
}

// The sorted table gives the answers of the chains: first entry wins,
// unknown names are not found, empty and long names work.
TEST(Names, SortedFallbackAnswersAsTheChains) {
    std::vector<std::wstring> texts = {L"_a_", L"_b_", L"", L"_a_", std::wstring(300, L'x'),
                                       L"_A_", L"_b_"};
    for (uint32_t longChain : {NameIndex::kLongChain, 1u}) {
        SCOPED_TRACE(longChain);
        NameIndex index(longChain);
        ASSERT_TRUE(index.Reserve((uint32_t)texts.size()));
        for (size_t i = 0; i < texts.size(); i++)
            ASSERT_TRUE(
                index.Add(texts[i].c_str(), (uint32_t)texts[i].size(), (uint32_t)(100 + i)));
        EXPECT_FALSE(index.Add(L"_c_", 3, 1)) << "only the room reserved";
        ASSERT_TRUE(index.Build());
        EXPECT_EQ(longChain == 1, index.IsSorted());
        struct {
            const wchar_t* text;
            uint32_t value;
        } rows[] = {
            {L"_a_", 100},
            {L"_b_", 101},
            {L"", 102},
            {L"_A_", 105},
            {L"_c_", NameIndex::kNotFound},
            {L"_a", NameIndex::kNotFound},
        };
        for (auto& r : rows)
            EXPECT_EQ(r.value, index.Find(r.text, (uint32_t)wcslen(r.text))) << r.value;
        EXPECT_EQ(104u, index.Find(texts[4].c_str(), 300));
    }
}

// Many names through the sorted table: each finds its own first entry.
TEST(Names, SortedFallbackWithManyNames) {
    const uint32_t n = 5000;
    std::vector<std::wstring> texts;
    for (uint32_t i = 0; i < n; i++)
        texts.push_back(L"_l" + std::to_wstring(i % (n / 2)) + L"_");
    NameIndex index(1);
    ASSERT_TRUE(index.Reserve(n));
    for (uint32_t i = 0; i < n; i++)
        index.Add(texts[i].c_str(), (uint32_t)texts[i].size(), i);
    ASSERT_TRUE(index.Build());
    ASSERT_TRUE(index.IsSorted());
    for (uint32_t i = 0; i < n; i++)
        ASSERT_EQ(i % (n / 2), index.Find(texts[i].c_str(), (uint32_t)texts[i].size())) << i;
}

}  // namespace
