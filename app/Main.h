#pragma once
// The hidden main window: owns the tray icon, the tray images and the check timer, and turns
// the outside world's messages (button broadcast, close command, suspend/resume) into calls
// on the mode controller.
#include "app/DirectorPorts.h"
#include "app/TrayMenu.h"
#include "component/Application.h"
#include "component/Form.h"
#include "component/Icon.h"
#include "component/Timer.h"
#include "controls/VdTrayIcon.h"

#include <memory>

class TMainForm : public TForm, public MainWindowPort {
public:
    static constexpr UINT kTrayCallbackMessage = WM_USER + 90;

    TMainForm();

    // From here on the events go to `events`, and the tray menu takes its texts from `texts`;
    // before, the window acts on none.
    void StartUp(MainFormEvents& events, TextsPort& texts);
    // The program ends: from here on nothing that the tray, the timers or other programs send
    // reaches the mode controller, whose forms are about to go; the tray icon is removed.
    void StopEvents();
    void SetTrayState(int index) override;
    void SetTrayClick(std::function<void()> handler) override;
    void EnableCheckTimer(bool enabled) override;
    void ShowBalloon(const std::string& text) override;

    TsTrayIcon& TrayIcon() { return *m_trayIcon; }
    const TrayMenu& Menu() const { return m_trayMenu; }
    UINT BroadcastMessageId() const { return m_broadcastId; }

protected:
    void CreateParams(WindowArgs& params) override;
    bool Dispatch(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void FormShow();
    void CheckTimerTimer();
    void AppMessage(MSG& msg, bool& handled);
    void ApplicationWindowMessage(MSG& msg, bool& handled);
    void HandleBroadcast(WPARAM wParam, LPARAM lParam);
    void WMPowerBroadcast(WPARAM wParam);
    bool WMUserCommand(WPARAM wParam);
    bool WMUserIgnored(WPARAM wParam);
    bool WMInitMenuPopup(WPARAM wParam);
    bool WMCommand(WPARAM wParam);
    void WMEndSession(WPARAM ending, LPARAM reason);

    MainFormEvents* m_events = nullptr;
    TextsPort* m_texts = nullptr;
    TMulticastEvent<MSG&, bool&>::Subscription m_messageHook;
    TMulticastEvent<MSG&, bool&>::Subscription m_windowHook;
    TTimer CheckTimer;
    TTimer m_sessionEndTimer;
    TrayMenu m_trayMenu;
    std::unique_ptr<TsTrayIcon> m_trayIcon;
    UINT m_broadcastId = 0;
    std::unique_ptr<TIcon> m_trayImages[2];
};
