/*
 * Reads and writes the tray program's DWORD and string settings under one key in the settings
 * hive. Each call opens a fresh key accessor, and each getter falls back to its own default when
 * the key or value cannot be read. The button role is tied to the power button: GetButtonAction
 * reports the turbo role only while the button is inactive, and SetButtonAction either gives the
 * action back or takes it away before it stores the role.
 */
#include "app/PowerButtonSetting.h"

#include "kiln/System/Source/WinRegistry.h"
#include "oc/BtnContronLib.h"

namespace {

// Reads ask for reading only, so settings that policy keeps the user from changing still read.
bool ReadDwordSetting(const char* name, DWORD& value) {
    kiln::RegAccessor key;
    return key.Open(SettingsHive(), kSettingsKeyPath, false, KEY_READ) && key.ReadDword(name, value);
}

void WriteDwordSetting(const char* name, DWORD value) {
    kiln::RegAccessor key;
    if (key.Open(SettingsHive(), kSettingsKeyPath, true, KEY_SET_VALUE)) key.WriteDword(name, value);
}

// `missing` is returned only when the value cannot be read; any nonzero DWORD, not just 1, reads
// as true.
bool ReadFlagSetting(const char* name, bool missing) {
    DWORD value = 0;
    return ReadDwordSetting(name, value) ? value != 0 : missing;
}

}  // namespace

bool IsWindowsVista() {
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    static_assert(sizeof(OSVERSIONINFOA) == 148, "the version record of every Windows generation");
    // A failed version query counts as Vista, so SettingsHive then picks HKEY_CURRENT_USER;
    // otherwise only a major version of exactly 6 counts.
    if (!GetVersionExA(&version)) return true;
    return version.dwMajorVersion == 6;
}

HKEY SettingsHive() { return IsWindowsVista() ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

PowerButtonSetting& PowerButtonSetting::Instance() {
    static PowerButtonSetting* const instance = new PowerButtonSetting;  // lives until the process ends
    return *instance;
}

uint32_t PowerButtonSetting::GetButtonAction() {
    // Returns 0 while the button still acts or while the PowerButtonDisabled value is nonzero.
    if (!IsPowerButtonInactive() || GetPowerButtonDisabled()) return 0;
    DWORD stored = 0;
    if (!ReadDwordSetting("ButtonAction", stored)) return 0;
    // Stored 0 becomes role 1; any other stored value gives 2 or more and reads as 0, and the
    // largest DWORD wraps to 0 as well.
    const uint32_t role = stored + 1;
    return role > 1 ? 0 : role;
}

void PowerButtonSetting::SetButtonAction(uint32_t role) {
    kiln::RegAccessor key;
    // The key must open for writing even for role 0, so without write access the action is neither
    // given back nor taken away.
    if (!key.Open(SettingsHive(), kSettingsKeyPath, true, KEY_SET_VALUE)) return;
    if (role == 0) {
        RestorePowerButton();
        return;
    }
    // A button that cannot be read or backed up keeps its action, and the role stays ordinary.
    if (TakeActionAway()) key.WriteDword("ButtonAction", role - 1);
}

bool PowerButtonSetting::GetOsdEnabled() { return ReadFlagSetting("OsdEnabled", true); }
void PowerButtonSetting::SetOsdEnabled(bool enabled) { WriteDwordSetting("OsdEnabled", enabled ? 1 : 0); }
bool PowerButtonSetting::GetStatusEnabled() { return ReadFlagSetting("StatusEnabled", true); }
void PowerButtonSetting::SetStatusEnabled(bool enabled) { WriteDwordSetting("StatusEnabled", enabled ? 1 : 0); }

uint32_t PowerButtonSetting::GetProfileType() {
    DWORD stored = 0;
    if (ReadDwordSetting("ProfileType", stored)) return stored;
    // With no stored profile, the last preset is the default: 4 presets give type 3, and no
    // presets give 0.
    const uint32_t presets = BtnContronLib::Instance().PresetCount();
    return presets == 0 ? 0 : presets - 1;
}

void PowerButtonSetting::SetProfileType(uint32_t type) { WriteDwordSetting("ProfileType", type); }

std::string PowerButtonSetting::GetProfileName() {
    kiln::RegAccessor key;
    std::string name;
    // A missing key or value gives an empty name.
    if (!key.Open(SettingsHive(), kSettingsKeyPath, false, KEY_READ) || !key.ReadString("ProfileName", name)) return {};
    return name;
}

void PowerButtonSetting::SetProfileName(const std::string& name) {
    kiln::RegAccessor key;
    if (key.Open(SettingsHive(), kSettingsKeyPath, true, KEY_SET_VALUE)) key.WriteString("ProfileName", name);
}

bool PowerButtonSetting::GetPowerButtonDisabled() { return ReadFlagSetting("PowerButtonDisabled", false); }

// The power button code reads this same value as its taken-away flag, where 0 means taken away.
void PowerButtonSetting::SetPowerButtonDisabled(bool disabled) {
    WriteDwordSetting("PowerButtonDisabled", disabled ? 1 : 0);
}
