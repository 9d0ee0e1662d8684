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
    : m_engine(engine), m_settings(settings), m_feedback(feedback), m_energySaving(energySaving), m_mainWindow(mainWindow),
      m_texts(texts), m_pause(std::move(pause)) {}

void BtnActionTurbo::Press() {
    const bool osd = m_settings.GetOsdEnabled();
    const bool status = m_settings.GetStatusEnabled();
    if (m_engine.IsTurboOn())
        m_feedback.ShowTurboOff(osd, status, [this](int arg) { TurboOffStep(arg); });
    else if (IsProfileUsable())
        m_feedback.ShowTurboOn(osd, status, [this](int arg) { TurboOnStep(arg); });
    else
        m_feedback.ShowWarning(nullptr);
}

// A profile file is checked whole here, so that one that cannot be applied gets the warning; so
// does every profile while a saved turbo state waits to be read.
bool BtnActionTurbo::IsProfileUsable() {
    if (!m_engine.StateKnown()) return false;
    const uint32_t type = m_settings.GetProfileType();
    return type >= m_engine.PresetCount() ? m_engine.ProfileFileUsable(SelectedProfilePath()) : m_engine.PresetRaisesFsb(type);
}

// The steps run on the feedback thread; the status window and the tray icon belong to the GUI
// thread, which may be changing them itself, so they are handed over once the switch is done.
void BtnActionTurbo::TurboOnStep(int) {
    LeaveEnergySaving();
    ApplySelectedProfile();
    ShowEngineState();
}

void BtnActionTurbo::TurboOffStep(int) {
    m_engine.RestoreNormal();
    ShowEngineState();
}

// The tray image and the status window show what the engine holds after the switch, never what
// was asked: a profile file that no longer passes, or a session that is ending, refuses the switch
// (a status window that faded in goes again).
void BtnActionTurbo::ShowEngineState() {
    const bool turboOn = m_engine.IsTurboOn();
    const bool status = turboOn && m_settings.GetStatusEnabled();
    const std::vector<std::string> notTaken = m_engine.NotTaken();
    Application().Synchronize([this, turboOn, status, &notTaken] {
        if (status)
            m_feedback.ShowStatus();
        else
            m_feedback.HideStatus();
        m_mainWindow.SetTrayState(turboOn ? 1 : 0);
        ReportNotTaken(notTaken, m_texts, m_mainWindow);
    });
}

// The energy-saving program is asked to step aside and given a moment to do so. Without the
// DLL's support there is no level to read, so there is nothing to ask.
void BtnActionTurbo::LeaveEnergySaving() {
    if (!m_energySaving.IsSupported() || m_energySaving.GetLevel() == 0) return;
    HWND saver = FindEnergySaverWindow();
    if (saver == nullptr) return;
    PostMessageA(saver, kLeaveEnergySaving, kEnergySaverSignature, 0);
    m_pause(kEnergySaverGraceMs);
}

void BtnActionTurbo::ApplySelectedProfile() {
    const uint32_t type = m_settings.GetProfileType();
    if (type < m_engine.PresetCount())
        m_engine.ApplyPreset(type);
    else
        m_engine.ApplyProfileFile(SelectedProfilePath());
}

std::string BtnActionTurbo::SelectedProfilePath() { return ProfileFolder() + m_settings.GetProfileName() + ".oc"; }
