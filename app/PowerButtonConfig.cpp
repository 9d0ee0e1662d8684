// The power button's own action, for the settings store class: on Vista through the power
// schemes, otherwise through the Lull DLL's power button policy. The current pair is always read
// through the Lull DLL.
#include "app/PowerButtonSetting.h"
#include "app/PowerSchemeApi.h"
#include "kiln/System/Source/WinRegistry.h"
#include "kiln/veld/Source/LullLib.h"

namespace {

constexpr uint32_t kForceTriggerReset = 0x80000000;
constexpr uint32_t kShutDownAndOff = 6;

bool IsNoActionPair(uint32_t action, uint32_t eventCode) {
    return action == 0 && (eventCode == kForceTriggerReset || eventCode == 0);
}

bool ReadBackup(kiln::RegAccessor& key, uint32_t& action, uint32_t& eventCode) {
    DWORD storedAction = 0, storedEventCode = 0;
    if (!key.ReadDword("PowerButtonAction", storedAction) || !key.ReadDword("PowerButtonEventCode", storedEventCode))
        return false;
    action = storedAction;
    eventCode = storedEventCode;
    return true;
}

}  // namespace

bool PowerButtonSetting::IsPowerButtonInactive() {
    uint32_t action = 0, eventCode = 0;
    LullLib::Instance().GetPowerButtonSetting(action, eventCode);
    return IsInactiveSetting(action, eventCode);
}

bool PowerButtonSetting::IsInactiveSetting(uint32_t action, uint32_t eventCode) {
    if (SchemesDisagree()) {
        PowerSchemeApi::Instance().WriteButtonActionToAllSchemes(kSchemeDoNothing);
        return true;
    }
    return IsNoActionPair(action, eventCode);
}

bool PowerButtonSetting::SchemesDisagree() {
    const PowerSchemeApi& api = PowerSchemeApi::Instance();
    if (GetPowerButtonDisabled() || !api.IsAvailable()) return false;
    bool someNone = false, someAction = false;
    for (const GUID* scheme : {&GUID_MAX_POWER_SAVINGS, &GUID_MIN_POWER_SAVINGS, &GUID_TYPICAL_POWER_SAVINGS}) {
        DWORD action = 0;
        if (!api.ReadButtonAction(*scheme, action)) action = 0;
        (action == 0 ? someNone : someAction) = true;
    }
    return someNone && someAction;
}

// A pair that does nothing is never backed up: it is what a failed read leaves, and restoring it
// would only turn into shutting down.
void PowerButtonSetting::BackupPowerButton() {
    uint32_t action = 0, eventCode = 0;
    if (!LullLib::Instance().GetPowerButtonSetting(action, eventCode) || IsNoActionPair(action, eventCode)) return;
    WriteBackup(action, eventCode);
}

void PowerButtonSetting::WriteBackup(uint32_t action, uint32_t eventCode) {
    kiln::RegAccessor key;
    if (!key.Open(SettingsHive(), kSettingsKeyPath, true)) return;
    key.WriteDword("PowerButtonAction", action);
    key.WriteDword("PowerButtonEventCode", eventCode);
}

void PowerButtonSetting::DisablePowerButton() {
    if (!IsPowerButtonInactive()) BackupPowerButton();
    SetPowerButtonDisabled(false);
    const PowerSchemeApi& api = PowerSchemeApi::Instance();
    if (api.IsAvailable())
        api.WriteButtonActionToAllSchemes(kSchemeDoNothing);
    else
        LullLib::Instance().SetPowerButtonSetting(0, kForceTriggerReset);
}

void PowerButtonSetting::RestorePowerButton() {
    SetPowerButtonDisabled(true);
    RestoreFromBackup();
}

// Windows XP keeps the backup under HKEY_LOCAL_MACHINE; on Vista it is taken over from there.
void PowerButtonSetting::RestoreFromBackup() {
    uint32_t action = 0, eventCode = 0;
    {
        kiln::RegAccessor key;
        if (!key.Open(SettingsHive(), kSettingsKeyPath, true)) return;
        if (ReadBackup(key, action, eventCode)) {
            ApplyPowerButtonAction(action, eventCode);
            return;
        }
    }
    kiln::RegAccessor machineKey;
    if (!machineKey.Open(HKEY_LOCAL_MACHINE, kSettingsKeyPath, true) || !ReadBackup(machineKey, action, eventCode)) return;
    WriteBackup(action, eventCode);
    ApplyPowerButtonAction(action, eventCode);
}

// Restoring never leaves the button doing nothing: such a backup turns into shutting down.
void PowerButtonSetting::ApplyPowerButtonAction(uint32_t action, uint32_t eventCode) {
    const PowerSchemeApi& api = PowerSchemeApi::Instance();
    if (api.IsAvailable()) {
        if (IsInactiveSetting(action, eventCode) || action > kSchemeShutDown) action = kSchemeShutDown;
        api.WriteButtonActionToAllSchemes(action);
        return;
    }
    if (IsInactiveSetting(action, eventCode)) {
        action = kShutDownAndOff;
        eventCode = 0;
    }
    LullLib::Instance().SetPowerButtonSetting(action, eventCode);
}

bool PowerButtonSetting::DetectAlteredConfig() {
    uint32_t action = 0, eventCode = 0;
    LullLib::Instance().GetPowerButtonSetting(action, eventCode);
    if (IsInactiveSetting(action, eventCode) || GetPowerButtonDisabled()) return false;
    WriteBackup(action, eventCode);
    SetPowerButtonDisabled(true);
    return true;
}
