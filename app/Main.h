#pragma once
// The hidden main window: owns the tray icon, the tray images and the check timer, and turns
// the outside world's messages (button broadcast, close command, suspend/resume) into calls
// on the mode controller.
#include "app/DirectorPorts.h"
#include "component/Form.h"
#include "component/Icon.h"
#include "component/Timer.h"
#include "controls/VdTrayIcon.h"

#include <memory>

class TMainForm : public TForm, public MainWindowPort {
public:
    static constexpr UINT kTrayCallbackMessage = WM_USER + 90;

    TMainForm();
    ~TMainForm() override;

    void StartUp();
    void SetTrayState(int index) override;
    void SetTrayClick(std::function<void()> handler) override;
    void EnableCheckTimer(bool enabled) override;

    TsTrayIcon& TrayIcon() { return *trayIcon_; }
    UINT BroadcastMessageId() const { return broadcastId_; }

protected:
    void CreateParams(WindowArgs& params) override;
    bool Dispatch(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void FormShow();
    void CheckTimerTimer();
    void AppMessage(MSG& msg, bool& handled);
    void HandleBroadcast(UINT id, WPARAM wParam, LPARAM lParam);
    void WMPowerBroadcast(WPARAM wParam);
    bool WMUserCommand(WPARAM wParam);
    bool WMUserIgnored(WPARAM wParam);

    TTimer CheckTimer;
    std::unique_ptr<TsTrayIcon> trayIcon_;
    UINT broadcastId_ = 0;
    std::unique_ptr<TIcon> trayImages_[2];
};

extern TMainForm* g_MainForm;
