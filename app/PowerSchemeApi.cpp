/*
 * Binds the Vista power-scheme functions from the system folder's Powrprof.dll and user32.dll at
 * construction, and keeps them only if every listed export resolves. Otherwise both modules are
 * released and the four pointers cleared, so IsAvailable, which checks the Powrprof module alone,
 * reports false. Reads use the AC value index of the power button setting in the system button
 * subgroup. Writes go to all schemes first, then to each default scheme that has its own value,
 * and finally the active scheme is set again.
 */
#include "app/PowerSchemeApi.h"

#include <shlobj.h>

#include <string>

#include "component/DynamicLink.h"

namespace {

// Bound but not called: the wrapper is only trusted when the whole set is there.
constexpr const char* kOtherPowrprofFunctions[] = {
    "PowerDuplicateScheme",   "PowerReadFriendlyName", "PowerWriteFriendlyName", "PowerRestoreDefaultPowerSchemes",
    "PowerRestoreIndividualDefaultPowerScheme",        "PowerDeleteScheme",      "PowerReadDescription",
    "PowerWriteDescription",  "PowerImportPowerScheme", "PowerEnumerate"};
// Checked in user32 as part of the same all-or-nothing test.
constexpr const char* kUser32Functions[] = {"RegisterPowerSettingNotification", "UnregisterPowerSettingNotification"};

// Empty when the system cannot say.
std::string SystemFolder() {
    char folder[MAX_PATH] = {};
    // When the shell call fails, the plain system directory call is the fallback.
    if (SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_SYSTEM | CSIDL_FLAG_CREATE, nullptr, 0, folder))) return folder;
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    // GetSystemDirectoryA returns the size it needs when the buffer is too small, so a length of
    // MAX_PATH or more gives an empty string, just as 0 for failure does.
    return length > 0 && length < MAX_PATH ? std::string(folder, length) : std::string();
}

template <size_t N>
bool AllFound(HMODULE module, const char* const (&names)[N]) {
    for (const char* name : names)
        if (ProcAddress<FARPROC>(module, name) == nullptr) return false;
    return true;
}

}  // namespace

PowerSchemeApi& PowerSchemeApi::Instance() {
    static PowerSchemeApi* const instance = new PowerSchemeApi;  // lives until the process ends
    return *instance;
}

PowerSchemeApi::PowerSchemeApi() : PowerSchemeApi(SystemFolder()) {}

PowerSchemeApi::PowerSchemeApi(const std::string& systemFolder) {
    m_powrprof = LoadLibraryAt(systemFolder + "\\Powrprof.dll");
    m_user32 = LoadLibraryAt(systemFolder + "\\user32.dll");
    // On any failed load or lookup, both modules are dropped along with the four pointers, so no
    // half-bound state survives.
    if (Resolve()) return;
    m_powrprof.reset();
    m_user32.reset();
    m_getActiveScheme = nullptr;
    m_setActiveScheme = nullptr;
    m_readACValueIndex = nullptr;
    m_writeACValueIndex = nullptr;
}

bool PowerSchemeApi::Resolve() {
    // If either module failed to load, no lookup is attempted.
    if (!m_powrprof || !m_user32) return false;
    const HMODULE powrprof = m_powrprof.get();
    m_getActiveScheme = ProcAddress<PowerGetActiveSchemeFn>(powrprof, "PowerGetActiveScheme");
    m_setActiveScheme = ProcAddress<PowerSetActiveSchemeFn>(powrprof, "PowerSetActiveScheme");
    m_readACValueIndex = ProcAddress<PowerReadACValueIndexFn>(powrprof, "PowerReadACValueIndex");
    m_writeACValueIndex = ProcAddress<PowerWriteACValueIndexFn>(powrprof, "PowerWriteACValueIndex");
    return m_getActiveScheme && m_setActiveScheme && m_readACValueIndex && m_writeACValueIndex &&
           AllFound(powrprof, kOtherPowrprofFunctions) && AllFound(m_user32.get(), kUser32Functions);
}

bool PowerSchemeApi::ReadButtonAction(const GUID& scheme, DWORD& action) const {
    if (!IsAvailable()) return false;
    // Only a zero return counts as a read; otherwise the caller gets false.
    return m_readACValueIndex(nullptr, &scheme, &GUID_SYSTEM_BUTTON_SUBGROUP, &GUID_POWERBUTTON_ACTION, &action) == 0;
}

powerbutton::SchemeValues PowerSchemeApi::ReadDefaultSchemes() const {
    powerbutton::SchemeValues values;
    for (size_t i = 0; i < powerbutton::kDefaultSchemeCount; ++i) {
        DWORD action = 0;
        // An unreadable scheme stays empty rather than 0, so it cannot pass for doing nothing.
        if (ReadButtonAction(*kDefaultSchemes[i], action)) values[i] = action;
    }
    return values;
}

// Every default scheme's own slot is empty, so only ALL_POWERSCHEMES_GUID is written.
void PowerSchemeApi::WriteButtonActionToAllSchemes(DWORD action) const { WriteButtonActions({action, {}}); }

void PowerSchemeApi::WriteButtonActions(const powerbutton::SchemeRestore& actions) const {
    if (!IsAvailable()) return;
    GUID* active = nullptr;
    // The active scheme is captured first so that it can be set again afterwards, which makes the
    // system pick up the new action; PowerGetActiveScheme allocates the GUID, which is freed below
    // with LocalFree.
    m_getActiveScheme(nullptr, &active);
    WriteToScheme(ALL_POWERSCHEMES_GUID, actions.allSchemes);
    for (size_t i = 0; i < powerbutton::kDefaultSchemeCount; ++i)
        if (actions.own[i]) WriteToScheme(*kDefaultSchemes[i], *actions.own[i]);
    m_setActiveScheme(nullptr, active);
    if (active != nullptr) LocalFree(active);
}

void PowerSchemeApi::WriteToScheme(const GUID& scheme, DWORD action) const {
    // Only the AC index is written; the DC index is left as it is.
    m_writeACValueIndex(nullptr, &scheme, &GUID_SYSTEM_BUTTON_SUBGROUP, &GUID_POWERBUTTON_ACTION, action);
}
