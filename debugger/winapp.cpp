/*
 * Runs the message loop: each message is offered to PreTranslateMessage, then to the accelerators,
 * and is dispatched if neither takes it. OnIdle runs once when the queue is empty, and again only
 * after a message that WakesIdle accepts.
 */
#include "winapp.h"

AppBase* AppBase::current = nullptr;

AppBase::AppBase()
    : instance(GetModuleHandleW(nullptr)), mainWindow(nullptr), accelerators(nullptr) {
    current = this;
}

AppBase::~AppBase() {
    if (current == this)
        current = nullptr;
}

// Without these exceptions, a blinking caret or a moving mouse would set off OnIdle again and
// again.
bool AppBase::WakesIdle(const MSG& msg) {
    switch (msg.message) {
    case WM_PAINT:
    case WM_TIMER:
    case 0x0118:  // the system's caret blink timer
    case WM_NCMOUSEMOVE:
    case WM_MOUSEMOVE:
        return false;
    default:
        return true;
    }
}

void AppBase::ProcessMessage(MSG* msg) {
    if (PreTranslateMessage(msg))
        return;
    if (accelerators && mainWindow && (msg->hwnd == mainWindow || IsChild(mainWindow, msg->hwnd)) &&
        TranslateAcceleratorW(mainWindow, accelerators, msg))
        return;
    TranslateMessage(msg);
    DispatchMessageW(msg);
}

int AppBase::Run() {
    if (!InitInstance())
        return 1;
    bool idle = true;
    MSG msg;
    for (;;) {
        // Only looks: the message stays queued for GetMessageW, which waits when there is none.
        if (idle && !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            OnIdle();
            idle = false;
        }
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0)
            return (int)msg.wParam;
        if (got < 0)
            return 1;
        ProcessMessage(&msg);
        if (WakesIdle(msg))
            idle = true;
    }
}
