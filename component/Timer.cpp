/*
 * Runs a system timer on a hidden utility window: every change of interval or enabled state kills
 * the timer and sets it again, and each WM_TIMER calls OnTimer; other messages get the default
 * handling.
 */
#include "component/Timer.h"

namespace {
constexpr UINT_PTR kTimerId = 1;
}

TTimer::TTimer()
    : m_window([this](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
          return HandleMessage(hwnd, msg, wParam, lParam);
      }) {
    Rearm();
}

TTimer::~TTimer() { KillTimer(m_window.Handle(), kTimerId); }

void TTimer::SetInterval(UINT milliseconds) {
    m_interval = milliseconds;
    Rearm();
}

void TTimer::SetEnabled(bool enabled) {
    m_enabled = enabled;
    Rearm();
}

void TTimer::Rearm() {
    KillTimer(m_window.Handle(), kTimerId);
    // A zero interval leaves the timer off.
    if (m_enabled && m_interval != 0) SetTimer(m_window.Handle(), kTimerId, m_interval, nullptr);
}

LRESULT TTimer::HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_TIMER) return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (OnTimer) OnTimer();
    return 0;
}
