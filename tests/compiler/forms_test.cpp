// The rarer statement forms: random statements and prefixes, pin
// lists that end early, time operands with other words between them, and
// call counts followed by more words.
#include <gtest/gtest.h>

#include "compiler_fixture.h"

namespace {

TEST(StatementForms, RandomStatementsAndPrefixes) {
    CheckRows({
        // A second number of 0 writes no second word; both clamp to 32000.
        {"random 5 0", {LN, 1, O(OP_RANDOM), 5}},
        {"random 70000 40000", {LN, 1, O(OP_RANDOM), 32000, O(OP_RANDOM), 32000}},
        {"random 5 x", {LN, 1, O(OP_RANDOM), 5}},
        // On a call the prefix comes before the first line word.
        {"random call a b",
         {O(OP_RANDOM), 1, LN, 1, O(OP_CALL), NT, 1, LN, 1, O(OP_CALL), NT, 0, O(OP_JUMPXXX), 0}},
        // Two prefixes still write one (random 1).
        {"random random goto a", {LN, 1, O(OP_RANDOM), 1, O(OP_GOTO), NT, 0}},
        // Other statements ignore the prefix.
        {"random on 3", {O(OP_TRY), 3, LN, 1, O(OP_ON)}},
    });
}

TEST(StatementForms, OperandsThatEndEarly) {
    CheckRows({
        // A non-number ends the pin list; the count still follows the ")".
        {"and (3 x 5) 2", {O(OP_DO), 2, LN, 1, O(OP_AND), 4, O(OP_LOOP)}},
        {"or ( )", {}},
        // Words that are not numbers are skipped between the time numbers.
        {"sleep 5 x 2", {O(OP_SLEEP), 2005}},
        {"sleeps", {}},
        // The count of a call ends its names; what follows is ignored.
        {"call a b 2 c",
         {O(OP_DO), 2, LN, 1, O(OP_CALL), NT, 1, LN, 1, O(OP_CALL), NT, 0, O(OP_JUMPXXX), 0,
          O(OP_LOOP)}},
        {"jump a b", {LN, 1, O(OP_JUMP), NT, 1, O(OP_JUMP), NT, 0}},
        // A colon inside three tokens defines no label.
        {"name : x", {}},
        // One-patterns: only the one characters set bits, "_" is dropped.
        {"xor 1_1 3", {O(OP_DO), 3, LN, 1, O(OP_XOR), 3, O(OP_LOOP)}},
        {"clr 1o", {LN, 1, O(OP_CLR), 3}},
        {"rnd 0o", {LN, 1, O(OP_RND), 2}},
        {"inv", {LN, 1, O(OP_INV), 0xFFFFFFFF}},
        {"eor", {LN, 1, O(OP_EOR), 0xFFFFFFFF}},
    });
}

}  // namespace
