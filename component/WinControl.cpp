/*
 * Keeps the windowed children as plain pointers it doesn't own; removal erases every copy of a
 * pointer, and CreateChildHandles makes their windows in insertion order.
 */
#include "component/WinControl.h"

#include "component/CustomControl.h"

#include <algorithm>

void TWinControl::InsertWinControl(TCustomControl* control) { m_winControls.push_back(control); }

void TWinControl::RemoveWinControl(TCustomControl* control) { std::erase(m_winControls, control); }

void TWinControl::CreateChildHandles() {
    for (TCustomControl* control : m_winControls) control->CreateHandle();
}

bool TWinControl::Dispatch(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

bool TWinControl::KindMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

LRESULT TWinControl::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (Dispatch(msg, wParam, lParam, result)) return result;
    // When a graphic control takes the message, the window answers 0.
    if (m_controls.HandleMessage(Handle(), Color, msg, wParam, lParam)) return 0;
    if (KindMessage(msg, wParam, lParam, result)) return result;
    // Returning 1 tells the system the background is erased; the brush is freed when its handle
    // wrapper leaves scope.
    if (msg == WM_ERASEBKGND) {
        RECT rect;
        GetClientRect(Handle(), &rect);
        UniqueGdiObject brush(CreateSolidBrush(ColorToRGB(Color)));
        FillRect(reinterpret_cast<HDC>(wParam), &rect, static_cast<HBRUSH>(brush.get()));
        return 1;
    }
    return DefaultHandler(msg, wParam, lParam);
}
