// The Play page's status text. Pure: no window, no main object.
#include "playstatus.h"

// A null path counts as empty. 45 characters are shown whole; 46 become 10 + 3 + 30 = 43. As
// kShortenFrom exceeds head plus tail, the two parts never overlap.
LetStringW ShortenScriptPath(const wchar_t* path) {
    LetStringW whole(path ? path : L"");
    const uint32_t n = whole.Length();
    if (n < kShortenFrom)
        return whole;
    LetStringW shown = whole.Left(kShortenHead);
    shown += L"...";
    shown += whole.Right(kShortenTail);
    return shown;
}

// The mark follows the path directly, and null texts leave their line empty.
LetStringW ScriptStatusText(const wchar_t* prefix, const wchar_t* path, bool memoryScript,
                            const wchar_t* kernelLine, const wchar_t* compilerLine) {
    LetStringW text(prefix ? prefix : L"");
    text += ShortenScriptPath(path);
    if (memoryScript)
        text += L"*";
    text += L"\r\n";
    text += kernelLine ? kernelLine : L"";
    text += L"\r\n";
    text += compilerLine ? compilerLine : L"";
    return text;
}
