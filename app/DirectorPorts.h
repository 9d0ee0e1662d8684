#pragma once
// What the mode controller needs of its collaborators, one narrow interface each, so that it can
// be driven by recording fakes and the collaborators can grow behind it.
#include "app/ButtonAction.h"
#include "oc/ClOcItemValue.h"
#include "oc/TurboState.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

// The turbo switch engine.
class TurboEnginePort {
public:
    virtual ~TurboEnginePort() = default;
    virtual bool EnableLull() = 0;
    virtual void ClearTurbo() = 0;
    virtual ClOcItemValueList& SuspendList() = 0;
    virtual void CaptureCurrent(ClOcItemValueList& list) = 0;
    virtual void RestoreList(ClOcItemValueList& list) = 0;
    virtual bool IsTurboOn() = 0;
    virtual void FinishForSessionEnd() = 0;
    virtual void CancelSessionEnd() = 0;
    virtual TurboStartup Startup() = 0;
    virtual std::vector<std::string> ChangedNormal() = 0;
    virtual bool RetryUnreadState() = 0;
    virtual std::vector<std::string> NotTaken() = 0;
};

// The on-screen display and status window controller.
class FeedbackPort {
public:
    virtual ~FeedbackPort() = default;
    virtual void Initialize() = 0;
    virtual bool IsAnimating() = 0;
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
