#pragma once
// Recording fakes of the mode controller's collaborators: every call lands in one shared journal,
// so a test reads the order across collaborators.
#include "app/DirectorPorts.h"

#include <string>
#include <vector>

// Entries stay in call order. Count compares whole strings, so "AutoStart(1)" and "AutoStart(0)"
// are counted separately.
struct CallJournal {
    std::vector<std::string> calls;
    void Add(const std::string& call) { calls.push_back(call); }
    int Count(const std::string& call) const {
        int n = 0;
        // The bool comparison adds 0 or 1, so n is the number of exact matches.
        for (const auto& c : calls) n += c == call;
        return n;
    }
};

class FakePowerButton : public PowerButtonPort {
public:
    explicit FakePowerButton(CallJournal& j) : m_journal(j) {}
    uint32_t role = 0;
    bool inactive = true;
    bool disabled = false;
    bool altered = false;
    bool statusEnabled = true;
    // The comma operator records the call first and then returns the preset field; the other
    // recording queries below use the same form.
    uint32_t GetButtonAction() override { return m_journal.Add("GetButtonAction"), role; }
    bool GetStatusEnabled() override { return statusEnabled; }
    bool IsPowerButtonInactive() override { return m_journal.Add("IsPowerButtonInactive"), inactive; }
    void BackupPowerButton() override { m_journal.Add("BackupPowerButton"); }
    bool GetPowerButtonDisabled() override { return m_journal.Add("GetPowerButtonDisabled"), disabled; }
    // The argument is encoded as 1 or 0 in the entry, so an expected sequence can tell disabling
    // from re-enabling.
    void SetPowerButtonDisabled(bool d) override { m_journal.Add(d ? "SetPowerButtonDisabled(1)" : "SetPowerButtonDisabled(0)"); }
    void RestorePowerButton() override { m_journal.Add("RestorePowerButton"); }
    void DisablePowerButton() override { m_journal.Add("DisablePowerButton"); }
    bool DetectAlteredConfig() override { return m_journal.Add("DetectAlteredConfig"), altered; }

private:
    CallJournal& m_journal;
};

// The fields after current and restored are preset answers that tests flip between cases; none of
// them is recorded when it is read.
class FakeEngine : public TurboEnginePort {
public:
    explicit FakeEngine(CallJournal& j) : m_journal(j) {}
    ClOcItemValueList current;     // what a capture finds on the board
    ClOcItemValueList restored;    // what the last restore wrote
    TurboStartup startup = TurboStartup::Normal;
    std::vector<std::string> notTaken;  // what the last restore's read-back names
    std::vector<std::string> changedNormal;  // items whose saved normal value gave way at start
    bool retryReads = false;                 // a retried state read succeeds
    bool turboOn = false;
    bool EnableLull() override { return m_journal.Add("EnableLull"), true; }
    void ClearTurbo() override { m_journal.Add("ClearTurbo"); }
    // This returns a reference to a list that the fake owns, so anything a caller stores through
    // it stays there for later calls on the same fake.
    ClOcItemValueList& SuspendList() override { return m_suspendList; }
    // A capture copies the preset current list into the caller's list, so a test changes what the
    // board "has" by assigning current between calls.
    void CaptureCurrent(ClOcItemValueList& list) override { m_journal.Add("CaptureCurrent"), list = current; }
    // The copy lets a test read afterwards exactly which values the last restore was given.
    void RestoreList(ClOcItemValueList& list) override { m_journal.Add("RestoreList"), restored = list; }
    bool IsTurboOn() const override { return turboOn; }
    void FinishForEnd() override { m_journal.Add("FinishForEnd"); }
    void CancelSessionEnd() override { m_journal.Add("CancelSessionEnd"); }
    TurboStartup Startup() const override { return startup; }
    const std::vector<std::string>& ChangedNormal() const override { return changedNormal; }
    bool RetryUnreadState() override { return retryReads; }
    std::vector<std::string> NotTaken() const override { return notTaken; }
    // Fixed answers: the state is always known, there are no presets, and no profile file is
    // usable, so no test here takes those paths.
    bool StateKnown() const override { return true; }
    uint32_t PresetCount() const override { return 0; }
    bool PresetRaisesFsb(uint32_t) const override { return false; }
    bool ProfileFileUsable(const std::string&) const override { return false; }
    // The level is part of the entry, so a sequence check also checks which preset was applied.
    void ApplyPreset(uint32_t level) override { m_journal.Add("ApplyPreset(" + std::to_string(level) + ")"); }
    void ApplyProfileFile(const std::string& path) override { m_journal.Add("ApplyProfileFile:" + path); }
    void RestoreNormal() override { m_journal.Add("RestoreNormal"); }

private:
    CallJournal& m_journal;
    ClOcItemValueList m_suspendList;
};

class FakeFeedback : public FeedbackPort {
public:
    explicit FakeFeedback(CallJournal& j) : m_journal(j) {}
    bool animating = false;
    void Initialize() override { m_journal.Add("Osd.Initialize"); }
    // The method is const, but m_journal is a reference, so it can still record the call.
    bool IsAnimating() const override { return m_journal.Add("IsAnimating"), animating; }
    // The Finished callbacks are ignored and never invoked, so nothing a caller schedules for the
    // end of a display runs in these tests.
    void ShowTurboOn(bool, bool, Finished) override { m_journal.Add("ShowTurboOn"); }
    void ShowTurboOff(bool, bool, Finished) override { m_journal.Add("ShowTurboOff"); }
    void ShowWarning(Finished) override { m_journal.Add("Osd.ShowWarning"); }
    void ShowStatus() override { m_journal.Add("ShowStatus"); }
    void HideStatus() override { m_journal.Add("HideStatus"); }

private:
    CallJournal& m_journal;
};

class FakeSettingsDialog : public SettingsDialogPort {
public:
    explicit FakeSettingsDialog(CallJournal& j) : m_journal(j) {}
    void Initialize() override { m_journal.Add("Setting.Initialize"); }
    void Open() override { m_journal.Add("Setting.Open"); }
    void Load() override { m_journal.Add("Setting.Load"); }
    // The fake has no window, so callers get a null handle.
    HWND FormHandle() override { return nullptr; }

private:
    CallJournal& m_journal;
};

class FakeWarning : public WarningDialogPort {
public:
    explicit FakeWarning(CallJournal& j) : m_journal(j) {}
    void ShowWarning(const std::string& text) override { m_journal.Add("ShowWarning:" + text); }

private:
    CallJournal& m_journal;
};

class FakeTexts : public TextsPort {
public:
    // The key shows up inside the text, so a journal entry such as "ShowBalloon:text of
    // NormalChanged" names the text key the director chose.
    std::string Text(const std::string& key) override { return "text of " + key; }
};

class FakeMainWindow : public MainWindowPort {
public:
    explicit FakeMainWindow(CallJournal& j) : m_journal(j) {}
    std::function<void()> trayClick;
    // The handler is kept, so a test can call trayClick() as if the icon had been clicked.
    void SetTrayClick(std::function<void()> handler) override { m_journal.Add("SetTrayClick"), trayClick = std::move(handler); }
    void SetTrayState(int index) override { m_journal.Add("SetTrayState(" + std::to_string(index) + ")"); }
    void EnableCheckTimer(bool e) override { m_journal.Add(e ? "EnableCheckTimer(1)" : "EnableCheckTimer(0)"); }
    void ShowBalloon(const std::string& text) override { m_journal.Add("ShowBalloon:" + text); }

private:
    CallJournal& m_journal;
};

class FakeAutoStart : public AutoStartPort {
public:
    explicit FakeAutoStart(CallJournal& j) : m_journal(j) {}
    bool on = false;
    bool locked = false;  // the registry refuses every change
    bool IsOn() override { return on; }
    // The call is recorded even when it is refused. The return value reports whether the stored
    // state now matches the request. For example, with locked set and on false, Set(true) leaves
    // on false and returns false, while Set(false) returns true.
    bool Set(bool value) override {
        m_journal.Add(value ? "AutoStart(1)" : "AutoStart(0)");
        if (!locked) on = value;
        return on == value;
    }

private:
    CallJournal& m_journal;
};

class FakeAction : public ButtonAction {
public:
    // Each press is recorded as the action's name plus ".Press", for example "Turbo.Press".
    FakeAction(CallJournal& j, std::string name) : m_journal(j), m_name(std::move(name)) {}
    void Press() override { m_journal.Add(m_name + ".Press"); }

private:
    CallJournal& m_journal;
    std::string m_name;
};

// Every collaborator but the power button as a recording fake, all writing into one journal.
struct DirectorFakes {
    // The journal is declared first, so it is constructed before the fakes below take references
    // to it.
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

    // The returned pointers refer to this object's members and to powerButton, so both must
    // outlive any director built from them.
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
