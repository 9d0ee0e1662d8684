#pragma once
// The machine a power-button test runs on: a private virtual board with the Lull.dll stand-in's
// state, empty settings keys in both hives, default power schemes, and the user's side of the
// system's power options for the Windows generation this test program runs as.
#include <windows.h>
#include <sddl.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/PowerButtonSetting.h"
#include "app/PowerSchemeApi.h"
#include "component/DynamicLink.h"
#include "support/SchemeStandIn.h"
#include "support/VirtualMachine.h"

constexpr uint32_t kNoActionEvent = 0x80000000;
constexpr DWORD kUnread = kUnreadScheme;  // a scheme the system cannot read
using Values = std::vector<DWORD>;

inline void DeleteSettingsKeys() {
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) SHDeleteKeyA(root, kSettingsKeyPath);
}

struct Backup {
    bool present;
    DWORD action, eventCode;
    bool operator==(const Backup& o) const {
        return present == o.present && (!present || (action == o.action && eventCode == o.eventCode));
    }
};

inline std::ostream& operator<<(std::ostream& out, const Backup& b) {
    return b.present ? out << "(" << b.action << ", 0x" << std::hex << b.eventCode << std::dec << ")" : out << "none";
}

inline HKEY OtherHive() { return SettingsHive() == HKEY_CURRENT_USER ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

inline bool ReadDwordValue(HKEY root, const char* name, DWORD& value) {
    DWORD size = sizeof value, type = 0;
    return SHGetValueA(root, kSettingsKeyPath, name, &type, &value, &size) == ERROR_SUCCESS && type == REG_DWORD;
}

inline void WriteDwordValue(HKEY root, const char* name, DWORD value) {
    SHSetValueA(root, kSettingsKeyPath, name, REG_DWORD, &value, sizeof value);
}

inline void WriteStringValue(HKEY root, const char* name, const std::string& value, DWORD type = REG_SZ) {
    SHSetValueA(root, kSettingsKeyPath, name, type, value.data(), DWORD(value.size() + 1));
}

inline Backup StoredBackup(HKEY root = SettingsHive()) {
    Backup b{};
    b.present = ReadDwordValue(root, "PowerButtonAction", b.action) && ReadDwordValue(root, "PowerButtonEventCode", b.eventCode);
    return b;
}

inline void StoreBackup(uint32_t action, uint32_t eventCode, HKEY root = SettingsHive()) {
    WriteDwordValue(root, "PowerButtonAction", action);
    WriteDwordValue(root, "PowerButtonEventCode", eventCode);
}

inline int StoredFlag() {
    DWORD value = 0;
    return ReadDwordValue(SettingsHive(), "PowerButtonDisabled", value) ? int(value) : -1;
}

// The system's power scheme functions as the user's power options reach them (the stand-in in
// system32 on the Vista path).
class UserPowerOptions {
public:
    UserPowerOptions() : m_powrprof(LoadLibraryA("C:\\windows\\system32\\powrprof.dll")) {}

    void SetScheme(const GUID& scheme, DWORD action) const {
        const auto write = ProcAddress<PowerWriteACValueIndexFn>(m_powrprof.get(), "PowerWriteACValueIndex");
        ASSERT_NE(write, nullptr);
        EXPECT_EQ(write(nullptr, &scheme, &GUID_SYSTEM_BUTTON_SUBGROUP, &GUID_POWERBUTTON_ACTION, action), 0u);
    }
    DWORD Scheme(const GUID& scheme, const char* function = "PowerReadACValueIndex") const {
        const auto read = ProcAddress<PowerReadACValueIndexFn>(m_powrprof.get(), function);
        DWORD value = kUnread;
        if (!read || read(nullptr, &scheme, &GUID_SYSTEM_BUTTON_SUBGROUP, &GUID_POWERBUTTON_ACTION, &value) != 0) return kUnread;
        return value;
    }
    // The three default schemes' AC values, kUnread for one that cannot be read.
    std::vector<DWORD> Schemes() const {
        return {Scheme(GUID_MAX_POWER_SAVINGS), Scheme(GUID_MIN_POWER_SAVINGS), Scheme(GUID_TYPICAL_POWER_SAVINGS)};
    }

private:
    UniqueModule m_powrprof;
};

// The settings key as a user without the right to change it meets it: readable, nothing more
// (the test may still delete it).
inline void MakeSettingsKeyReadOnly() {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(SettingsHive(), kSettingsKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA("D:P(A;;KRWDSD;;;WD)", SDDL_REVISION_1, &descriptor, nullptr));
    EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor), ERROR_SUCCESS);
    LocalFree(descriptor);
    RegCloseKey(key);
    HKEY writable = nullptr;
    ASSERT_EQ(RegOpenKeyExA(SettingsHive(), kSettingsKeyPath, 0, KEY_SET_VALUE, &writable), ERROR_ACCESS_DENIED) << "the prefix ignores key security";
}

class PowerTest : public ::testing::Test {
protected:
    PowerTest() {
        DeleteSettingsKeys();
        ResetStandInSchemes();
        machine.SetLullState("support 1\nlevel 0\nbutton 6 0\n");  // the button shuts down
    }
    ~PowerTest() override {
        DeleteSettingsKeys();
        ResetStandInSchemes();
    }

    // The user gives the power button an action (or none) in the system's power options.
    void UserSetsButton(DWORD schemeAction, uint32_t xpAction, uint32_t xpEventCode = 0) const {
        if (IsWindowsVista()) {
            for (const GUID* s : {&GUID_MAX_POWER_SAVINGS, &GUID_MIN_POWER_SAVINGS, &GUID_TYPICAL_POWER_SAVINGS})
                options.SetScheme(*s, schemeAction);
        } else {
            machine.SetLullState("button " + std::to_string(xpAction) + " " + std::to_string(xpEventCode) + "\n");
        }
    }
    // What the system does with the power button: the three schemes on Vista, the pair on XP.
    std::vector<DWORD> SystemButton() const {
        if (IsWindowsVista()) return options.Schemes();
        uint32_t action = 0, eventCode = 0;
        std::istringstream in(machine.LullState());
        for (std::string word; in >> word;)
            if (word == "button") in >> action >> std::hex >> eventCode >> std::dec;
        return {action, eventCode};
    }
    template <typename T>
    static T Expected(T vista, T xp) {
        return IsWindowsVista() ? vista : xp;
    }
    static Values Expected(Values vista, Values xp) { return IsWindowsVista() ? vista : xp; }

    VirtualMachine machine;
    UserPowerOptions options;
};
