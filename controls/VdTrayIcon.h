#pragma once
// The notification-area icon as a component: shell mouse notifications become events.
#include "component/Icon.h"
#include "component/Input.h"
#include "component/UtilityWindow.h"
#include "controls/CsTrayIcon.h"

#include <cstdint>
#include <functional>
#include <string>

// Whether a mouse message meets one of the RestoreOn/PopupOn conditions (8 and above: never).
bool TrayMouseConditionMet(uint8_t condition, UINT mouseMessage);
// Shell balloon icon flag for the component's balloon icon type.
DWORD TrayBalloonInfoFlags(int type);

class TsTrayIcon {
public:
    using MouseEvent = std::function<void(TMouseButton, TShiftState, int x, int y)>;

    TsTrayIcon(UINT id, UINT callbackMessage, CsTrayIcon::ShellNotify notify = CsTrayIcon::DefaultShellNotify());
    virtual ~TsTrayIcon() = default;
    TsTrayIcon(const TsTrayIcon&) = delete;
    TsTrayIcon& operator=(const TsTrayIcon&) = delete;

    void SetHint(const std::string& text);
    void SetVisible(bool visible) { m_tray.SetVisible(visible); }
    bool Visible() const { return m_tray.Visible(); }
    void SetIcon(const TIcon& icon);
    void SetBalloonIconType(int type) { m_tray.SetInfoFlags(TrayBalloonInfoFlags(type)); }
    void SetBalloonText(const std::string& text) { m_tray.SetBalloonText(text); }

    virtual void Minimize();
    virtual void Restore();
    virtual void Refresh() {}
    virtual void PopupAt(int x, int y);
    virtual void ShowBalloon() { m_tray.UpdateBalloon(true); }
    virtual void HideBalloon() { m_tray.UpdateBalloon(false); }
    virtual void SetRestoreOn(uint8_t condition) { RestoreOn = condition; }

    HWND WindowHandle() const { return m_window.Handle(); }
    const CsTrayIcon& Tray() const { return m_tray; }

    HMENU PopupMenu = nullptr;
    std::function<void()> OnMinimize;
    std::function<void()> OnRestore;
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void(TShiftState, int x, int y)> OnMouseMove;
    MouseEvent OnMouseUp;
    MouseEvent OnMouseDown;
    uint8_t RestoreOn = 8;
    uint8_t PopupOn = 8;

private:
    LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void OnNotification(UINT mouse);
    void FireMouse(const MouseEvent& event, TMouseButton button, TShiftState shift);

    UINT m_taskbarCreated;
    UINT m_callbackMessage;  // before the window: it is read from the window's first message on
    TUtilityWindow m_window;
    CsTrayIcon m_tray;
    TIcon m_icon;
};
