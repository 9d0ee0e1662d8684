/*
 * Tests that drive a Director over the recording fakes. They compare the shared journal with
 * expected call sequences for start, tray and menu commands, button presses, session end, suspend
 * and resume, and the periodic check. A fresh director is built on the same fakes when a case
 * needs one. CalderWindow creates a real top-level window with a set class name and title; it
 * exists only while the object is in scope, which is how the suspend and resume tests control
 * whether that window is present. NotTakenText is checked separately against its own text table.
 */
#include "app/Director.h"
#include "app/DirectorFakes.h"
#include "app/TurboReport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class DirectorTest : public ::testing::Test, protected DirectorFakes {
protected:
    // This fake lives in the derived fixture. The DirectorFakes base is constructed first, so the
    // journal it refers to already exists.
    FakePowerButton power{journal};

    Director MakeDirector() { return Director(Ports(power)); }
};

// A top-level window as the maker's overclocking program shows it.
class CalderWindow {
public:
    // A 1×1 popup window with the class "TMainForm" and the title "Calder", using the default
    // window procedure. It stays until the destructor destroys it.
    CalderWindow() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TMainForm";
        RegisterClassA(&wc);
        m_hwnd = CreateWindowExA(0, "TMainForm", "Calder", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
    }
    ~CalderWindow() { DestroyWindow(m_hwnd); }

private:
    HWND m_hwnd;
};

TEST_F(DirectorTest, StartRunsItsStepsInOrderForTheTurboRole) {
    // The button starts active, so its settings are backed up first; role 1 selects the turbo
    // action, which also brings the DisablePowerButton step.
    power.inactive = false;
    power.disabled = true;
    power.role = 1;
    Director director = MakeDirector();
    director.Start();
    const std::vector<std::string> expected = {
        "Setting.Initialize", "Osd.Initialize", "SetTrayClick", "IsPowerButtonInactive", "BackupPowerButton",
        "GetPowerButtonDisabled", "RestorePowerButton", "EnableLull", "GetButtonAction", "DisablePowerButton",
        "EnableCheckTimer(1)"};
    EXPECT_EQ(journal.calls, expected);
    EXPECT_EQ(director.CurrentAction(), &turbo);
}

// What the engine made of its saved state shows once the rest of the start is done.
TEST_F(DirectorTest, StartShowsWhatBecameOfTheSavedTurboState) {
    const std::vector<std::string> dram = {"DRAM Voltage"};
    const struct {
        TurboStartup startup;
        bool statusEnabled;
        std::vector<std::string> changed;
        std::vector<std::string> after;
    } cases[] = {
        {TurboStartup::Normal, true, {}, {}},
        {TurboStartup::Normal, true, dram, {"ShowBalloon:text of NormalChanged"}},
        {TurboStartup::ResumedTurbo, true, {}, {"SetTrayState(1)", "ShowStatus"}},
        {TurboStartup::ResumedTurbo, false, {}, {"SetTrayState(1)"}},
        {TurboStartup::ResumedTurbo, false, dram, {"SetTrayState(1)", "ShowBalloon:text of NormalChanged"}},
        {TurboStartup::SetAside, true, {}, {"ShowBalloon:text of SavedNormalUnusable"}},
        {TurboStartup::Unreadable, true, {}, {"ShowBalloon:text of StateUnreadable"}},
        {TurboStartup::OffAfterCrash, true, dram, {"ShowBalloon:text of TurboOffAfterCrash"}},
    };
    // The fixture is shared, so each case clears the journal and compares only the calls after
    // EnableCheckTimer(1). ResumedTurbo shows the status only when statusEnabled is true.
    // OffAfterCrash gives its own balloon rather than NormalChanged, even though changed names are
    // present.
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.startup));
        journal.calls.clear();
        engine.startup = c.startup;
        engine.changedNormal = c.changed;
        power.statusEnabled = c.statusEnabled;
        MakeDirector().Start();
        const auto timer = std::find(journal.calls.begin(), journal.calls.end(), "EnableCheckTimer(1)");
        ASSERT_NE(timer, journal.calls.end());
        EXPECT_EQ(std::vector<std::string>(timer + 1, journal.calls.end()), c.after);
    }
}

TEST_F(DirectorTest, StartWithAnInactiveButtonAndTheOrdinaryRoleRestoresOnlyOnce) {
    // The fake defaults (inactive button, not disabled, role 0) take the path with no backup and
    // no disabling, and select the none action.
    Director director = MakeDirector();
    director.Start();
    EXPECT_EQ(journal.Count("BackupPowerButton"), 0);
    EXPECT_EQ(journal.Count("RestorePowerButton"), 1);
    EXPECT_EQ(journal.Count("DisablePowerButton"), 0);
    EXPECT_EQ(director.CurrentAction(), &none);
}

TEST_F(DirectorTest, TrayClickOpensTheSettingsDialog) {
    Director director = MakeDirector();
    director.Start();
    // The handler exists only because Start registered it.
    ASSERT_TRUE(mainWindow.trayClick);
    mainWindow.trayClick();
    EXPECT_EQ(journal.calls.back(), "Setting.Open");
}

// The menu's "Settings" item is the left click: the same calls on the same collaborators.
TEST_F(DirectorTest, MenuSettingsTakesTheTrayClicksPath) {
    Director director = MakeDirector();
    director.Start();
    // The journal is cleared after Start, so each path is compared alone.
    journal.calls.clear();
    mainWindow.trayClick();
    const std::vector<std::string> byClick = journal.calls;
    journal.calls.clear();
    director.OnMenuSettings();
    EXPECT_EQ(journal.calls, byClick);
    EXPECT_EQ(journal.calls, std::vector<std::string>{"Setting.Open"});
}

TEST_F(DirectorTest, MenuStateFollowsTheEngineTheRoleAndTheRegistry) {
    const struct {
        bool turboOn;
        uint32_t role;
        bool autoStart;
        bool offered;
    } cases[] = {
        {false, 1, false, true},   // "Turbo on" for the turbo button
        {false, 0, true, false},   // the ordinary role: a press would do nothing, so the item is greyed
        {true, 1, false, true},    // "Turbo off"
        {true, 0, true, true},     // "Turbo off" even after the role was taken away
    };
    // Each case reads MenuState from a fresh director, so no cached state can carry over from the
    // previous case.
    for (const auto& c : cases) {
        engine.turboOn = c.turboOn;
        power.role = c.role;
        autoStart.on = c.autoStart;
        const TrayMenuState state = MakeDirector().MenuState();
        EXPECT_EQ(state.turboOn, c.turboOn);
        EXPECT_EQ(state.turboOffered, c.offered) << c.turboOn << " role " << c.role;
        EXPECT_EQ(state.startsWithWindows, c.autoStart);
    }
}

// "Turbo on"/"Turbo off" is a press: dropped during a fade, the role's action otherwise, and the
// turbo action whenever turbo is on, whatever the role.
TEST_F(DirectorTest, MenuTurboIsAPressThatCanAlwaysEndTurbo) {
    const struct {
        bool animating;
        bool turboOn;
        uint32_t role;
        const char* pressed;  // nullptr: nothing
    } cases[] = {
        {true, false, 1, nullptr}, {true, true, 1, nullptr},  {true, true, 0, nullptr},
        {false, false, 1, "Turbo.Press"}, {false, true, 1, "Turbo.Press"}, {false, true, 0, "Turbo.Press"},
        {false, false, 0, "None.Press"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.animating << c.turboOn << " role " << c.role);
        journal.calls.clear();
        feedback.animating = c.animating;
        engine.turboOn = c.turboOn;
        power.role = c.role;
        Director director = MakeDirector();
        director.OnMenuTurbo();
        // Presses of both actions are counted, so pressing the wrong action, or pressing twice,
        // also fails.
        EXPECT_EQ(journal.Count("Turbo.Press") + journal.Count("None.Press"), c.pressed != nullptr ? 1 : 0);
        if (c.pressed != nullptr) EXPECT_EQ(journal.calls.back(), c.pressed);
    }
}

TEST_F(DirectorTest, MenuStartWithWindowsTurnsTheRegistrysStateOver) {
    Director director = MakeDirector();
    // The auto-start fake starts off, so the first call requests on and the second requests off.
    director.OnMenuStartWithWindows();
    EXPECT_TRUE(autoStart.on);
    director.OnMenuStartWithWindows();
    EXPECT_FALSE(autoStart.on);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"AutoStart(1)", "AutoStart(0)"}));
}

// A change the registry refused: the menu goes on showing what it holds, and a balloon says so.
TEST_F(DirectorTest, MenuStartWithWindowsThatCannotBeChangedSaysSoInABalloon) {
    Director director = MakeDirector();
    autoStart.locked = true;
    // Both directions are tried: the request is always the opposite of what the registry holds,
    // and the refusal leaves the held value unchanged.
    for (bool on : {false, true}) {
        autoStart.on = on;
        journal.calls.clear();
        director.OnMenuStartWithWindows();
        EXPECT_EQ(autoStart.on, on);
        EXPECT_EQ(journal.calls, (std::vector<std::string>{on ? "AutoStart(0)" : "AutoStart(1)",
                                                           "ShowBalloon:text of StartWithWindowsUnchanged"}));
    }
}

TEST_F(DirectorTest, PressRereadsTheRoleAndRunsItsAction) {
    Director director = MakeDirector();
    power.role = 1;
    director.OnButtonPressed();
    power.role = 0;
    director.OnButtonPressed();
    // The role is read again at every press; the fake returns the value set just before each call.
    power.role = 7;  // out of range reads as the ordinary role
    director.OnButtonPressed();
    EXPECT_EQ(journal.Count("Turbo.Press"), 1);
    EXPECT_EQ(journal.Count("None.Press"), 2);
}

TEST_F(DirectorTest, PressDuringAnAnimationIsDropped) {
    Director director = MakeDirector();
    power.role = 1;
    feedback.animating = true;
    director.OnButtonPressed();
    // While a fade is running the press stops after IsAnimating, before the role is even read.
    EXPECT_EQ(journal.calls, std::vector<std::string>{"IsAnimating"});
}

TEST_F(DirectorTest, SettingsChangedElsewhereForgetsTurbo) {
    Director director = MakeDirector();
    director.OnOcSettingsChanged();
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"ClearTurbo", "HideStatus", "SetTrayState(0)"}));
}

// While the session ends no press begins, not even its display; a cancelled end lets them again.
TEST_F(DirectorTest, SessionEndFinishesTheEnginesSwitchingAndDropsPressesUntilCancelled) {
    Director director = MakeDirector();
    // Once the session end has begun, neither a press nor the menu item reaches IsAnimating; only
    // the engine's FinishForEnd is recorded.
    director.OnEndSession();
    director.OnButtonPressed();
    director.OnMenuTurbo();
    EXPECT_EQ(journal.calls, std::vector<std::string>{"FinishForEnd"});
    journal.calls.clear();
    director.OnEndSessionCancelled();
    // Animating is set so that the press stops right after IsAnimating, which is enough to show
    // that presses get through again.
    feedback.animating = true;
    director.OnButtonPressed();
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"CancelSessionEnd", "IsAnimating"}));
}

TEST_F(DirectorTest, ResumeWritesBackWhatTheLastSuspendSaved) {
    Director director = MakeDirector();
    // Each entry is an item id with a value; only the value of the second capture, 9, should be
    // written back.
    engine.current = {{0x03010011, 5}};
    director.OnSuspend();
    engine.current = {{0x03010011, 9}};
    director.OnSuspend();  // a second suspend overwrites the list
    EXPECT_TRUE(director.ValuesSaved());
    director.OnResume();
    ASSERT_EQ(engine.restored.size(), 1u);
    EXPECT_EQ(engine.restored[0].value, 9u);
    EXPECT_FALSE(director.ValuesSaved());
}

TEST_F(DirectorTest, ResumeNamesWhatTheBoardDidNotTake) {
    Director director = MakeDirector();
    director.OnSuspend();
    director.OnResume();
    // With nothing reported as not taken, RestoreList is the last call, so no balloon follows it.
    EXPECT_EQ(journal.calls.back(), "RestoreList") << "everything took: no balloon";
    engine.notTaken = {"DRAM Voltage"};
    director.OnSuspend();
    director.OnResume();
    EXPECT_EQ(journal.calls.back(), "ShowBalloon:text of SettingsNotTaken");
}

// The balloon's text with the language file's marks filled in.
TEST(NotTakenText, NamesThreeItemsThenCountsTheRest) {
    class Texts : public TextsPort {
    public:
        std::string Text(const std::string& key) override {
            return key == "SettingsNotTaken" ? "Not taken: %1." : key == "AndMore" ? "%1 and %2 more" : "?";
        }
    } texts;
    const struct {
        std::vector<std::string> names;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{"FSB"}, "Not taken: FSB."},
        {{"FSB", "DRAM", "NB"}, "Not taken: FSB, DRAM, NB."},
        {{"FSB", "DRAM", "NB", "CPU Ratio"}, "Not taken: FSB, DRAM, NB and 1 more."},
        {{"A", "B", "C", "D", "E", "F"}, "Not taken: A, B, C and 3 more."},
        {{"100%1", "x%2"}, "Not taken: 100%1, x%2."},  // names are words, not marks
    };
    // Up to three names are joined with ", ". With more, the first three fill %1 of AndMore and
    // the rest count fills %2. For example, four names give "FSB, DRAM, NB and 1 more", which then
    // fills %1 of "Not taken: %1.". No names gives an empty string.
    for (const auto& c : cases) EXPECT_EQ(NotTakenText(c.names, texts), c.text);
}

TEST_F(DirectorTest, ResumeWithoutSuspendWritesNothing) {
    Director director = MakeDirector();
    director.OnResume();
    // OnResume never captured anything first, so it has nothing to write back.
    EXPECT_EQ(journal.Count("RestoreList"), 0);
}

TEST_F(DirectorTest, CalderAtSuspendSavesNothing) {
    Director director = MakeDirector();
    {
        // The window exists only inside this block, so it is present during the suspend and gone
        // before the resume.
        CalderWindow calder;
        director.OnSuspend();
    }
    EXPECT_FALSE(director.ValuesSaved());
    director.OnResume();
    EXPECT_EQ(journal.Count("CaptureCurrent"), 0);
    EXPECT_EQ(journal.Count("RestoreList"), 0);
}

TEST_F(DirectorTest, CalderAtResumeDropsTheSavedValues) {
    Director director = MakeDirector();
    director.OnSuspend();
    {
        // Here the window exists only during the first resume, and the second resume runs without
        // it.
        CalderWindow calder;
        director.OnResume();
    }
    EXPECT_FALSE(director.ValuesSaved());
    // The second resume shows that the saved values were dropped, not merely kept back while the
    // window was present.
    director.OnResume();
    EXPECT_EQ(journal.Count("RestoreList"), 0);
}

TEST_F(DirectorTest, UnchangedPowerButtonRaisesNoWarning) {
    Director director = MakeDirector();
    director.CheckPowerButtonConfig();
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"IsAnimating", "DetectAlteredConfig"}));
}

// A saved state read at last at a 5 s check shows as it would have at the start; until then the
// check shows nothing of it, and while a switch (which holds the engine) is under way the check
// does not try.
TEST_F(DirectorTest, TheCheckShowsASavedStateReadAtLast) {
    const struct {
        bool readable, animating;
        std::vector<std::string> calls;
    } cases[] = {
        {false, false, {"IsAnimating", "DetectAlteredConfig"}},
        {true, true, {"IsAnimating", "DetectAlteredConfig"}},
        {true, false, {"IsAnimating", "SetTrayState(1)", "ShowStatus", "DetectAlteredConfig"}},
    };
    // One director serves all cases in order. The two cases that show nothing leave the saved
    // state still unshown, so the third case can still show the tray state and status.
    Director director = MakeDirector();
    engine.startup = TurboStartup::ResumedTurbo;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.readable ? "readable" : "unreadable") + (c.animating ? ", animating" : ""));
        journal.calls.clear();
        engine.retryReads = c.readable;
        feedback.animating = c.animating;
        director.CheckPowerButtonConfig();
        EXPECT_EQ(journal.calls, c.calls);
    }
}

TEST_F(DirectorTest, AlteredPowerButtonWarnsWithTheTimerPaused) {
    Director director = MakeDirector();
    power.altered = true;
    director.CheckPowerButtonConfig();
    // The timer is paused before the dialog opens and resumed after it; between them the button is
    // disabled and the settings dialog reloads.
    const std::vector<std::string> expected = {"IsAnimating", "DetectAlteredConfig", "EnableCheckTimer(0)",
                                               "SetPowerButtonDisabled(1)", "Setting.Load",
                                               "ShowWarning:text of PowBtnConfigAltered", "EnableCheckTimer(1)"};
    EXPECT_EQ(journal.calls, expected);
}

}  // namespace
