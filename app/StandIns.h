#pragma once
// Do-nothing collaborators of the mode controller, standing in until the real ones are built.
// Each is replaced, not extended, by its real counterpart.
#include "app/DirectorPorts.h"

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
