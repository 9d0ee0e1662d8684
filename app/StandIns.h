#pragma once
// Stand-in collaborators of the mode controller, until the real ones are built.
// Each is replaced, not extended, by its real counterpart.
#include "app/DirectorPorts.h"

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
