// The command line of the engine. The stand-alone program passes the wide
// command line the launcher hands over; in a player it is empty. It can set
// the outputs once and end the program at once (the one-shot options -mask,
// -on, -off), start the program hidden with a chosen tab (-bkgnd, -bkgnd1,
// -bkgnd2) and name the script file; without one the script is
// "autorun.txt" in the folder of the process's program file.
//
// The parsing (ParseCommandWords, BuildOutputMask, DefaultScriptPath) is
// pure; ParseCommandLine carries the result out on the user-interface
// thread before any window exists.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "letstringw.h"
#include "portaccess.h"

class kbBrisel;

// The outputs a one-shot option may touch: every output of the LPT port.
const uint32_t kOneShotWidth = LPT_MAX_WIDTH;
// Longest module path taken for the default script, in characters.
const uint32_t kModulePathChars = 1024;
const wchar_t kDefaultScriptName[] = L"autorun.txt";

// What the command line asks for.
struct CommandLineRequest {
    enum Kind : uint32_t {
        NONE = 0,      // empty: the default script
        SCRIPT = 1,    // a script file (script)
        ONE_SHOT = 2,  // write value (or the mask's result) and end
    };
    uint32_t kind = NONE;
    // ONE_SHOT: the value written, or with useMask, the mask applied to the
    // port's read-back value.
    uint32_t value = 0;
    uint32_t useMask = 0;
    uint32_t ifOne = 0;
    uint32_t ifZero = 0;
    // A background option was given: start hidden on backgroundTab (0 as
    // saved, 1 Play, 2 Music).
    uint32_t background = 0;
    uint32_t backgroundTab = 0;
    // SCRIPT: the file as written (quotes removed).
    LetStringW script;
};

// Splits the command line (words separated by spaces and tabs, a run in
// double quotes one word without its quotes, ";" outside quotes starts a
// comment to the end) and reads the option and the script. Options follow
// one leading "-", "/" or "\" and are compared without regard to case.
void ParseCommandWords(const wchar_t* commandLine, CommandLineRequest* out);

// The masks of a -mask pattern: character i sets the rule for bit i ("1",
// "o", "O", Cyrillic о and О on; "0", "." off; "!" inverted; any other
// unchanged); the last character's rule is repeated up to bit 11, bits 12
// to 31 beyond the pattern stay unchanged. An empty pattern changes nothing.
void BuildOutputMask(const wchar_t* pattern, uint32_t* ifOne, uint32_t* ifZero);

// The default script for a program file path: its folder followed by
// "autorun.txt" when the path is 4..999 characters and the folder 3..999,
// else "autorun.txt" alone.
LetStringW DefaultScriptPath(const wchar_t* modulePath);

// Sets the kernel's script to the default, then carries the command line
// out: 1 when a one-shot option wrote the outputs (the start-up then ends
// the program with exit code 0 without creating windows), else 0. A
// background option clears g_ShowAtStart and sets g_BackgroundTab.
uint32_t ParseCommandLine(kbBrisel* main, const wchar_t* commandLine);
