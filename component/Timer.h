#pragma once
// A window timer with an interval, an enabled switch and a tick event.
#include "component/UtilityWindow.h"

#include <functional>

class TTimer {
public:
    TTimer();
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    void SetInterval(UINT milliseconds);
    void SetEnabled(bool enabled);
    bool Enabled() const { return m_enabled; }

    std::function<void()> OnTimer;

private:
    void Rearm();
    LRESULT HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    TUtilityWindow m_window;
    UINT m_interval = 1000;
    bool m_enabled = true;
};
