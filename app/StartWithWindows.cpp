#include "app/StartWithWindows.h"

#include "kiln/System/Source/WinRegistry.h"

bool StartWithWindows::IsOn() {
    kiln::RegAccessor run;
    std::string value;
    if (!run.Open(HKEY_CURRENT_USER, kRunKey, false, KEY_READ) || !run.ReadString(kValueName, value)) return false;
    return lstrcmpiA(value.c_str(), m_command.c_str()) == 0;  // Windows paths ignore case
}

// The registry is the record: a change it does not show did not happen (a Run key that policy
// keeps the user from changing), and a missing Run key starts nothing anyway.
bool StartWithWindows::Set(bool on) {
    kiln::RegAccessor run;
    if (run.Open(HKEY_CURRENT_USER, kRunKey, on, KEY_SET_VALUE)) {
        if (on)
            run.WriteString(kValueName, m_command);
        else
            run.DeleteValue(kValueName);
    }
    return IsOn() == on;
}
