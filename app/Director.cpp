#include "app/Director.h"

#include "app/TurboReport.h"

Director::Director(const DirectorPorts& ports) : m_ports(ports), m_actions{ports.noneAction, ports.turboAction} {}

ButtonAction* Director::ActionForRole(uint32_t role) const { return m_actions[role == 1 ? 1 : 0]; }

void Director::Start() {
    m_ports.settingsDialog->Initialize();
    m_ports.feedback->Initialize();
    m_ports.mainWindow->SetTrayClick([this] { OnTrayClick(); });
    PowerButtonPort& power = *m_ports.powerButton;
    if (!power.IsPowerButtonInactive()) power.BackupPowerButton();
    if (power.GetPowerButtonDisabled()) power.RestorePowerButton();
    m_ports.engine->EnableLull();
    const uint32_t role = power.GetButtonAction();
    m_currentAction = ActionForRole(role);
    if (role == 1)
        power.DisablePowerButton();
    else
        power.RestorePowerButton();
    m_ports.mainWindow->EnableCheckTimer(true);
    ShowStartupState();
}

// What the engine made of its saved state: turbo resumed, the state put aside or not read yet,
// turbo left after the machine went down in it; and normal values another program changed.
void Director::ShowStartupState() {
    const char* balloon = nullptr;
    switch (m_ports.engine->Startup()) {
    case TurboStartup::ResumedTurbo:
        m_ports.mainWindow->SetTrayState(1);
        if (m_ports.powerButton->GetStatusEnabled()) m_ports.feedback->ShowStatus();
        break;
    case TurboStartup::SetAside: balloon = "SavedNormalUnusable"; break;
    case TurboStartup::Unreadable: balloon = "StateUnreadable"; break;
    case TurboStartup::OffAfterCrash: balloon = "TurboOffAfterCrash"; break;
    case TurboStartup::Normal: break;
    }
    if (balloon != nullptr)
        m_ports.mainWindow->ShowBalloon(m_ports.texts->Text(balloon));
    else
        ReportChangedNormal(m_ports.engine->ChangedNormal(), *m_ports.texts, *m_ports.mainWindow);
}

void Director::RefreshAction() { m_currentAction = ActionForRole(m_ports.powerButton->GetButtonAction()); }

void Director::OnTrayClick() {
    m_ports.settingsDialog->Open();
    ForceForegroundWindow(m_ports.settingsDialog->FormHandle());
}

void Director::OnButtonPressed() {
    if (m_sessionEnding) return;
    if (m_ports.feedback->IsAnimating()) return;  // a switch is under way: the press is dropped
    RefreshAction();
    m_currentAction->Press();
}

TrayMenuState Director::MenuState() {
    TrayMenuState state;
    state.turboOn = m_ports.engine->IsTurboOn();
    state.turboOffered = state.turboOn || m_ports.powerButton->GetButtonAction() == 1;
    state.startsWithWindows = m_ports.autoStart->IsOn();
    return state;
}

// "Settings" is the left click: the dialog's port does the rest.
void Director::OnMenuSettings() { OnTrayClick(); }

// A press from the menu. Turbo off stays possible after the button lost its turbo role, so the
// machine can always be brought back to its normal settings.
void Director::OnMenuTurbo() { SwitchTurbo(TurboTarget::Toggle); }

TurboSwitch Director::SwitchTurbo(TurboTarget target) {
    const bool on = m_ports.engine->IsTurboOn();
    if (m_sessionEnding) return {TurboOutcome::SessionEnding, on};
    if (m_ports.feedback->IsAnimating()) return {TurboOutcome::SwitchUnderWay, on};  // dropped, as a press is
    if ((target == TurboTarget::On && on) || (target == TurboTarget::Off && !on)) return {TurboOutcome::AlreadyThere, on};
    RefreshAction();
    ButtonAction* action = on ? ActionForRole(1) : m_currentAction;
    action->Press();
    return {action == m_actions[1] ? TurboOutcome::Started : TurboOutcome::NotTurboButton, on};
}

// The menu's check mark reads the registry again; a change it refused is said in a balloon.
void Director::OnMenuStartWithWindows() {
    if (!m_ports.autoStart->Set(!m_ports.autoStart->IsOn()))
        m_ports.mainWindow->ShowBalloon(m_ports.texts->Text("StartWithWindowsUnchanged"));
}

void Director::OnOcSettingsChanged() {
    m_ports.engine->ClearTurbo();
    m_ports.feedback->HideStatus();
    m_ports.mainWindow->SetTrayState(0);
}

void Director::OnSuspend() {
    if (IsCalderRunning()) return;
    m_ports.engine->CaptureCurrent(m_ports.engine->SuspendList());
    m_valuesSaved = true;
}

void Director::OnResume() {
    if (!IsCalderRunning() && m_valuesSaved) {
        m_ports.engine->RestoreList(m_ports.engine->SuspendList());
        ReportNotTaken(m_ports.engine->NotTaken(), *m_ports.texts, *m_ports.mainWindow);
    }
    m_valuesSaved = false;
}

// After this returns the system may end the process at any moment: a switch under way is
// finished first, none begins afterwards, not even its display, and the engine records the clean end.
void Director::OnEndSession() {
    m_sessionEnding = true;
    m_ports.engine->FinishForEnd();
}

void Director::OnEndSessionCancelled() {
    m_sessionEnding = false;
    m_ports.engine->CancelSessionEnd();
}

// The 5 s check also tries a saved turbo state again that could not be read so far.
// A switch under way holds the engine through its writes and the service's answer: an unread
// state is tried again at a later check rather than keep this thread, and the program, waiting.
void Director::CheckPowerButtonConfig() {
    if (!m_ports.feedback->IsAnimating() && m_ports.engine->RetryUnreadState()) ShowStartupState();
    if (!m_ports.powerButton->DetectAlteredConfig()) return;
    m_ports.mainWindow->EnableCheckTimer(false);
    m_ports.powerButton->SetPowerButtonDisabled(true);
    m_ports.settingsDialog->Load();
    m_ports.warningDialog->ShowWarning(m_ports.texts->Text("PowBtnConfigAltered"));
    m_ports.mainWindow->EnableCheckTimer(true);
}

bool IsCalderRunning() { return FindWindowA("TMainForm", "Calder") != nullptr; }

void ForceForegroundWindow(HWND window) {
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    const DWORD foregroundThread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
    const DWORD windowThread = GetWindowThreadProcessId(window, nullptr);
    const bool attached = foregroundThread != windowThread && AttachThreadInput(windowThread, foregroundThread, TRUE);
    AllowSetForegroundWindow(ASFW_ANY);
    SetForegroundWindow(window);
    BringWindowToTop(window);
    if (attached) AttachThreadInput(windowThread, foregroundThread, FALSE);
    if (GetForegroundWindow() != window) {
        DWORD timeout = 0;
        SystemParametersInfoA(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &timeout, 0);
        SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, nullptr, SPIF_SENDCHANGE);
        BringWindowToTop(window);
        SetForegroundWindow(window);
        SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(timeout)),
                              SPIF_SENDCHANGE);
    }
    ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
}
