#pragma once
// Stand-in collaborators of the mode controller, until the real ones are built.
// Each is replaced, not extended, by its real counterpart.
#include "app/DirectorPorts.h"
#include "app/PowerButtonSetting.h"
#include "oc/BtnContronLib.h"
#include "oc/ClOcItemProfile.h"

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

// Switches at once on the GUI thread, without the on-screen display, the status window or the
// energy-saving programs' notice: enough to drive the engine from the button until the real
// turbo action takes its place.
class ImmediateTurboAction : public ButtonAction {
public:
    ImmediateTurboAction(BtnContronLib& engine, PowerButtonSetting& settings, MainWindowPort& mainWindow)
        : engine_(engine), settings_(settings), mainWindow_(mainWindow) {}
    void Press() override {
        if (engine_.IsTurboOn()) {
            engine_.RestoreNormal();
        } else {
            const uint32_t type = settings_.GetProfileType();
            if (type < engine_.PresetCount())
                engine_.ApplyPreset(type);
            else
                engine_.ApplyProfileFile(ProfileFolder() + settings_.GetProfileName() + ".oc");
        }
        mainWindow_.SetTrayState(engine_.IsTurboOn() ? 1 : 0);
    }

private:
    BtnContronLib& engine_;
    PowerButtonSetting& settings_;
    MainWindowPort& mainWindow_;
};
