// The web links' query string and addresses.
#include <gtest/gtest.h>

#include <string>

#include "about.h"

namespace {

// Checks the text functions behind the web links by themselves, with no window, registry or
// browser. Query and Target wrap the two functions and return the buffer as a string, so the
// tables can compare whole texts. Further checks cover identifiers that are too long, buffers that
// are too small and link numbers that have no address.
std::wstring Query(const QueryFields& f, uint32_t chars = kWebTextChars) {
    wchar_t buffer[kWebTextChars];
    FormatBriselQuery(f, buffer, chars);
    return buffer;
}

// Drops the function's result and returns the buffer, so the rows for unknown links also show that
// it is left as an empty text.
std::wstring Target(uint32_t link, bool russian, const wchar_t* query) {
    wchar_t buffer[kWebTextChars];
    WebLinkTarget(link, russian, query, buffer, kWebTextChars);
    return buffer;
}

const std::wstring kSite = kProjectSite;

}  // namespace

TEST(WebLinks, QueryFields) {
    struct QueryCase {
        QueryFields f;
        const wchar_t* expected;
    };
    // Null ids leave their fields empty but keep the names. The build number is printed as one
    // decimal: 0x00010002 is 65536 + 2 = 65538. Ids are encoded as UTF-8 bytes, so U+0416 becomes
    // %D0%96.
    const QueryCase cases[] = {
        // the program's third run on Windows 6.1, language Auto
        {{0, 0, L"q6fgXX", L"a1b2c3", 3, 14, 6, 1}, L"?c=0&l=0&i=q6fgXX&r=a1b2c3&t=3&b=14&v=6.1"},
        {{1, 1049, L"abcdef", L"ABCDEF", 12, 0x00010002, 5, 1},
         L"?c=1&l=1049&i=abcdef&r=ABCDEF&t=12&b=65538&v=5.1"},
        {{4, 1040, nullptr, nullptr, 0, 0, 10, 0}, L"?c=4&l=1040&i=&r=&t=0&b=0&v=10.0"},
        // stored ids that are not plain letters and digits are encoded
        {{3, 1033, L"a&b=c d", L"\x0416%", 1, 1, 6, 2},
         L"?c=3&l=1033&i=a%26b%3Dc%20d&r=%D0%96%25&t=1&b=1&v=6.2"},
    };
    for (const QueryCase& c : cases)
        EXPECT_EQ(std::wstring(c.expected), Query(c.f));
}

TEST(WebLinks, QueryIdsAreBounded) {
    const std::wstring longId(500, L'z');
    const QueryFields f = {0, 0, longId.c_str(), L"r", 1, 1, 6, 1};
    const std::wstring q = Query(f);
    // An id is cut to kQueryIdChars characters, and the fields after it stay complete.
    EXPECT_EQ(L"?c=0&l=0&i=" + std::wstring(kQueryIdChars, L'z') + L"&r=r&t=1&b=1&v=6.1", q);

    // A buffer one character too small for the query gives an empty text.
    const QueryFields g = {0, 0, L"abcdef", L"abcdef", 3, 14, 6, 1};
    const std::wstring whole = Query(g);
    // The query has 41 characters, so 42 are needed with the terminator; the returned length does
    // not count it.
    const uint32_t need = static_cast<uint32_t>(whole.size()) + 1;
    wchar_t exact[128];
    EXPECT_EQ(whole.size(), FormatBriselQuery(g, exact, need));
    EXPECT_EQ(whole, std::wstring(exact));
    wchar_t small[128];
    EXPECT_EQ(0u, FormatBriselQuery(g, small, need - 1));
    EXPECT_EQ(L"", std::wstring(small));
}

TEST(WebLinks, Targets) {
    const wchar_t* q = L"?c=0&l=0";
    struct TargetCase {
        uint32_t link;
        bool russian;
        std::wstring expected;
    };
    // Links 1 and 2 go to the bare sites, 3 and 4 gain "ru/" for Russian, and 100 ignores the
    // query. In the mail text spaces and line breaks are encoded, but Russian letters stay as they
    // are.
    const TargetCase cases[] = {
        {1, false, kSite + q},
        {1, true, kSite + q},
        {2, false, std::wstring(kMakerSite) + q},
        {3, false, kSite + L"audio/" + q},
        {3, true, kSite + L"ru/audio/" + q},
        {4, false, kSite + L"raw-generic-serial-output/" + q},
        {4, true, kSite + L"ru/raw-generic-serial-output/" + q},
        {100, false,
         std::wstring(L"mailto:") + kFeedbackAddress +
             L"?subject=Lumora-0.2.9%20feedback&body=Nice%20day,%0D%0A%0D%0A"},
        {100, true,
         std::wstring(L"mailto:") + kFeedbackAddress +
             L"?subject=Lumora-0.2.9%20\x043E\x0431\x0440\x0430\x0442\x043D\x0430\x044F"
             L"%20\x0441\x0432\x044F\x0437\x044C&body=\x0414\x043E\x0431\x0440\x044B\x0439"
             L"%20\x0434\x0435\x043D\x044C,%0D%0A%0D%0A"},
        {0, false, L""},
        {5, false, L""},
        {99, true, L""},
        {101, false, L""},
    };
    for (const TargetCase& c : cases)
        EXPECT_EQ(c.expected, Target(c.link, c.russian, q))
            << "link " << c.link << " ru " << c.russian;
    EXPECT_FALSE(WebLinkTarget(5, false, q, nullptr, 0));
    wchar_t tiny[8];
    EXPECT_FALSE(WebLinkTarget(1, false, q, tiny, 8));
    EXPECT_EQ(L"", std::wstring(tiny));
    EXPECT_EQ(0u, kSite.rfind(L"https://", 0));
    // Paths such as "audio/" are appended directly, so the site has to end in a slash.
    EXPECT_EQ(L'/', kSite.back());
}
