// The pure part of the command line: words, options, the -mask pattern and
// the default script path.
#include "commandline.h"

#include "letmask.h"
#include "lettokenizer.h"

namespace {

// Cuts the text at the first ";" that is not inside double quotes.
void CutComment(LetTokenizer& words) {
    // For "a;b.txt" ; note the first semicolon is inside quotes and stays, and the text is cut at
    // the second. An unclosed quote protects everything after it.
    const wchar_t* t = words.CStr();
    const unsigned n = words.Length();
    bool quoted = false;
    for (unsigned i = 0; i < n; ++i) {
        if (t[i] == L'"')
            quoted = !quoted;
        else if (t[i] == L';' && !quoted) {
            words.SetLength(i);
            return;
        }
    }
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// A word of blanks only ends with start equal to end and becomes empty.
void Trim(LetStringW& word) {
    const wchar_t* t = word.CStr();
    unsigned start = 0, end = word.Length();
    while (start < end && IsBlank(t[start]))
        ++start;
    while (end > start && IsBlank(t[end - 1]))
        --end;
    if (start != 0 || end != word.Length())
        word = word.Mid(start, end - start);
}

// Removes the file name from a path as the shell does: "C:\\dir\\x.exe" gives
// "C:\\dir", "C:\\x.exe" gives "C:\\". False when there is nothing to remove.
bool RemoveFileName(wchar_t* path) {
    int last = -1;
    for (int i = 0; path[i]; ++i)
        if (path[i] == L'\\')
            last = i;
    if (last < 0)
        return false;
    // At a drive root the backslash is kept, since "C:" alone would mean the drive's current
    // folder. In "C:\x.exe" last is 2 and the cut falls at index 3.
    const bool driveRoot = last == 2 && path[1] == L':';
    path[driveRoot ? last + 1 : last] = 0;
    return true;
}

// The whole word must match, so "bkgnd1" is not taken for "bkgnd".
bool IsOption(const LetStringW& rest, const wchar_t* name) {
    return lstrcmpiW(rest.CStr(), name) == 0;
}

// The mode of one pattern character.
uint32_t MaskModeOf(wchar_t c) {
    switch (c) {
    case L'1':
    case L'o':
    case L'O':
    case 0x043E:
    case 0x041E:  // Cyrillic о, О
        return MASK_ONE;
    case L'0':
    case L'.':
        return MASK_ZERO;
    case L'!':
        return MASK_INVERT;
    default:
        return MASK_PASS;
    }
}

}  // namespace

void BuildOutputMask(const wchar_t* pattern, uint32_t* ifOne, uint32_t* ifZero) {
    LetMask mask;
    mask.Reset();
    // Starting from MASK_PASS makes a null or empty pattern fill every output with "unchanged".
    uint32_t last = MASK_PASS;
    uint32_t i = 0;
    for (; pattern && pattern[i] && i < kMaskBits; ++i) {
        last = MaskModeOf(pattern[i]);
        mask.SetMode(i, last);
    }
    // Carries on from the bit where the pattern ended: "10" switches bit 0 on and bits 1 to 11
    // off, and "1" alone switches all twelve on. A pattern of twelve or more characters skips this
    // loop.
    for (; i < kOneShotWidth; ++i)
        mask.SetMode(i, last);
    *ifOne = mask.IfOneMask();
    *ifZero = mask.IfZeroMask();
}

void ParseCommandWords(const wchar_t* commandLine, CommandLineRequest* out) {
    *out = CommandLineRequest();
    LetTokenizer words;
    words.SetCharClasses(kCommandLineCharClasses);
    words = commandLine ? commandLine : L"";
    // The comment must go before Split, or its words would be counted as tokens.
    CutComment(words);
    words.Split();

    LetStringW first;
    if (!words.GetToken(first, 0))
        return;
    Trim(first);
    if (first.Length() == 0)
        return;

    const wchar_t lead = first.FirstChar();
    if (lead == L'-' || lead == L'/' || lead == L'\\') {
        // Just one lead character is removed, so "--on" leaves "-on", which matches no option.
        const LetStringW option = first.Mid(1, first.Length() - 1);
        LetStringW next;
        const bool hasNext = words.GetToken(next, 1);
        if (IsOption(option, L"mask")) {
            out->kind = CommandLineRequest::ONE_SHOT;
            // Without a pattern useMask and value both stay 0, so ParseCommandLine writes 0 to the
            // port.
            if (hasNext) {
                out->useMask = 1;
                BuildOutputMask(next.CStr(), &out->ifOne, &out->ifZero);
            }
            return;
        }
        if (IsOption(option, L"on") || IsOption(option, L"off")) {
            out->kind = CommandLineRequest::ONE_SHOT;
            out->value = IsOption(option, L"on") ? 0xFFFFFFFFu : 0;
            return;
        }
        static const wchar_t* const kBackground[3] = {L"bkgnd", L"bkgnd1", L"bkgnd2"};
        for (uint32_t tab = 0; tab < 3; ++tab) {
            if (IsOption(option, kBackground[tab])) {
                out->background = 1;
                out->backgroundTab = tab;
            }
        }
        // Background options and unrecognised ones both arrive here, and the next word is their
        // script: "-bkgnd1 a.txt" gives tab 1 and script a.txt. With no next word kind stays NONE,
        // which keeps the default script, while the background fields remain set.
        if (!hasNext)
            return;
        out->kind = CommandLineRequest::SCRIPT;
        out->script = next;
        return;
    }
    out->kind = CommandLineRequest::SCRIPT;
    out->script = first;
}

LetStringW DefaultScriptPath(const wchar_t* modulePath) {
    const uint32_t length = modulePath ? lstrlenW(modulePath) : 0;
    // At most 999 characters also guarantees that the copy below fits its buffer uncut.
    if (length >= 4 && length <= 999) {
        wchar_t folder[kModulePathChars];
        lstrcpynW(folder, modulePath, kModulePathChars);
        if (RemoveFileName(folder)) {
            const uint32_t folderLength = lstrlenW(folder);
            // "a\b.exe" leaves the one-character folder "a" and so falls through to the bare name.
            if (folderLength >= 3 && folderLength <= 999) {
                LetStringW path(folder);
                // A drive root already ends in a backslash: "C:\x.exe" gives "C:\autorun.txt",
                // while "C:\dir\x.exe" needs one added.
                if (path.LastChar() != L'\\')
                    path += L"\\";
                path += kDefaultScriptName;
                return path;
            }
        }
    }
    return LetStringW(kDefaultScriptName);
}
