/*
 * Runs a program under the Windows debug API and records its first caught call of SetDllDirectoryW
 * relative to the load of one library. WatchLibrarySearch starts the process and handles its debug
 * events in order, while Watch plants the breakpoint and reads the call when it is hit. Both write
 * to the same SearchRequest, and the order in which they do so is what decides beforeEngine. The
 * register and stack access is for 32-bit x86, so test and launcher must both be 32-bit.
 */
#include "searchwatch.h"

#include <string.h>

namespace {

const BYTE kBreakpoint = 0xCC;  // int3
const DWORD kWatchMs = 30000;
// Characters of the argument read back at most.
const size_t kArgumentChars = 1024;

// Identifies a file by volume serial number and file index, so the spelling of a path does not
// matter. A load event supplies a file handle that can be compared this way.
struct FileId {
    DWORD volume = 0, high = 0, low = 0;
    bool valid = false;
};

// The handle stays the caller's to close. A null or invalid one gives an id with valid unset.
FileId IdOf(HANDLE file) {
    FileId id;
    BY_HANDLE_FILE_INFORMATION info;
    if (file && file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, &info)) {
        id.volume = info.dwVolumeSerialNumber;
        id.high = info.nFileIndexHigh;
        id.low = info.nFileIndexLow;
        id.valid = true;
    }
    return id;
}

// Two ids that could not be read are never the same, so a missing engine file matches no load.
bool Same(const FileId& a, const FileId& b) {
    return a.valid && b.valid && a.volume == b.volume && a.high == b.high && a.low == b.low;
}

FileId IdOfPath(const std::wstring& path) {
    // Access 0 is enough to query the file's identity, and full sharing keeps this open from
    // clashing with other users of the file.
    HANDLE file =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    const FileId id = IdOf(file);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return id;
}

// Writes one byte of code in the debuggee.
bool WriteCode(HANDLE process, void* at, BYTE value) {
    DWORD old = 0;
    // Code pages are normally not writable, so the protection is lifted for the one byte and put
    // back afterwards.
    if (!VirtualProtectEx(process, at, 1, PAGE_EXECUTE_READWRITE, &old))
        return false;
    SIZE_T written = 0;
    const bool ok = WriteProcessMemory(process, at, &value, 1, &written) && written == 1;
    VirtualProtectEx(process, at, 1, old, &old);
    // Without the flush the processor could still run the old byte.
    FlushInstructionCache(process, at, 1);
    return ok;
}

// Handles one breakpoint for one hit. It keeps a reference to the caller's SearchRequest, which
// must outlive it, and does not own the process handle.
class Watch {
public:
    Watch(HANDLE process, SearchRequest& out) : process(process), out(out) {
        // This is the address in the test's own process; TryToSet checks that it holds for the
        // launcher too.
        target = reinterpret_cast<BYTE*>(
            GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDllDirectoryW"));
    }
    // Sets the breakpoint once the function's module is mapped in the
    // launcher as it is here (the same code at the same address).
    void TryToSet() {
        // Called after every library load and at foreign breakpoints; once the breakpoint is set,
        // further calls do nothing.
        if (out.watched || !target)
            return;
        BYTE code[8];
        SIZE_T got = 0;
        // The read fails while the module is not mapped there, and differing bytes mean other code
        // at that address. Either way a later event tries again.
        if (!ReadProcessMemory(process, target, code, sizeof code, &got) || got != sizeof code ||
            memcmp(code, target, sizeof code) != 0)
            return;
        // Has to be kept before the write replaces it, as Hit puts this byte back.
        original = code[0];
        out.watched = WriteCode(process, target, kBreakpoint);
    }
    // A breakpoint in the launcher: true when it was ours (the call is read
    // and the launcher resumes in the function as if nothing had stopped it).
    bool Hit(const DEBUG_EVENT& event) {
        if (!out.watched || event.u.Exception.ExceptionRecord.ExceptionAddress != target)
            return false;
        HANDLE thread =
            OpenThread(THREAD_GET_CONTEXT | THREAD_SET_CONTEXT, FALSE, event.dwThreadId);
        if (!thread)
            return false;
        CONTEXT context = {};
        context.ContextFlags = CONTEXT_FULL;
        GetThreadContext(thread, &context);
        // At the entry: the return address at esp, the argument above it.
        DWORD argument = 0;
        SIZE_T got = 0;
        ReadProcessMemory(process, reinterpret_cast<void*>(context.Esp + 4), &argument,
                          sizeof argument, &got);
        out.called = true;
        // Load events are handled in order, so a load that has not been seen by now comes after
        // this call.
        out.beforeEngine = !out.engineLoaded;
        out.nullArgument = argument == 0;
        // Reading one character at a time stops cleanly at the end of readable memory, where a
        // larger block could fail as a whole. An empty text and a null pointer both leave argument
        // empty; nullArgument tells them apart.
        for (size_t i = 0; argument && i < kArgumentChars; ++i) {
            wchar_t c = 0;
            if (!ReadProcessMemory(process, reinterpret_cast<void*>(argument + i * sizeof c), &c,
                                   sizeof c, &got) ||
                c == 0)
                break;
            out.argument += c;
        }
        // The breakpoint is not set again, so later calls go unrecorded.
        WriteCode(process, target, original);
        // After int3 Eip points one byte past target. It goes back by one so that the restored
        // first instruction runs whole.
        context.Eip = reinterpret_cast<DWORD>(target);
        SetThreadContext(thread, &context);
        CloseHandle(thread);
        return true;
    }

private:
    HANDLE process;
    SearchRequest& out;
    BYTE* target = nullptr;
    BYTE original = 0;
};

}  // namespace

SearchRequest WatchLibrarySearch(const std::wstring& exe, const std::wstring& currentFolder,
                                 const std::wstring& engine) {
    SearchRequest out;
    const FileId engineId = IdOfPath(engine);
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    out.started = CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE,
                                 DEBUG_ONLY_THIS_PROCESS, nullptr, currentFolder.c_str(), &startup,
                                 &process) != 0;
    if (!out.started)
        return out;
    Watch watch(process.hProcess, out);
    const DWORD start = GetTickCount();
    bool ended = false;
    bool forced = false;
    while (!ended) {
        // The unsigned difference survives a wrap of the tick count: from 0xFFFFFFF0 to 0x10 it is
        // 0x20, 32 ms.
        if (!forced && GetTickCount() - start > kWatchMs) {
            TerminateProcess(process.hProcess, 99);
            // The loop goes on after the forced end until the exit event arrives, which then
            // reports code 99.
            forced = true;
        }
        DEBUG_EVENT event = {};
        // The timeout of one second lets the deadline be checked even when no event comes.
        if (!WaitForDebugEvent(&event, 1000))
            continue;
        DWORD status = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
            // The debugger has to close the file handles that come with process and load events.
            if (event.u.CreateProcessInfo.hFile)
                CloseHandle(event.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            if (Same(engineId, IdOf(event.u.LoadDll.hFile)))
                out.engineLoaded = true;
            if (event.u.LoadDll.hFile)
                CloseHandle(event.u.LoadDll.hFile);
            // This load may have been the one that mapped the function's module.
            watch.TryToSet();
            break;
        case EXCEPTION_DEBUG_EVENT:
            if (event.u.Exception.ExceptionRecord.ExceptionCode == EXCEPTION_BREAKPOINT) {
                // Ours, or the loader's first one: everything is mapped then.
                if (!watch.Hit(event))
                    watch.TryToSet();
            } else {
                // Other exceptions go to the launcher's own handlers, as they would without a
                // debugger.
                status = DBG_EXCEPTION_NOT_HANDLED;
            }
            break;
        case EXIT_PROCESS_DEBUG_EVENT:
            out.exitCode = event.u.ExitProcess.dwExitCode;
            ended = true;
            break;
        default:
            break;
        }
        // The launcher's threads stay stopped until this call, so every event that was received
        // must reach it, the exit event included.
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return out;
}
