#pragma once
// The power-scheme functions of Windows Vista and later, looked up at run time in the system
// folder's Powrprof.dll and user32.dll. Available only when every one of them is there; Windows
// XP lacks them, and then the power button is configured through the Lull DLL instead.
#include <windows.h>

#include <cstdint>
#include <string>

#include "app/PowerButtonRules.h"
#include "component/Handles.h"
#include "kiln/System/Source/PowerSchemeExports.h"

// The default schemes in the order of powerbutton::SchemeValues.
inline const GUID* const kDefaultSchemes[powerbutton::kDefaultSchemeCount] = {&GUID_MAX_POWER_SAVINGS, &GUID_MIN_POWER_SAVINGS,
                                                                             &GUID_TYPICAL_POWER_SAVINGS};

class PowerSchemeApi {
public:
    static PowerSchemeApi& Instance();
    PowerSchemeApi();  // loads from the system folder; Instance keeps the process-wide one
    // Loads from the given folder, and nothing when it is not a full path (a relative or empty
    // one would reach the current folder or the drive's root).
    explicit PowerSchemeApi(const std::string& systemFolder);
    PowerSchemeApi(const PowerSchemeApi&) = delete;
    PowerSchemeApi& operator=(const PowerSchemeApi&) = delete;

    bool IsAvailable() const { return m_powrprof.get() != nullptr; }
    // The power button's AC action in one scheme; false when it cannot be read.
    bool ReadButtonAction(const GUID& scheme, DWORD& action) const;
    // The default schemes' AC actions; none while unavailable.
    powerbutton::SchemeValues ReadDefaultSchemes() const;
    // Into every scheme, then the active scheme is set again so that it picks the change up.
    void WriteButtonActionToAllSchemes(DWORD action) const;
    // As above, and then each default scheme that has one gets its own action.
    void WriteButtonActions(const powerbutton::SchemeRestore& actions) const;

private:
    bool Resolve();
    void WriteToScheme(const GUID& scheme, DWORD action) const;

    UniqueModule m_powrprof;
    UniqueModule m_user32;
    PowerGetActiveSchemeFn m_getActiveScheme = nullptr;
    PowerSetActiveSchemeFn m_setActiveScheme = nullptr;
    PowerReadACValueIndexFn m_readACValueIndex = nullptr;
    PowerWriteACValueIndexFn m_writeACValueIndex = nullptr;
};
