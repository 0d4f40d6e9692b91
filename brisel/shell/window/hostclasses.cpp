// The host variants of the main object: what closing the window and the
// Exit command mean inside each player.
#include "lifecycle.h"

#include "globals.h"
#include "kernelstatus.h"

int IBriselWinampDll::CloseRequest(int code) {
    if (code != CLOSE_WINDOW && code != CLOSE_PLAYER_EXIT)
        return kbBrisel::CloseRequest(code);
    ::PostMessageW(reinterpret_cast<HWND>(static_cast<uintptr_t>(hostParam)), WM_COMMAND,
                   WINAMP_CLOSE_COMMAND, 0);
    return 0;
}

// AIMP2 and Windows Media Player: closing only hides the window; the engine
// goes when the player unloads the plug-in.
static int HideInsteadOfClose(kbBrisel* main, int code) {
    if (code != CLOSE_WINDOW && code != CLOSE_PLAYER_EXIT)
        return main->kbBrisel::CloseRequest(code);
    ::PostMessageW(main->MainWindow(), WM_COMMAND, CMD_HIDE, 0);
    return 0;
}

int IBriselAIMPDll::CloseRequest(int code) { return HideInsteadOfClose(this, code); }

int IBriselWMPDll::CloseRequest(int code) { return HideInsteadOfClose(this, code); }

IBriselWMPDll::IBriselWMPDll() : wmpSurface(), wmpPicture(), wmpShowPicture(1), wmpFrame(0) {
    wmpSurface.CreateDib(kWmpSurfaceSide, kWmpSurfaceSide);
    wmpPicture.LoadResource(WMP_PICTURE_BITMAP);
}
