// The Play page's status text: the script path as the status shows it and
// the three lines. Pure: no window, no main object.
#pragma once

#include <stdint.h>

#include "letstringw.h"

// Paths of this many characters or more are shown shortened.
const uint32_t kShortenFrom = 46;
const uint32_t kShortenHead = 10;
const uint32_t kShortenTail = 30;

// The script path as the status shows it: whole below kShortenFrom
// characters, else its first 10 characters, "..." and its last 30.
LetStringW ShortenScriptPath(const wchar_t* path);

// The status text: prefix, the shortened path, "*" for a script held in
// memory (sent by the debugger and not saved), then the kernel line and the
// compiler line, each on a line of its own.
LetStringW ScriptStatusText(const wchar_t* prefix, const wchar_t* path, bool memoryScript,
                            const wchar_t* kernelLine, const wchar_t* compilerLine);
