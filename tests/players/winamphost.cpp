#include "winamphost.h"

#include "testwindow.h"

namespace {

const wchar_t kPlayerClass[] = L"Winamp v1.x";

}  // namespace

WinampHost::WinampHost() {
    stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    window =
        MakeTestWindow(kPlayerClass, WindowProc, L"Winamp", WS_OVERLAPPEDWINDOW, 275, 116, nullptr);
    if (window)
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

WinampHost::~WinampHost() {
    Unload();
    if (window)
        DestroyWindow(window);
    CloseHandle(stop);
}

bool WinampHost::Load(const std::wstring& path) {
    library = LoadLibraryW(path.c_str());
    if (!library)
        return false;
    typedef WinampVisHeader*(__cdecl * GetHeader)();
    GetHeader get = reinterpret_cast<GetHeader>(
        reinterpret_cast<void*>(GetProcAddress(library, "winampVisGetHeader")));
    header = get ? get() : nullptr;
    if (!header || header->version != 0x101 || !header->getModule) {
        Unload();
        return false;
    }
    return true;
}

void WinampHost::Unload() {
    StopRendering();
    for (int index = 0; header && running && index < 32; ++index)
        if (running & (1u << index))
            Quit(index);
    running = 0;
    header = nullptr;
    if (library)
        FreeLibrary(library);
    library = nullptr;
}

std::vector<WinampVisModule*> WinampHost::Modules() const {
    std::vector<WinampVisModule*> all;
    for (int i = 0; header && i < 64; ++i) {
        WinampVisModule* m = header->getModule(i);
        if (!m)
            break;
        all.push_back(m);
    }
    return all;
}

int WinampHost::Init(int index) {
    WinampVisModule* m = header->getModule(index);
    m->hwndParent = window;
    m->hDllInstance = library;
    m->sRate = 44100;
    m->nCh = 2;
    const int result = m->Init(m);
    if (result == 0)
        running |= 1u << index;
    return result;
}

void WinampHost::Config(int index) {
    WinampVisModule* m = header->getModule(index);
    m->hwndParent = window;
    m->hDllInstance = library;
    m->Config(m);
}

void WinampHost::Quit(int index) {
    WinampVisModule* m = header->getModule(index);
    running &= ~(1u << index);
    m->Quit(m);
}

void WinampHost::StartRendering(int index, Fill newFill, After newAfter) {
    StopRendering();
    renderIndex = index;
    fill = newFill;
    after = newAfter;
    rendered = 0;
    ResetEvent(stop);
    thread = CreateThread(nullptr, 0, RenderThread, this, 0, nullptr);
}

bool WinampHost::WaitRenderingEnds(DWORD ms) {
    if (!thread)
        return true;
    if (WaitForSingleObject(thread, ms) != WAIT_OBJECT_0)
        return false;
    CloseHandle(thread);
    thread = nullptr;
    return true;
}

void WinampHost::StopRendering() {
    if (!thread)
        return;
    SetEvent(stop);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    thread = nullptr;
}

DWORD WINAPI WinampHost::RenderThread(void* self) {
    WinampHost& host = *static_cast<WinampHost*>(self);
    WinampVisModule* m = host.header->getModule(host.renderIndex);
    const DWORD delay = m->delayMs > 0 ? static_cast<DWORD>(m->delayMs) : 25;
    for (unsigned frame = 0;; ++frame) {
        if (!host.fill(frame, *m))
            break;
        const int result = m->Render(m);
        host.rendered = frame + 1;
        if (host.after)
            host.after(frame, result);
        if (WaitForSingleObject(host.stop, delay) == WAIT_OBJECT_0)
            break;
    }
    return 0;
}

void WinampHost::Pump(DWORD ms) { PumpFor(ms); }

LRESULT CALLBACK WinampHost::WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    WinampHost* host = reinterpret_cast<WinampHost*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (host && message == WM_COMMAND)
        host->commands.push_back(w);
    if (host && message == kCallConfig && host->header) {
        host->Config(static_cast<int>(w));
        ++host->configsReturned;
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}
