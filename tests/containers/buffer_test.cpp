// Growth and shrink rules of the growable buffer.
#include <gtest/gtest.h>

#include "letbuffer.h"
#include "letlist.h"

namespace {

// Pins down the exact capacities that a growable array passes through. Grow makes room for one
// more element when the array is full, Resize takes a wanted size and adds half, Trim gives memory
// back from large arrays, and Free returns to the empty state. The tests write data and count
// themselves, so the order matters: capacity first, then the element, then count. Exact numbers
// are compared because both growth and shrinking depend on the low 16 bits or the high bits of the
// capacity.
struct Place {
    uint32_t start;
    uint32_t length;
};

TEST(LetBuffer, StartsEmpty) {
    LetBuffer<Place> b;
    EXPECT_EQ(0u, b.capacity);
    EXPECT_EQ(0u, b.count);
    EXPECT_EQ(nullptr, b.data);
    EXPECT_FALSE(b.fixed);
}

// A full array of capacity c grows to c + (c & 0xFFFF) + 100, plus half of that. From 0 this gives
// 100 + 50 = 150, then 150 + 150 + 100 = 400 and so 600.
TEST(LetBuffer, GrowthSequenceOfAppends) {
    // Appending one element at a time takes the capacity through this
    // sequence; every step happens exactly when the array is full.
    const uint32_t steps[] = {150, 600, 1950, 6000, 18150, 54600, 163950};
    LetBuffer<Place> b;
    size_t step = 0;
    uint32_t last = 0;
    for (uint32_t i = 0; i < 163950; i++) {
        b.Grow();
        if (b.capacity != last) {
            ASSERT_LT(step, sizeof(steps) / sizeof(steps[0]));
            EXPECT_EQ(steps[step], b.capacity) << "at count " << i;
            // The previous capacity must equal the number of elements stored so far, or the array
            // grew too early.
            EXPECT_EQ(last, i) << "grew before the array was full";
            step++;
            last = b.capacity;
        }
        b.data[b.count].start = i;
        b.data[b.count].length = ~i;
        b.count++;
    }
    EXPECT_EQ(7u, step);
    // Contents survive every reallocation.
    for (uint32_t i = 0; i < b.count; i += 997) {
        EXPECT_EQ(i, b.data[i].start);
        EXPECT_EQ(~i, b.data[i].length);
    }
    // Above 65535 only the low 16 bits of the capacity enter the step:
    // 163950 + (163950 & 0xFFFF) + 100 = 196928, plus half.
    b.Grow();
    EXPECT_EQ(295392u, b.capacity);
}

TEST(LetBuffer, GrowDoesNothingWhileRoomIsLeft) {
    LetBuffer<uint32_t> b;
    b.Resize(10);
    uint32_t cap = b.capacity;
    // One place is still free, the last state in which Grow must not act.
    b.count = cap - 1;
    b.Grow();
    EXPECT_EQ(cap, b.capacity);
}

TEST(LetBuffer, NewPlacesAreZero) {
    LetBuffer<Place> b;
    b.Grow();
    for (uint32_t i = 0; i < b.capacity; i++) {
        ASSERT_EQ(0u, b.data[i].start);
        ASSERT_EQ(0u, b.data[i].length);
    }
}

struct ResizeCase {
    const char* name;
    uint32_t capacityBefore;  // 0: empty buffer
    // Elements in use before the call; Resize must neither change this number nor lose their
    // values.
    uint32_t count;
    // Whether shrinking is forbidden; growing stays possible.
    bool fixed;
    uint32_t request;
    uint32_t capacityAfter;
};

TEST(LetBuffer, ResizeTable) {
    // Shrinking needs a request below half the capacity: 75 of 150 leaves the array alone, while
    // 74 gives 74 + 37 = 111. The result never falls below the count, so a request of 10 with 40
    // elements ends at 40, not 15. A request of 0 changes nothing.
    const ResizeCase cases[] = {
        {"one on empty gives the least size", 0, 0, false, 1, 4},
        {"zero on empty changes nothing", 0, 0, false, 0, 0},
        {"zero on a full array changes nothing", 150, 5, false, 0, 150},
        {"small request shrinks to n + n/2", 150, 5, false, 10, 15},
        {"small request keeps the count", 150, 40, false, 10, 40},
        {"fixed never shrinks", 150, 5, true, 10, 150},
        {"request above half keeps the array", 150, 5, false, 75, 150},
        {"request just below half shrinks", 150, 5, false, 74, 111},
        {"large request grows by half again", 150, 5, false, 200, 300},
        {"fixed still grows", 150, 5, true, 200, 300},
        {"equal request changes nothing", 150, 5, false, 150, 150},
    };
    for (const ResizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        LetBuffer<uint32_t> b;
        if (c.capacityBefore) {
            b.Grow();  // 150 places
            ASSERT_EQ(c.capacityBefore, b.capacity);
            // Values start at 1 so that a lost element cannot pass for a zeroed place.
            for (uint32_t i = 0; i < c.count; i++)
                b.data[i] = i + 1;
            b.count = c.count;
        }
        b.SetFixed(c.fixed);
        b.Resize(c.request);
        EXPECT_EQ(c.capacityAfter, b.capacity);
        EXPECT_EQ(c.count, b.count);
        for (uint32_t i = 0; i < c.count; i++)
            ASSERT_EQ(i + 1, b.data[i]);
    }
}

TEST(LetBuffer, ResizeLeastSizeGrowsWithLargeArrays) {
    // The least size is (capacity >> 16) | 4: a large array shrinks no lower.
    LetBuffer<uint8_t> b;
    b.Resize(2000000);  // capacity 3000000
    ASSERT_EQ(3000000u, b.capacity);
    // A request of 1 would give 1 by the usual rule, but the high half of the old capacity, 45,
    // sets the lower limit.
    b.Resize(1);
    EXPECT_EQ((3000000u >> 16) | 4u, b.capacity);
    EXPECT_EQ(45u, b.capacity);
}

TEST(LetBuffer, SetFixedReturnsPreviousFlag) {
    // The return value is the setting before the call, so a caller can restore it afterwards.
    LetBuffer<uint32_t> b;
    EXPECT_FALSE(b.SetFixed(true));
    EXPECT_TRUE(b.SetFixed(false));
    EXPECT_FALSE(b.SetFixed(false));
}

TEST(LetBuffer, TrimActsOnlyOnLargeArrays) {
    {
        // Below 65536 places the condition never holds.
        LetBuffer<uint32_t> b;
        b.Resize(40000);  // 60000 places
        ASSERT_EQ(60000u, b.capacity);
        b.count = 0;
        // For a capacity below 65536 the masked value is the capacity itself, so even with count 0
        // the sum 60000 + 15000 exceeds 60000 and nothing shrinks.
        b.Trim();
        EXPECT_EQ(60000u, b.capacity);
    }
    {
        // 300000 places: c = 300000 & 0xFFFF = 37856; with count 1000,
        // 1000 + 37856 + 9464 < 300000, so Resize (1000 + 9464) shrinks.
        LetBuffer<uint32_t> b;
        b.Resize(200000);
        ASSERT_EQ(300000u, b.capacity);
        b.count = 1000;
        // Only the first count elements have to survive the shrink, so only those are filled.
        for (uint32_t i = 0; i < 1000; i++)
            b.data[i] = i;
        b.Trim();
        EXPECT_EQ(10464u + 10464u / 2, b.capacity);
        EXPECT_EQ(1000u, b.count);
        EXPECT_EQ(999u, b.data[999]);
    }
    {
        // Nearly full: nothing to give back.
        LetBuffer<uint32_t> b;
        b.Resize(200000);
        b.count = 290000;
        // 290000 + 37856 + 9464 = 337320 is more than the 300000 places, so the array stays as it
        // is.
        b.Trim();
        EXPECT_EQ(300000u, b.capacity);
    }
}

TEST(LetBuffer, FreeReturnsToEmpty) {
    LetBuffer<uint32_t> b;
    b.Grow();
    b.count = 3;
    b.Free();
    EXPECT_EQ(0u, b.capacity);
    EXPECT_EQ(0u, b.count);
    EXPECT_EQ(nullptr, b.data);
    // Usable again after Free.
    b.Grow();
    EXPECT_EQ(150u, b.capacity);
}

}  // namespace
