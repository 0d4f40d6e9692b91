// The word storage with a default value, and the cursor stack.
#include <gtest/gtest.h>

#include "letstack.h"
#include "letstorage.h"

namespace {

// Nothing has been added, so there is no word to read: At, Pop and Ref all fall back to the
// default.
TEST(LetStorage, DefaultAnswersReadsOutOfRange) {
    LetStorage s;
    EXPECT_EQ(0u, s.Default());
    s.SetDefault(7);
    EXPECT_EQ(7u, s.At(0));
    EXPECT_EQ(7u, s.Pop());
    EXPECT_EQ(7u, s.Ref(0));
}

TEST(LetStorage, GrowthAndFill) {
    LetStorage s;
    s.SetDefault(7);
    EXPECT_EQ(0u, s.Add(100));
    EXPECT_EQ(32u, s.capacity);
    // Together with the first Add this makes 31 words in a capacity of 32, the most it holds
    // before growing.
    for (uint32_t i = 1; i < 31; i++)
        ASSERT_EQ(i, s.Append(100 + i));
    EXPECT_EQ(32u, s.capacity);
    // The 32nd append finds only one free word and grows first.
    EXPECT_EQ(31u, s.Append(131));
    EXPECT_EQ(64u, s.capacity);
    // Words not yet written hold the default value.
    for (uint32_t i = s.count; i < s.capacity; i++)
        ASSERT_EQ(7u, s.data[i]);
    for (uint32_t i = 0; i < 32; i++)
        ASSERT_EQ(100 + i, s.At(i));
    EXPECT_EQ(7u, s.At(32));
}

// The capacity doubles when an append finds one free word left, so the 512th append makes it 1024
// and the 1000 words fit without another step. Starting last at 0 counts the first allocation as a
// step too.
TEST(LetStorage, GrowthSequence) {
    const uint32_t steps[] = {32, 64, 128, 256, 512, 1024};
    LetStorage s;
    size_t step = 0;
    uint32_t last = 0;
    for (uint32_t i = 0; i < 1000; i++) {
        s.Append(i);
        if (s.capacity != last) {
            ASSERT_LT(step, 6u);
            EXPECT_EQ(steps[step], s.capacity);
            last = s.capacity;
            step++;
        }
    }
    EXPECT_EQ(6u, step);
}

// Clear gives up the array itself, not just the count, but keeps the default value. The next
// Append starts again at index 0.
TEST(LetStorage, PopAndClear) {
    LetStorage s;
    s.SetDefault(9);
    s.Append(1);
    s.Append(2);
    EXPECT_EQ(2u, s.Pop());
    EXPECT_EQ(1u, s.Count());
    s.Clear();
    EXPECT_EQ(0u, s.Count());
    EXPECT_EQ(0u, s.capacity);
    EXPECT_EQ(nullptr, s.data);
    EXPECT_EQ(9u, s.Default());
    EXPECT_EQ(0u, s.Append(5));
}

TEST(LetStorage, RefWritesInRange) {
    LetStorage s;
    s.Append(1);
    s.Ref(0) = 42;
    EXPECT_EQ(42u, s.At(0));
}

// Ref must return something writable even out of range. The 99 written there may reach neither the
// default nor a later Ref, which has to read 7 again.
TEST(LetStorage, RefOutOfRangeDoesNotChangeTheDefault) {
    LetStorage s;
    s.SetDefault(7);
    s.Append(1);
    s.Ref(5) = 99;
    EXPECT_EQ(7u, s.Default());
    EXPECT_EQ(7u, s.At(5));
    EXPECT_EQ(7u, s.At(6));
    EXPECT_EQ(7u, s.Ref(6));
    EXPECT_EQ(1u, s.Count());
}

// The limit is the highest cursor position, not a number of words: indexes 0 to 1000 make 1001
// words. A refused Push changes neither the count nor the cursor.
TEST(LetStack, HoldsLimitPlusOneWords) {
    LetStack st;
    EXPECT_EQ(1000u, st.Limit());
    for (uint32_t i = 0; i < 1001; i++)
        ASSERT_TRUE(st.Push(i));
    EXPECT_EQ(1000u, st.Cursor());
    EXPECT_FALSE(st.Push(5));
    EXPECT_EQ(1001u, st.Count());
    EXPECT_EQ(1000u, st.Cursor());
    EXPECT_EQ(1000u, st.At(1000));
}

TEST(LetStack, ChangedLimit) {
    LetStack st;
    st.SetLimit(2);
    EXPECT_TRUE(st.Push(1));
    EXPECT_TRUE(st.Push(2));
    EXPECT_TRUE(st.Push(3));
    EXPECT_FALSE(st.Push(4));
    st.SetLimit(0x800000);
    EXPECT_TRUE(st.Push(4));
}

// These pushes are not all-or-nothing. Limit 3 leaves room for four words, so Push2 stores 4 at
// index 3 and returns false for 5; a caller can't take false to mean that nothing was stored.
TEST(LetStack, Push2Push3StopAtLimit) {
    LetStack st;
    st.SetLimit(3);
    EXPECT_TRUE(st.Push3(1, 2, 3));
    EXPECT_FALSE(st.Push2(4, 5));  // 4 accepted, 5 refused
    EXPECT_EQ(4u, st.Count());
    EXPECT_EQ(4u, st.At(3));
    EXPECT_FALSE(st.Push3(6, 7, 8));
    EXPECT_EQ(4u, st.Count());
}

// The cursor is the index of the top word, so it stands at 0xFFFFFFFF (0 minus 1, unsigned) once
// the stack is empty.
TEST(LetStack, PopMovesCursor) {
    LetStack st;
    st.Push(10);
    st.Push(20);
    st.Push(30);
    EXPECT_EQ(30u, st.Pop());
    EXPECT_EQ(1u, st.Cursor());
    EXPECT_EQ(20u, st.At(st.Cursor()));
    EXPECT_EQ(10u, st.PeekBack(1));
    EXPECT_EQ(20u, st.Pop());
    EXPECT_EQ(10u, st.Pop());
    EXPECT_EQ(0xFFFFFFFFu, st.Cursor());
    EXPECT_EQ(0u, st.Pop());
}

// Differs from LetStorage::Pop, which answers an empty storage with the default value.
TEST(LetStack, PopOfEmptyIsZeroWhateverTheDefault) {
    LetStack st;
    st.SetDefault(7);
    EXPECT_EQ(0u, st.Pop());
}

TEST(LetStack, PeekAheadAndBackWrite) {
    LetStack st;
    st.Push3(1, 2, 3);
    st.Seek(1);
    EXPECT_EQ(3u, st.PeekAhead(1));
    EXPECT_EQ(1u, st.PeekBack(1));
    st.PeekBack(1) = 11;
    EXPECT_EQ(11u, st.At(0));
    EXPECT_EQ(0u, st.PeekAhead(5));
    // Cursor 1 minus 2 wraps round to 0xFFFFFFFF, which is past the count, so the default 0 is
    // returned.
    EXPECT_EQ(0u, st.PeekBack(2));  // below word 0: out of range
}

// Fetch reads at the cursor and then moves it. It moves past the end as well: the fourth call
// returns the default and leaves the cursor at 4.
TEST(LetStack, FetchWalksProgram) {
    LetStack st;
    st.SetDefault(0xABCDu);
    st.Push3(0xA, 0xB, 0xC);
    ASSERT_TRUE(st.Seek(0));
    EXPECT_EQ(0xAu, st.Fetch(1));
    EXPECT_EQ(0xBu, st.Fetch(1));
    EXPECT_EQ(0xCu, st.Fetch(1));
    EXPECT_EQ(0xABCDu, st.Fetch(1));
    EXPECT_EQ(4u, st.Cursor());
}

// Skip works the other way round from Fetch: it moves the cursor first and then reads, so from 0 a
// skip of 2 gives the word at index 2.
TEST(LetStack, SkipThenRead) {
    LetStack st;
    st.Push3(1, 2, 3);
    st.Seek(0);
    EXPECT_EQ(3u, st.Skip(2));
    EXPECT_EQ(2u, st.Cursor());
    EXPECT_EQ(0u, st.Skip(1));
}

TEST(LetStack, Seek) {
    LetStack st;
    st.Push3(1, 2, 3);
    EXPECT_TRUE(st.Seek(2));
    EXPECT_EQ(2u, st.Cursor());
    // A failed Seek does not leave the cursor at 2; it puts it back to 0.
    EXPECT_FALSE(st.Seek(3));
    EXPECT_EQ(0u, st.Cursor());
}

// After Clear the cursor still says 2 though no word is left. Push sets it from the new word's
// index, giving 0, and does not count on from the old value.
TEST(LetStack, ClearKeepsCursor) {
    LetStack st;
    st.Push3(1, 2, 3);
    st.Clear();
    EXPECT_EQ(0u, st.Count());
    EXPECT_EQ(2u, st.Cursor());
    EXPECT_TRUE(st.Push(9));
    EXPECT_EQ(0u, st.Cursor());
}

TEST(LetStack, AddNeitherTestsLimitNorMovesCursor) {
    LetStack st;
    st.SetLimit(0);
    EXPECT_TRUE(st.Push(1));
    EXPECT_FALSE(st.Push(2));
    // Through the base class the word is stored although the limit of 0 has refused a Push. The
    // cursor stays at 0, so it no longer marks the last word.
    LetStorage& base = st;
    EXPECT_EQ(1u, base.Add(2));
    EXPECT_EQ(0u, st.Cursor());
    EXPECT_EQ(2u, st.Count());
}

}  // namespace
