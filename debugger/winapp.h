// winapp.h - the application object of a one-window program: start-up,
// then the message loop, which gives the program the first look at every
// message, translates the main window's accelerators and runs the idle
// updates (command states of the bars, key indicators) whenever the queue
// has run empty after a message that may have changed them.
#pragma once

#include <windows.h>

class AppBase {
public:
    AppBase();
    virtual ~AppBase();

    // Builds the program's windows; false ends the program at once.
    virtual bool InitInstance() = 0;
    // First look at a message taken from the queue; true consumes it.
    virtual bool PreTranslateMessage(MSG* msg) { return false; }
    // The queue is empty after a message that may have changed what the
    // bars show.
    virtual void OnIdle() {}

    // InitInstance, then the loop until WM_QUIT; the exit code.
    int Run();
    // One message taken from the queue: first look, accelerators, dispatch.
    void ProcessMessage(MSG* msg);
    // Whether a message is followed by the idle updates.
    static bool WakesIdle(const MSG& msg);

    HINSTANCE instance;
    HWND mainWindow;      // the frame, target of the accelerators
    HACCEL accelerators;  // null: none

    // The one application object of the process (null before it is built).
    static AppBase* Current() { return current; }

private:
    static AppBase* current;
};
