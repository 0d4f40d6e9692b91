// parvex: drives the 12 LPT outputs from the keyboard and shows them in the
// console as a row and as a ring of 12 "LEDs". No arguments; writes nothing
// to the registry. Exit code 0 after Esc, 1 when the port layer cannot open.
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include <new>

#include "letlock.h"
#include "parvexkeys.h"
#include "parvexport.h"

namespace {

const int kRingX[PARVEX_OUTPUTS] = {10, 15, 19, 20, 19, 15, 10, 5, 1, 0, 1, 5};
const int kRingY[PARVEX_OUTPUTS] = {0, 1, 3, 6, 9, 11, 12, 11, 9, 6, 3, 1};
enum { RING_LEFT = 40, RING_TOP = 3, ROW_LEFT = 4, ROW_TOP = 9, QUIT_ROW = 17 };

// The port object, shared by the main loop and the console control handler
// (which runs on a thread of its own); both use it only under g_portLock.
ParvexPort* g_port;
CRITICAL_SECTION g_portLock;
HANDLE g_out;
CONSOLE_CURSOR_INFO g_cursorInfo = {25, TRUE};
bool g_cursorInfoKept;
COORD g_restoreCursor = {1, 12};

// Writes text at the cursor (to the console, or to a redirected output).
void Put(const char* text) {
    DWORD written = 0;
    DWORD length = static_cast<DWORD>(strlen(text));
    if (!WriteConsoleA(g_out, text, length, &written, nullptr))
        WriteFile(g_out, text, length, &written, nullptr);
}

void PutAt(int x, int y, const char* text) {
    COORD at = {static_cast<SHORT>(x), static_cast<SHORT>(y)};
    SetConsoleCursorPosition(g_out, at);
    Put(text);
}

// Clears the screen and homes the cursor, as the "cls" command does.
void ClearScreen() {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(g_out, &info))
        return;
    DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    COORD home = {0, 0};
    DWORD done = 0;
    FillConsoleOutputCharacterA(g_out, ' ', cells, home, &done);
    FillConsoleOutputAttribute(g_out, info.wAttributes, cells, home, &done);
    SetConsoleCursorPosition(g_out, home);
}

// Draws the row and the ring for value.
void Draw(uint32_t value) {
    char row[PARVEX_OUTPUTS * 2 + 1];
    for (int i = 0; i < PARVEX_OUTPUTS; ++i) {
        row[2 * i] = (value >> i) & 1 ? 'O' : '.';
        row[2 * i + 1] = ' ';
    }
    row[PARVEX_OUTPUTS * 2] = 0;
    PutAt(ROW_LEFT, ROW_TOP, row);
    for (int i = 0; i < PARVEX_OUTPUTS; ++i)
        PutAt(RING_LEFT + kRingX[i], RING_TOP + kRingY[i], (value >> i) & 1 ? "O" : ".");
}

// Reads console input records until a key goes down; its virtual-key code.
// A failing or exhausted input (redirected, closed) ends the tool as Esc does.
WORD ReadKey(HANDLE input) {
    for (;;) {
        INPUT_RECORD record;
        DWORD count = 0;
        if (!ReadConsoleInputW(input, &record, 1, &count) || count == 0)
            return VK_ESCAPE;
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown)
            return record.Event.KeyEvent.wVirtualKeyCode;
    }
}

// The console control handler, also run on Esc: deletes the port object
// once, restores the cursor and says goodbye. FALSE lets the system go on
// (for an interrupt, ending the program).
BOOL WINAPI QuitHandler(DWORD event) {
    ParvexPort* port = nullptr;
    {
        SectionHold hold(g_portLock);
        port = g_port;
        g_port = nullptr;
    }
    delete port;
    SetConsoleCursorPosition(g_out, g_restoreCursor);
    if (g_cursorInfoKept)
        SetConsoleCursorInfo(g_out, &g_cursorInfo);
    PutAt(0, QUIT_ROW, " Quit...\n");
    FlushConsoleInputBuffer(GetStdHandle(STD_INPUT_HANDLE));
    return FALSE;
}

int FailedOpen(HANDLE input) {
    DWORD error = GetLastError();
    if (error == IOERR_WINRING0)
        Put("Can't find winring0 DLLs or access denied");
    else if (error == IOERR_INPOUT32)
        Put("Can't find inpout32 or winring0 DLLs (or winring0 init error)");
    else
        Put("Unknown Error");
    Put("\r\n");
    Put("Press any key to continue...");
    ReadKey(input);
    return 1;
}

}  // namespace

int main() {
    g_out = GetStdHandle(STD_OUTPUT_HANDLE);
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    InitializeCriticalSection(&g_portLock);

    if (!OpenParvexPort())
        return FailedOpen(input);

    SetConsoleTitleW(L"kelbor Parvex 0.1.3");
    ClearScreen();
    ParvexPort* port = new (std::nothrow) ParvexPort;
    if (!port)
        return 0;
    g_port = port;
    SetConsoleCtrlHandler(QuitHandler, TRUE);

    Put(" kelbor parvex - LPT output tester, part of Lumora");
    char line[64];
    if (port->SetWidth(12)) {
        _snprintf(line, sizeof line, "\n Base port: %Xh", static_cast<unsigned>(port->GetBase()));
        line[sizeof line - 1] = 0;
        Put(line);
    } else {
        Put("\n LPT port not found !");
    }
    Put("\n\n Control Buttons:\n  1,2,3,4,5,6,7,8,9,0,-,=\n");
    Put("  Up, Down, Left, Right Arrows\n  Space, F1, F2, ..., F12, Enter, Esc");

    g_cursorInfoKept = GetConsoleCursorInfo(g_out, &g_cursorInfo) != FALSE;
    CONSOLE_CURSOR_INFO hidden = g_cursorInfo;
    hidden.bVisible = FALSE;
    if (g_cursorInfoKept)
        SetConsoleCursorInfo(g_out, &hidden);

    uint32_t value = 0;
    WORD key = '1';
    while (key != VK_ESCAPE) {
        if (ApplyKey(key, &value)) {
            bool alive = false;
            {
                SectionHold hold(g_portLock);
                alive = g_port != nullptr;
                if (alive)
                    g_port->Write(value);
            }
            if (!alive)
                break;  // the control handler has quit
            Draw(value);
        }
        key = ReadKey(input);
    }

    g_restoreCursor = {1, 12};
    QuitHandler(CTRL_C_EVENT);
    ReleaseParvexPort();
    return 0;
}
