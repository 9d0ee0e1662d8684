// The floor of a fade under this system: a bare per-pixel-alpha window showing the on-screen
// display's image, premultiplied once, faded in 49 steps with nothing but its constant opacity
// changing, each step on its 50 ms boundary as the program's fade paces itself. The fade
// benchmark starts it beside the program and reads its CPU time the same way.
//
//   fade_floor IMAGE   shows Resource\IMAGE; every posted WM_APP fades it once; WM_CLOSE ends it
#include "component/ExeFolder.h"
#include "component/GdiHandles.h"
#include "forms/OsdManipulator.h"
#include "gfx/PngReader.h"
#include "kiln/widget/Source/LayeredWindow.h"

#include <mmsystem.h>

#include <string>

namespace {

constexpr const char* kClassName = "VantorFadeFloor";

class FloorWindow {
public:
    explicit FloorWindow(TBitmap& image)
        : m_size{image.Width(), image.Height()}, m_image(kiln::PremultipliedCopy(image.Handle())),
          m_dc(CreateCompatibleDC(nullptr)), m_selected(m_dc.get(), m_image.get()) {
        m_window = CreateWindowExA(WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kClassName, "",
                                   WS_POPUP, (GetSystemMetrics(SM_CXSCREEN) - m_size.cx) / 2,
                                   (GetSystemMetrics(SM_CYSCREEN) - m_size.cy) / 2, m_size.cx, m_size.cy, nullptr,
                                   nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    ~FloorWindow() { DestroyWindow(m_window); }
    FloorWindow(const FloorWindow&) = delete;
    FloorWindow& operator=(const FloorWindow&) = delete;

    bool Created() const { return m_window != nullptr && m_image; }

    void Fade() {
        Push(255);
        ShowWindow(m_window, SW_SHOWNA);
        timeBeginPeriod(1);
        const DWORD start = timeGetTime();
        for (std::uint32_t step = 1; step < kFadeSteps; ++step) {
            const DWORD due = step * kFadeStepMs, now = timeGetTime() - start;
            if (now < due) Sleep(due - now);
            Push(FadeValue(255, step, true));
        }
        timeEndPeriod(1);
        ShowWindow(m_window, SW_HIDE);
    }

private:
    void Push(std::uint8_t alpha) {
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
        POINT source = {0, 0};
        UpdateLayeredWindow(m_window, nullptr, nullptr, &m_size, m_dc.get(), &source, 0, &blend, ULW_ALPHA);
    }

    SIZE m_size;
    UniqueGdiObject m_image;
    UniqueMemoryDC m_dc;
    SelectedObject m_selected;
    HWND m_window = nullptr;
};

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassA(&windowClass)) return 1;
    TBitmap image;
    LoadPng(GetResourceFolder() + commandLine, image);
    FloorWindow floor(image);
    if (!floor.Created()) return 1;
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_APP) floor.Fade();
        DispatchMessageA(&message);
    }
    return 0;
}
