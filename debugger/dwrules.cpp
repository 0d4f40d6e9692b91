/*
 * Works out the debugger's decisions from the arguments alone. It reads no window and keeps no
 * state, so the caller applies each returned delta, title or colour itself.
 */
#include "dwrules.h"

#include "dwglobals.h"

bool FileStartAccepted(const unsigned char* bytes, size_t count) {
    if (count <= 2)
        return true;
    return (bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF);
}

int ScrollToLineDelta(int line, const ScrollState& s) {
    // M: the largest position; V = maximum - M, the rows of one page less one.
    int page = s.page > 0 ? s.page : 1;
    int largest = s.maximum - page + 1;
    if (largest < s.minimum)
        largest = s.minimum;
    int rows = s.maximum - largest;
    int p = s.position;
    // Line n sits at row n - 1: above the page when n - 1 < P.
    if (line - 1 < p) {
        int target = line - rows / 2 - 1;
        if (target < 0)
            target = 0;
        if (target > largest)
            target = largest;
        return target - p;
    }
    if (line > p + rows) {
        int target = line - 3;
        if (target < 0)
            target = 0;
        return target - p;
    }
    return 0;
}

std::wstring FrameTitle(const wchar_t* document, int windowNumber, bool unsaved, bool prefixStyle,
                        const wchar_t* appTitle) {
    std::wstring app = appTitle ? appTitle : L"";
    if (!document)
        return app;
    std::wstring number;
    if (windowNumber > 0) {
        wchar_t buf[16];
        wsprintfW(buf, L":%d", windowNumber);
        number = buf;
    }
    // Document "a.txt", window 2, unsaved, gives "a.txt:2* - App" here; the other style gives "App
    // - a.txt:2", without the star.
    if (prefixStyle)
        return std::wstring(document) + number + (unsaved ? L"*" : L"") + L" - " + app;
    return app + L" - " + document + number;
}

bool MarkColour(int line, int current, uint32_t flags, int marksOnly, COLORREF* colour) {
    bool set = false;
    if (line == current) {
        *colour = (flags & EDIT_UNSENT) ? kMarkUnsent : kMarkCurrent;
        set = true;
    } else if (marksOnly == 1) {
        *colour = kMarkErased;
        set = true;
    }
    // Comes last because it overrides both cases above: without a current line, every row turns
    // gray.
    if (current == 0) {
        *colour = kMarkNone;
        set = true;
    }
    return set;
}
