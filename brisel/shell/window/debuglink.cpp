// debuglink.cpp - the engine's side of the debugger link: starting and
// showing the debugger, the attach, the command channel, the records the
// debugger sends, and a new script path.
#include "debuglink.h"

#include "debugrecords.h"
#include "kernelstatus.h"
#include "mainobject.h"
#include "page_play.h"
#include "playcontrol.h"
#include "scriptprogram.h"
#include "trace.h"

namespace {

// Longest path of the host program taken (characters).
const DWORD kHostPathRoom = 1024;
// Tries of the greeting to the started debugger's thread (which may not
// have a message queue yet); try i sleeps i ms first.
const int kGreetingTries = 15;
// The arguments of DBGCMD_CONTROL and their run controls.
const struct {
    LPARAM argument;
    PlayAction action;
} kControls[] = {{DBGCTL_STOP, PLAY_STOP},       {DBGCTL_PAUSE, PLAY_PAUSE},
                 {DBGCTL_CONTINUE, PLAY_CONTINUE}, {DBGCTL_RESTART, PLAY_RESTART},
                 {DBGCTL_STEP, PLAY_STEP},       {DBGCTL_TRACE, PLAY_TRACE}};

bool OnPlayTab(const kbBrisel* main) { return main->field == TAB_PLAY; }

void CloseDebuggerProcess(LptKernel& k) {
    if (k.debuggerProcess.hProcess)
        CloseHandle(k.debuggerProcess.hProcess);
    if (k.debuggerProcess.hThread)
        CloseHandle(k.debuggerProcess.hThread);
    ZeroMemory(&k.debuggerProcess, sizeof(k.debuggerProcess));
}

void ForgetDebuggerWindows(LptKernel& k) {
    k.debuggerFrame = nullptr;
    k.debuggerView = nullptr;
}

bool ProcessRunning(const PROCESS_INFORMATION& p) {
    return p.hProcess && WaitForSingleObject(p.hProcess, 0) == WAIT_TIMEOUT;
}

// BRISEL_DEBUG_MSG37: show the attached debugger, or start one. The frame
// belongs to the debugger's thread: it is asked to show without waiting for
// that thread, which may not be handling messages (a hung debugger).
void StartOrShow(kbBrisel* main, HWND window, LPARAM forceNew) {
    LptKernel& k = main->kernel;
    if (forceNew == 0 && k.debuggerFrame && k.debuggerView && IsWindow(k.debuggerFrame)) {
        ShowWindowAsync(k.debuggerFrame, SW_SHOWNORMAL);
        SetForegroundWindow(k.debuggerFrame);
        return;
    }
    if (forceNew == 0 && ProcessRunning(k.debuggerProcess))
        return;  // one is starting
    ForgetDebuggerWindows(k);
    CloseDebuggerProcess(k);
    if (k.scriptKind == 0)
        return;

    wchar_t host[kHostPathRoom];
    DWORD n = GetModuleFileNameW(nullptr, host, kHostPathRoom);
    if (n == 0 || n >= kHostPathRoom)
        return;
    LetStringW program = DebuggerProgramPath(host, k.scriptKind);
    if (program.Length() == 0)
        return;

    // The quoted program path as the whole command line: a folder with
    // spaces cannot be read as another program and its arguments.
    LetStringW command(L"\"");
    command += program;
    command += L"\"";
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USECOUNTCHARS;
    si.dwXCountChars = (DWORD)(UINT_PTR)window;
    si.dwYCountChars = 0;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(program.CStr(), command.Buffer(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &si, &pi)) {
        Trace(TRACE_STATUS_ERROR, L"Can't start debugger %s", program.CStr());
        ZeroMemory(&k.debuggerProcess, sizeof(k.debuggerProcess));
        return;
    }
    k.debuggerProcess = pi;
    for (int i = 0; i < kGreetingTries; ++i) {
        Sleep(i);
        if (PostThreadMessageW(pi.dwThreadId, k.debugMsg37, (WPARAM)window, GetCurrentThreadId()))
            break;
    }
}

// BRISEL_DEBUG_MSG38 and 40: the debugger tells its frame and view.
void Attach(kbBrisel* main, HWND window, bool utf16Kind, HWND frame, HWND view) {
    LptKernel& k = main->kernel;
    bool attached = k.debuggerFrame && k.debuggerView;
    bool attachedExist = attached && IsWindow(k.debuggerFrame) && IsWindow(k.debuggerView);
    bool newExist = frame && view && IsWindow(frame) && IsWindow(view);
    switch (CheckAttach(utf16Kind, k.scriptKind, attached, attachedExist, newExist)) {
    case ATTACH_IGNORE:
        return;
    case ATTACH_FORGET:
        ForgetDebuggerWindows(k);
        return;
    case ATTACH_TAKE:
        break;
    }
    k.debuggerFrame = frame;
    k.debuggerView = view;
    CloseDebuggerProcess(k);  // the debugger is known by its windows now
    CopyPathsRecord paths;
    if (EncodeCopyPaths(k.scriptPath.CStr(), k.scriptPath.Length(), &paths))
        SendDebugRecord(view, window, COPY_PATHS, &paths, sizeof(paths));
    if (k.memoryScript)
        SendDebugRecord(view, window, COPY_SCRIPT_VIEW, k.memoryScript, k.memoryScriptLength);
    PostDebugMessage(view, k.debugMsg39, DBGCMD_LINE, k.currentLine);
}

// BRISEL_DEBUG_MSG39: the command channel, each check on its own.
void Command(kbBrisel* main, WPARAM code, LPARAM argument) {
    LptKernel& k = main->kernel;
    if (code == DBGCMD_QUERY_LINE && argument == DBGARG_ONE)
        PostDebugMessage(LiveDebuggerView(k), k.debugMsg39, DBGCMD_LINE, k.currentLine);
    if (code == DBGCMD_RESTART && argument == DBGARG_RESTART && OnPlayTab(main))
        k.Restart();
    if (code == DBGCMD_CONTROL && OnPlayTab(main)) {
        for (const auto& control : kControls)
            if (control.argument == argument)
                PlayControl(main, control.action, PLAY_BY_DEBUGGER);
    }
    // Only the attached view detaches; with none attached there is nothing
    // to detach (a DETACH with 0 does not match "no view").
    if (code == DBGCMD_DETACH && k.debuggerView && (HWND)argument == k.debuggerView) {
        CloseDebuggerProcess(k);
        ForgetDebuggerWindows(k);
    }
    if (code == DBGCMD_SAVED && argument == DBGARG_ONE) {
        k.ClearMemoryScript();
        UpdateScriptStatus(main);
    }
}

// The path of a path record, cut where the checks cut it.
LetStringW RecordPath(const COPYDATASTRUCT* data, const RecordCheck& check) {
    LetStringW path;
    if (check.ansi)
        path.FromAnsi(static_cast<const char*>(data->lpData), check.units);
    else
        path.FromUtf16(data->lpData, check.units);
    return path;
}

}  // namespace

AttachVerdict CheckAttach(bool utf16Kind, uint32_t scriptKind, bool attached, bool attachedExist,
                          bool newExist) {
    if (!utf16Kind && scriptKind == 1)
        return ATTACH_IGNORE;
    if (utf16Kind && scriptKind == 2)
        return ATTACH_IGNORE;
    if (attached)
        return attachedExist ? ATTACH_IGNORE : ATTACH_FORGET;
    return newExist ? ATTACH_TAKE : ATTACH_IGNORE;
}

LetStringW DebuggerProgramPath(const wchar_t* hostPath, uint32_t scriptKind) {
    const wchar_t* name = scriptKind == 1   ? L"brisel_dw.exe"
                          : scriptKind == 2 ? L"brisel_da.exe"
                                            : nullptr;
    LetStringW path;
    if (!name || !hostPath)
        return path;
    LetStringW folder(hostPath);
    unsigned length = folder.Length();
    if (length < 4 || length > 999)
        return path;
    if (!folder.StripFileName())
        return path;
    if (folder.Length() < 3 || folder.Length() > 999)
        return path;
    path = folder;
    if (path.LastChar() != L'\\')
        path += L"\\";
    path += name;
    return path;
}

bool IsDebuggerMessage(UINT message) {
    kbBrisel* main = LiveMain();
    if (!main || message == 0)
        return false;
    const LptKernel& k = main->kernel;
    return message == k.debugMsg37 || message == k.debugMsg38 || message == k.debugMsg39 ||
           message == k.debugMsg40;
}

LRESULT DebuggerLink(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    kbBrisel* main = LiveMain();
    if (!main || message == 0)
        return 0;
    LptKernel& k = main->kernel;
    if (message == k.debugMsg37)
        StartOrShow(main, window, lParam);
    else if (message == k.debugMsg40)
        Attach(main, window, true, (HWND)wParam, (HWND)lParam);
    else if (message == k.debugMsg38)
        Attach(main, window, false, (HWND)wParam, (HWND)lParam);
    else if (message == k.debugMsg39)
        Command(main, wParam, lParam);
    return 0;
}

LRESULT DebuggerCopyData(HWND window, WPARAM sender, const COPYDATASTRUCT* data) {
    kbBrisel* main = LiveMain();
    if (!main || !data)
        return 0;
    LptKernel& k = main->kernel;
    bool fromView = k.debuggerView && (HWND)sender == k.debuggerView;
    RecordCheck check = CheckEngineRecord(data->dwData, data->lpData, data->cbData, fromView);
    switch (check.action) {
    case RECORD_REFUSE:
        return 0;
    case RECORD_SCRIPT_TEXT: {
        // The text's whole code units and two zero bytes; the restart comes
        // after the debugger's call has returned, and only on the Play tab.
        uint32_t size = check.units * sizeof(wchar_t);
        uint8_t* copy = static_cast<uint8_t*>(malloc(size + 2));
        if (!copy)
            return 0;
        if (size)
            memcpy(copy, data->lpData, size);
        copy[size] = copy[size + 1] = 0;
        bool kept = k.SetMemoryScript(copy, size + 2);
        free(copy);
        if (!kept)
            return 0;
        PostDebugMessage(window, k.debugMsg39, DBGCMD_RESTART, DBGARG_RESTART);
        return 1;
    }
    case RECORD_PATH_EARLY: {
        LetStringW path = RecordPath(data, check);
        ReplyMessage(1);  // the debugger goes on while the script loads
        LoadScriptFile(path.CStr(), 0);
        return 1;
    }
    case RECORD_PATH_LATE: {
        LetStringW path = RecordPath(data, check);
        LoadScriptFile(path.CStr(), 0);
        return 1;
    }
    }
    return 0;
}

uint32_t LoadScriptFile(const wchar_t* path, uint32_t flag) {
    kbBrisel* main = LiveMain();
    if (!main || !path)
        return 0;
    LptKernel& k = main->kernel;
    k.scriptPath = path;
    k.ClearMemoryScript();
    if (!OnPlayTab(main)) {
        // Loaded when the Play tab is next entered.
        k.reloadPending = 1;
        k.Report(KERNEL_INACTIVE, 0);
        k.Report(COMPILER_NOT_PROCESSED, 0);
        return 0;
    }
    k.Restart();
    return 0;
}

void DebuggerQuit(kbBrisel* main) {
    if (!main)
        return;
    LptKernel& k = main->kernel;
    PostDebugMessage(LiveDebuggerView(k), k.debugMsg39, DBGCMD_QUIT, 0);
}
