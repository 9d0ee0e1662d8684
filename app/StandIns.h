#pragma once
// Do-nothing collaborators of the mode controller, standing in until the real ones are built.
// Each is replaced, not extended, by its real counterpart.
#include "app/DirectorPorts.h"

class DoNothingPowerButton : public PowerButtonPort {
public:
    uint32_t GetButtonAction() override { return 0; }
    bool IsPowerButtonInactive() override { return true; }
    void BackupPowerButton() override {}
    bool GetPowerButtonDisabled() override { return false; }
    void SetPowerButtonDisabled(bool) override {}
    void RestorePowerButton() override {}
    void DisablePowerButton() override {}
    bool DetectAlteredConfig() override { return false; }
};

class DoNothingTurboEngine : public TurboEnginePort {
public:
    bool EnableLull() override { return false; }
    void ClearTurbo() override {}
    ClOcItemValueList& SuspendList() override { return suspendList_; }
    void CaptureCurrent(ClOcItemValueList& list) override { list.clear(); }
    void RestoreList(const ClOcItemValueList&) override {}

private:
    ClOcItemValueList suspendList_;
};

class DoNothingFeedback : public FeedbackPort {
public:
    void Initialize() override {}
    bool IsAnimating() override { return false; }
    void HideStatus() override {}
};

class DoNothingSettingsDialog : public SettingsDialogPort {
public:
    void Initialize() override {}
    void Open() override {}
    void Load() override {}
    HWND FormHandle() override { return nullptr; }
};

class DoNothingWarningDialog : public WarningDialogPort {
public:
    void ShowWarning(const std::string&) override {}
};

class DoNothingTexts : public TextsPort {
public:
    std::string Text(const std::string&) override { return {}; }
};

class DoNothingTurboAction : public ButtonAction {
public:
    void Press() override {}
};
