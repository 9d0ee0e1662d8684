/*
 * Fakes for each port of DirectorPorts. Calls whose order matters append a fixed name to a shared
 * CallJournal, with a bool argument folded in as "(1)"/"(0)", a number in parentheses or text
 * after a colon. Queries return public fields a test sets before acting. DirectorFakes owns the
 * journal and every fake but the power button; the test builds that one itself and hands it to
 * Ports. Ports returns raw pointers into the DirectorFakes object, so it must outlive any user of
 * those ports.
 */
#pragma once
// Recording fakes of the mode controller's collaborators: every call lands in one shared journal,
// so a test reads the order across collaborators.
#include "app/DirectorPorts.h"

#include <string>
#include <vector>

struct CallJournal {
    std::vector<std::string> calls;
    void Add(const std::string& call) { calls.push_back(call); }
    // Compares whole strings, so "AutoStart(1)" and "AutoStart(0)" count apart and a prefix never
    // matches.
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }
};

class FakePowerButton : public PowerButtonPort {
public:
    explicit FakePowerButton(CallJournal& j) : j_(j) {}
    // Replies the test presets before the code under test queries them.
    uint32_t role = 0;
    bool inactive = true;
    bool disabled = false;
    bool altered = false;
    bool statusEnabled = true;
    // The comma expression journals the call before returning the field.
    uint32_t GetButtonAction() override { return j_.Add("GetButtonAction"), role; }
    // Not journaled, unlike the other queries, so reading it leaves no entry in the order.
    bool GetStatusEnabled() override { return statusEnabled; }
    bool IsPowerButtonInactive() override { return j_.Add("IsPowerButtonInactive"), inactive; }
    void BackupPowerButton() override { j_.Add("BackupPowerButton"); }
    bool GetPowerButtonDisabled() override { return j_.Add("GetPowerButtonDisabled"), disabled; }
    void SetPowerButtonDisabled(bool d) override { j_.Add(d ? "SetPowerButtonDisabled(1)" : "SetPowerButtonDisabled(0)"); }
    void RestorePowerButton() override { j_.Add("RestorePowerButton"); }
    void DisablePowerButton() override { j_.Add("DisablePowerButton"); }
    bool DetectAlteredConfig() override { return j_.Add("DetectAlteredConfig"), altered; }

private:
    CallJournal& j_;
};

class FakeEngine : public TurboEnginePort {
public:
    explicit FakeEngine(CallJournal& j) : j_(j) {}
    ClOcItemValueList current;     // what a capture finds on the board
    ClOcItemValueList restored;    // what the last restore wrote
    TurboStartup startup = TurboStartup::Normal;
    std::vector<std::string> notTaken;  // what the last restore's read-back names
    std::vector<std::string> changedNormal;  // items whose saved normal value gave way at start
    bool retryReads = false;                 // a retried state read succeeds
    bool turboOn = false;
    bool EnableLull() override { return j_.Add("EnableLull"), true; }
    void ClearTurbo() override { j_.Add("ClearTurbo"); }
    // Hands out a list the fake owns and keeps across calls, without a journal entry, so changes
    // made through it persist.
    ClOcItemValueList& SuspendList() override { return suspendList_; }
    // Copies `current` into the caller's list.
    void CaptureCurrent(ClOcItemValueList& list) override { j_.Add("CaptureCurrent"), list = current; }
    // Keeps a copy of what was written, so a test can inspect `restored` afterwards.
    void RestoreList(ClOcItemValueList& list) override { j_.Add("RestoreList"), restored = list; }
    bool IsTurboOn() const override { return turboOn; }
    void FinishForEnd() override { j_.Add("FinishForEnd"); }
    void CancelSessionEnd() override { j_.Add("CancelSessionEnd"); }
    TurboStartup Startup() const override { return startup; }
    const std::vector<std::string>& ChangedNormal() const override { return changedNormal; }
    bool RetryUnreadState() override { return retryReads; }
    std::vector<std::string> NotTaken() const override { return notTaken; }
    // Fixed replies: state always known, no presets and no usable profile file.
    bool StateKnown() const override { return true; }
    uint32_t PresetCount() const override { return 0; }
    bool PresetRaisesFsb(uint32_t) const override { return false; }
    bool ProfileFileUsable(const std::string&) const override { return false; }
    void ApplyPreset(uint32_t level) override { j_.Add("ApplyPreset(" + std::to_string(level) + ")"); }
    void ApplyProfileFile(const std::string& path) override { j_.Add("ApplyProfileFile:" + path); }
    void RestoreNormal() override { j_.Add("RestoreNormal"); }

private:
    CallJournal& j_;
    ClOcItemValueList suspendList_;
};

class FakeFeedback : public FeedbackPort {
public:
    explicit FakeFeedback(CallJournal& j) : j_(j) {}
    bool animating = false;
    // "Osd." and "Setting." prefixes tell apart the Initialize calls of the two ports in the
    // journal.
    void Initialize() override { j_.Add("Osd.Initialize"); }
    bool IsAnimating() override { return j_.Add("IsAnimating"), animating; }
    // The Finished callbacks are discarded without being called.
    void ShowTurboOn(bool, bool, Finished) override { j_.Add("ShowTurboOn"); }
    void ShowTurboOff(bool, bool, Finished) override { j_.Add("ShowTurboOff"); }
    // Prefixed so it is not confused with the warning dialog's "ShowWarning:" entries.
    void ShowWarning(Finished) override { j_.Add("Osd.ShowWarning"); }
    void ShowStatus() override { j_.Add("ShowStatus"); }
    void HideStatus() override { j_.Add("HideStatus"); }

private:
    CallJournal& j_;
};

class FakeSettingsDialog : public SettingsDialogPort {
public:
    explicit FakeSettingsDialog(CallJournal& j) : j_(j) {}
    void Initialize() override { j_.Add("Setting.Initialize"); }
    void Open() override { j_.Add("Setting.Open"); }
    void Load() override { j_.Add("Setting.Load"); }
    // No window exists, so the form handle is null.
    HWND FormHandle() override { return nullptr; }

private:
    CallJournal& j_;
};

class FakeWarning : public WarningDialogPort {
public:
    explicit FakeWarning(CallJournal& j) : j_(j) {}
    void ShowWarning(const std::string& text) override { j_.Add("ShowWarning:" + text); }

private:
    CallJournal& j_;
};

class FakeTexts : public TextsPort {
public:
    // Not journaled. Returns "text of " plus the key, so journal entries read like
    // "ShowBalloon:text of KEY".
    std::string Text(const std::string& key) override { return "text of " + key; }
};

class FakeMainWindow : public MainWindowPort {
public:
    explicit FakeMainWindow(CallJournal& j) : j_(j) {}
    std::function<void()> trayClick;
    // Kept so a test can call trayClick to act as a tray click.
    void SetTrayClick(std::function<void()> handler) override { j_.Add("SetTrayClick"), trayClick = std::move(handler); }
    void SetTrayState(int index) override { j_.Add("SetTrayState(" + std::to_string(index) + ")"); }
    void EnableCheckTimer(bool e) override { j_.Add(e ? "EnableCheckTimer(1)" : "EnableCheckTimer(0)"); }
    void ShowBalloon(const std::string& text) override { j_.Add("ShowBalloon:" + text); }

private:
    CallJournal& j_;
};

class FakeAutoStart : public AutoStartPort {
public:
    explicit FakeAutoStart(CallJournal& j) : j_(j) {}
    bool on = false;
    bool locked = false;  // the registry refuses every change
    bool IsOn() override { return on; }
    // Every attempt is journaled. While locked, `on` stays, and the result tells whether the
    // wanted value holds: locked with `on` false, Set(false) still returns true.
    bool Set(bool value) override {
        j_.Add(value ? "AutoStart(1)" : "AutoStart(0)");
        if (!locked) on = value;
        return on == value;
    }

private:
    CallJournal& j_;
};

class FakeAction : public ButtonAction {
public:
    FakeAction(CallJournal& j, std::string name) : j_(j), name_(std::move(name)) {}
    // Journals "None.Press" or "Turbo.Press" for the two actions DirectorFakes makes.
    void Press() override { j_.Add(name_ + ".Press"); }

private:
    CallJournal& j_;
    std::string name_;
};

// Every collaborator but the power button as a recording fake, all writing into one journal.
struct DirectorFakes {
    CallJournal journal;
    FakeEngine engine{journal};
    FakeFeedback feedback{journal};
    FakeSettingsDialog dialog{journal};
    FakeWarning warning{journal};
    FakeTexts texts;
    FakeMainWindow mainWindow{journal};
    FakeAutoStart autoStart{journal};
    FakeAction none{journal, "None"};
    FakeAction turbo{journal, "Turbo"};

    // The caller's power button goes into the ports, so each test can choose its fields.
    DirectorPorts Ports(PowerButtonPort& powerButton) {
        DirectorPorts ports;
        ports.powerButton = &powerButton;
        ports.engine = &engine;
        ports.feedback = &feedback;
        ports.settingsDialog = &dialog;
        ports.warningDialog = &warning;
        ports.texts = &texts;
        ports.mainWindow = &mainWindow;
        ports.autoStart = &autoStart;
        ports.noneAction = &none;
        ports.turboAction = &turbo;
        return ports;
    }
};
