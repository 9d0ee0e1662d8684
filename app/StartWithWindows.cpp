#include "app/StartWithWindows.h"

#include "kiln/System/Source/WinRegistry.h"

bool StartWithWindows::IsOn() {
    kiln::RegAccessor run;
    std::string value;
    if (!run.Open(HKEY_CURRENT_USER, kRunKey, false) || !run.ReadString(kValueName, value)) return false;
    return lstrcmpiA(value.c_str(), m_command.c_str()) == 0;  // Windows paths ignore case
}

bool StartWithWindows::Set(bool on) {
    kiln::RegAccessor run;
    if (!run.Open(HKEY_CURRENT_USER, kRunKey, on)) return !on;  // no Run key: nothing starts anyway
    return on ? run.WriteString(kValueName, m_command) : run.DeleteValue(kValueName);
}
