// The settings in the registry, under the hive of the Windows generation this program runs as.
#include "support/PowerTestSupport.h"
#include "support/RegistryLock.h"

namespace {

// With an empty settings key every getter falls back to its default, so the OSD and status windows
// read as on and the button as not disabled without any value stored.
TEST_F(PowerTest, EmptyKeyGivesTheDefaults) {
    PowerButtonSetting& settings = PowerButtonSetting::Instance();
    EXPECT_EQ(settings.GetButtonAction(), 0u);
    EXPECT_TRUE(settings.GetOsdEnabled());
    EXPECT_TRUE(settings.GetStatusEnabled());
    EXPECT_EQ(settings.GetProfileType(), 3u);  // the last of the board's four presets
    EXPECT_EQ(settings.GetProfileName(), "");
    EXPECT_FALSE(settings.GetPowerButtonDisabled());
}

TEST_F(PowerTest, RoleIsTurboOnlyForButtonActionZeroWithTheButtonInactiveAndTheFlagOff) {
    // Each case writes ButtonAction and, unless flag is -1, PowerButtonDisabled, with the button
    // set active or inactive. The role is 1 only in the first and sixth rows: ButtonAction 0 with
    // the flag 0 or missing and the button inactive. Flag 1, any other ButtonAction such as 1 or
    // 0xFFFFFFFF, or an active button each give 0.
    struct Case {
        DWORD buttonAction;
        int flag;  // -1: missing
        bool buttonActive;
        uint32_t role;
    } const cases[] = {
        {0, 0, false, 1}, {1, 0, false, 0}, {2, 0, false, 0}, {0xFFFFFFFF, 0, false, 0},
        {0, 1, false, 0}, {0, -1, false, 1}, {0, 0, true, 0},
    };
    for (const Case& c : cases) {
        // The key is cleared on every pass so that a flag written by an earlier case, such as the
        // 1 of the fifth row, cannot stand in for the missing flag of the sixth.
        DeleteSettingsKeys();
        UserSetsButton(c.buttonActive ? 3 : 0, c.buttonActive ? 6 : 0, c.buttonActive ? 0 : kNoActionEvent);
        WriteDwordValue(SettingsHive(), "ButtonAction", c.buttonAction);
        if (c.flag >= 0) WriteDwordValue(SettingsHive(), "PowerButtonDisabled", DWORD(c.flag));
        EXPECT_EQ(PowerButtonSetting::Instance().GetButtonAction(), c.role)
            << c.buttonAction << " flag " << c.flag << (c.buttonActive ? " active" : " inactive");
    }
}

// A REG_SZ "0" under each numeric name does not count as the number 0: every getter returns its
// default. So OSD and status still read as on and profile type as 3, where a number 0 would have
// turned them off.
TEST_F(PowerTest, StringWhereANumberBelongsReadsAsMissing) {
    UserSetsButton(0, 0, kNoActionEvent);
    for (const char* name : {"ButtonAction", "OsdEnabled", "StatusEnabled", "ProfileType", "PowerButtonDisabled"})
        WriteStringValue(SettingsHive(), name, "0");
    PowerButtonSetting& settings = PowerButtonSetting::Instance();
    EXPECT_EQ(settings.GetButtonAction(), 0u);
    EXPECT_TRUE(settings.GetOsdEnabled());
    EXPECT_TRUE(settings.GetStatusEnabled());
    EXPECT_EQ(settings.GetProfileType(), 3u);
    EXPECT_FALSE(settings.GetPowerButtonDisabled());
}

// A number stored in another length than 4 bytes is no setting: its default holds.
TEST_F(PowerTest, ADwordOfAnotherLengthReadsAsMissing) {
    UserSetsButton(0, 0, kNoActionEvent);
    // The bytes are all zero, so any value taken as a number would read as 0 or false; the
    // defaults show each one was ignored.
    const BYTE zeros[8] = {};
    // Every size differs from the 4 bytes of a DWORD, on both sides: shorter (1, 2, 3) and longer
    // (8).
    const std::pair<const char*, DWORD> values[] = {{"OsdEnabled", 2}, {"StatusEnabled", 1}, {"ProfileType", 3}, {"PowerButtonDisabled", 8}};
    for (const auto& [name, size] : values) SHSetValueA(SettingsHive(), kSettingsKeyPath, name, REG_DWORD, zeros, size);
    PowerButtonSetting& settings = PowerButtonSetting::Instance();
    EXPECT_TRUE(settings.GetOsdEnabled());
    EXPECT_TRUE(settings.GetStatusEnabled());
    EXPECT_EQ(settings.GetProfileType(), 3u);
    EXPECT_FALSE(settings.GetPowerButtonDisabled());
}

// Settings a policy keeps the user from changing still read as stored.
TEST_F(PowerTest, ASettingsKeyLockedAgainstWritingStillReads) {
    PowerButtonSetting& settings = PowerButtonSetting::Instance();
    // The values are stored before the lock, because once the key refuses writes no setter can
    // change them.
    settings.SetOsdEnabled(false);
    settings.SetProfileType(7);
    settings.SetProfileName("night run");
    const RegistryWriteLock lock(SettingsHive(), kSettingsKeyPath);
    // Asserted, so the test cannot pass when the lock did not take and the key still accepts
    // writes.
    ASSERT_TRUE(lock.Locked());
    EXPECT_FALSE(settings.GetOsdEnabled());
    EXPECT_EQ(settings.GetProfileType(), 7u);
    EXPECT_EQ(settings.GetProfileName(), "night run");
    settings.SetProfileType(2);  // refused by the key: it stays as stored
    EXPECT_EQ(settings.GetProfileType(), 7u);
}

TEST_F(PowerTest, SettersWriteIntoTheGenerationsHiveOnly) {
    PowerButtonSetting& settings = PowerButtonSetting::Instance();
    settings.SetOsdEnabled(false);
    settings.SetStatusEnabled(false);
    settings.SetProfileType(7);
    settings.SetProfileName("night run");
    settings.SetPowerButtonDisabled(true);
    EXPECT_FALSE(settings.GetOsdEnabled());
    EXPECT_FALSE(settings.GetStatusEnabled());
    EXPECT_EQ(settings.GetProfileType(), 7u);
    EXPECT_EQ(settings.GetProfileName(), "night run");
    EXPECT_TRUE(settings.GetPowerButtonDisabled());
    DWORD value = 9;
    EXPECT_TRUE(ReadDwordValue(SettingsHive(), "OsdEnabled", value));
    EXPECT_EQ(value, 0u);
    // The setters write only to the hive in use; the other hive gets no copy of the value.
    EXPECT_FALSE(ReadDwordValue(OtherHive(), "OsdEnabled", value));
    // The hive is chosen by the Windows check: HKEY_CURRENT_USER where IsWindowsVista holds,
    // HKEY_LOCAL_MACHINE otherwise.
    EXPECT_EQ(SettingsHive(), IsWindowsVista() ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE);
    // Turning the OSD back on stores exactly 1, not just some nonzero value.
    settings.SetOsdEnabled(true);
    EXPECT_TRUE(ReadDwordValue(SettingsHive(), "OsdEnabled", value));
    EXPECT_EQ(value, 1u);
}

TEST_F(PowerTest, ProfileNameReadsTheFirstStringOfAnyStringType) {
    // The length 13 keeps the embedded nulls, so this is a two-string REG_MULTI_SZ; the getter
    // stops at the first null and gives "first".
    WriteStringValue(SettingsHive(), "ProfileName", std::string("first\0second\0", 13), REG_MULTI_SZ);
    EXPECT_EQ(PowerButtonSetting::Instance().GetProfileName(), "first");
    // A REG_EXPAND_SZ value is returned as stored: %TEMP% is not expanded.
    WriteStringValue(SettingsHive(), "ProfileName", "%TEMP%\\x", REG_EXPAND_SZ);
    EXPECT_EQ(PowerButtonSetting::Instance().GetProfileName(), "%TEMP%\\x");
}

TEST_F(PowerTest, ChoosingTheOrdinaryRoleLeavesButtonActionAlone) {
    PowerButtonSetting& settings = PowerButtonSetting::Instance();
    settings.SetButtonAction(1);
    EXPECT_EQ(settings.GetButtonAction(), 1u);
    settings.SetButtonAction(0);
    DWORD stored = 9;
    EXPECT_TRUE(ReadDwordValue(SettingsHive(), "ButtonAction", stored));
    EXPECT_EQ(stored, 0u);
    // The ordinary role is stored as the flag set to 1, with ButtonAction still 0. By the role
    // table above, a set flag gives role 0 even with ButtonAction 0.
    EXPECT_EQ(StoredFlag(), 1);
    EXPECT_EQ(settings.GetButtonAction(), 0u);
}

}  // namespace
