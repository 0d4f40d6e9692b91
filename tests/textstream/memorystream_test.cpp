// The memory stream: reads, writes, bounded positions, loading another
// stream and converting a marked UTF-16 content.
#include <gtest/gtest.h>

#include <string>

#include "letstream.h"

namespace {

std::string Content(const LetMemoryStream& m) { return std::string(m.CStr(), m.Length()); }

// A stream at the edge: it claims a size but hands out fewer bytes.
class ShortStream : public LetStream {
public:
    ShortStream(const std::string& bytes, long long claimed) : data(bytes) { streamSize = claimed; }
    bool IsValid(unsigned) override { return true; }
    unsigned Write(const void*, unsigned) override { return 0; }
    unsigned Read(void* out, unsigned n) override {
        // This holds as long as the position is within the data; Seek and Skip here store what
        // they are given.
        unsigned left = (unsigned)(data.size() - (size_t)position);
        unsigned c = n < left ? n : left;
        memcpy(out, data.data() + position, c);
        position += c;
        return c;
    }
    void Reset() override { position = 0; }
    long long Seek(long long p) override { return position = p; }
    long long Skip(int d) override { return position += d; }
    long long Tell() override { return position; }

private:
    std::string data;
};

TEST(MemoryStream, ReadIsBoundedByTheContent) {
    LetMemoryStream m;
    EXPECT_EQ(6u, m.Write("abcdef", 6));
    EXPECT_EQ(6, m.Tell());
    EXPECT_EQ(4, m.Seek(4));
    char out[16] = {0};
    EXPECT_EQ(2u, m.Read(out, 10));
    EXPECT_EQ(std::string("ef"), std::string(out, 2));
    EXPECT_EQ(6, m.Tell());
    EXPECT_EQ(0u, m.Read(out, 10));
    // The largest count must still give 0 at the end, though position plus count would wrap in 32
    // bits.
    EXPECT_EQ(0u, m.Read(out, 0xFFFFFFFFu));
    EXPECT_FALSE(m.IsValid(0));
}

TEST(MemoryStream, WriteAppendsWhateverThePosition) {
    LetMemoryStream m;
    m.Write("abc", 3);
    m.Rewind();
    EXPECT_EQ(0, m.Tell());
    EXPECT_EQ(2u, m.Write("xy", 2));
    EXPECT_EQ("abcxy", Content(m));
    // The bytes go to the end of the content, but the position moves on from where it was: 0 + 2.
    EXPECT_EQ(2, m.Tell());
    EXPECT_EQ(0, m.GetSize());  // the size field is the owner's
}

TEST(MemoryStream, PositionsStayWithinTheContent) {
    LetMemoryStream m;
    m.Write("abcdef", 6);
    // Positions are held between 0 and the length 6, the end included: 3 - 10 gives 0 and 3 + 100
    // gives 6.
    struct Case {
        long long from;
        int delta;
        long long to;
    } cases[] = {{3, -10, 0}, {3, 2, 5}, {3, 100, 6}, {0, -1, 0}, {6, 0, 6}};
    for (const Case& c : cases) {
        m.Seek(c.from);
        EXPECT_EQ(c.to, m.Skip(c.delta)) << c.from << " " << c.delta;
        EXPECT_EQ(c.to, m.Tell());
    }
    EXPECT_EQ(0, m.Seek(-5));
    EXPECT_EQ(6, m.Seek(1000));
    m.Reset();
    EXPECT_EQ(0, m.Tell());
    EXPECT_EQ(0u, m.Length());
}

TEST(MemoryStream, LoadAppendsTheOtherStream) {
    LetMemoryStream file;
    file.Write("12345", 5);
    // Write leaves the size at 0, so the source's size is set by hand. Its position 3 must not
    // matter: the load takes the five bytes from the start.
    file.SetSize(5);
    file.Seek(3);
    LetMemoryStream m;
    m.Write("abc", 3);
    EXPECT_TRUE(m.Load(file));
    EXPECT_EQ("abc12345", Content(m));
    EXPECT_EQ(3, m.Tell());  // own position and size unchanged
    EXPECT_EQ(0, m.GetSize());
}

TEST(MemoryStream, LoadUsesTheCountActuallyRead) {
    ShortStream shortFile("wxyz", 10);
    LetMemoryStream m;
    m.Write("ab", 2);
    // Only 4 of the claimed 10 bytes arrive. Load reports this with false and still keeps them: 2
    // + 4 = 6.
    EXPECT_FALSE(m.Load(shortFile));
    EXPECT_EQ("abwxyz", Content(m));
    EXPECT_EQ(6u, m.Length());
}

TEST(MemoryStream, ConvertUnicode) {
    char mark[8] = {0};
    // What the mark turns into depends on the code page, so the test asks the system for the
    // bytes. The mark is converted like a character and stays in front of the "A".
    int markBytes = WideCharToMultiByte(CP_ACP, 0, L"\xFEFF", 1, mark, sizeof mark, " ", nullptr);
    ASSERT_GT(markBytes, 0);
    LetMemoryStream m;
    m.Write(
        "\xFF\xFE"
        "A\0",
        4);
    EXPECT_EQ(4, m.Tell());
    m.ConvertUnicode();
    EXPECT_EQ(std::string(mark, markBytes) + "A", Content(m));
    EXPECT_EQ((long long)m.Length(), m.GetSize());
    EXPECT_EQ((long long)m.Capacity(), m.GetCapacity());
    // The converted content can be shorter than the old position 4, so the position has to be
    // brought back inside it.
    EXPECT_LE(m.Tell(), (long long)m.Length());
    LetMemoryStream plain;
    plain.Write("text", 4);
    plain.ConvertUnicode();
    EXPECT_EQ("text", Content(plain));
    EXPECT_EQ(4, plain.GetSize());
}

}  // namespace
