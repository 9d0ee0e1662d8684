#pragma once
// Real input on the test display: SendInput puts mouse and keyboard events into the system's
// input queue, so hit-testing, capture, focus, mouse-leave tracking and double-click timing are
// the system's own, as for a person's hand. Input is asynchronous: pump until what it causes
// has arrived, bounded, and check values, never times.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace realinput {

inline void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Pumps until `done` holds (true) or a generous bound passes (false).
inline bool PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 250; ++i) {
        Pump();
        if (done()) return true;
        Sleep(20);
    }
    return done();
}

// Pumps until the queue has stayed empty for a while, so that nothing of the input sent so far
// is still on its way.
inline void Settle() {
    int quiet = 0;
    for (int i = 0; i < 500 && quiet < 8; ++i) {
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            quiet = 0;
            continue;
        }
        ++quiet;
        Sleep(15);
    }
}

inline void Send(INPUT input) { SendInput(1, &input, sizeof(INPUT)); }

// Where the hand last put the mouse (x < 0: nowhere yet).
inline POINT& HandPosition() {
    static POINT hand = {-1, -1};
    return hand;
}

// A mouse event at (x, y) of the screen.
inline void MouseAt(int x, int y, DWORD flags) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // Absolute coordinates run from 0 to 65535 over the primary screen.
    input.mi.dx = static_cast<LONG>((x * 65536 + GetSystemMetrics(SM_CXSCREEN) / 2) / GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = static_cast<LONG>((y * 65536 + GetSystemMetrics(SM_CYSCREEN) / 2) / GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    Send(input);
}

inline void MouseTo(int x, int y) {
    HandPosition() = {x, y};
    MouseAt(x, y, 0);
}

// A button event carries the hand's position, as a real mouse's does. Under Wine a program that
// handles its pointer-crossing events late (busy, or on a loaded machine) moves the system's
// cursor back to where the pointer once entered its window; a bare button event would then land
// on that window instead of where the hand is.
inline void Button(DWORD flag) {
    POINT at = HandPosition();
    if (at.x < 0) GetCursorPos(&at);
    MouseAt(at.x, at.y, flag);
}

inline void LeftButton(bool down) { Button(down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP); }

inline void RightButton(bool down) { Button(down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP); }

inline void Key(WORD virtualKey, bool down) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, 0));
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    Send(input);
}

inline void ClickAt(int x, int y) {
    MouseTo(x, y);
    LeftButton(true);
    LeftButton(false);
}

inline COLORREF ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return colour;
}

// The whole screen as 32-bit pixels (blue, green, red, unused), rows from the top.
struct ScreenImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    const uint8_t* At(int x, int y) const { return &pixels[(size_t(y) * width + x) * 4]; }
};

inline ScreenImage GrabScreen() {
    ScreenImage image;
    image.width = GetSystemMetrics(SM_CXSCREEN);
    image.height = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, image.width, image.height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, image.width, image.height, screen, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), image.width, -image.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    image.pixels.resize(size_t(image.width) * image.height * 4);
    if (GetDIBits(memory, bitmap, 0, image.height, image.pixels.data(), &info, DIB_RGB_COLORS) != image.height)
        image.pixels.clear();
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (image.pixels.empty()) image.width = image.height = 0;
    return image;
}

// The X server shows a change a little after the call that made it.
inline COLORREF ScreenPixelOnceSettled(int x, int y, COLORREF expected) {
    COLORREF seen = CLR_INVALID;
    PumpUntil([&] { return (seen = ScreenPixel(x, y)) == expected; });
    return seen;
}

}  // namespace realinput
