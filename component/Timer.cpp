#include "component/Timer.h"

namespace {
constexpr UINT_PTR kTimerId = 1;
}

TTimer::TTimer()
    : window_([this](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
          return HandleMessage(hwnd, msg, wParam, lParam);
      }) {
    Rearm();
}

TTimer::~TTimer() { KillTimer(window_.Handle(), kTimerId); }

void TTimer::SetInterval(UINT milliseconds) {
    interval_ = milliseconds;
    Rearm();
}

void TTimer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Rearm();
}

void TTimer::Rearm() {
    KillTimer(window_.Handle(), kTimerId);
    if (enabled_ && interval_ != 0) SetTimer(window_.Handle(), kTimerId, interval_, nullptr);
}

LRESULT TTimer::HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_TIMER) return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (OnTimer) OnTimer();
    return 0;
}
