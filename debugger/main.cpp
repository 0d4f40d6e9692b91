// brisel_dw.exe - the debugger: shows the script the engine runs, follows
// its current line and controls it (started by the engine, or by hand next
// to a running engine).
#include <windows.h>

#include "briseldapp.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    Cbrisel_dApp app;
    return app.Run();
}
