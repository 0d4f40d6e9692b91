#include "fakeengine.h"

#include "debugrecords.h"

namespace {
FakeEngine* g_engine = nullptr;
}

FakeEngine::FakeEngine(const wchar_t* name) : recordAnswer(1), window(nullptr), className(name) {
    msg37 = RegisterWindowMessageW(kDebugMsg37Name);
    msg38 = RegisterWindowMessageW(kDebugMsg38Name);
    msg39 = RegisterWindowMessageW(kDebugMsg39Name);
    msg40 = RegisterWindowMessageW(kDebugMsg40Name);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className.c_str();
    RegisterClassW(&wc);
    g_engine = this;
    window = CreateWindowExW(0, className.c_str(), L"Lumora", WS_OVERLAPPED, 0, 0, 100, 100,
                             nullptr, nullptr, wc.hInstance, nullptr);
}

FakeEngine::~FakeEngine() {
    if (window)
        DestroyWindow(window);
    g_engine = nullptr;
}

LRESULT CALLBACK FakeEngine::Proc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    FakeEngine* e = g_engine;
    if (e && (message == e->msg37 || message == e->msg38 || message == e->msg39 ||
              message == e->msg40)) {
        e->messages.push_back({message, w, l});
        return 0;
    }
    if (e && message == WM_COPYDATA) {
        const COPYDATASTRUCT* cd = reinterpret_cast<const COPYDATASTRUCT*>(l);
        EngineRecord r;
        r.kind = cd->dwData;
        r.sender = (HWND)w;
        const unsigned char* p = static_cast<const unsigned char*>(cd->lpData);
        if (p)
            r.bytes.assign(p, p + cd->cbData);
        e->records.push_back(r);
        return e->recordAnswer;
    }
    return DefWindowProcW(hwnd, message, w, l);
}

const EngineMessage* FakeEngine::Find(UINT message, WPARAM code) const {
    for (const EngineMessage& m : messages)
        if (m.message == message && (code == (WPARAM)-1 || m.w == code))
            return &m;
    return nullptr;
}

const EngineRecord* FakeEngine::FindRecord(ULONG_PTR kind) const {
    for (const EngineRecord& r : records)
        if (r.kind == kind)
            return &r;
    return nullptr;
}

void FakeEngine::Clear() {
    messages.clear();
    records.clear();
}
