// The text stream reads a plain memory stream in place; any other stream
// byte by byte. Both must give the same lines, results and positions, and
// GetLine must give the same text into a string that already has room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "letstream.h"
#include "lettextstream.h"

namespace {

// A memory stream of another type: the text stream reads it byte by byte.
class ByteMemory : public LetMemoryStream {};

struct Step {
    bool scanned;
    long long position;
    bool operator==(const Step& o) const { return scanned == o.scanned && position == o.position; }
};

struct Result {
    std::vector<Step> steps;
    std::vector<std::pair<unsigned, unsigned>> lines;
    bool operator==(const Result& o) const { return steps == o.steps && lines == o.lines; }
};

void PrintTo(const Result& r, std::ostream* os) {
    for (const auto& l : r.lines)
        *os << "{" << l.first << "," << l.second << "}";
    *os << " positions";
    for (const Step& s : r.steps)
        *os << " " << (s.scanned ? "" : "!") << s.position;
}

void Fill(LetMemoryStream& m, const std::string& bytes, long long from) {
    if (!bytes.empty())
        m.Write(bytes.data(), (unsigned)bytes.size());
    m.Seek(from);
}

// Scans the stream to its end; with mix, every third step is a ReadLine,
// which shares the line-end rules.
void ScanAll(LetTextStream& text, LetStream& s, bool mix, Result& r) {
    text.Attach(&s);
    LetStringW line;
    for (unsigned i = 0; i < 1000; i++) {
        bool got = mix && i % 3 == 2 ? text.ReadLine(line) : text.ScanLine();
        r.steps.push_back({got, s.Tell()});
        if (!got)
            break;
    }
}

void Table(const LetTextStream& text, Result& r) {
    for (unsigned i = 0; i < text.LineCount(); i++)
        r.lines.push_back({text.Place(i).start, text.Place(i).length});
}

// Bytes of a, b, CR and LF from a fixed seed, so that every pair of line
// ends occurs in every place.
std::string Noise(unsigned seed, unsigned n) {
    static const char kBytes[] = {'a', 'b', '\r', '\n'};
    std::string s;
    for (unsigned i = 0; i < n; i++) {
        seed = seed * 1103515245u + 12345u;
        s += kBytes[(seed >> 16) & 3];
    }
    return s;
}

TEST(TextStreamPaths, MemoryScanMatchesByteReads) {
    std::vector<std::string> texts = {
        "",
        "a\r\nb\r\n",
        "a\rb\r",
        "a\n\nb",
        "a\r\r\nb",
        "\nabc",
        "\r\na",
        "ab\r\ncd",
        "\r",
        "\n\r",
        "\r\n\r\n",
        "x",
        std::string(300, 'y') + "\n" + std::string(5, 'z'),
    };
    for (unsigned seed = 1; seed <= 40; seed++)
        texts.push_back(Noise(seed, seed * 3));
    for (const std::string& bytes : texts) {
        for (long long from : {0LL, 1LL, 3LL}) {
            for (bool mix : {false, true}) {
                SCOPED_TRACE(::testing::Message() << "bytes of length " << bytes.size() << " from "
                                                  << from << (mix ? " with ReadLine" : ""));
                LetMemoryStream plain;
                ByteMemory other;
                Fill(plain, bytes, from);
                Fill(other, bytes, from);
                LetTextStream a, b;
                Result ra, rb;
                ScanAll(a, plain, mix, ra);
                ScanAll(b, other, mix, rb);
                Table(a, ra);
                Table(b, rb);
                EXPECT_EQ(rb, ra);
            }
        }
    }
}

// The line-end pair carries over from one scan to the next on both paths:
// a table scanned, emptied and scanned again from a later position.
TEST(TextStreamPaths, PairCarriesOverOnBothPaths) {
    const std::string bytes = "a\r\nb\n\rc\r\r";
    for (unsigned split = 0; split <= bytes.size(); split++) {
        SCOPED_TRACE(split);
        LetMemoryStream plain;
        ByteMemory other;
        Fill(plain, bytes, 0);
        Fill(other, bytes, 0);
        LetTextStream a, b;
        a.Attach(&plain);
        b.Attach(&other);
        Result ra, rb;
        while (plain.Tell() < (long long)split && a.ScanLine())
            ra.steps.push_back({true, plain.Tell()});
        while (other.Tell() < (long long)split && b.ScanLine())
            rb.steps.push_back({true, other.Tell()});
        a.ClearLines();
        b.ClearLines();
        while (a.ScanLine())
            ra.steps.push_back({true, plain.Tell()});
        while (b.ScanLine())
            rb.steps.push_back({true, other.Tell()});
        Table(a, ra);
        Table(b, rb);
        EXPECT_EQ(rb, ra);
    }
}

// One string takes line after line: longer, shorter, empty and non-ASCII
// lines each give exactly the text of their bytes.
TEST(TextStreamPaths, GetLineIntoOneString) {
    const std::string lines[] = {
        "a long first line of text", "short",     "", "caf\xE9 au lait", "x",
        std::string(200, 'w'),       "tab\there",
    };
    std::string bytes;
    for (const std::string& l : lines)
        bytes += l + "\r\n";
    LetMemoryStream memory;
    Fill(memory, bytes, 0);
    LetTextStream text;
    text.Attach(&memory);
    while (text.ScanLine()) {
    }
    ASSERT_EQ(8u, text.LineCount());
    LetStringW into;
    for (unsigned pass = 0; pass < 2; pass++) {
        for (unsigned i = 0; i < 7; i++) {
            unsigned k = pass ? 6 - i : i;
            SCOPED_TRACE(k);
            LetStringW expected;
            expected.FromAnsi(lines[k].data(), (unsigned)lines[k].size());
            text.GetLine(into, k);
            ASSERT_EQ(expected.Length(), into.Length());
            EXPECT_EQ(std::wstring(expected.CStr()), std::wstring(into.CStr()));
        }
    }
    EXPECT_EQ(0u, text.GetLine(into, 7).Length());
    EXPECT_EQ(0u, text.GetLine(into, 8).Length());
}

// A memory stream of a derived type is still read by GetLine.
TEST(TextStreamPaths, GetLineFromDerivedMemory) {
    ByteMemory memory;
    Fill(memory, "one\ntwo", 0);
    LetTextStream text;
    text.Attach(&memory);
    while (text.ScanLine()) {
    }
    LetStringW line;
    EXPECT_STREQ(L"two", text.GetLine(line, 1).CStr());
}

}  // namespace
