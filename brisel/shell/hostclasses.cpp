// The host variants of the main object: what closing the window and the
// Exit command mean inside each player.
#include "lifecycle.h"

#include "globals.h"
#include "kernelstatus.h"

int IBriselWinampDll::CloseRequest(int code) {
    if (code != CLOSE_WINDOW && code != CLOSE_PLAYER_EXIT)
        return kbBrisel::CloseRequest(code);
    ::PostMessageW(reinterpret_cast<HWND>(static_cast<uintptr_t>(hostParam)), WM_COMMAND, WINAMP_CLOSE_COMMAND, 0);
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

// Loads a bitmap resource into a memory DC of its own; 1 when loaded.
static uint32_t LoadBitmapResource(MemoryBitmap& target, HMODULE module, int id) {
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap)
        return 0;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) {
        DeleteObject(bitmap);
        return 0;
    }
    target.dc = dc;
    target.bitmap = bitmap;
    target.previousObject = SelectObject(dc, bitmap);
    GetObjectW(bitmap, sizeof target.info, &target.info);
    target.width = target.info.bmWidth;
    target.height = target.info.bmHeight;
    target.pixels = target.info.bmBits;
    return 1;
}

IBriselWMPDll::IBriselWMPDll() : wmpSurface(), wmpPicture(), wmpShowPicture(1), wmpFrame(0) {
    wmpSurface.CreateDib(kWmpSurfaceSide, kWmpSurfaceSide);
    LoadBitmapResource(wmpPicture, g_hInstance, WMP_PICTURE_BITMAP);
}
