// The LED preview's picture surfaces (pending: only what the library's
// global objects need so far).
#pragma once

#include <windows.h>
#include <stdint.h>

// A memory device context with one bitmap selected.
class MemoryBitmap {
public:
    MemoryBitmap();
    ~MemoryBitmap();
    // A 24-bit bottom-up DIB section of width x height in a memory DC
    // compatible with the screen; 1 when made.
    uint32_t CreateDib(int width, int height);

    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previousObject;
    int32_t width;
    int32_t height;
    int32_t sourceX;
    int32_t sourceY;
    BITMAP info;
    void* pixels;

private:
    MemoryBitmap(const MemoryBitmap&) = delete;
    MemoryBitmap& operator=(const MemoryBitmap&) = delete;
};
