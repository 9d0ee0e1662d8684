#pragma once
// A rectangle of the screen, or of a bitmap, read back as blue-green-red pixels, to compare with
// what a test computes.
#include <windows.h>

#include <cstdint>
#include <vector>

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgra;  // top row first
    COLORREF At(int x, int y) const {
        const uint8_t* p = &bgra[(size_t(y) * width + x) * 4];
        return RGB(p[2], p[1], p[0]);
    }
};

// The pixels of `rect` of the DC (the screen's when null).
inline Pixels ReadPixels(HDC source, const RECT& rect) {
    Pixels pixels;
    pixels.width = rect.right - rect.left;
    pixels.height = rect.bottom - rect.top;
    pixels.bgra.resize(size_t(pixels.width) * pixels.height * 4);
    HDC screen = GetDC(nullptr);
    HDC from = source != nullptr ? source : screen;
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, pixels.width, pixels.height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, pixels.width, pixels.height, from, rect.left, rect.top, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), pixels.width, -pixels.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    GetDIBits(memory, bitmap, 0, pixels.height, pixels.bgra.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

inline Pixels ReadScreen(const RECT& rect) { return ReadPixels(nullptr, rect); }
