// The text stream: the line-splitting table, files in a row, line texts,
// numbers and the writers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "letstream.h"
#include "letstring.h"
#include "lettextstream.h"

namespace {

// Start is a byte offset into the stream, and the length leaves out the line-end bytes. The two
// operators let the test library compare and print whole vectors of lines.
struct Line {
    unsigned start;
    unsigned length;
    bool operator==(const Line& o) const { return start == o.start && length == o.length; }
};

std::ostream& operator<<(std::ostream& os, const Line& l) {
    return os << "{" << l.start << "," << l.length << "}";
}

// The table goes on growing until ClearLines, so the result covers the lines scanned since then.
std::vector<Line> Scan(LetTextStream& text) {
    while (text.ScanLine()) {
    }
    std::vector<Line> lines;
    for (unsigned i = 0; i < text.LineCount(); i++)
        lines.push_back({text.Place(i).start, text.Place(i).length});
    return lines;
}

std::vector<Line> ScanBytes(const std::string& bytes) {
    LetMemoryStream memory;
    memory.Write(bytes.data(), (unsigned)bytes.size());
    // Writing has moved the position to the end; without the rewind the scan would find nothing.
    memory.Rewind();
    LetTextStream text;
    text.Attach(&memory);
    return Scan(text);
}

// An empty line's record starts just behind the line-end byte that ends it.
struct SplitCase {
    const char* name;
    std::string bytes;
    std::vector<Line> lines;
};

TEST(TextStream, LineSplittingTable) {
    // CR and LF side by side count as one end, in either order; equal bytes count as two. In
    // "a\r\r\nb" the CR at 1 ends "a", the CR at 2 ends an empty line recorded at 3, the LF at 3
    // belongs to that CR, and b starts at 4. "a\r\nb\r\n" gets an empty last record, {6, 0};
    // "a\rb\r" does not.
    const SplitCase cases[] = {
        {"empty stream", "", {}},
        {"a CR LF b CR LF", "a\r\nb\r\n", {{0, 1}, {3, 1}, {6, 0}}},
        {"a CR b CR", "a\rb\r", {{0, 1}, {2, 1}}},
        {"a LF b LF", "a\nb\n", {{0, 1}, {2, 1}}},
        {"a LF LF b", "a\n\nb", {{0, 1}, {3, 0}, {3, 1}}},
        {"a CR CR b", "a\r\rb", {{0, 1}, {3, 0}, {3, 1}}},
        {"a CR CR LF b", "a\r\r\nb", {{0, 1}, {3, 0}, {4, 1}}},
        {"a LF CR b", "a\n\rb", {{0, 1}, {3, 1}}},
        {"LF abc", "\nabc", {{1, 0}, {1, 3}}},
        {"CR LF a", "\r\na", {{1, 0}, {2, 1}}},
        {"last line without an end", "ab\r\ncd", {{0, 2}, {4, 2}}},
        {"a CR LF CR LF b", "a\r\n\r\nb", {{0, 1}, {3, 0}, {5, 1}}},
        {"single CR", "\r", {{1, 0}}},
        {"mark stays in line 1", "\xEF\xBB\xBFx\r\ny", {{0, 4}, {6, 1}}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(c.lines, ScanBytes(c.bytes)) << c.name;
}

// A second stream attached after a first one that ended in CR starts with
// a line end of its own: its first empty line is kept.
TEST(TextStream, TwoFilesInARow) {
    LetMemoryStream first, second;
    first.Write("a\r", 2);
    first.Rewind();
    second.Write("\nb", 2);
    second.Rewind();
    LetTextStream text;
    text.Attach(&first);
    EXPECT_EQ((std::vector<Line>{{0, 1}}), Scan(text));
    // Without clearing, the record {0, 1} would come back in front of the second scan. The LF must
    // not be taken as the partner of the earlier CR, or {1, 0} would be missing.
    text.ClearLines();
    text.Attach(&second);
    EXPECT_EQ((std::vector<Line>{{1, 0}, {1, 1}}), Scan(text));
}

TEST(TextStream, NoStream) {
    LetTextStream text;
    EXPECT_FALSE(text.Attach(nullptr));
    EXPECT_FALSE(text.ScanLine());
    unsigned v = 5;
    EXPECT_FALSE(text.ReadNumber(v, false));
    EXPECT_EQ(0u, v);
    EXPECT_FALSE(text.WriteNewline());
}

TEST(TextStream, GetLineMakesTheText) {
    LetMemoryStream memory;
    const char bytes[] = "first\r\nsecond caf\xE9\r\n\r\nlast";
    // The -1 leaves out the literal's terminator, which would otherwise become part of the last
    // line.
    memory.Write(bytes, sizeof bytes - 1);
    memory.Rewind();
    LetTextStream text;
    text.Attach(&memory);
    Scan(text);
    ASSERT_EQ(4u, text.LineCount());
    LetStringW line;
    EXPECT_STREQ(L"first", text.GetLine(line, 0).CStr());
    EXPECT_STREQ(L"second caf\x00E9", text.GetLine(line, 1).CStr());
    EXPECT_STREQ(L"", text.GetLine(line, 2).CStr());
    EXPECT_STREQ(L"last", text.GetLine(line, 3).CStr());
    // Plain ASCII that a statistical UTF-16 test could misread stays ANSI.
    EXPECT_EQ(5u, text.GetLine(line, 0).Length());
    EXPECT_EQ(0u, text.GetLine(line, 4).Length());
    EXPECT_EQ(0u, text.GetLine(line, 0xFFFFFFFFu).Length());
}

TEST(TextStream, ReadLineGathersLongLines) {
    std::string longLine(300, 'x');
    longLine[0] = 'A';
    longLine[299] = 'Z';
    std::string bytes = "short\n" + longLine + "\r\nend";
    LetMemoryStream memory;
    memory.Write(bytes.data(), (unsigned)bytes.size());
    memory.Rewind();
    LetTextStream text;
    text.Attach(&memory);
    LetStringW line;
    ASSERT_TRUE(text.ReadLine(line));
    EXPECT_STREQ(L"short", line.CStr());
    ASSERT_TRUE(text.ReadLine(line));
    EXPECT_EQ(300u, line.Length());
    EXPECT_EQ(L'A', line.FirstChar());
    EXPECT_EQ(L'Z', line.LastChar());
    ASSERT_TRUE(text.ReadLine(line));
    EXPECT_STREQ(L"end", line.CStr());
    EXPECT_FALSE(text.ReadLine(line));
    ASSERT_EQ(3u, text.LineCount());
    // ReadLine fills the same table as ScanLine: one record for the long line with its full
    // length.
    EXPECT_EQ(300u, text.Place(1).length);
}

TEST(TextStream, ReadNumber) {
    // Bytes before the first digit are passed over. A minus counts only in signed mode and
    // directly before the digits, and eight digits are the limit.
    struct Case {
        const char* bytes;
        bool isSigned;
        bool ok;
        unsigned value;
    } cases[] = {
        {"x-42y", true, true, (unsigned)-42},
        {"x-42y", false, true, 42},
        {"-x42", true, true, 42},  // another byte clears the sign
        {"12345678", false, true, 12345678},
        {"123456789", false, false, 0},  // a ninth digit
        {"abc", false, false, 0},
        {"", false, false, 0},
        {"7", true, true, 7},
    };
    for (const Case& c : cases) {
        LetMemoryStream memory;
        memory.Write(c.bytes, (unsigned)strlen(c.bytes));
        memory.Rewind();
        LetTextStream text;
        text.Attach(&memory);
        unsigned v = 99;
        EXPECT_EQ(c.ok, text.ReadNumber(v, c.isSigned)) << c.bytes;
        if (c.ok)
            EXPECT_EQ(c.value, v) << c.bytes;
    }
    LetMemoryStream memory;
    memory.Write("a 10 b -3 c", 11);
    memory.Rewind();
    LetTextStream text;
    text.Attach(&memory);
    // Each read goes on where the last one stopped: 10, then -3. After that only " c" remains, and
    // without a digit the answer is -1.
    EXPECT_EQ(10u, text.ReadUnsigned());
    EXPECT_EQ(-3, text.ReadSigned());
    EXPECT_EQ(-1, text.ReadSigned());
}

TEST(TextStream, DetectBom) {
    // The encoding is 1 for FE FF and 2 for FF FE, and the position then stands behind the mark;
    // without a mark it ends at 0. The lengths are explicit because the bytes include zeros. The
    // second literal is split, as the a would be read as one more hex digit of \xFE.
    struct Case {
        std::string bytes;
        unsigned encoding;
        long long position;
    } cases[] = {
        {std::string("\xFE\xFF\0a", 4), 1, 2},
        {std::string("\xFF\xFE"
                     "a\0",
                     4),
         2, 2},
        {std::string("ab"), 0, 0},
        {std::string("a"), 0, 0},
    };
    for (const Case& c : cases) {
        LetMemoryStream memory;
        memory.Write(c.bytes.data(), (unsigned)c.bytes.size());
        memory.Rewind();
        LetTextStream text;
        text.Attach(&memory);
        text.DetectBom();
        EXPECT_EQ(c.encoding, text.Encoding());
        EXPECT_EQ(c.position, memory.Tell());
    }
}

TEST(TextStream, Writers) {
    LetMemoryStream memory;
    LetTextStream text;
    text.Attach(&memory);
    EXPECT_TRUE(text.WriteLine("abc"));
    EXPECT_TRUE(text.Write(LetString(L"wide")));
    EXPECT_TRUE(text.WriteChar(' '));
    EXPECT_TRUE(text.WriteNumber(-12));
    EXPECT_TRUE(text.WriteFirstByte(LetString("Qrs")));
    EXPECT_FALSE(text.WriteFirstByte(LetString("")));
    EXPECT_TRUE(text.WriteByteAt("!"));
    EXPECT_TRUE(text.WriteBytes("\0x", 2));
    EXPECT_TRUE(text.WriteLine(LetString("end")));
    // The sum is 5 + 4 + 1 + 3 + 1 + 1 + 2 + 5 = 22 bytes, given as a number because the zero from
    // WriteBytes would end the literal early. The refused empty string adds nothing.
    EXPECT_EQ(std::string("abc\r\nwide -12Q!\0xend\r\n", 22),
              std::string(memory.CStr(), memory.Length()));
}

}  // namespace
