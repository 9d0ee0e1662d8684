#pragma once
// The program's one set of ports: what the main window hands the mode controller, and what the
// mode controller and the turbo action need of their collaborators, one narrow interface each, so
// that each can be driven by recording fakes and the collaborators can grow behind them. The
// engine's and the power-management DLL's interfaces live with them, which implement them.
#include "oc/BtnContronLib.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What a press of the hardware button does in the button's current role.
class ButtonAction {
public:
    virtual ~ButtonAction() = default;
    virtual void Press() = 0;
};

// The tray menu's items as it opens.
struct TrayMenuState {
    bool turboOn = false;
    bool turboOffered = false;  // off when turbo is on; on only while the button is the turbo button
    bool startsWithWindows = false;
};

// Where the main window sends the events it decodes: the mode controller, or a test's recorder.
class MainFormEvents {
public:
    virtual ~MainFormEvents() = default;
    virtual void Start() = 0;
    virtual void OnButtonPressed() = 0;
    virtual void OnOcSettingsChanged() = 0;
    virtual void OnSuspend() = 0;
    virtual void OnResume() = 0;
    // The session ends (asked or told): a switch under way finishes and none begins; called off.
    virtual void OnEndSession() = 0;
    virtual void OnEndSessionCancelled() = 0;
    virtual void CheckPowerButtonConfig() = 0;
    // The tray menu: its state when it opens, and its items but "Exit", which is the close command's.
    virtual TrayMenuState MenuState() = 0;
    virtual void OnMenuSettings() = 0;
    virtual void OnMenuTurbo() = 0;
    virtual void OnMenuStartWithWindows() = 0;
};

// The stored button role and the power button's configuration.
class PowerButtonPort {
public:
    virtual ~PowerButtonPort() = default;
    virtual uint32_t GetButtonAction() = 0;
    virtual bool GetStatusEnabled() = 0;
    virtual bool IsPowerButtonInactive() = 0;
    virtual void BackupPowerButton() = 0;
    virtual bool GetPowerButtonDisabled() = 0;
    virtual void SetPowerButtonDisabled(bool disabled) = 0;
    virtual void RestorePowerButton() = 0;
    virtual void DisablePowerButton() = 0;
    virtual bool DetectAlteredConfig() = 0;
};

// The stored choices a press follows: the displays and the turbo profile.
class TurboSettingsPort {
public:
    virtual ~TurboSettingsPort() = default;
    virtual bool GetOsdEnabled() = 0;
    virtual bool GetStatusEnabled() = 0;
    virtual uint32_t GetProfileType() = 0;
    virtual std::string GetProfileName() = 0;
};

// The on-screen display and status window controller. A feedback ends by calling its closure on
// the animation thread, with an argument of 0.
class FeedbackPort {
public:
    using Finished = std::function<void(int)>;
    virtual ~FeedbackPort() = default;
    virtual void Initialize() = 0;
    virtual bool IsAnimating() = 0;
    virtual void ShowTurboOn(bool showOsd, bool showStatus, Finished onFinished) = 0;
    virtual void ShowTurboOff(bool showOsd, bool showStatus, Finished onFinished) = 0;
    virtual void ShowWarning(Finished onFinished) = 0;
    // GUI thread only.
    virtual void ShowStatus() = 0;
    virtual void HideStatus() = 0;
};

// The settings dialog's controller.
class SettingsDialogPort {
public:
    virtual ~SettingsDialogPort() = default;
    virtual void Initialize() = 0;
    virtual void Open() = 0;
    virtual void Load() = 0;
    virtual HWND FormHandle() = 0;
};

// The warning about a power button given its action back by someone else.
class WarningDialogPort {
public:
    virtual ~WarningDialogPort() = default;
    virtual void ShowWarning(const std::string& text) = 0;
};

// The language texts.
class TextsPort {
public:
    virtual ~TextsPort() = default;
    virtual std::string Text(const std::string& key) = 0;
};

// Whether the program starts when the user logs on.
class AutoStartPort {
public:
    virtual ~AutoStartPort() = default;
    virtual bool IsOn() = 0;
    virtual bool Set(bool on) = 0;
};

// The hidden main window: tray icon, tray image and check timer.
class MainWindowPort {
public:
    virtual ~MainWindowPort() = default;
    virtual void SetTrayClick(std::function<void()> handler) = 0;
    virtual void SetTrayState(int index) = 0;
    virtual void EnableCheckTimer(bool enabled) = 0;
    // A balloon on the tray icon; callable from any thread, shown by the GUI thread.
    virtual void ShowBalloon(const std::string& text) = 0;
};

struct DirectorPorts {
    PowerButtonPort* powerButton = nullptr;
    TurboEnginePort* engine = nullptr;
    FeedbackPort* feedback = nullptr;
    SettingsDialogPort* settingsDialog = nullptr;
    WarningDialogPort* warningDialog = nullptr;
    TextsPort* texts = nullptr;
    MainWindowPort* mainWindow = nullptr;
    AutoStartPort* autoStart = nullptr;
    ButtonAction* noneAction = nullptr;
    ButtonAction* turboAction = nullptr;
};
