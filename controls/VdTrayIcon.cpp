/*
 * Turns the shell's notification-area messages into component events. A hidden utility window
 * receives the callback message, and WindowProc passes its lParam mouse message to OnNotification.
 * OnNotification first checks the RestoreOn and PopupOn conditions, then raises the matching mouse
 * or click event. The icon's OnChange keeps the shell's copy current, and a TaskbarCreated
 * broadcast adds the icon again after a shell restart.
 */
#include "controls/VdTrayIcon.h"

#include "component/Application.h"

// Conditions group mouse messages: 2 is any button pressed, 3 is any button released, and 1 is a
// left or right double click. Condition 8, the default of RestoreOn and PopupOn, meets none.
bool TrayMouseConditionMet(uint8_t condition, UINT m) {
    switch (condition) {
    case 0: return m == WM_LBUTTONDOWN;
    case 1: return m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK;
    case 2: return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN;
    case 3: return m == WM_LBUTTONUP || m == WM_RBUTTONUP || m == WM_MBUTTONUP;
    case 4: return m == WM_LBUTTONUP;
    case 5: return m == WM_LBUTTONDBLCLK;
    case 6: return m == WM_RBUTTONUP;
    case 7: return m == WM_RBUTTONDBLCLK;
    default: return false;
    }
}

// Any type outside 1 to 4 shows no balloon icon.
DWORD TrayBalloonInfoFlags(int type) {
    switch (type) {
    case 1: return NIIF_ERROR;
    case 2: return NIIF_INFO;
    case 3: return NIIF_WARNING;
    case 4: return NIIF_USER;
    default: return NIIF_NONE;
    }
}

TsTrayIcon::TsTrayIcon(UINT id, UINT callbackMessage, CsTrayIcon::ShellNotify notify)
    : m_taskbarCreated(RegisterWindowMessageA("TaskbarCreated")),
      m_callbackMessage(callbackMessage),
      m_window([this](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
          return WindowProc(hwnd, msg, wParam, lParam);
      }),
      m_tray(m_window.Handle(), id, callbackMessage, std::move(notify)) {
    // Any later change to the icon image is pushed to the shell.
    m_icon.OnChange = [this] { m_tray.Update(); };
    m_icon.SetHandle(Application().Icon());
    m_tray.SetIconHandle(m_icon.Handle());
}

void TsTrayIcon::SetHint(const std::string& text) {
    m_tray.SetTip(text);
    m_tray.Update();
}

void TsTrayIcon::SetIcon(const TIcon& icon) {
    m_icon.OnChange = nullptr;  // the handle is set first, then the shell told once
    m_icon.Assign(icon);
    m_icon.OnChange = [this] { m_tray.Update(); };
    m_tray.SetIconHandle(m_icon.Handle());
    m_tray.Update();
}

void TsTrayIcon::Minimize() {
    Application().Minimize();
    ShowWindow(Application().Handle(), SW_HIDE);
    if (OnMinimize) OnMinimize();
}

void TsTrayIcon::Restore() {
    Application().Restore();
    ShowWindow(Application().Handle(), SW_RESTORE);
    SetForegroundWindow(Application().Handle());
    if (OnRestore) OnRestore();
}

void TsTrayIcon::PopupAt(int x, int y) {
    if (PopupMenu == nullptr) return;
    TForm* main = Application().MainForm();
    // The menu's commands go to its owner; without a main form, the tray's own window takes them.
    HWND owner = main != nullptr ? main->Handle() : m_window.Handle();
    SetForegroundWindow(owner);
    TrackPopupMenu(PopupMenu, TPM_RIGHTBUTTON, x, y, 0, owner, nullptr);  // either button chooses an item
    PostMessageA(owner, WM_NULL, 0, 0);  // lets the menu close when the user clicks elsewhere
}

void TsTrayIcon::FireMouse(const MouseEvent& event, TMouseButton button, TShiftState shift) {
    if (!event) return;
    // Shell notifications carry no coordinates, so the handler reports the cursor position at the
    // time it runs.
    POINT cursor = {};
    GetCursorPos(&cursor);
    event(button, shift, cursor.x, cursor.y);
}

// Only the shell's notifications carry a mouse message in lParam; every other message that
// reaches the window is none of the icon's business.
LRESULT TsTrayIcon::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // RegisterWindowMessageA returns 0 on failure, and 0 must not be taken for the broadcast.
    if (msg == m_taskbarCreated && m_taskbarCreated != 0) {
        // A restarted shell lost our icon: add it again with the image in force.
        m_tray.AddAgain();
        return 0;
    }
    // Answering yes keeps this hidden window from holding up the end of the session.
    if (msg == WM_QUERYENDSESSION) return 1;
    if (msg == m_callbackMessage) OnNotification(static_cast<UINT>(lParam));
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void TsTrayIcon::OnNotification(UINT mouse) {
    // One message can both restore the application and open the menu; restoring runs first.
    if (TrayMouseConditionMet(RestoreOn, mouse)) Restore();
    if (TrayMouseConditionMet(PopupOn, mouse)) {
        POINT cursor = {};
        GetCursorPos(&cursor);
        PopupAt(cursor.x, cursor.y);
    }
    switch (mouse) {
    case WM_MOUSEMOVE:
        if (OnMouseMove) {
            POINT cursor = {};
            GetCursorPos(&cursor);
            OnMouseMove(0, cursor.x, cursor.y);
        }
        break;
    case WM_LBUTTONDOWN: FireMouse(OnMouseDown, TMouseButton::mbLeft, ssLeft); break;
    // A left release counts as the click. Right releases raise only OnMouseUp, and middle-button
    // messages raise no event at all.
    case WM_LBUTTONUP:
        FireMouse(OnMouseUp, TMouseButton::mbLeft, ssLeft);
        if (OnClick) OnClick();
        break;
    case WM_LBUTTONDBLCLK:
        if (OnDblClick) OnDblClick();
        break;
    case WM_RBUTTONDOWN: FireMouse(OnMouseDown, TMouseButton::mbRight, ssRight); break;
    case WM_RBUTTONUP: FireMouse(OnMouseUp, TMouseButton::mbRight, ssRight); break;
    default: break;
    }
}
