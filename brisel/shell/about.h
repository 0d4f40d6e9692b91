// The About box, hyperlinks and web links. Every web link carries a query
// string that tells the pages the host, the language, the installation and
// the run. A page opens on a thread of its own so that the user interface
// never waits for the shell.
//
// The query and the link targets (FormatBriselQuery, WebLinkTarget) are
// pure; OpenWebPage builds the address on the calling thread (it reads the
// main object) and hands an owned copy to the browser thread.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "ids_about.h"

class kbBrisel;

// Link numbers of OpenWebPage.
enum : uint32_t {
    LINK_PROJECT = 1,      // the project's web site
    LINK_MAKER = 2,        // the maker's web site
    LINK_AUDIO_HELP = 3,   // the page about recording inputs
    LINK_SERIAL_HELP = 4,  // the serial output plug-in's page
    LINK_FEEDBACK = 100    // a feedback mail
};

// Size of the query and address buffers, in UTF-16 characters.
const uint32_t kWebTextChars = 1024;
// Most characters of the install and run ids put into a query (they are six
// characters; a damaged stored value cannot fill the address).
const uint32_t kQueryIdChars = 32;

extern const wchar_t kProjectSite[];  // "https://...", with a trailing "/"
extern const wchar_t kMakerSite[];
extern const wchar_t kFeedbackAddress[];

// What the query tells.
struct QueryFields {
    uint32_t hostCode;
    int32_t langId;            // 0 for Auto
    const wchar_t* installId;  // may be null
    const wchar_t* runId;      // may be null
    uint32_t runCounter;
    uint32_t build;  // fileVersionLS of the engine library
    uint32_t windowsMajor;
    uint32_t windowsMinor;
};

// "?c=%d&l=%d&i=%s&r=%s&t=%d&b=%d&v=%d.%d" into out (chars including the
// NUL), i and r percent-encoded (UTF-8) and cut at kQueryIdChars. Result
// the length; an address that does not fit gives 0 and an empty text.
uint32_t FormatBriselQuery(const QueryFields& fields, wchar_t* out, uint32_t chars);

// The address of link n for the language (russian: the Russian pages and
// mail text) with the query appended (not to the mail). False, and an empty
// text, for a number not in the table or an address that does not fit.
bool WebLinkTarget(uint32_t link, bool russian, const wchar_t* query, wchar_t* out, uint32_t chars);

// The main object's query: its host code, the user-interface language (0
// while the language is Auto), its install id, run id and run counter, the
// library's build and the Windows version. Result the length.
uint32_t BriselQuery(kbBrisel* main, wchar_t* out, uint32_t chars);

// Makes a static control a hyperlink: dark blue text, the hand cursor,
// underlined while the mouse is over it, clicks as commands (SS_NOTIFY).
void MakeHyperlink(HWND control);
LRESULT CALLBACK HyperlinkParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK HyperlinkStaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Opens web link `link` in the user's default program on a thread of its
// own; result 0. Nothing opens for 0, a number not in the table, or while
// the engine's instance is not set.
uint32_t OpenWebPage(uint32_t link);
// The browser thread: its parameter is an owned copy of the address (freed
// here); it holds a reference on the engine library while it runs.
DWORD WINAPI BrowserThreadFunc(void* address);

// The dialog procedure of template 103 (run modally).
INT_PTR CALLBACK AboutDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
