// The web links' addresses and their query string. Pure: no window, no
// main object, no shell.
#include "about.h"

#include <stdio.h>

#include "lumoraversion.h"
#include "lumoraweb.h"

// Builds the targets of the web links and the feedback mail as plain text in the caller's buffer.
// FormatBriselQuery percent-encodes the two ids and puts them with the numbers into a text
// starting with "?", the form that WebLinkTarget appends to a page address. Both functions leave
// an empty text when the result does not fit, so a shortened address is never handed back.
const wchar_t kProjectSite[] = L"" LUMORA_SITE;
// The empty L"" in front turns the macro's literal into a wide one.
const wchar_t kMakerSite[] = L"" LUMORA_MAKER_SITE;
const wchar_t kFeedbackAddress[] = L"" LUMORA_FEEDBACK_ADDRESS;

namespace {

// Already percent-encoded: %20 is a space and %0D%0A a line break. Join passes it as an argument,
// so its percent signs are not read as formats.
const wchar_t kMailEnglish[] =
    L"?subject=Lumora-" LUMORA_VERSION_TEXT "%20feedback&body=Nice%20day,%0D%0A%0D%0A";
// A hex escape takes in every hex digit that follows it, so keep a character other than 0-9 and
// A-F after each one.
const wchar_t kMailRussian[] =
    L"?subject=Lumora-" LUMORA_VERSION_TEXT
    "%20\x043E\x0431\x0440\x0430\x0442\x043D\x0430\x044F%20"
    L"\x0441\x0432\x044F\x0437\x044C&body=\x0414\x043E\x0431\x0440\x044B\x0439%20"
    L"\x0434\x0435\x043D\x044C,%0D%0A%0D%0A";

bool IsUnreserved(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') ||
           c == L'-' || c == L'_' || c == L'.' || c == L'~';
}

// Percent-encodes at most kQueryIdChars characters of text (UTF-8 bytes).
void PercentEncode(const wchar_t* text, wchar_t* out, uint32_t chars) {
    static const wchar_t kHex[] = L"0123456789ABCDEF";
    uint32_t n = 0;
    out[0] = 0;
    for (uint32_t i = 0; text && text[i] && i < kQueryIdChars; ++i) {
        const wchar_t c = text[i];
        if (IsUnreserved(c)) {
            if (n + 1 >= chars)
                break;
            out[n++] = c;
            continue;
        }
        char bytes[4];
        // A lone surrogate has no UTF-8 form: it becomes the replacement character.
        const int count =
            WideCharToMultiByte(CP_UTF8, 0, &c, 1, bytes, sizeof bytes, nullptr, nullptr);
        // Tested for the whole character, with room for the NUL, so no escape is cut in half.
        if (count <= 0 || n + 3 * count >= chars)
            break;
        for (int b = 0; b < count; ++b) {
            // One byte gives three characters: é is C3 A9 in UTF-8 and becomes %C3%A9.
            const uint8_t v = static_cast<uint8_t>(bytes[b]);
            out[n++] = L'%';
            out[n++] = kHex[v >> 4];
            out[n++] = kHex[v & 15];
        }
    }
    out[n] = 0;
}

// Copies the parts one after the other into out; false (and an empty text)
// when they do not fit.
bool Join(wchar_t* out, uint32_t chars, const wchar_t* a, const wchar_t* b, const wchar_t* c) {
    if (!out || chars == 0)
        return false;
    const int written = _snwprintf(out, chars, L"%s%s%s", a, b, c ? c : L"");
    // _snwprintf returns a negative number when the text is too long, and exactly chars when it
    // fits without its NUL; both count as failure.
    if (written < 0 || static_cast<uint32_t>(written) >= chars) {
        out[0] = 0;
        return false;
    }
    return true;
}

}  // namespace

uint32_t FormatBriselQuery(const QueryFields& f, wchar_t* out, uint32_t chars) {
    if (!out || chars == 0)
        return 0;
    // Each encoded character takes at most 12 characters (four UTF-8 bytes).
    wchar_t install[kQueryIdChars * 12 + 1];
    wchar_t run[kQueryIdChars * 12 + 1];
    PercentEncode(f.installId, install, sizeof install / sizeof install[0]);
    PercentEncode(f.runId, run, sizeof run / sizeof run[0]);
    // Host 0, language 1033, ids ab and cd, run 7, build 19045 and Windows 10.0 give
    // "?c=0&l=1033&i=ab&r=cd&t=7&b=19045&v=10.0".
    const int written =
        _snwprintf(out, chars, L"?c=%d&l=%d&i=%s&r=%s&t=%d&b=%d&v=%d.%d",
                   static_cast<int>(f.hostCode), static_cast<int>(f.langId), install, run,
                   static_cast<int>(f.runCounter), static_cast<int>(f.build),
                   static_cast<int>(f.windowsMajor), static_cast<int>(f.windowsMinor));
    if (written < 0 || static_cast<uint32_t>(written) >= chars) {
        out[0] = 0;
        return 0;
    }
    return static_cast<uint32_t>(written);
}

bool WebLinkTarget(uint32_t link, bool russian, const wchar_t* query, wchar_t* out,
                   uint32_t chars) {
    const wchar_t* q = query ? query : L"";
    const wchar_t* lang = russian ? L"" LUMORA_RUSSIAN_PAGES : L"";
    wchar_t path[64];
    switch (link) {
    case LINK_PROJECT:
        return Join(out, chars, kProjectSite, q, nullptr);
    case LINK_MAKER:
        return Join(out, chars, kMakerSite, q, nullptr);
    case LINK_AUDIO_HELP:
        // The page macro becomes part of the format string, so it must not contain a percent sign.
        _snwprintf(path, 64, L"%s" LUMORA_AUDIO_PAGE, lang);
        // _snwprintf writes no NUL when it fills the buffer.
        path[63] = 0;
        return Join(out, chars, kProjectSite, path, q);
    case LINK_SERIAL_HELP:
        _snwprintf(path, 64, L"%s" LUMORA_SERIAL_PAGE, lang);
        path[63] = 0;
        return Join(out, chars, kProjectSite, path, q);
    case LINK_FEEDBACK:
        _snwprintf(path, 64, L"mailto:%s", kFeedbackAddress);
        path[63] = 0;
        // The mail text brings its own "?" part, so the query is left out here.
        return Join(out, chars, path, russian ? kMailRussian : kMailEnglish, nullptr);
    default:
        if (out && chars)
            out[0] = 0;
        return false;
    }
}
