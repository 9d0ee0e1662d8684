#pragma once
// The turbo role: a press plays the feedback and hands it the switch, which runs on the
// feedback thread once the fade is over. Turbo on or off is the engine's state, not ours.
#include "app/DirectorPorts.h"
#include "kiln/veld/Source/LullLib.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

// The window of one of the maker's energy-saving programs, or null.
HWND FindEnergySaverWindow();

class BtnActionTurbo : public ButtonAction {
public:
    // The one the program's parts made at start-up.
    static BtnActionTurbo& Instance();

    // `pause` stands for Sleep, so a test can see the wait without timing it.
    BtnActionTurbo(TurboEnginePort& engine, TurboSettingsPort& settings, FeedbackPort& feedback,
                   EnergySavingPort& energySaving, MainWindowPort& mainWindow, TextsPort& texts,
                   std::function<void(DWORD)> pause = Sleep);

    void Press() override;
    bool IsProfileUsable();
    void TurboOnStep(int);
    void TurboOffStep(int);

private:
    void ShowEngineState();
    void LeaveEnergySaving();
    void ApplySelectedProfile();
    std::string SelectedProfilePath();

    TurboEnginePort& m_engine;
    TurboSettingsPort& m_settings;
    FeedbackPort& m_feedback;
    EnergySavingPort& m_energySaving;
    MainWindowPort& m_mainWindow;
    TextsPort& m_texts;
    std::function<void(DWORD)> m_pause;
};
