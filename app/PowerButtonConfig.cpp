// The power button's own action, for the settings store class: on Vista through the power
// schemes, otherwise through the Lull DLL's power button policy. The current pair is always read
// through the Lull DLL. The decisions are in PowerButtonRules; this file reads and writes.
#include "app/PowerButtonSetting.h"
#include "app/PowerSchemeApi.h"
#include "kiln/System/Source/WinRegistry.h"
#include "kiln/veld/Source/LullLib.h"

using namespace powerbutton;

namespace {

// Beside the pair, each default scheme's own action (in the order of kDefaultSchemes).
constexpr const char* kSchemeBackupNames[kDefaultSchemeCount] = {"PowerButtonActionPowerSaver",
                                                                  "PowerButtonActionHighPerformance",
                                                                  "PowerButtonActionBalanced"};

std::optional<Pair> ReadPair() {
    Pair pair;
    if (!LullLib::Instance().GetPowerButtonSetting(pair.action, pair.eventCode)) return std::nullopt;
    return pair;
}

Reading ReadButton() {
    const PowerSchemeApi& api = PowerSchemeApi::Instance();
    return {ReadPair(), api.IsAvailable(), api.ReadDefaultSchemes()};
}

std::optional<uint32_t> ReadOptionalDword(const kiln::RegAccessor& key, const char* name) {
    DWORD value = 0;
    if (!key.ReadDword(name, value)) return std::nullopt;
    return value;
}

Backup ReadBackupFrom(HKEY root) {
    Backup backup;
    kiln::RegAccessor key;
    if (!key.Open(root, kSettingsKeyPath, false, KEY_READ)) return backup;
    const std::optional<uint32_t> action = ReadOptionalDword(key, "PowerButtonAction");
    const std::optional<uint32_t> eventCode = ReadOptionalDword(key, "PowerButtonEventCode");
    if (action && eventCode) backup.pair = Pair{*action, *eventCode};
    for (size_t i = 0; i < kDefaultSchemeCount; ++i) backup.schemes[i] = ReadOptionalDword(key, kSchemeBackupNames[i]);
    return backup;
}

bool WriteOptionalDword(const kiln::RegAccessor& key, const char* name, const std::optional<uint32_t>& value) {
    return value ? key.WriteDword(name, *value) : key.DeleteValue(name);
}

// A pair that cannot be stored whole leaves the earlier backup's pair out of use.
void WriteBackupTo(HKEY root, const Backup& backup) {
    kiln::RegAccessor key;
    if (!key.Open(root, kSettingsKeyPath, true, KEY_SET_VALUE)) return;
    if (backup.pair) {
        key.WriteDword("PowerButtonAction", backup.pair->action);
        key.WriteDword("PowerButtonEventCode", backup.pair->eventCode);
    }
    for (size_t i = 0; i < kDefaultSchemeCount; ++i) WriteOptionalDword(key, kSchemeBackupNames[i], backup.schemes[i]);
}

// Stored and read back: only a backup that is really there allows taking an action away.
bool StoreBackup(const Backup& backup) {
    WriteBackupTo(SettingsHive(), backup);
    return ReadBackupFrom(SettingsHive()) == backup;
}

// Windows XP keeps the pair under HKEY_LOCAL_MACHINE; on Vista it is taken over from there.
Backup ReadBackup() {
    Backup backup = ReadBackupFrom(SettingsHive());
    if (backup.pair) return backup;
    const Backup machine = ReadBackupFrom(HKEY_LOCAL_MACHINE);
    if (!machine.pair) return backup;
    backup.pair = machine.pair;
    WriteBackupTo(SettingsHive(), backup);
    return backup;
}

// What acts now goes over the earlier backup.
bool StoreBackupOf(const Reading& now) { return StoreBackup(BackupAfter(PlanTakeAway(now), now, ReadBackup())); }

void TakeActionAwayNow() {
    const PowerSchemeApi& api = PowerSchemeApi::Instance();
    if (api.IsAvailable())
        api.WriteButtonActionToAllSchemes(kSchemeNothing);
    else
        LullLib::Instance().SetPowerButtonSetting(0, kForceTriggerReset);
}

}  // namespace

// The flag stored as 0: a missing flag (no settings yet) means nothing was taken away.
bool PowerButtonSetting::ActionTakenAway() {
    kiln::RegAccessor key;
    DWORD flag = 1;
    return key.Open(SettingsHive(), kSettingsKeyPath, false, KEY_READ) && key.ReadDword("PowerButtonDisabled", flag) && flag == 0;
}

// An unread button is not known to act: the stored role then stands.
bool PowerButtonSetting::IsPowerButtonInactive() {
    if (SilenceDisagreeingSchemes()) return true;
    const std::optional<Pair> pair = ReadPair();
    return !pair || DoesNothing(*pair);
}

bool PowerButtonSetting::SilenceDisagreeingSchemes() {
    if (!ShouldSilenceSchemes(ActionTakenAway(), ReadButton(), ReadBackup())) return false;
    PowerSchemeApi::Instance().WriteButtonActionToAllSchemes(kSchemeNothing);
    return true;
}

// Only while the action is taken away: the user gave it back while the program was not running,
// and that choice is the one to give back. Otherwise there is nothing of ours to restore.
void PowerButtonSetting::BackupPowerButton() {
    if (!ActionTakenAway()) return;
    const Reading now = ReadButton();
    if (now.pair && !DoesNothing(*now.pair)) StoreBackupOf(now);
}

void PowerButtonSetting::DisablePowerButton() { TakeActionAway(); }

bool PowerButtonSetting::TakeActionAway() {
    const Reading now = ReadButton();
    const TakeAway plan = PlanTakeAway(now);
    if (!plan.allowed) return false;
    if ((plan.storePair || plan.storeSchemes) && !StoreBackupOf(now)) return false;
    SetPowerButtonDisabled(false);
    if (!ActionTakenAway()) return false;  // without the flag the action could never be given back
    TakeActionAwayNow();
    return true;
}

// The action goes back before the flag says so: an end in between gives it back again at the
// next start instead of losing it.
void PowerButtonSetting::RestorePowerButton() {
    if (ActionTakenAway()) GiveActionBack();
    SetPowerButtonDisabled(true);
}

void PowerButtonSetting::GiveActionBack() {
    const Backup backup = ReadBackup();
    const PowerSchemeApi& api = PowerSchemeApi::Instance();
    if (api.IsAvailable()) {
        api.WriteButtonActions(RestoreForSchemes(backup));
        return;
    }
    const Pair pair = RestoreForPolicy(backup);
    LullLib::Instance().SetPowerButtonSetting(pair.action, pair.eventCode);
}

bool PowerButtonSetting::DetectAlteredConfig() {
    if (SilenceDisagreeingSchemes()) return false;
    const Reading now = ReadButton();
    if (!now.pair || DoesNothing(*now.pair) || !ActionTakenAway()) return false;
    StoreBackupOf(now);
    SetPowerButtonDisabled(true);
    return true;
}
