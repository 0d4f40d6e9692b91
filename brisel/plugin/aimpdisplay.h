// The AIMP2 display picture: a background, the animated LED picture of the
// engine with a window-state mark in the player's small display, and two
// ladders of 12 bass LEDs. Called under EngineLock on the player's render
// thread.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "playerdata.h"

// A display above this in both directions is the player's large one.
const int kAimpLargeAbove = 300;
// Colours: the backgrounds, a lit and a dark ladder row.
const COLORREF kAimpLargeBackground = 0x000000;
const COLORREF kAimpSmallBackground = 0x7F7F7F;
const COLORREF kAimpRowLit = 0x1E1EFF;
const COLORREF kAimpRowDark = 0x1E1E1E;
// The picture: twelve 70 x 38 frames stacked, each shown for 130 renders,
// frames 1 to 11 in turn; the 16 x 16 window-state mark at x 0 (shown) or
// 16 (hidden) of the top.
const int kAimpFrameW = 70, kAimpFrameH = 38;
const uint32_t kAimpFrameRenders = 129;
const uint32_t kAimpFirstFrame = 1, kAimpLastFrame = 11;
const int kAimpMarkSide = 16;
// Rows of each ladder; spectrum bytes summed for the bass (the first four
// of the second channel).
const int kAimpLadderRows = 12;
const int kAimpBassBins = 4;

// What the engine gives the picture; a null surface draws no picture.
struct AimpEngineView {
    HDC picture;        // the LED drawer's display picture (bitmap 144)
    bool windowHidden;  // the kernel's hidden flag
};

// Paints the display (width x height) into dc from the player's record
// (null: silence), keeps the bass peak in g_AimpBassPeak and counts the
// picture's frames.
void PaintAimpDisplay(HDC dc, int width, int height, const AimpVisualData* data,
                      const AimpEngineView& engine);

// The bass peak after one render with spectrum sum s: falls by an eighth
// (and 2 more while above 5), rises to s at once.
uint32_t NextAimpBassPeak(uint32_t peak, uint32_t sum);
