// The command line's words, options, -mask patterns and the default script.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "../strings/guarded.h"
#include "commandline.h"
#include "letmask.h"

namespace {

// Checks the command-line parser, the output masks and the default script lookup against tables of
// literal inputs and expected results. ParseCommandWords fills a CommandLineRequest, whose fields
// are compared only where the row's kind gives them a meaning. Mask patterns go through
// BuildOutputMask and then ApplyMask, so a pattern is judged by what it does to a word and not by
// the two masks between. A line placed in a guarded block checks where reading stops.
struct LineCase {
    const wchar_t* line;
    uint32_t kind;
    const wchar_t* script;  // SCRIPT only
    uint32_t value;         // ONE_SHOT without mask
    uint32_t useMask;
    uint32_t background;
    uint32_t tab;
};

const uint32_t NONE = CommandLineRequest::NONE;
const uint32_t SCRIPT = CommandLineRequest::SCRIPT;
const uint32_t ONCE = CommandLineRequest::ONE_SHOT;

}  // namespace

TEST(CommandLine, WordsAndOptions) {
    // An unknown option is skipped and the next word becomes the script: -bkgnd3 s.txt expects
    // s.txt with background 0 and tab 0. A semicolon ends the line outside quotes but belongs to
    // the path inside them. A bare -mask has no pattern, so it expects useMask 0 and value 0, the
    // same result as -off.
    static const LineCase cases[] = {
        {L"", NONE, L"", 0, 0, 0, 0},
        {L"   \t ", NONE, L"", 0, 0, 0, 0},
        {L"\"\"", NONE, L"", 0, 0, 0, 0},
        {L"; only a comment", NONE, L"", 0, 0, 0, 0},
        {L"show.txt", SCRIPT, L"show.txt", 0, 0, 0, 0},
        {L"  show.txt  other.txt", SCRIPT, L"show.txt", 0, 0, 0, 0},
        {L"show.txt ; more words", SCRIPT, L"show.txt", 0, 0, 0, 0},
        {L"show.txt;more words", SCRIPT, L"show.txt", 0, 0, 0, 0},
        {L"\"C:\\My Scripts\\a;b.txt\" x", SCRIPT, L"C:\\My Scripts\\a;b.txt", 0, 0, 0, 0},
        {L"-on", ONCE, L"", 0xFFFFFFFF, 0, 0, 0},
        {L"/ON", ONCE, L"", 0xFFFFFFFF, 0, 0, 0},
        {L"\\off", ONCE, L"", 0, 0, 0, 0},
        {L"-Off extra", ONCE, L"", 0, 0, 0, 0},
        {L"-mask", ONCE, L"", 0, 0, 0, 0},
        {L"-MASK 1.1!", ONCE, L"", 0, 1, 0, 0},
        {L"/mAsK x1", ONCE, L"", 0, 1, 0, 0},
        {L"-bkgnd", NONE, L"", 0, 0, 1, 0},
        {L"-bkgnd s.txt", SCRIPT, L"s.txt", 0, 0, 1, 0},
        {L"-BKGND1 s.txt", SCRIPT, L"s.txt", 0, 0, 1, 1},
        {L"-bkgnd2 \"C:\\Light shows\\disco.txt\"", SCRIPT, L"C:\\Light shows\\disco.txt", 0, 0, 1,
         2},
        {L"-bkgnd3 s.txt", SCRIPT, L"s.txt", 0, 0, 0, 0},
        {L"-unknown", NONE, L"", 0, 0, 0, 0},
        {L"-unknown script.txt third", SCRIPT, L"script.txt", 0, 0, 0, 0},
        {L"-on; comment", ONCE, L"", 0xFFFFFFFF, 0, 0, 0},
        {L"--on", NONE, L"", 0, 0, 0, 0},
        {L"on", SCRIPT, L"on", 0, 0, 0, 0},
        {L"\" -on \"", ONCE, L"", 0xFFFFFFFF, 0, 0, 0},  // the first word is trimmed
    };
    for (const LineCase& c : cases) {
        // A new request for each row, so a field the parser leaves alone cannot pass with a value
        // from the row before.
        CommandLineRequest r;
        ParseCommandWords(c.line, &r);
        const std::wstring where = std::wstring(L"line [") + c.line + L"]";
        // The copy cuts each wide character to one char, which is enough for the ASCII lines of
        // this table and affects only the failure text.
        SCOPED_TRACE(std::string(where.begin(), where.end()));
        EXPECT_EQ(c.kind, r.kind);
        if (c.kind == SCRIPT) {
            EXPECT_STREQ(c.script, r.script.CStr());
        }
        if (c.kind == ONCE) {
            EXPECT_EQ(c.useMask, r.useMask);
            // With a mask in use the value column is filler and is not compared.
            if (!c.useMask) {
                EXPECT_EQ(c.value, r.value);
            }
        }
        // Compared for every kind, because -bkgnd without a script expects NONE and still sets the
        // background.
        EXPECT_EQ(c.background, r.background);
        EXPECT_EQ(c.tab, r.backgroundTab);
    }
}

TEST(CommandLine, NullLineIsEmpty) {
    CommandLineRequest r;
    ParseCommandWords(nullptr, &r);
    EXPECT_EQ(NONE, r.kind);
}

// The command line comes from outside: a line at the very end of readable
// memory is read up to its terminator and no further.
TEST(CommandLine, ReadsNothingPastTheTerminator) {
    // sizeof counts bytes and includes the terminator, so the copy ends exactly with it: 18
    // characters, 36 bytes.
    const wchar_t line[] = L"-bkgnd2 \"a b.txt\"";
    GuardedBlock block(sizeof line);
    ASSERT_TRUE(block.Data());
    memcpy(block.Data(), line, sizeof line);
    CommandLineRequest r;
    ParseCommandWords(block.As<wchar_t>(), &r);
    EXPECT_EQ(SCRIPT, r.kind);
    EXPECT_STREQ(L"a b.txt", r.script.CStr());

    const wchar_t open[] = L"\"unclosed quote";
    GuardedBlock block2(sizeof open);
    memcpy(block2.Data(), open, sizeof open);
    // The request still holds the first line's result, so this parse has to replace the script "a
    // b.txt". Without a closing quote the word runs up to the terminator.
    ParseCommandWords(block2.As<wchar_t>(), &r);
    EXPECT_EQ(SCRIPT, r.kind);
    EXPECT_STREQ(L"unclosed quote", r.script.CStr());
}

// The masks applied to a read-back value give the outputs (bits 0..11; the
// bits above stay as they were).
TEST(CommandLine, MaskPatterns) {
    struct MaskCase {
        const wchar_t* pattern;
        uint32_t before;
        uint32_t after;
    };
    // The last character's rule repeats up to bit 11. Traced for 1.1! on 0xFFF: bit 0 set, bit 1
    // cleared, bit 2 set, bits 3 to 11 inverted to 0, which leaves 0x005.
    static const MaskCase cases[] = {
        {L"1.1!", 0x000, 0xFFD},  // set 0, clear 1, set 2, invert 3..11
        {L"1.1!", 0xFFF, 0x005},
        {L"x1", 0x000, 0xFFE},  // 0 unchanged, 1..11 on
        {L"x1", 0x001, 0xFFF},
        {L"0", 0xFFF, 0x000},  // the rule of the only character for all 12
        {L"o", 0x000, 0xFFF},
        {L"O.", 0x0F0, 0x001},
        {L"\x043E\x041E.", 0x000, 0x003},  // Cyrillic о and О are on
        {L"!", 0xA5A, 0x5A5},
        {L"x", 0x123, 0x123},
        {L"", 0x456, 0x456},
        {L"1", 0xFFFFF000, 0xFFFFFFFF},  // bits 12..31 unchanged
        {L"0", 0xFFFFF000, 0xFFFFF000},
        {L"xxxxxxxxxxxx1", 0x0, 0x1000},  // a 13th character sets bit 12, nothing repeats past 11
        {L"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx1", 0x0, 0x80000000},  // character 32 is bit 31
        {L"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx1", 0x0, 0x0},        // a 33rd is ignored
    };
    for (const MaskCase& c : cases) {
        uint32_t one = 0, zero = 0;
        BuildOutputMask(c.pattern, &one, &zero);
        const std::wstring p(c.pattern);
        EXPECT_EQ(c.after, ApplyMask(c.before, one, zero))
            << "pattern [" << std::string(p.begin(), p.end()) << "] on 0x" << std::hex << c.before;
    }
}

TEST(CommandLine, DefaultScriptBesideTheProgram) {
    struct PathCase {
        const wchar_t* module;
        const wchar_t* script;
    };
    // 3 characters of root, 990 of folder and 6 of \a.exe make 999, the longest path taken. One
    // more falls back to the bare file name.
    const std::wstring long999 = L"C:\\" + std::wstring(990, L'd') + L"\\a.exe";   // 999
    const std::wstring long1000 = L"C:\\" + std::wstring(991, L'd') + L"\\a.exe";  // 1000
    ASSERT_EQ(999u, long999.size());
    ASSERT_EQ(1000u, long1000.size());
    // Not static like the other tables: two rows point into the local strings above, which end
    // with this test.
    const PathCase cases[] = {
        {L"C:\\Program Files\\Lumora\\brisel.exe", L"C:\\Program Files\\Lumora\\autorun.txt"},
        {L"C:\\brisel.exe", L"C:\\autorun.txt"},
        {L"D:\\\x041F\x0440\x043E\x0433\x0440\x0430\x043C\x043C\x044B\\b.exe",
         L"D:\\\x041F\x0440\x043E\x0433\x0440\x0430\x043C\x043C\x044B\\autorun.txt"},
        {L"C:\\a", L"C:\\autorun.txt"},  // 4 characters: the shortest taken
        {L"C:\\", L"autorun.txt"},       // 3 characters: too short
        {L"b.exe", L"autorun.txt"},      // no folder
        {L"", L"autorun.txt"},
        {nullptr, L"autorun.txt"},
        {long999.c_str(), nullptr},  // taken
        {long1000.c_str(), L"autorun.txt"},
    };
    for (const PathCase& c : cases) {
        const LetStringW got = DefaultScriptPath(c.module);
        // A null script marks a row whose expected path is built from the module: 993 characters
        // of folder plus 12 of \autorun.txt give 1005, so the result may be longer than the module
        // path.
        if (c.script) {
            EXPECT_STREQ(c.script, got.CStr());
        } else {
            const std::wstring folder =
                std::wstring(c.module).substr(0, std::wstring(c.module).rfind(L'\\'));
            EXPECT_EQ(folder + L"\\autorun.txt", std::wstring(got.CStr()));
        }
    }
}
