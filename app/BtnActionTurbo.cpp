#include "app/BtnActionTurbo.h"

#include "app/TurboReport.h"
#include "component/Application.h"
#include "oc/ClOcItemProfile.h"

namespace {
constexpr UINT kLeaveEnergySaving = WM_USER + 31;
constexpr WPARAM kEnergySaverSignature = 0x55;
constexpr DWORD kEnergySaverGraceMs = 500;
}  // namespace

HWND FindEnergySaverWindow() {
    HWND window = FindWindowA("TMainForm", "Bravura");
    return window != nullptr ? window : FindWindowA("TMainForm", "Cantor");
}

BtnActionTurbo::BtnActionTurbo(TurboEnginePort& engine, TurboSettingsPort& settings, FeedbackPort& feedback,
                               EnergySavingPort& energySaving, MainWindowPort& mainWindow, TextsPort& texts,
                               std::function<void(DWORD)> pause)
    : engine_(engine), settings_(settings), feedback_(feedback), energySaving_(energySaving), mainWindow_(mainWindow),
      texts_(texts), pause_(std::move(pause)) {}

void BtnActionTurbo::Press() {
    const bool osd = settings_.GetOsdEnabled();
    const bool status = settings_.GetStatusEnabled();
    if (engine_.IsTurboOn())
        feedback_.ShowTurboOff(osd, status, [this](int arg) { TurboOffStep(arg); });
    else if (IsProfileUsable())
        feedback_.ShowTurboOn(osd, status, [this](int arg) { TurboOnStep(arg); });
    else
        feedback_.ShowWarning(nullptr);
}

// A profile file is checked whole here, so that one that cannot be applied gets the warning; so
// does every profile while a saved turbo state waits to be read.
bool BtnActionTurbo::IsProfileUsable() {
    if (!engine_.StateKnown()) return false;
    const uint32_t type = settings_.GetProfileType();
    return type >= engine_.PresetCount() ? engine_.ProfileFileUsable(SelectedProfilePath()) : engine_.PresetRaisesFsb(type);
}

// The steps run on the feedback thread; the status window and the tray icon belong to the GUI
// thread, which may be changing them itself, so they are handed over once the switch is done.
void BtnActionTurbo::TurboOnStep(int) {
    LeaveEnergySaving();
    ApplySelectedProfile();
    ShowEngineState();
}

void BtnActionTurbo::TurboOffStep(int) {
    engine_.RestoreNormal();
    ShowEngineState();
}

// The tray image and the status window show what the engine holds after the switch, never what
// was asked: a profile file that no longer passes, or a session that is ending, refuses the switch
// (a status window that faded in goes again).
void BtnActionTurbo::ShowEngineState() {
    const bool turboOn = engine_.IsTurboOn();
    const bool status = turboOn && settings_.GetStatusEnabled();
    const std::vector<std::string> notTaken = engine_.NotTaken();
    Application().Synchronize([this, turboOn, status, &notTaken] {
        if (status)
            feedback_.ShowStatus();
        else
            feedback_.HideStatus();
        mainWindow_.SetTrayState(turboOn ? 1 : 0);
        ReportNotTaken(notTaken, texts_, mainWindow_);
    });
}

// The energy-saving program is asked to step aside and given a moment to do so. Without the
// DLL's support there is no level to read, so there is nothing to ask.
void BtnActionTurbo::LeaveEnergySaving() {
    if (!energySaving_.IsSupported() || energySaving_.GetLevel() == 0) return;
    HWND saver = FindEnergySaverWindow();
    if (saver == nullptr) return;
    PostMessageA(saver, kLeaveEnergySaving, kEnergySaverSignature, 0);
    pause_(kEnergySaverGraceMs);
}

void BtnActionTurbo::ApplySelectedProfile() {
    const uint32_t type = settings_.GetProfileType();
    if (type < engine_.PresetCount())
        engine_.ApplyPreset(type);
    else
        engine_.ApplyProfileFile(SelectedProfilePath());
}

std::string BtnActionTurbo::SelectedProfilePath() { return ProfileFolder() + settings_.GetProfileName() + ".oc"; }
