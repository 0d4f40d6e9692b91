// The command line carried out: the default script, the background start,
// the script file and the one-shot options on the port.
#include "commandline.h"

#include "pagehost.h"
#include "globals.h"
#include "letmask.h"
#include "lptoutput.h"
#include "mainobject.h"
#include "startup.h"

uint32_t ParseCommandLine(kbBrisel* main, const wchar_t* commandLine) {
    if (!main)
        return 0;
    wchar_t module[kModulePathChars];
    const DWORD length = GetModuleFileNameW(nullptr, module, kModulePathChars);
    // A path that filled the buffer is not terminated on older systems.
    module[length < kModulePathChars ? length : kModulePathChars - 1] = 0;
    main->kernel.scriptPath = DefaultScriptPath(module);

    CommandLineRequest request;
    ParseCommandWords(commandLine, &request);
    if (request.background) {
        g_ShowAtStart = 0;
        g_BackgroundTab = request.backgroundTab;
    }
    if (request.kind == CommandLineRequest::ONE_SHOT) {
        OpenOutputAndReport(g_hInstance);
        LptOutput port;
        port.SetWidth(kOneShotWidth);
        const uint32_t value =
            request.useMask ? ApplyMask(port.Read(), request.ifOne, request.ifZero) : request.value;
        port.Write(value);
        ReleaseIO();
        return 1;
    }
    if (request.kind == CommandLineRequest::SCRIPT)
        main->kernel.scriptPath = request.script;
    return 0;
}
