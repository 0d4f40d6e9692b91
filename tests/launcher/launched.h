// The launcher as a process in a folder of the test's own: the folder
// filled with files of the build under the names the test gives, the
// process with its exit code and top-level windows, and the files and
// message boxes it leaves.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Every wait for another process (a file, a window, a box's text): up to
// kWaitRounds slices of kWaitSliceMs, 30 s, however busy the machine.
const int kWaitSliceMs = 50;
const int kWaitRounds = 600;

// A file of the build (in the test program's folder) copied under another
// name; a null source makes a folder of that name instead.
struct Placed {
    const wchar_t* source;
    const wchar_t* name;
};

// A fresh folder <bin>\launcher_<pid>\<name>\ holding the placed files.
std::wstring MakeTestFolder(const std::wstring& name, const std::vector<Placed>& files);

// Waits for a file that another process writes and reads it once two reads
// agree (up to kWaitRounds slices); what was read last after that.
std::wstring WaitForFile(const std::wstring& path);

// The longest text among the static controls of a message box: its message.
std::wstring MessageBoxText(HWND box);
// The message of a box that may still be filling its controls: waits until
// it is not empty (up to kWaitRounds slices).
std::wstring WaitForMessageBoxText(HWND box);

// A program started with its quoted path, the arguments and a current
// folder (empty: the test's), and the show code a shortcut hands over
// (kNoShowCode: none, the program's own default). Ended by force when still
// running at the end.
const int kNoShowCode = -1;
class Launched {
public:
    Launched(const std::wstring& exe, const std::wstring& args, const std::wstring& currentFolder,
             int showCode = kNoShowCode);
    ~Launched();
    // The exit code; 0xFFFFFFFF when it did not end within waitMs.
    DWORD Exit(DWORD waitMs = 20000);
    // A top-level window of the process with the title, or of the class
    // (up to kWaitRounds slices); null when none came.
    HWND WaitForWindow(const wchar_t* title);
    HWND WaitForWindowOfClass(const wchar_t* className);

    bool started = false;
    PROCESS_INFORMATION process = {};

private:
    HWND WaitFor(const wchar_t* title, const wchar_t* className);

    Launched(const Launched&) = delete;
    Launched& operator=(const Launched&) = delete;
};
