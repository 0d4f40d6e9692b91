// A stand-in for the engine's main window in a debugger test: it records
// the registered messages and WM_COPYDATA records it receives and answers
// records with a chosen result. Messages are pumped by PumpUntil.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "testwindow.h"

struct EngineMessage {
    UINT message;  // one of the four registered messages
    WPARAM w;
    LPARAM l;
};

struct EngineRecord {
    ULONG_PTR kind;
    HWND sender;
    std::vector<unsigned char> bytes;
};

class FakeEngine {
public:
    // A top-level window of className (hidden), titled "Lumora".
    explicit FakeEngine(const wchar_t* className = L"LumoraFakeEngine");
    ~FakeEngine();
    HWND Window() const { return window; }

    // The first message of kind (and code, for BRISEL_DEBUG_MSG39) received
    // since the last Clear, or null.
    const EngineMessage* Find(UINT message, WPARAM code = (WPARAM)-1) const;
    const EngineRecord* FindRecord(ULONG_PTR kind) const;
    void Clear();

    std::vector<EngineMessage> messages;
    std::vector<EngineRecord> records;
    LRESULT recordAnswer;  // the result WM_COPYDATA gives
    UINT msg37, msg38, msg39, msg40;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM w, LPARAM l);
    HWND window;
    std::wstring className;
};
