// The export port: see portexports.h.
#include "portexports.h"

namespace {

// While this is non-null it overrides the export port, and the state and error below stay as they
// are.
LptOutput* volatile g_enginePort;
volatile uint32_t g_exportState = EXPORT_PORT_UNTRIED;
volatile uint32_t g_exportError;

}  // namespace

// Built on first use, so that the library's global objects build it in
// their order (after the message ring and the raw block's trace sinks).
LptOutput& ProcessPort() {
    static LptOutput port(&g_RawHostInfo);
    return port;
}

void SetEnginePort(LptOutput* port) { g_enginePort = port; }

LptOutput& GetExportPort(bool retry) {
    LptOutput* engine = g_enginePort;
    if (engine)
        return *engine;
    // Only a failed open is reset for another try. A closed port matches neither test, so InitIO
    // isn't called again after CloseExportPort.
    if (retry && g_exportState == EXPORT_PORT_FAILED)
        g_exportState = EXPORT_PORT_UNTRIED;
    if (g_exportState == EXPORT_PORT_UNTRIED) {
        if (InitIO(0, nullptr) != INITIO_FAILED) {
            // The width is set only after InitIO succeeds.
            ProcessPort().SetWidth(LPT_MAX_WIDTH);
            g_exportState = EXPORT_PORT_OPEN;
            g_exportError = 0;
        } else {
            // The thread's last error is saved at once, before another API call can overwrite it,
            // and Check(2) reports it later.
            g_exportError = GetLastError();
            g_exportState = EXPORT_PORT_FAILED;
        }
    }
    // The reference is valid even when the open failed; callers learn of failure through
    // CheckExportPort.
    return ProcessPort();
}

int CheckExportPort(uint32_t what) {
    switch (what) {
    case 0:
        return g_exportState == EXPORT_PORT_OPEN ? 1 : 0;
    case 1:
        GetExportPort(true);
        return g_exportState == EXPORT_PORT_OPEN ? 1 : 0;
    case 2:
        return static_cast<int>(g_exportError);
    case 3:
        // Asking for the base can itself trigger the first open, but doesn't repeat a failed one.
        return static_cast<int>(GetExportPort(false).GetBase());
    case 4:
        return static_cast<int>(EXPORT_IDENTIFICATION);
    default:
        return 0;
    }
}

void CloseExportPort() {
    // This guard makes a second call, or one after a failed open, do nothing.
    if (g_exportState != EXPORT_PORT_OPEN)
        return;
    ReleaseIO();
    g_exportState = EXPORT_PORT_CLOSED;
}

uint32_t ExportPortState() { return g_exportState; }
