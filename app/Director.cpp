#include "app/Director.h"

#include "app/TurboReport.h"

Director::Director(const DirectorPorts& ports) : ports_(ports), actions_{ports.noneAction, ports.turboAction} {}

ButtonAction* Director::ActionForRole(uint32_t role) const { return actions_[role == 1 ? 1 : 0]; }

void Director::Start() {
    ports_.settingsDialog->Initialize();
    ports_.feedback->Initialize();
    ports_.mainWindow->SetTrayClick([this] { OnTrayClick(); });
    PowerButtonPort& power = *ports_.powerButton;
    if (!power.IsPowerButtonInactive()) power.BackupPowerButton();
    if (power.GetPowerButtonDisabled()) power.RestorePowerButton();
    ports_.engine->EnableLull();
    const uint32_t role = power.GetButtonAction();
    currentAction_ = ActionForRole(role);
    if (role == 1)
        power.DisablePowerButton();
    else
        power.RestorePowerButton();
    ports_.mainWindow->EnableCheckTimer(true);
    ShowStartupState();
}

// What the engine made of its saved state: turbo resumed, the state put aside or not read yet,
// turbo left after the machine went down in it; and normal values another program changed.
void Director::ShowStartupState() {
    const char* balloon = nullptr;
    switch (ports_.engine->Startup()) {
    case TurboStartup::ResumedTurbo:
        ports_.mainWindow->SetTrayState(1);
        if (ports_.powerButton->GetStatusEnabled()) ports_.feedback->ShowStatus();
        break;
    case TurboStartup::SetAside: balloon = "SavedNormalUnusable"; break;
    case TurboStartup::Unreadable: balloon = "StateUnreadable"; break;
    case TurboStartup::OffAfterCrash: balloon = "TurboOffAfterCrash"; break;
    case TurboStartup::Normal: break;
    }
    if (balloon != nullptr)
        ports_.mainWindow->ShowBalloon(ports_.texts->Text(balloon));
    else
        ReportChangedNormal(ports_.engine->ChangedNormal(), *ports_.texts, *ports_.mainWindow);
}

void Director::RefreshAction() { currentAction_ = ActionForRole(ports_.powerButton->GetButtonAction()); }

void Director::OnTrayClick() {
    ports_.settingsDialog->Open();
    ForceForegroundWindow(ports_.settingsDialog->FormHandle());
}

void Director::OnButtonPressed() {
    if (sessionEnding_) return;
    if (ports_.feedback->IsAnimating()) return;  // a switch is under way: the press is dropped
    RefreshAction();
    currentAction_->Press();
}

TrayMenuState Director::MenuState() {
    TrayMenuState state;
    state.turboOn = ports_.engine->IsTurboOn();
    state.turboOffered = state.turboOn || ports_.powerButton->GetButtonAction() == 1;
    state.startsWithWindows = ports_.autoStart->IsOn();
    return state;
}

// "Settings" is the left click: the dialog's port does the rest.
void Director::OnMenuSettings() { OnTrayClick(); }

// A press from the menu. Turbo off stays possible after the button lost its turbo role, so the
// machine can always be brought back to its normal settings.
void Director::OnMenuTurbo() { SwitchTurbo(TurboTarget::Toggle); }

TurboSwitch Director::SwitchTurbo(TurboTarget target) {
    const bool on = ports_.engine->IsTurboOn();
    if (sessionEnding_) return {TurboOutcome::SessionEnding, on};
    if (ports_.feedback->IsAnimating()) return {TurboOutcome::SwitchUnderWay, on};  // dropped, as a press is
    if ((target == TurboTarget::On && on) || (target == TurboTarget::Off && !on)) return {TurboOutcome::AlreadyThere, on};
    RefreshAction();
    ButtonAction* action = on ? ActionForRole(1) : currentAction_;
    action->Press();
    return {action == actions_[1] ? TurboOutcome::Started : TurboOutcome::NotTurboButton, on};
}

// The menu's check mark reads the registry again; a change it refused is said in a balloon.
void Director::OnMenuStartWithWindows() {
    if (!ports_.autoStart->Set(!ports_.autoStart->IsOn()))
        ports_.mainWindow->ShowBalloon(ports_.texts->Text("StartWithWindowsUnchanged"));
}

void Director::OnOcSettingsChanged() {
    ports_.engine->ClearTurbo();
    ports_.feedback->HideStatus();
    ports_.mainWindow->SetTrayState(0);
}

void Director::OnSuspend() {
    if (IsCalderRunning()) return;
    ports_.engine->CaptureCurrent(ports_.engine->SuspendList());
    valuesSaved_ = true;
}

void Director::OnResume() {
    if (!IsCalderRunning() && valuesSaved_) {
        ports_.engine->RestoreList(ports_.engine->SuspendList());
        ReportNotTaken(ports_.engine->NotTaken(), *ports_.texts, *ports_.mainWindow);
    }
    valuesSaved_ = false;
}

// After this returns the system may end the process at any moment: a switch under way is
// finished first, none begins afterwards, not even its display, and the engine records the clean end.
void Director::OnEndSession() {
    sessionEnding_ = true;
    ports_.engine->FinishForSessionEnd();
}

void Director::OnEndSessionCancelled() {
    sessionEnding_ = false;
    ports_.engine->CancelSessionEnd();
}

// The 5 s check also tries a saved turbo state again that could not be read so far.
void Director::CheckPowerButtonConfig() {
    if (ports_.engine->RetryUnreadState()) ShowStartupState();
    if (!ports_.powerButton->DetectAlteredConfig()) return;
    ports_.mainWindow->EnableCheckTimer(false);
    ports_.powerButton->SetPowerButtonDisabled(true);
    ports_.settingsDialog->Load();
    ports_.warningDialog->ShowWarning(ports_.texts->Text("PowBtnConfigAltered"));
    ports_.mainWindow->EnableCheckTimer(true);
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
