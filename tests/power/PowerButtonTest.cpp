// The power button's own action, taken away and given back, on the Windows generation this
// program runs as (built twice: Vista with the power schemes, XP with the Lull policy calls).
#include "power/PowerTestSupport.h"

#include "app/Director.h"
#include "kiln/veld/Source/LullLib.h"
#include "spine/DirectorFakes.h"

namespace {



// The program's own file name tells which of the two builds is running, and that build must match
// the Windows generation and whether the power scheme functions exist.
TEST(WindowsGeneration, ThisProgramRunsAsItsNameSays) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    // Only the XP build's file name contains "_xp_".
    const bool xpProgram = std::string(path).find("_xp_") != std::string::npos;
    EXPECT_EQ(IsWindowsVista(), !xpProgram);
    // The power scheme functions exist on the Vista path only (Wine's own Powrprof.dll lacks them, as XP does).
    EXPECT_EQ(PowerSchemeApi::Instance().IsAvailable(), !xpProgram);
}

// SetButtonAction(1) takes the turbo role: the earlier shut-down action is backed up (3 on Vista,
// 6 on XP), the disabled flag is 0 and the button does nothing.
TEST_F(PowerTest, TurboRoleTakesTheShutdownActionAwayAndBacksItUp) {
    machine.ClearLullJournal();
    PowerButtonSetting::Instance().SetButtonAction(1);
    EXPECT_EQ(StoredBackup(), Expected(Backup{true, 3, 0}, Backup{true, 6, 0}));
    EXPECT_EQ(StoredFlag(), 0);
    EXPECT_EQ(SystemButton(), Expected({0, 0, 0}, {0, kNoActionEvent}));
    EXPECT_EQ(PowerButtonSetting::Instance().GetButtonAction(), 1u);
    const std::vector<std::string> xpCalls = {"SetPowerButtonSetting 0 0x80000000"};
    // On XP exactly one Lull call is journalled; on Vista the Lull journal stays empty.
    EXPECT_EQ(machine.LullJournal(), IsWindowsVista() ? std::vector<std::string>{} : xpCalls);
    if (IsWindowsVista()) EXPECT_EQ(options.Scheme(GUID_TYPICAL_POWER_SAVINGS, "PowerReadDCValueIndex"), 3u);  // battery left alone
}

// The button is already inactive here, so taking the turbo role must not replace the stored backup
// of action 2 with the inactive state.
TEST_F(PowerTest, TurboRoleOnAnInactiveButtonKeepsTheEarlierBackup) {
    UserSetsButton(0, 0, kNoActionEvent);
    StoreBackup(2, 0);
    PowerButtonSetting::Instance().SetButtonAction(1);
    EXPECT_EQ(StoredBackup(), (Backup{true, 2, 0}));
    EXPECT_EQ(PowerButtonSetting::Instance().GetButtonAction(), 1u);
}

// Nothing is backed up from an inactive button, so handing the action back (SetButtonAction(0))
// leaves the button as it was but still sets the flag to 1.
TEST_F(PowerTest, WithoutAnyBackupGivingTheActionBackChangesNothing) {
    UserSetsButton(0, 0, kNoActionEvent);
    PowerButtonSetting::Instance().SetButtonAction(1);
    EXPECT_EQ(StoredBackup(), (Backup{false, 0, 0}));
    const Values before = SystemButton();
    PowerButtonSetting::Instance().SetButtonAction(0);
    EXPECT_EQ(SystemButton(), before);
    EXPECT_EQ(StoredFlag(), 1);
    EXPECT_EQ(PowerButtonSetting::Instance().GetButtonAction(), 0u);
}

// One stored backup with what the button must read afterwards: three values on the Vista path, an
// action and an event code on the XP path.
struct RestoreCase {
    Backup backup;
    Values vista, xp;
};

// Restoring never leaves the button inactive: a backup of action 0 becomes 3 on every Vista scheme
// and 6 on XP, and 5 becomes 3 on Vista while XP keeps 5.
TEST_F(PowerTest, GivingTheActionBackNeverLeavesTheButtonInactive) {
    const RestoreCase cases[] = {
        {{true, 0, kNoActionEvent}, {3, 3, 3}, {6, 0}},
        {{true, 0, 0}, {3, 3, 3}, {6, 0}},
        {{true, 5, 0}, {3, 3, 3}, {5, 0}},  // beyond the schemes' shut down
        {{true, 1, 0}, {1, 1, 1}, {1, 0}},
        {{true, 2, 7}, {2, 2, 2}, {2, 7}},
    };
    for (const RestoreCase& c : cases) {
        UserSetsButton(0, 0, kNoActionEvent);
        // Each case starts again with the flag at 0 and the button inactive, so no case leans on
        // the one before.
        WriteDwordValue(SettingsHive(), "PowerButtonDisabled", 0);
        StoreBackup(c.backup.action, c.backup.eventCode);
        PowerButtonSetting::Instance().RestorePowerButton();
        EXPECT_EQ(SystemButton(), Expected(c.vista, c.xp)) << c.backup;
        EXPECT_EQ(StoredFlag(), 1) << c.backup;
    }
}

// A backup found only under HKEY_LOCAL_MACHINE is copied into the settings hive before it is
// applied.
TEST_F(PowerTest, BackupKeptOnlyUnderTheMachineKeyIsTakenOverAndApplied) {
    UserSetsButton(0, 0, kNoActionEvent);
    StoreBackup(1, 0, HKEY_LOCAL_MACHINE);
    PowerButtonSetting::Instance().RestorePowerButton();
    EXPECT_EQ(StoredBackup(SettingsHive()), (Backup{true, 1, 0}));
    EXPECT_EQ(SystemButton(), Expected({1, 1, 1}, {1, 0}));
}

// A change the user makes while the turbo role holds is reported once. It becomes the new backup
// (1 on Vista, 2 on XP), the flag goes to 1, and later checks return false.
TEST_F(PowerTest, ActionGivenBackBehindTheProgramsBackIsReportedOnce) {
    PowerButtonSetting::Instance().SetButtonAction(1);
    EXPECT_FALSE(PowerButtonSetting::Instance().DetectAlteredConfig());
    UserSetsButton(1, 2, 0);  // sleep
    EXPECT_TRUE(PowerButtonSetting::Instance().DetectAlteredConfig());
    EXPECT_EQ(StoredBackup(), Expected(Backup{true, 1, 0}, Backup{true, 2, 0}));
    EXPECT_EQ(StoredFlag(), 1);
    EXPECT_FALSE(PowerButtonSetting::Instance().DetectAlteredConfig());
    EXPECT_EQ(PowerButtonSetting::Instance().GetButtonAction(), 0u);
    EXPECT_EQ(SystemButton(), Expected({1, 1, 1}, {2, 0}));  // the user's choice stands
}

// A single scheme given an action does not count as a change by the user: it is set back to 0
// without a report, and the turbo role stays.
TEST_F(PowerTest, OneSchemeGivenAnActionIsSetBackSilently) {
    if (!IsWindowsVista()) GTEST_SKIP() << "power schemes are Vista's";
    PowerButtonSetting::Instance().SetButtonAction(1);
    options.SetScheme(GUID_TYPICAL_POWER_SAVINGS, 1);  // sleep in the balanced scheme only
    EXPECT_FALSE(PowerButtonSetting::Instance().DetectAlteredConfig());
    EXPECT_EQ(SystemButton(), (Values{0, 0, 0}));
    EXPECT_EQ(StoredFlag(), 0);
    EXPECT_EQ(PowerButtonSetting::Instance().GetButtonAction(), 1u);
}

TEST_F(PowerTest, FailedReadNeitherOverwritesTheBackupNorWarns) {
    PowerButtonSetting::Instance().SetButtonAction(1);
    const Backup backup = StoredBackup();
    UserSetsButton(1, 2, 0);
    machine.SetLullState(machine.LullState() + "failget 1\n");
    EXPECT_FALSE(PowerButtonSetting::Instance().DetectAlteredConfig());
    PowerButtonSetting::Instance().BackupPowerButton();
    EXPECT_EQ(StoredBackup(), backup);
    EXPECT_EQ(StoredFlag(), 0);
}

// The mode controller's 5-second check with the real configuration behind it.
class CheckTimerTest : public PowerTest, protected DirectorFakes {
protected:
    Director MakeDirector() { return Director(Ports(PowerButtonSetting::Instance())); }
};

TEST_F(CheckTimerTest, ActionGivenBackInEverySchemeWarnsExactlyOnce) {
    PowerButtonSetting::Instance().SetButtonAction(1);
    Director director = MakeDirector();
    director.Start();
    EXPECT_EQ(director.CurrentAction(), &turbo);
    director.CheckPowerButtonConfig();
    UserSetsButton(1, 2, 0);
    for (int tick = 0; tick < 3; ++tick) director.CheckPowerButtonConfig();
    // Three ticks after the change, yet the warning shows and the setting is reloaded only once.
    EXPECT_EQ(journal.Count("ShowWarning:text of PowBtnConfigAltered"), 1);
    EXPECT_EQ(journal.Count("Setting.Load"), 1);
    // After the refresh the Director's action is none, which follows the user's choice.
    director.RefreshAction();
    EXPECT_EQ(director.CurrentAction(), &none);
}

TEST_F(CheckTimerTest, OneSchemeGivenAnActionRaisesNoWarning) {
    if (!IsWindowsVista()) GTEST_SKIP() << "power schemes are Vista's";
    PowerButtonSetting::Instance().SetButtonAction(1);
    Director director = MakeDirector();
    director.Start();
    options.SetScheme(GUID_MIN_POWER_SAVINGS, 2);
    // The scheme is reset silently on the first tick, so no later tick sees a change either.
    for (int tick = 0; tick < 3; ++tick) director.CheckPowerButtonConfig();
    EXPECT_EQ(journal.Count("ShowWarning:text of PowBtnConfigAltered"), 0);
    EXPECT_EQ(SystemButton(), (Values{0, 0, 0}));
    director.RefreshAction();
    EXPECT_EQ(director.CurrentAction(), &turbo);
}

}  // namespace
