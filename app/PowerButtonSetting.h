#pragma once
// The tray program's settings in the registry, and the power button's own action: taken away
// while the hardware button serves as the turbo button, given back when it does not, and watched
// for someone else giving it back. Nothing is cached: every call opens the key, reads or writes,
// and closes it, so the registry is the single source of truth.
#include <windows.h>

#include <cstdint>
#include <string>

#include "app/DirectorPorts.h"
#include "forms/SettingManipulator.h"

// GetVersionExA fails or reports major version 6.
bool IsWindowsVista();
// HKEY_CURRENT_USER on Vista, HKEY_LOCAL_MACHINE otherwise.
HKEY SettingsHive();
inline constexpr const char* kSettingsKeyPath = "Software\\VELD\\Power Button Setting";

class PowerButtonSetting : public PowerButtonPort, public TurboSettingsPort, public SettingsStore {
public:
    static PowerButtonSetting& Instance();

    // Settings. Failures are silent: getters fall back to their defaults.
    uint32_t GetButtonAction() override;  // 1 only in the turbo role with the power button doing nothing
    void SetButtonAction(uint32_t role) override;
    bool GetOsdEnabled() override;
    void SetOsdEnabled(bool enabled) override;
    bool GetStatusEnabled() override;
    void SetStatusEnabled(bool enabled) override;
    uint32_t GetProfileType() override;
    void SetProfileType(uint32_t type) override;
    std::string GetProfileName() override;
    void SetProfileName(const std::string& name) override;
    bool GetPowerButtonDisabled() override;
    void SetPowerButtonDisabled(bool disabled) override;

    // The power button. An action is taken away only after it is backed up and read back, and
    // given back (shut down without a usable backup) only when the program took it away.
    bool IsPowerButtonInactive() override;  // also when the button cannot be read
    void BackupPowerButton() override;
    void DisablePowerButton() override;
    void RestorePowerButton() override;
    bool DetectAlteredConfig() override;

private:
    bool ActionTakenAway();
    bool SilenceDisagreeingSchemes();
    // False, with nothing changed, when the button cannot be read or its backup not stored.
    bool TakeActionAway();
    void GiveActionBack();
};
