// The power button's own action, taken away and given back, on the Windows generation this
// program runs as (built twice: Vista with the power schemes, XP with the Lull policy calls).
#include "support/PowerTestSupport.h"

#include "app/Director.h"
#include "kiln/veld/Source/LullLib.h"
#include "app/DirectorFakes.h"

namespace {

// The XP build's file name contains "_xp.", and that alone decides which generation the checks
// expect.
TEST(WindowsGeneration, ThisProgramRunsAsItsNameSays) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const bool xpProgram = std::string(path).find("_xp.") != std::string::npos;
    EXPECT_EQ(IsWindowsVista(), !xpProgram);
    // The power scheme functions exist on the Vista path only (Wine's own Powrprof.dll lacks them, as XP does).
    EXPECT_EQ(PowerSchemeApi::Instance().IsAvailable(), !xpProgram);
}

// Expected(vista, xp) picks the value for the generation this build runs as; the backup holds the
// action from before it was taken away, and flag 0 marks it as taken away.
TEST_F(PowerTest, TurboRoleTakesTheShutdownActionAwayAndBacksItUp) {
    ASSERT_TRUE(LullLib::Instance().IsLoaded());  // its load (LullInit) journalled before the button's calls are
    // Cleared so that the load's own entries do not count toward the calls checked below.
    machine.ClearLullJournal();
    PowerButtonSetting::Instance().SetButtonAction(1);
    EXPECT_EQ(StoredBackup(), Expected(Backup{true, 3, 0}, Backup{true, 6, 0}));
    EXPECT_EQ(StoredFlag(), 0);
    EXPECT_EQ(SystemButton(), Expected({0, 0, 0}, {0, kNoActionEvent}));
    EXPECT_EQ(PowerButtonSetting::Instance().GetButtonAction(), 1u);
    const std::vector<std::string> xpCalls = {"SetPowerButtonSetting 0 0x80000000"};
    // Vista works through the power schemes and makes no Lull call, while XP makes exactly one.
    EXPECT_EQ(machine.LullJournal(), IsWindowsVista() ? std::vector<std::string>{} : xpCalls);
    if (IsWindowsVista()) EXPECT_EQ(options.Scheme(GUID_TYPICAL_POWER_SAVINGS, "PowerReadDCValueIndex"), 3u);  // battery left alone
}

TEST_F(PowerTest, TurboRoleOnAnInactiveButtonKeepsTheEarlierBackup) {
    // The button is already inactive, so there is nothing new to back up.
    UserSetsButton(0, 0, kNoActionEvent);
    StoreBackup(2, 0);
    PowerButtonSetting::Instance().SetButtonAction(1);
    // The earlier backup (2, 0) survives instead of being overwritten with the inactive pair.
    EXPECT_EQ(StoredBackup(), (Backup{true, 2, 0}));
    EXPECT_EQ(PowerButtonSetting::Instance().GetButtonAction(), 1u);
}

TEST_F(PowerTest, WithoutAnyBackupGivingTheActionBackMeansShuttingDown) {
    UserSetsButton(0, 0, kNoActionEvent);
    PowerButtonSetting::Instance().SetButtonAction(1);
    // The first field is false: no backup exists at all.
    EXPECT_EQ(StoredBackup(), (Backup{false, 0, 0}));
    EXPECT_EQ(PowerButtonSetting::Instance().GetButtonAction(), 1u);
    PowerButtonSetting::Instance().SetButtonAction(0);
    // With no backup, giving back writes 3 in each scheme and 6 in the XP pair, the values of the
    // "every scheme shuts down" start row below.
    EXPECT_EQ(SystemButton(), Expected({3, 3, 3}, {6, 0}));
    EXPECT_EQ(StoredFlag(), 1);
    EXPECT_EQ(PowerButtonSetting::Instance().GetButtonAction(), 0u);
}

struct RestoreCase {
    Backup backup;
    Values vista, xp;
};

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
        // Flag 0 marks the action as taken away, so RestorePowerButton gives it back and sets the
        // flag to 1.
        WriteDwordValue(SettingsHive(), "PowerButtonDisabled", 0);
        StoreBackup(c.backup.action, c.backup.eventCode);
        PowerButtonSetting::Instance().RestorePowerButton();
        EXPECT_EQ(SystemButton(), Expected(c.vista, c.xp)) << c.backup;
        EXPECT_EQ(StoredFlag(), 1) << c.backup;
    }
}

TEST_F(PowerTest, BackupKeptOnlyUnderTheMachineKeyIsTakenOverAndApplied) {
    UserSetsButton(0, 0, kNoActionEvent);
    WriteDwordValue(SettingsHive(), "PowerButtonDisabled", 0);
    StoreBackup(1, 0, HKEY_LOCAL_MACHINE);
    PowerButtonSetting::Instance().RestorePowerButton();
    // The backup kept under the machine key is copied into the settings hive as well as applied.
    EXPECT_EQ(StoredBackup(SettingsHive()), (Backup{true, 1, 0}));
    EXPECT_EQ(SystemButton(), Expected({1, 1, 1}, {1, 0}));
}

TEST_F(PowerTest, ActionGivenBackBehindTheProgramsBackIsReportedOnce) {
    PowerButtonSetting::Instance().SetButtonAction(1);
    // Nothing has changed yet, so nothing is reported.
    EXPECT_FALSE(PowerButtonSetting::Instance().DetectAlteredConfig());
    UserSetsButton(1, 2, 0);  // sleep
    EXPECT_TRUE(PowerButtonSetting::Instance().DetectAlteredConfig());
    // The user's change becomes the new backup and the flag is set, so the second detection finds
    // nothing new and the role reads back as the ordinary one (0).
    EXPECT_EQ(StoredBackup(), Expected(Backup{true, 1, 0}, Backup{true, 2, 0}));
    EXPECT_EQ(StoredFlag(), 1);
    EXPECT_FALSE(PowerButtonSetting::Instance().DetectAlteredConfig());
    EXPECT_EQ(PowerButtonSetting::Instance().GetButtonAction(), 0u);
    EXPECT_EQ(SystemButton(), Expected({1, 1, 1}, {2, 0}));  // the user's choice stands
}

TEST_F(PowerTest, OneSchemeGivenAnActionIsSetBackSilently) {
    if (!IsWindowsVista()) GTEST_SKIP() << "power schemes are Vista's";
    PowerButtonSetting::Instance().SetButtonAction(1);
    // A change in a single scheme does not count as giving the action back: the scheme is zeroed
    // again, the flag stays 0 and the turbo role remains.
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
    // Appending failget 1 to the Lull state makes the button read fail; the user's change is then
    // neither reported nor written to the backup.
    machine.SetLullState(machine.LullState() + "failget 1\n");
    EXPECT_FALSE(PowerButtonSetting::Instance().DetectAlteredConfig());
    PowerButtonSetting::Instance().BackupPowerButton();
    EXPECT_EQ(StoredBackup(), backup);
    EXPECT_EQ(StoredFlag(), 0);
}

// The mode controller's start and its 5-second check with the real configuration behind it.
class CheckTimerTest : public PowerTest, protected DirectorFakes {
protected:
    // Ports from DirectorFakes, with the real power button setting in place of its fake.
    Director MakeDirector() { return Director(Ports(PowerButtonSetting::Instance())); }
};

// What a start finds besides the button itself.
enum class Found { Nothing, PairUnreadable, RoleOnWithoutBackup, RoleOnWithBackupOfWrongType, ReadOnlySettings };

struct StartRow {
    const char* what;
    Values schemes, pair;  // the button at the start: Vista's default schemes, XP's policy pair
    Found found;
    Values vistaOn, vistaOff, xpOn, xpOff;  // after the turbo role is chosen, and after the ordinary role again
};

// A start changes nothing and writes no backup; choosing the turbo role takes the action away only
// once it is backed up; choosing the ordinary role again gives each scheme its own action back,
// and shut down where no usable backup exists.
TEST_F(CheckTimerTest, StartAndBothRolesNeverLoseTheButtonsAction) {
    const Values none = {0, 0, 0}, xpNone = {0, kNoActionEvent};
    // An unreadable scheme gets shut down back while the others get their own values; an
    // unreadable pair or a read-only key stops the action being taken away, so both roles leave
    // the button as it was.
    const StartRow rows[] = {
        {"every scheme shuts down", {3, 3, 3}, {6, 0}, Found::Nothing, none, {3, 3, 3}, xpNone, {6, 0}},
        {"schemes disagree", {0, 1, 3}, {2, 0}, Found::Nothing, none, {0, 1, 3}, xpNone, {2, 0}},
        {"sleep, hibernate, shut down", {1, 2, 3}, {1, 0}, Found::Nothing, none, {1, 2, 3}, xpNone, {1, 0}},
        {"a scheme that cannot be read", {kUnread, 0, 3}, {6, 0}, Found::Nothing, none, {3, 0, 3}, xpNone, {6, 0}},
        {"the button's pair cannot be read", {1, 1, 1}, {6, 0}, Found::PairUnreadable, {1, 1, 1}, {1, 1, 1}, {6, 0}, {6, 0}},
        {"turbo role without a backup", none, xpNone, Found::RoleOnWithoutBackup, none, {3, 3, 3}, xpNone, {6, 0}},
        {"backup of the wrong type", none, xpNone, Found::RoleOnWithBackupOfWrongType, none, {3, 3, 3}, xpNone, {6, 0}},
        {"settings key read-only", {0, 2, 3}, {2, 0}, Found::ReadOnlySettings, {0, 2, 3}, {0, 2, 3}, {2, 0}, {2, 0}},
    };
    for (const StartRow& row : rows) {
        SCOPED_TRACE(row.what);
        DeleteSettingsKeys();
        ResetStandInSchemes();
        SetStandInSchemes(row.schemes);
        char lull[64];
        // The Lull state gives the XP pair and whether reading it fails.
        snprintf(lull, sizeof lull, "button %lu 0x%lX\nfailget %d\n", row.pair[0], row.pair[1], row.found == Found::PairUnreadable);
        machine.SetLullState(lull);
        // These two rows find the turbo role stored as chosen and the action marked as taken away,
        // but with no usable backup.
        if (row.found == Found::RoleOnWithoutBackup || row.found == Found::RoleOnWithBackupOfWrongType) {
            WriteDwordValue(SettingsHive(), "ButtonAction", 0);
            WriteDwordValue(SettingsHive(), "PowerButtonDisabled", 0);
        }
        if (row.found == Found::RoleOnWithBackupOfWrongType) {
            // Written as a string, so a backup value is present but not of the type that is read
            // back.
            WriteStringValue(SettingsHive(), "PowerButtonAction", "1");
            WriteDwordValue(SettingsHive(), "PowerButtonEventCode", 0);
        }
        if (row.found == Found::ReadOnlySettings) MakeSettingsKeyReadOnly();
        // Captured so that the checks below can show the start itself writes nothing.
        const Values atStart = SystemButton();
        const Backup backupBefore = StoredBackup();

        Director director = MakeDirector();
        director.Start();
        EXPECT_EQ(SystemButton(), atStart) << "after the start";
        EXPECT_EQ(StoredBackup(), backupBefore) << "after the start";
        PowerButtonSetting::Instance().SetButtonAction(1);
        EXPECT_EQ(SystemButton(), Expected(row.vistaOn, row.xpOn)) << "turbo role";
        PowerButtonSetting::Instance().SetButtonAction(0);
        EXPECT_EQ(SystemButton(), Expected(row.vistaOff, row.xpOff)) << "ordinary role";
    }
}

TEST_F(CheckTimerTest, ActionGivenBackInEverySchemeWarnsExactlyOnce) {
    PowerButtonSetting::Instance().SetButtonAction(1);
    Director director = MakeDirector();
    director.Start();
    // Start picks up the turbo role that was already chosen.
    EXPECT_EQ(director.CurrentAction(), &turbo);
    // One tick while nothing has changed.
    director.CheckPowerButtonConfig();
    UserSetsButton(1, 2, 0);
    // Three ticks after the user's change give one warning and one settings reload, not one of
    // each per tick.
    for (int tick = 0; tick < 3; ++tick) director.CheckPowerButtonConfig();
    EXPECT_EQ(journal.Count("ShowWarning:text of PowBtnConfigAltered"), 1);
    EXPECT_EQ(journal.Count("Setting.Load"), 1);
    director.RefreshAction();
    // After the refresh the ordinary action is current, because the user's change ended the turbo
    // role.
    EXPECT_EQ(director.CurrentAction(), &none);
}

TEST_F(CheckTimerTest, OneSchemeGivenAnActionRaisesNoWarning) {
    if (!IsWindowsVista()) GTEST_SKIP() << "power schemes are Vista's";
    PowerButtonSetting::Instance().SetButtonAction(1);
    Director director = MakeDirector();
    director.Start();
    // Only one scheme is changed: no warning follows, the schemes go back to 0 and the turbo role
    // stays.
    options.SetScheme(GUID_MIN_POWER_SAVINGS, 2);
    for (int tick = 0; tick < 3; ++tick) director.CheckPowerButtonConfig();
    EXPECT_EQ(journal.Count("ShowWarning:text of PowBtnConfigAltered"), 0);
    EXPECT_EQ(SystemButton(), (Values{0, 0, 0}));
    director.RefreshAction();
    EXPECT_EQ(director.CurrentAction(), &turbo);
}

}  // namespace
