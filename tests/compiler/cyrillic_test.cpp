// Patterns written with the Cyrillic letter o under the Cyrillic ANSI code
// page (1251): the letter sets its bit like the digit one, in either case.
#include <gtest/gtest.h>

#include "compiler_fixture.h"

namespace {

TEST(CyrillicPatterns, CyrillicOIsAOne) {
    ASSERT_EQ(1251u, GetACP());
    struct {
        const char* script;
        Words body;
    } rows[] = {
        {"\xEE\xCEx1", {LN, 1, O(OP_OR), 0xB}},  // о О x 1
        {"x\xEE\xE0", {LN, 1, O(OP_OR), 2}},     // x о а (а passes)
        {"\xEE"
         "0",
         {LN, 1, O(OP_MSK), 0xFFFFFFFD, 1, 0}},  // о 0
        {"or x\xCE", {LN, 1, O(OP_OR), 2}},      // one-pattern x О
        {"\xE0\xEE", {}},                        // а о: no pattern word
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.script);
        Compilation c(r.script);
        EXPECT_EQ(Hex(r.body), Hex(c.Body()));
    }
}

}  // namespace
