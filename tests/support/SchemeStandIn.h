#pragma once
// The registry of the tests' Powrprof.dll stand-in: the power button's AC action in the three
// default schemes (max, min and typical power savings, in this order), as the user's power options
// would set them. A value that is not a number makes the stand-in fail to read that scheme.
#include <windows.h>
#include <shlwapi.h>

#include <string>
#include <vector>

constexpr DWORD kUnreadScheme = 0xDEAD;
constexpr DWORD kStandInDefaultAction = 3;  // shut down, while a scheme holds no value

inline std::string StandInSchemeKey(size_t scheme) {
    static const char* const kGuids[3] = {"{A1841308-3541-4FAB-BC81-F71556F20B4A}", "{8C5E7FDA-E8BF-4A96-9A85-A6E23A8C635C}",
                                          "{381B4222-F694-41F0-9685-FF5BB260DF2E}"};
    return std::string("Software\\VirtualBoard\\Power Schemes\\") + kGuids[scheme];
}

// Every scheme back to the stand-in's defaults.
inline void ResetStandInSchemes() { SHDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\VirtualBoard\\Power Schemes"); }

inline void SetStandInSchemes(const std::vector<DWORD>& actions) {
    for (size_t i = 0; i < actions.size(); ++i) {
        const std::string key = StandInSchemeKey(i);
        if (actions[i] == kUnreadScheme)
            SHSetValueA(HKEY_LOCAL_MACHINE, key.c_str(), "ButtonAC", REG_SZ, "unreadable", 11);
        else
            SHSetValueA(HKEY_LOCAL_MACHINE, key.c_str(), "ButtonAC", REG_DWORD, &actions[i], sizeof actions[i]);
    }
}

inline std::vector<DWORD> StandInSchemes() {
    std::vector<DWORD> actions;
    for (size_t i = 0; i < 3; ++i) {
        DWORD value = 0, type = 0, size = sizeof value;
        const LONG status = SHGetValueA(HKEY_LOCAL_MACHINE, StandInSchemeKey(i).c_str(), "ButtonAC", &type, &value, &size);
        actions.push_back(status == ERROR_FILE_NOT_FOUND ? kStandInDefaultAction : status == ERROR_SUCCESS && type == REG_DWORD ? value : kUnreadScheme);
    }
    return actions;
}
