// What the stand-in players share: their folder, the simulated port's
// outputs and the check of the music that reaches them.
//
// A player's folder, as a user sets it up: the player program (the test
// program itself, which lives in a folder of its own below bin), the port
// library and the audio library beside it, and vis_brisel.dll in the
// player's plug-in folder. The program runs with its own folder as the
// current folder, as a player started from its shortcut does, so that the
// libraries of bin are not found by accident.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Copies the libraries from bin (the folder above the program's) into the
// program's folder and vis_brisel.dll into <program folder>\<plugins>\, and
// makes the program's folder the current one. The full path of the staged
// vis_brisel.dll; empty when a copy failed.
std::wstring StagePlayerFolder(const wchar_t* plugins);

// The engine's main window in this process (class "BRISEL_PLUGIN"), waited
// for up to waitMs while the calling thread handles its messages; null when
// none appeared.
HWND WaitForEngineWindow(unsigned waitMs = 20000);

// The first descendant of the engine's window of the class, or null.
HWND EngineDescendant(HWND engine, const wchar_t* className);

// Enters tab 0..4 (Play, Music, Manual, Pins, Settings) of the engine's
// window with a click on the tab (the left button's press and release
// posted to the tab control), once the window has its tab control with that
// tab (handling this thread's messages meanwhile). False when it has none
// after waitMs. The tab is entered when the engine's thread takes the click.
bool ShowEngineTab(HWND engine, int tab, unsigned waitMs = 30000);

// The simulated port's 12 output bits at the engine's base address (HKLM
// Software\Qeltor\LPT_port "addr", 888 when not set): the data register
// and the low four bits of the control register, whose bits 0, 1 and 3 the
// port inverts.
unsigned PortOutputs();

// The port's outputs after the renders of a loud beat and of the silence
// after it: more than half of the loud renders light outputs, none beyond
// the 12 LEDs, and the silence ends with every output off.
void ExpectMusicOnPort(const std::vector<unsigned>& loud, const std::vector<unsigned>& quiet);
