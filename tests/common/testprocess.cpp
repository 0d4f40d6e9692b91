/*
 * Starts a child process with its standard output on an anonymous pipe, drains the pipe to its
 * end, then takes the exit code and strips carriage returns from the text.
 */
#include "testprocess.h"

ProgramOutput RunProgram(const std::wstring& commandLine, DWORD waitMs) {
    ProgramOutput r;
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &sa, 0))
        return r;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    // CreateProcessW may write into its command line, so it gets a modifiable copy.
    std::wstring cmd = commandLine;
    PROCESS_INFORMATION pi = {};
    BOOL started =
        CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    // The parent's write end must close before the reading starts: while it is open, ReadFile
    // would block instead of reporting the end.
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return r;
    }
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(readEnd, buf, sizeof buf, &got, nullptr) && got > 0)
        r.out.append(buf, got);
    CloseHandle(readEnd);
    WaitForSingleObject(pi.hProcess, waitMs);
    GetExitCodeProcess(pi.hProcess, &r.exitCode);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    // Lines end with CR LF in text mode; the callers compare with LF only.
    std::string clean;
    for (char c : r.out) {
        if (c != '\r')
            clean += c;
    }
    r.out = clean;
    return r;
}
