#pragma once
// The board maker's power-management DLL "Lull.dll" beside the program: the power button's
// policy on Windows XP and the energy-saving level. Without the DLL every operation answers
// "nothing supported, nothing known": not supported, level 0, the power button's pair unread.
#include <cstdint>
#include <string>

#include "component/Handles.h"
#include "kiln/veld/Source/LullExports.h"

// Loads a DLL of the maker by full path: nothing when the file is missing, a message box when it
// exists but cannot be loaded.
UniqueModule LoadLullDll(const std::string& path);

class LullLibImp {
public:
    virtual ~LullLibImp() = default;
    virtual bool IsLoaded() const = 0;
    virtual bool IsSupported() const = 0;
    virtual uint32_t GetLevel() const = 0;
    // False when the pair could not be read (a failing call or no DLL): the outputs then hold the
    // pair "no action" (0, 0x80000000), which callers must not take for the button's state.
    virtual bool GetPowerButtonSetting(uint32_t& action, uint32_t& eventCode) const = 0;
    virtual void SetPowerButtonSetting(uint32_t action, uint32_t eventCode) const = 0;
};

class LullLibDll : public LullLibImp {
public:
    explicit LullLibDll(const std::string& path);
    LullLibDll(const LullLibDll&) = delete;
    LullLibDll& operator=(const LullLibDll&) = delete;

    bool IsLoaded() const override { return m_module.get() != nullptr; }
    bool IsSupported() const override;
    uint32_t GetLevel() const override;
    bool GetPowerButtonSetting(uint32_t& action, uint32_t& eventCode) const override;
    void SetPowerButtonSetting(uint32_t action, uint32_t eventCode) const override;
    bool ItemSupported() const { return m_itemSupported; }
    bool BreezeThreeSupported() const { return m_breezeThreeSupported; }

private:
    void Resolve();

    UniqueModule m_module;
    LullInitFn m_init = nullptr;
    LullIsSupportFn m_isSupport = nullptr;
    GetLevelFn m_getLevel = nullptr;
    GetPowerButtonSettingFn m_getPowerButtonSetting = nullptr;
    SetPowerButtonSettingFn m_setPowerButtonSetting = nullptr;
    LullEnableFn m_enable = nullptr;
    LullCheckRebootFn m_checkReboot = nullptr;
    TempoIsSupportFn m_tempoIsSupport = nullptr;
    LullDisableFn m_disable = nullptr;
    LullWakeFn m_wake = nullptr;
    LullSleepFn m_sleep = nullptr;
    LullSoundFn m_sound = nullptr;
    LullScreenFn m_screen = nullptr;
    SetLevelFn m_setLevel = nullptr;
    IsLullFn m_isLull = nullptr;
    IsThermostatSupportedFn m_isThermostatSupported = nullptr;
    HushIsSupportFn m_hushIsSupport = nullptr;
    LullGetItemFn m_getItem = nullptr;
    LullSetItemFn m_setItem = nullptr;
    IsItemSupportedFn m_isItemSupported = nullptr;
    IsBreezeThreeSupportedFn m_isBreezeThreeSupported = nullptr;
    bool m_itemSupported = false;
    bool m_breezeThreeSupported = false;
};

// The energy-saving level as a switch asks for it; LullLib implements it, a fake can stand in.
class EnergySavingPort {
public:
    virtual ~EnergySavingPort() = default;
    virtual bool IsSupported() const = 0;
    // Only where IsSupported holds; not 0: the energy-saving mode is active.
    virtual uint32_t GetLevel() const = 0;
};

class LullLib : public EnergySavingPort {
public:
    // The DLL beside the program, loaded on first use.
    static LullLib& Instance();
    explicit LullLib(const std::string& path) : m_dll(path) {}

    bool IsLoaded() const { return m_dll.IsLoaded(); }
    bool IsSupported() const override { return m_dll.IsSupported(); }
    // Only where IsSupported holds; 0 when the read fails. Not 0: the energy-saving mode is active.
    uint32_t GetLevel() const override;
    bool GetPowerButtonSetting(uint32_t& action, uint32_t& eventCode) const {
        return m_dll.GetPowerButtonSetting(action, eventCode);
    }
    void SetPowerButtonSetting(uint32_t action, uint32_t eventCode) const { m_dll.SetPowerButtonSetting(action, eventCode); }

private:
    LullLibDll m_dll;
};
