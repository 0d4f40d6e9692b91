// Script text against the exact program words, statement by statement.
#include <gtest/gtest.h>

#include "compiler_fixture.h"

namespace {

// Compiles short scripts, from single statements to a few lines, and pairs each with the words it
// must produce; CheckRows receives the pairs. An empty word list means the script writes nothing,
// not even LN and its line number, while {LN, 1} alone means that the line was noted but its
// statement gave no opcode. A repeat count above one shows up either as OP_TRY and the count in
// front of the statement or as OP_DO, the count and a closing OP_LOOP around it. Rows hold bare
// pointers to their script text, so tests that build text at run time must keep the strings alive
// and unchanged until CheckRows returns.
TEST(Statements, SimpleWithOptionalCount) {
    const uint32_t ops[] = {OP_NOP, OP_ROL, OP_ROR, OP_LSL, OP_LSR, OP_SSL, OP_SSR,   OP_NSL,
                            OP_NSR, OP_ASL, OP_ASR, OP_ON,  OP_OFF, OP_NOT, OP_NOP_EX};
    std::vector<Row> rows;
    std::vector<std::string> texts;
    texts.reserve(64);
    for (uint32_t op : ops) {
        std::string kw = "";
        for (const wchar_t* p = kScriptKeywords[op]; *p; p++)
            kw += (char)*p;
        texts.push_back(kw);
        // The script pointer stays null until the texts are complete. A count of 1 must give the
        // same words as no count, so the first two rows of each opcode are equal.
        rows.push_back({nullptr, {LN, 1, O(op)}});
        texts.push_back(kw + " 1");
        rows.push_back({nullptr, {LN, 1, O(op)}});
        texts.push_back(kw + " 4");
        // Only a count above one is written, and it goes in front of the line pair: "rol 4" gives
        // OP_TRY, 4, LN, 1, OP_ROL.
        rows.push_back({nullptr, {O(OP_TRY), 4, LN, 1, O(op)}});
    }
    // Pointers are taken only after the last push_back. If the vector reallocated later, short
    // strings stored inside their own objects would move and leave earlier c_str() results
    // dangling.
    for (size_t i = 0; i < rows.size(); i++)
        rows[i].script = texts[i].c_str();
    CheckRows(rows);
}

TEST(Statements, LoopsAndRepeatHeaders) {
    CheckRows({
        {"do 5", {LN, 1, O(OP_DO), 5}},
        {"do", {LN, 1, O(OP_DO), 0}},
        {"doq 4", {LN, 1, O(OP_DOQ), 4}},
        {"while 3", {O(OP_WHILE), 3}},
        {"for", {O(OP_FOR), 1}},
        {"try 0", {O(OP_TRY), 1}},
        {"try 2", {O(OP_TRY), 2}},
        {"rep 7", {O(OP_REP), 7}},
        {"repz", {O(OP_REPZ), 1}},
        // Headers in a row multiply; the statement's own count comes last.
        {"try 2\ntry 3\ninc", {O(OP_TRY), 2, O(OP_TRY), 3, LN, 3, O(OP_INC), 1}},
        {"rep 2\nrol 3", {O(OP_REP), 2, O(OP_TRY), 3, LN, 2, O(OP_ROL)}},
    });
}

TEST(Statements, Arithmetic) {
    // The number is an operand here, not a repeat count, so no OP_TRY appears. 499 is accepted,
    // while 0, 500, a word and a number too long for 32 bits leave just the line pair. Without a
    // number inc and rols use 1 and speed uses 10.
    CheckRows({
        {"inc", {LN, 1, O(OP_INC), 1}},
        {"dec 5", {LN, 1, O(OP_DEC), 5}},
        {"mul 499", {LN, 1, O(OP_MUL), 499}},
        {"div 2", {LN, 1, O(OP_DIV), 2}},
        {"inc 500", {LN, 1}},
        {"inc 0", {LN, 1}},
        {"inc x", {LN, 1}},
        {"speed", {LN, 1, O(OP_SPEED), 10}},
        {"speed 3", {LN, 1, O(OP_SPEED), 3}},
        {"rols 3", {LN, 1, O(OP_ROLS), 3}},
        {"rols", {LN, 1, O(OP_ROLS), 1}},
        {"inc 99999999999999999999", {LN, 1}},
    });
}

TEST(Statements, BitOperations) {
    // The leftmost pattern character is bit 0, so 1x1 sets bits 0 and 2 and gives 5. In the long
    // xor row the ones follow more than 32 zeros and land in bits 1 and 2, so positions wrap round
    // at 32 and the mask is 6. Pins count from 1: (1 3 32) sets bits 0, 2 and 31. A 0 or a word
    // ends the pin list, yet a count after the bracket still applies, as "and (2 0 5) 3" shows. A
    // list without a valid pin writes nothing, unlike the bare keyword.
    CheckRows({
        // The keyword alone.
        {"and", {LN, 1, O(OP_OFF)}},
        {"set", {LN, 1, O(OP_OFF)}},
        {"clr", {LN, 1, O(OP_OFF)}},
        {"or", {LN, 1, O(OP_ON)}},
        {"xor", {LN, 1, O(OP_XOR), 0xFFFFFFFF}},
        {"eor", {LN, 1, O(OP_EOR), 0xFFFFFFFF}},
        {"inv", {LN, 1, O(OP_INV), 0xFFFFFFFF}},
        {"rnd", {LN, 1, O(OP_RND), 0xFFFFFFFF}},
        // One-patterns.
        {"and 1x1", {LN, 1, O(OP_AND), 5}},
        {"or o_o", {LN, 1, O(OP_OR), 3}},
        {"set 0", {LN, 1, O(OP_SET), 0}},
        {"set abc", {LN, 1, O(OP_SET), 0}},
        {"xor 00000000000000000000000000000000011", {LN, 1, O(OP_XOR), 6}},
        {"inv 1 1", {LN, 1, O(OP_INV), 1}},
        {"rnd 11 2", {O(OP_DO), 2, LN, 1, O(OP_RND), 3, O(OP_LOOP)}},
        // Pin lists.
        {"xor (1 3 32)", {LN, 1, O(OP_XOR), 0x80000005}},
        {"clr (1 2) 3", {O(OP_DO), 3, LN, 1, O(OP_CLR), 3, O(OP_LOOP)}},
        {"and (2 0 5)", {LN, 1, O(OP_AND), 2}},
        {"and (2 0 5) 3", {O(OP_DO), 3, LN, 1, O(OP_AND), 2, O(OP_LOOP)}},
        {"or (4 x 5)", {LN, 1, O(OP_OR), 8}},
        {"and (0)", {}},
        {"or (40)", {}},
        {"set ()", {}},
        {"set (", {}},
        {"set (7", {LN, 1, O(OP_SET), 0x40}},
    });
}

TEST(Statements, MaskAndInsert) {
    // OP_MSK takes three words: the bits to keep, the bits to set, and the bits marked with a
    // question mark. In x1x0 bit 3 is cleared, giving 0xFFFFFFF7, and bit 1 is set, giving 2. A
    // pattern holding only ones shrinks to OP_OR. ins puts OP_ROLS in front, with 0x1000002 for
    // both two-character patterns, and keeps it even if the pattern itself comes to OP_NOP. A
    // value after $ or hex becomes a plain OP_SET for msk and ins alike.
    CheckRows({
        {"msk x1x0", {LN, 1, O(OP_MSK), 0xFFFFFFF7, 2, 0}},
        {"mask 1_1 3", {O(OP_DO), 3, LN, 1, O(OP_OR), 3, O(OP_LOOP)}},
        {"ins 10", {LN, 1, O(OP_ROLS), 0x1000002, O(OP_MSK), 0xFFFFFFFD, 1, 0}},
        {"ins xx 2", {O(OP_DO), 2, LN, 1, O(OP_ROLS), 0x1000002, O(OP_NOP), O(OP_LOOP)}},
        {"msk $ 5", {LN, 1, O(OP_SET), 5}},
        {"msk hex ff", {LN, 1, O(OP_SET), 255}},
        {"ins $ 5", {LN, 1, O(OP_SET), 5}},
        {"msk abc", {}},
        {"msk", {}},
        {"mask {", {}},
        {"msk & 1", {}},
        {"msk ?", {LN, 1, O(OP_MSK), 0xFFFFFFFF, 0, 1}},
        {"mask a:", {}},
    });
}

TEST(Statements, Flow) {
    std::vector<Row> rows;
    std::vector<std::string> texts;
    // Walks the opcodes by number, so the values from OP_LOOP to OP_PAUSE must be contiguous and
    // each must index its own keyword in kScriptKeywords.
    for (uint32_t op = OP_LOOP; op <= OP_PAUSE; op++) {
        std::string kw;
        for (const wchar_t* p = kScriptKeywords[op]; *p; p++)
            kw += (char)*p;
        texts.push_back(kw);
        rows.push_back({nullptr, {LN, 1, O(op)}});
    }
    // As above, the pointers are set once no more strings will be added.
    for (size_t i = 0; i < rows.size(); i++)
        rows[i].script = texts[i].c_str();
    CheckRows(rows);
    // These words produce nothing at all, with or without a number after them.
    CheckRows({
        {"fix", {}},
        {"disable", {}},
        {"push", {}},
        {"pop 3", {}},
        {"line 5", {}},
    });
}

TEST(Statements, Times) {
    // Up to four numbers are read as milliseconds, seconds, minutes and hours and added up:
    // "sleeps 5 1" is 5 + 1000 = 1005. A fifth number is ignored, and a word is skipped without
    // using up a place, so "sleep x 7" is 7 milliseconds. Only delay writes a line pair, and it
    // does so even without a number. 2000 hours exceed 32 bits, and the sum is kept modulo 2^32.
    CheckRows({
        {"sleep 100", {O(OP_SLEEP), 100}},
        {"sleeps 5 1", {O(OP_SLEEPS), 1005}},
        {"wait 0 0 30 8", {O(OP_WAIT), 8 * 3600000 + 30 * 60000}},
        {"sleep 1 2 3 4 5", {O(OP_SLEEP), 1 + 2000 + 180000 + 14400000}},
        {"sleep x 7", {O(OP_SLEEP), 7}},
        {"sleep", {}},
        {"wait", {}},
        {"delay", {LN, 1}},
        {"delay 20", {LN, 1, O(OP_DELAY), 20}},
        {"delay 0 0 0 2000", {LN, 1, O(OP_DELAY), (uint32_t)(2000ull * 3600000ull)}},
    });
}

TEST(Statements, LedsAndCount) {
    // Two numbers follow the marker, each limited to 32. A missing second number repeats the
    // first, so "leds 8" gives 8, 8. A first number of 0 or a word drops the statement.
    CheckRows({
        {"leds 8", {LN, 1, O(OP_LEDS), kLedsMarker, 8, 8}},
        {"count 40 3", {LN, 1, O(OP_COUNT), kLedsMarker, 32, 3}},
        {"leds 4 50", {LN, 1, O(OP_LEDS), kLedsMarker, 4, 32}},
        {"leds 0", {}},
        {"leds", {}},
        {"count x", {}},
    });
}

TEST(Statements, Shift) {
    // The first operand is 1 for a relative shift and 0 for one set with =, and a bare shift
    // counts as = 0. A sign alone means one step. Negative amounts are stored in two's complement,
    // so -2 becomes 0xFFFFFFFE. A second number is a repeat count and goes in front as OP_TRY.
    CheckRows({
        {"shift", {LN, 1, O(OP_SHIFT), 0, 0}},
        {"shift =", {LN, 1, O(OP_SHIFT), 0, 0}},
        {"shift 3", {LN, 1, O(OP_SHIFT), 1, 3}},
        {"shift = 2 4", {O(OP_TRY), 4, LN, 1, O(OP_SHIFT), 0, 2}},
        {"shift -", {LN, 1, O(OP_SHIFT), 1, 0xFFFFFFFF}},
        {"shift +", {LN, 1, O(OP_SHIFT), 1, 1}},
        {"shift + 5", {LN, 1, O(OP_SHIFT), 1, 5}},
        {"shift -2 3", {O(OP_TRY), 3, LN, 1, O(OP_SHIFT), 1, 0xFFFFFFFE}},
        {"shift =-1", {LN, 1, O(OP_SHIFT), 0, 0xFFFFFFFF}},
        {"shift x", {}},
    });
}

TEST(Statements, Test) {
    // The kind becomes 1 for i, 2 for q and 3 for p or pin. A missing or unreadable number becomes
    // 0, but an unknown or missing kind drops the whole statement.
    CheckRows({
        {"test i 3", {LN, 1, O(OP_TEST), 1, 3}},
        {"test q", {LN, 1, O(OP_TEST), 2, 0}},
        {"test pin 11", {LN, 1, O(OP_TEST), 3, 11}},
        {"test p 2", {LN, 1, O(OP_TEST), 3, 2}},
        {"test i x", {LN, 1, O(OP_TEST), 1, 0}},
        {"test z 1", {}},
        {"test", {}},
    });
}

TEST(Statements, RandomStatementAndPrefix) {
    // Each number becomes its own OP_RANDOM pair behind a single line pair, and 40000 is cut to
    // 32000. A 0 counts only in first place; later, a 0 or a word adds nothing. As a prefix,
    // OP_RANDOM 1 follows the line pair for goto but precedes it for gosub.
    CheckRows({
        {"random", {LN, 1, O(OP_RANDOM), 1}},
        {"random 5", {LN, 1, O(OP_RANDOM), 5}},
        {"random 40000 7", {LN, 1, O(OP_RANDOM), 32000, O(OP_RANDOM), 7}},
        {"random 0", {LN, 1, O(OP_RANDOM), 0}},
        {"random 3 0", {LN, 1, O(OP_RANDOM), 3}},
        {"random 3 x", {LN, 1, O(OP_RANDOM), 3}},
        // Statements other than jumps and calls ignore the prefix.
        {"random inc 5", {LN, 1, O(OP_INC), 5}},
        {"random goto a b", {LN, 1, O(OP_RANDOM), 1, O(OP_GOTO), NT, 1, O(OP_GOTO), NT, 0}},
        {"random gosub a", {O(OP_RANDOM), 1, LN, 1, O(OP_GOSUB), NT, 0, O(OP_JUMPXXX), 0}},
        {"random random 4", {LN, 1, O(OP_RANDOM), 4}},
        // A prefix before a word that is no keyword: a generic line.
        {"random x1", {}},
    });
}

TEST(Statements, JumpsAndCalls) {
    // The word after NT counts down to 0 at the last target, so three targets give 2, 1, 0. Calls
    // repeat the line pair for each target and end with one OP_JUMPXXX, 0. A number closes the
    // target list of a call and is its count, which is why b is lost in "call a 1 b" and "call 3"
    // writes nothing; jmp takes 3 as a target. One empty quoted name drops the entire statement.
    CheckRows({
        {"jump a b c", {LN, 1, O(OP_JUMP), NT, 2, O(OP_JUMP), NT, 1, O(OP_JUMP), NT, 0}},
        {"jnz a", {LN, 1, O(OP_JNZ), NT, 0}},
        {"jmp 3", {LN, 1, O(OP_JMP), NT, 0}},
        {"call a b 3",
         {O(OP_DO), 3, LN, 1, O(OP_CALL), NT, 1, LN, 1, O(OP_CALL), NT, 0, O(OP_JUMPXXX), 0,
          O(OP_LOOP)}},
        {"callz a", {LN, 1, O(OP_CALLZ), NT, 0, O(OP_JUMPXXX), 0}},
        {"call a 1 b", {LN, 1, O(OP_CALL), NT, 0, O(OP_JUMPXXX), 0}},
        {"random call a 2",
         {O(OP_DO), 2, O(OP_RANDOM), 1, LN, 1, O(OP_CALL), NT, 0, O(OP_JUMPXXX), 0, O(OP_LOOP)}},
        {"call 3", {}},
        {"call", {}},
        {"jump", {}},
        {"goto \"\"", {}},
        {"goto a \"\"", {}},
        {"label", {}},
        {"sub", {}},
    });
}

TEST(Statements, Options) {
    // The option's number is added to OB. Values out of range leave the line pair alone, except
    // that clock timings are pulled into 10 to 999: 5 becomes 10 and 2000 becomes 999. Pins in
    // remap and the priority are stored one lower than written. A word inside remap is skipped,
    // whereas it ends a list of clock timings. unfolding leaves no opcode because it changes how
    // later patterns are compiled.
    CheckRows({
        {"cmd", {LN, 1}},
        {"cmd bogus 3", {LN, 1}},
        {"cmd set_lpt_port_addr_in_decimal_at_owners_risk 888", {LN, 1, O(OP_CMD), OB + 0, 888}},
        {"cmd set_lpt_port_addr_in_decimal_at_owners_risk", {LN, 1, O(OP_CMD), OB + 0, 0}},
        {"cmd set_lpt_port_addr_in_decimal_at_owners_risk 0", {LN, 1}},
        {"cmd set_lpt_port_addr_in_decimal_at_owners_risk x", {LN, 1}},
        {"cmd remap 3 1 x 2", {LN, 1, O(OP_CMD), OB + 1, 3, 2, 0, 1}},
        {"cmd remap", {LN, 1, O(OP_CMD), OB + 1, 0}},
        {"cmd count 8", {LN, 1, O(OP_CMD), OB + 2, 8}},
        {"cmd count", {LN, 1, O(OP_CMD), OB + 2, 12}},
        {"cmd count 33", {LN, 1}},
        {"cmd count 0", {LN, 1}},
        {"cmd priority 3", {LN, 1, O(OP_CMD), OB + 3, 2}},
        {"cmd priority", {LN, 1, O(OP_CMD), OB + 3, 6}},
        {"cmd priority 8", {LN, 1}},
        {"cmd restart", {LN, 1, O(OP_CMD), OB + 4}},
        {"cmd show", {LN, 1, O(OP_CMD), OB + 5}},
        {"cmd hide", {LN, 1, O(OP_CMD), OB + 6}},
        {"cmd bkgnd", {LN, 1, O(OP_CMD), OB + 7}},
        {"cmd switch_to_music", {LN, 1, O(OP_CMD), OB + 9}},
        {"cmd ms 20", {LN, 1, O(OP_CMD), OB + 8, 20}},
        {"cmd ms", {LN, 1, O(OP_CMD), OB + 8, 50}},
        {"cmd ms 5", {LN, 1}},
        {"cmd ms 501", {LN, 1}},
        {"cmd enable_music 1", {LN, 1, O(OP_CMD), OB + 10, 1}},
        {"cmd music_enable", {LN, 1, O(OP_CMD), OB + 10, 0}},
        {"cmd enable_clock 2", {LN, 1, O(OP_CMD), OB + 12, 2}},
        {"cmd clock_enable x", {LN, 1, O(OP_CMD), OB + 12, 0}},
        {"cmd music_preset 2", {LN, 1, O(OP_CMD), OB + 11, 0, 2}},
        {"cmd preset_music + 3", {LN, 1, O(OP_CMD), OB + 11, 1, 3}},
        {"cmd music_preset - 2", {LN, 1, O(OP_CMD), OB + 11, 1, 0xFFFFFFFE}},
        {"cmd music_preset +", {LN, 1, O(OP_CMD), OB + 11, 1, 1}},
        {"cmd music_preset -", {LN, 1, O(OP_CMD), OB + 11, 1, 0xFFFFFFFF}},
        {"cmd music_preset", {LN, 1, O(OP_CMD), OB + 11, 0, 0}},
        {"cmd music_preset + x", {LN, 1, O(OP_CMD), OB + 11, 0, 0}},
        {"cmd clock_timings 5 2000 300",
         {LN, 1, O(OP_CMD), OB + 13, kTimingsMarker + 3, 10, 999, 300}},
        {"cmd timings_clock",
         {LN, 1, O(OP_CMD), OB + 13, kTimingsDefault, 500, 250, 166, 125, 100}},
        {"cmd clock_timings x", {LN, 1, O(OP_CMD), OB + 13, kTimingsMarker}},
        {"cmd clock_timings 20 30 x 40", {LN, 1, O(OP_CMD), OB + 13, kTimingsMarker + 2, 20, 30}},
        {"CMD Count 8", {LN, 1, O(OP_CMD), OB + 2, 8}},
        {"cmd unfolding 1", {LN, 1}},
        {"cmd unfolding", {LN, 1}},
    });
}

TEST(Statements, RemapOfMoreThan32BitsWritesNothing) {
    std::string s = "cmd remap";
    for (int i = 1; i <= 33; i++)
        s += " " + std::to_string(i);
    // The row points into s, so this check has to finish before s is assigned again below.
    CheckRows({{s.c_str(), {LN, 1}}});
    s = "cmd remap";
    // 32 entries are the most that fit; one more rejects the whole statement instead of cutting
    // the list.
    Words w = {LN, 1, O(OP_CMD), OB + 1, 32};
    for (int i = 1; i <= 32; i++) {
        s += " " + std::to_string(i);
        // Pins are written from 1 in the script and stored from 0.
        w.push_back(i - 1);
    }
    CheckRows({{s.c_str(), w}});
}

TEST(Statements, ClockTimingsKeepAtMost20) {
    std::string s = "cmd clock_timings";
    // The number of timings kept is added to the marker word, here 20, although the script lists
    // 25.
    Words w = {LN, 1, O(OP_CMD), OB + 13, kTimingsMarker + 20};
    for (int i = 1; i <= 25; i++) {
        s += " " + std::to_string(100 + i);
        if (i <= 20)
            w.push_back(100 + i);
    }
    CheckRows({{s.c_str(), w}});
}

TEST(GenericLines, OperatorsValuesAndHex) {
    // A leading sign picks the opcode and the pattern after it gives the mask. With no pattern, &
    // and + turn into OP_OFF and OP_ON, and ? takes all 32 bits. After $ a number may be decimal,
    // signed, or hexadecimal with 0x in front or h behind. A $ without a readable number writes
    // nothing, whereas hex alone sets 0.
    CheckRows({
        {"& 1", {LN, 1, O(OP_AND), 1}},
        {"+ 11", {LN, 1, O(OP_OR), 3}},
        {"| 1", {LN, 1, O(OP_OR), 1}},
        {"- 1", {LN, 1, O(OP_CLR), 1}},
        {"? 1", {LN, 1, O(OP_RND), 1}},
        {"~ 1", {LN, 1, O(OP_XOR), 1}},
        {"&", {LN, 1, O(OP_OFF)}},
        {"+", {LN, 1, O(OP_ON)}},
        {"?", {LN, 1, O(OP_RND), 0xFFFFFFFF}},
        {"- (2)", {LN, 1, O(OP_CLR), 2}},
        {"~ 1 3", {O(OP_DO), 3, LN, 1, O(OP_XOR), 1, O(OP_LOOP)}},
        {"$ 0", {LN, 1, O(OP_SET), 0}},
        {"$-1", {LN, 1, O(OP_SET), 0xFFFFFFFF}},
        {"$ ffh", {LN, 1, O(OP_SET), 255}},
        {"$0xff", {LN, 1, O(OP_SET), 255}},
        {"$ + 12", {LN, 1, O(OP_SET), 12}},
        {"$ 4294967295", {LN, 1, O(OP_SET), 0xFFFFFFFF}},
        {"$", {}},
        {"$ zz", {}},
        {"$ -", {}},
        {"hex 8000002b", {LN, 1, O(OP_SET), 0x8000002B}},
        {"hex", {LN, 1, O(OP_SET), 0}},
        {"HEX FF", {LN, 1, O(OP_SET), 255}},
    });
}

TEST(GenericLines, Patterns) {
    // The characters decide the opcode: only ones give OP_OR, only zeros OP_AND, neither OP_NOP,
    // and mixtures OP_MSK. The letter O in either case counts as one and a dot as zero, so ..0x
    // clears bits 0 to 2. An exclamation mark puts its bit into both the clear and the set mask.
    // Underscores may separate digits but not start a pattern. Characters after the first 32 are
    // ignored here.
    CheckRows({
        {"x1x0", {LN, 1, O(OP_MSK), 0xFFFFFFF7, 2, 0}},
        {"1_1_1", {LN, 1, O(OP_OR), 7}},
        {"xxxx", {LN, 1, O(OP_NOP)}},
        {"????", {LN, 1, O(OP_MSK), 0xFFFFFFFF, 0, 15}},
        {"0", {LN, 1, O(OP_AND), 0xFFFFFFFE}},
        {"..0x", {LN, 1, O(OP_AND), 0xFFFFFFF8}},
        {"!", {LN, 1, O(OP_MSK), 0xFFFFFFFE, 1, 0}},
        {"x!", {LN, 1, O(OP_MSK), 0xFFFFFFFD, 2, 0}},
        {"O1o", {LN, 1, O(OP_OR), 7}},
        {"*1", {LN, 1, O(OP_OR), 2}},
        {"2", {LN, 1, O(OP_NOP)}},
        {"9a1", {LN, 1, O(OP_OR), 4}},
        {"x1x0 3", {O(OP_DO), 3, LN, 1, O(OP_MSK), 0xFFFFFFF7, 2, 0, O(OP_LOOP)}},
        {"x1x0 1", {LN, 1, O(OP_MSK), 0xFFFFFFF7, 2, 0}},
        {"1111111111111111111111111111111100000000", {LN, 1, O(OP_OR), 0xFFFFFFFF}},
        {"0000000000000000000000000000000011111111", {LN, 1, O(OP_AND), 0}},
        {"abc", {}},
        {"_1", {}},
    });
}

TEST(GenericLines, UnfoldingRepeatsTheLastBit) {
    // With unfolding on, the last character also fills the bits above it up to bit 31. For 10, bit
    // 0 is set and bits 1 to 31 are cleared, so the keep mask is 1; with unfolding off only bit 1
    // is cleared and the mask is 0xFFFFFFFD.
    CheckRows({
        {"cmd unfolding 1\n10", {LN, 1, LN, 2, O(OP_MSK), 1, 1, 0}},
        {"cmd unfolding 1\n01", {LN, 1, LN, 2, O(OP_MSK), 0xFFFFFFFE, 0xFFFFFFFE, 0}},
        {"cmd unfolding 1\n0?", {LN, 1, LN, 2, O(OP_MSK), 0xFFFFFFFE, 0, 0xFFFFFFFE}},
        {"cmd unfolding 1\ncmd unfolding 0\n10",
         {LN, 1, LN, 2, LN, 3, O(OP_MSK), 0xFFFFFFFD, 1, 0}},
        // Without a number: unfolding 0, only the line word.
        {"cmd unfolding 1\ncmd unfolding\n10", {LN, 1, LN, 2, LN, 3, O(OP_MSK), 0xFFFFFFFD, 1, 0}},
    });
}

TEST(GenericLines, Braces) {
    // A brace directly after a do header takes over its count: the words become OP_DOQ 3 under the
    // brace's line number, and a comment line between them does not matter. After any other
    // statement, or after doq, the brace opens its own OP_DOQ 1. Further text on a brace line is
    // ignored, so }} closes only one loop.
    CheckRows({
        {"do 3\n{\non\n}", {LN, 2, O(OP_DOQ), 3, LN, 3, O(OP_ON), O(OP_LOOP)}},
        {"{\non\n}", {O(OP_DOQ), 1, LN, 1, LN, 2, O(OP_ON), O(OP_LOOP)}},
        {"do 3\non\n{", {LN, 1, O(OP_DO), 3, LN, 2, O(OP_ON), O(OP_DOQ), 1, LN, 3}},
        {"do 3\n; note\n{", {LN, 3, O(OP_DOQ), 3}},
        {"doq 3\n{", {LN, 1, O(OP_DOQ), 3, O(OP_DOQ), 1, LN, 2}},
        {"{a", {O(OP_DOQ), 1, LN, 1}},
        {"}", {O(OP_LOOP)}},
        {"}}", {O(OP_LOOP)}},
        // Two words that only look like (do 2): the tail of a msk statement
        // whose if-zero mask equals the do opcode word.
        {"1?xxxxxxxxxxxxxxxxxxxxxxxxxxxxx1\n{",
         {LN, 1, O(OP_MSK), 0xFFFFFFFF, 0x80000001, 2, O(OP_DOQ), 1, LN, 2}},
    });
}

TEST(GenericLines, CommentsAndBlanks) {
    // A semicolon, slash or apostrophe starts a comment, and square brackets are passed over.
    // Blank lines write nothing but still count, so on in the third line gives LN, 3; a carriage
    // return with its line feed counts as one line break.
    CheckRows({
        {";only a comment", {}},
        {"   ", {}},
        {"\t", {}},
        {"on ; comment", {LN, 1, O(OP_ON)}},
        {"on/comment", {LN, 1, O(OP_ON)}},
        {"on ' comment", {LN, 1, O(OP_ON)}},
        {"  ON   4  ", {O(OP_TRY), 4, LN, 1, O(OP_ON)}},
        {"[on]", {LN, 1, O(OP_ON)}},
        {"\n\non", {LN, 3, O(OP_ON)}},
        {"\r\n\r\non", {LN, 3, O(OP_ON)}},
    });
}

}  // namespace
