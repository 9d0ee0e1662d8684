#pragma once
// The mode controller: every outside event the main window receives becomes one call here.
#include "app/CommandProtocol.h"
#include "app/DirectorPorts.h"

// What a request to switch turbo came to.
enum class TurboOutcome {
    Started,         // the press is under way: the feedback, then the switch
    AlreadyThere,    // turbo was already as asked
    SwitchUnderWay,  // dropped: a switch (or the warning display) runs
    NotTurboButton,  // turbo is off and the button is not the turbo button: the press did nothing
    SessionEnding,   // dropped: the session ends, no switch starts
};
struct TurboSwitch {
    TurboOutcome outcome;
    bool wasOn;
};

class Director : public MainFormEvents {
public:
    // The one the program's parts made at start-up.
    static Director& Instance();
    explicit Director(const DirectorPorts& ports);

    void Start() override;
    void RefreshAction();
    void OnButtonPressed() override;
    void OnOcSettingsChanged() override;
    void OnSuspend() override;
    void OnResume() override;
    void OnEndSession() override;
    void OnEndSessionCancelled() override;
    void CheckPowerButtonConfig() override;
    TrayMenuState MenuState() override;
    void OnMenuSettings() override;
    void OnMenuTurbo() override;
    // The menu's "Turbo on"/"Turbo off" and the command line's /turbo.
    TurboSwitch SwitchTurbo(TurboTarget target);
    void OnMenuStartWithWindows() override;

    bool ValuesSaved() const { return m_valuesSaved; }
    ButtonAction* CurrentAction() const { return m_currentAction; }

private:
    void OnTrayClick();
    void ShowStartupState();
    ButtonAction* ActionForRole(uint32_t role) const;

    DirectorPorts m_ports;
    ButtonAction* m_currentAction = nullptr;
    ButtonAction* m_actions[2];
    bool m_valuesSaved = false;
    bool m_sessionEnding = false;
};

// The maker's overclocking program is running: it owns the values around a suspend then.
bool IsCalderRunning();
// Brings a window to the front even when this process is not the foreground process.
void ForceForegroundWindow(HWND window);
