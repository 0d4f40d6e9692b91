// The host lifecycle: the one place where the main object is created for a
// host and destroyed again, where a player host gets its own user-interface
// thread, and where each host decides what "close" means.
//
// Creation and destruction take EngineLock (LOCK_LEVEL_OBJECT; they free it only
// when they initialised it themselves) and keep g_Brisel and g_BriselAlive
// in step, because the players' render calls and the recording timer
// thread may run the analysis at any time. Only one main object exists per
// process: the first creator owns it.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "ledpreview.h"
#include "mainobject.h"

// What the Winamp host posts to the player's window for WM_CLOSE and Exit.
const WPARAM WINAMP_CLOSE_COMMAND = 40192;
// The bitmap resource of the Windows Media Player host's picture.
const int WMP_PICTURE_BITMAP = 139;

// Close codes of CloseRequest.
enum : int {
    CLOSE_WINDOW = 0,       // the main window received WM_CLOSE
    CLOSE_PLAYER_EXIT = 1,  // the Exit command inside a player
    CLOSE_SHUTDOWN = 255    // Exit of the stand-alone program, and the shutdown
};

// HOST_WINAMP: closing and Exit hand the request to Winamp
// (WINAMP_CLOSE_COMMAND to the player's window, hostParam); CLOSE_SHUTDOWN
// as kbBrisel.
class IBriselWinampDll : public kbBrisel {
public:
    int CloseRequest(int code) override;
};

// Hosts 2 and 4: closing and Exit hide the main window; 255 as kbBrisel.
class IBriselAIMPDll : public kbBrisel {
public:
    int CloseRequest(int code) override;
};

// Host 3: as the AIMP2 host, with the effect's two picture surfaces.
class IBriselWMPDll : public kbBrisel {
public:
    IBriselWMPDll();
    int CloseRequest(int code) override;

    MemoryBitmap wmpSurface;  // 24-bit DIB section, 257 x 257
    MemoryBitmap wmpPicture;  // bitmap resource 139 of the engine library
    uint32_t wmpShowPicture;  // 1 after construction
    uint32_t wmpFrame;        // 0 after construction
};

// Traces (0x23) "Windows version=%d.%d build %d" with the system's major and
// minor version and build number, the version record filled first.
void TraceWindowsVersion();

// Creates the main object of the host's class (0 kbBrisel, 1 Winamp, 2 and
// 4 AIMP2, 3 Windows Media Player), publishes it, loads its settings and
// localized texts and, for a player host, starts its user-interface thread.
// 0 created; 1 not created: a main object exists (g_Brisel is set), the
// host code is unknown, or the user-interface thread did not start (the
// object is destroyed again). For a player host it first installs the
// trace sink and traces the Windows version.
uint32_t CreateMainObject(uint32_t hostCode, uint32_t hostParam);

// Ends the user-interface thread of the object (Shutdown), then deletes the
// object as the class it was made as. 0 destroyed; 1 no object (or another
// call is destroying it already). g_Brisel is cleared only while it still
// points to the object this call took.
uint32_t DestroyMainObject();

// Host 0: nothing (the caller's thread runs the user interface). Other
// hosts: starts SecondThread4Dll and keeps its handle and id in uiThread
// and uiThreadId. 0 done; 1 the thread could not be started.
uint32_t StartSecondThread(kbBrisel* main, uint32_t hostCode);

// A player host's user-interface thread: runs the user interface with the
// engine library's instance, an empty command line and SW_SHOWNORMAL, then
// drains the message ring. Its result: the user interface's exit code, or 0
// when g_hInstance is not set.
unsigned __stdcall SecondThread4Dll(void* ignored);

// Ends the object's user-interface thread: runningMarker = 0, CloseRequest
// (255) when the main window exists, then waits for a player host's thread
// 200 ms, and then 17 times from 150 ms growing by 53 ms (up to 998 ms),
// setting the kernel's state event after each wait and posting WM_QUIT to
// the thread after the waits 14 to 17; a thread still running after that
// (9958 ms in all) is terminated with exit code 1. The waits handle
// messages sent to the calling thread, so a send from the user-interface
// thread cannot block its own end. Clears g_BriselAlive, uiThread and
// uiThreadId. Always 0.
uint32_t Shutdown(kbBrisel* main);

// The waits of Shutdown, in milliseconds.
enum : DWORD {
    SHUTDOWN_FIRST_WAIT_MS = 200,
    SHUTDOWN_WAIT_MS = 150,
    SHUTDOWN_WAIT_STEP_MS = 53,
    SHUTDOWN_WAIT_PASSES = 17,
    SHUTDOWN_QUIT_FROM_PASS = 13
};

// Waits up to ms for object while handling the messages sent to the calling
// thread. WAIT_OBJECT_0 when signalled, WAIT_TIMEOUT, or WAIT_FAILED.
DWORD WaitHandlingSentMessages(HANDLE object, DWORD ms);

// What the lifecycle takes from outside: the user interface's body and the
// handling of a player host's user-interface thread while it is stopped.
// The library's own runs RunUserInterface and really waits; a test puts its
// own in with SetHostPlatform.
class HostPlatform {
public:
    virtual ~HostPlatform() {}
    // The user interface on the calling thread, until its window is gone.
    virtual uint32_t RunUserInterface(kbBrisel* main, HMODULE module, HMODULE previous,
                                      const wchar_t* commandLine, int showCode) = 0;
    // WaitHandlingSentMessages on the thread.
    virtual DWORD WaitForThread(HANDLE thread, DWORD ms) = 0;
    // Sets the kernel's state event of the object.
    virtual void WakeKernel(kbBrisel* main) = 0;
    // Posts WM_QUIT to the thread's queue.
    virtual void PostQuit(DWORD threadId) = 0;
    // Ends the thread by force.
    virtual void Terminate(HANDLE thread, DWORD exitCode) = 0;
    // Starts a thread (the run-time library's start, default stack); its
    // handle, null when it could not be started.
    virtual HANDLE StartThread(unsigned(__stdcall* procedure)(void*), unsigned* threadId) = 0;
};

// The platform in use; null restores the library's own.
void SetHostPlatform(HostPlatform* platform);
HostPlatform& CurrentHostPlatform();
