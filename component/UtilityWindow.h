#pragma once
// A hidden window whose messages go to a handler function: the receiver of timer ticks,
// tray notifications and cross-thread calls.
#include "component/Window.h"

#include <functional>

class TUtilityWindow : public Window {
public:
    using Handler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
    explicit TUtilityWindow(Handler handler);

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    Handler m_handler;
};
