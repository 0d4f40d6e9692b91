// The string list when memory runs out: an entry that cannot be made whole
// is not stored (kLetNotFound, the list unchanged), a copy that cannot be
// made whole answers false, and nothing throws.
#include <gtest/gtest.h>

#include "failingalloc.h"
#include "stringlist.h"

namespace {

using failingalloc::FAIL_FROM_N;
using failingalloc::FAIL_ONCE;

// Three entries made with the allocator disarmed.
void Fill(StringList& list) {
    list.Add(L"alpha");
    list.Add(L"beta");
    list.Add(L"gamma");
}

void ExpectUnchanged(const StringList& list) {
    ASSERT_EQ(3u, list.count);
    EXPECT_STREQ(L"alpha", list.At(0)->CStr());
    EXPECT_STREQ(L"beta", list.At(1)->CStr());
    EXPECT_STREQ(L"gamma", list.At(2)->CStr());
}

TEST(StringListOutOfMemory, EveryWayOfAddingRefusesWhatItCannotMake) {
    LetStringW source(L"delta");
    struct Case {
        const char* name;
        unsigned (*add)(StringList&, const LetStringW&);
    } cases[] = {
        {"Add(text)", [](StringList& l, const LetStringW&) { return l.Add(L"delta"); }},
        {"Add(text, n)", [](StringList& l, const LetStringW&) { return l.Add(L"delta!", 5); }},
        {"Add(string)", [](StringList& l, const LetStringW& s) { return l.Add(s); }},
        {"Add(string*)", [](StringList& l, const LetStringW& s) { return l.Add(&s); }},
        {"InsertAt(text)",
         [](StringList& l, const LetStringW&) { return l.InsertAt(1, L"delta"); }},
        {"InsertAt(string)", [](StringList& l, const LetStringW& s) { return l.InsertAt(1, s); }},
        {"InsertAt(string*)", [](StringList& l, const LetStringW& s) { return l.InsertAt(1, &s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Allocation 0 is the string object, 1 its buffer; the list's array
        // has room for a fourth entry already or is grown after them.
        for (size_t n = 0; n < 3; n++) {
            SCOPED_TRACE(n);
            StringList list;
            Fill(list);
            unsigned at;
            {
                failingalloc::Scope failing(n, FAIL_FROM_N);
                at = c.add(list, source);
            }
            if (at == kLetNotFound) {
                ExpectUnchanged(list);
            } else {
                // The failure fell on nothing this addition needed.
                ASSERT_EQ(4u, list.count);
                EXPECT_STREQ(L"delta", list.At(at)->CStr());
            }
        }
        // With memory back, the same addition works.
        StringList list;
        Fill(list);
        unsigned at = c.add(list, source);
        ASSERT_NE(kLetNotFound, at);
        EXPECT_STREQ(L"delta", list.At(at)->CStr());
    }
}

TEST(StringListOutOfMemory, NoAdditionSucceedsWithoutMemory) {
    StringList list;
    Fill(list);
    failingalloc::Scope failing(0, FAIL_FROM_N);
    EXPECT_EQ(kLetNotFound, list.Add(L"delta"));
    EXPECT_EQ(kLetNotFound, list.InsertAt(0, L"delta"));
    EXPECT_EQ(3u, list.count);
}

TEST(StringListOutOfMemory, ACopyThatCannotBeMadeWholeAnswersFalse) {
    StringList source;
    Fill(source);
    size_t needed;
    {
        StringList probe;
        failingalloc::Scope counting;
        ASSERT_TRUE(probe.CopyFrom(source));
        needed = failingalloc::Allocations();
    }
    for (size_t n = 0; n < needed; n++) {
        SCOPED_TRACE(n);
        StringList copy;
        bool copied;
        {
            failingalloc::Scope failing(n, FAIL_FROM_N);
            copied = copy.CopyFrom(source);
        }
        if (copied) {
            // Only a retried allocation may have failed.
            ASSERT_EQ(3u, copy.count);
            EXPECT_STREQ(L"gamma", copy.At(2)->CStr());
        } else {
            for (unsigned i = 0; i < copy.count; i++)
                EXPECT_NE(nullptr, copy.At(i));  // no half-made entry
        }
    }
}

TEST(StringListOutOfMemory, AFailureRetriedPastLeavesTheTextWhole) {
    StringList list;
    unsigned at;
    {
        failingalloc::Scope failing(1, FAIL_ONCE);  // the string's buffer, once
        at = list.Add(L"epsilon");
    }
    if (at != kLetNotFound) {
        EXPECT_STREQ(L"epsilon", list.At(at)->CStr());
    }
}

}  // namespace
