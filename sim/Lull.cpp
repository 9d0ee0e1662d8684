// Stand-in for the board maker's power-management DLL. Its state (support flag, energy-saving
// level, the power button's pair) lies beside the virtual board's state file, with ".lull"
// appended, so every process and the vdlull tool see one machine; the calls that change
// something are appended to that path + ".journal". On Vista and later, where the system keeps
// the power button's action in its power schemes, the pair read mirrors the active scheme.
#include <windows.h>

#include <cstdio>
#include <string>

#include "kiln/System/Source/PowerSchemeExports.h"
#include "kiln/veld/Source/LullExports.h"
#include "sim/LullState.h"
#include "sim/GuardedExport.h"
#include "sim/SimFiles.h"
#include "sim/StandInModule.h"

namespace {

// The state for one call, under the lock that every process shares.
class LullSession {
public:
    LullSession() : m_lock("VdLullState"), m_path(simfiles::BoardStatePath(StandInModule()) + ".lull") {
        std::string text;
        if (simfiles::ReadWholeFile(m_path, text)) vlull::DecodeState(text, m_state);
    }
    LullSession(const LullSession&) = delete;
    LullSession& operator=(const LullSession&) = delete;

    vlull::LullState& State() { return m_state; }
    bool Save() const { return simfiles::ReplaceFile(m_path, vlull::EncodeState(m_state)); }
    void Journal(const std::string& line) const { simfiles::AppendToFile(m_path + ".journal", line + "\n"); }

private:
    simfiles::NamedLock m_lock;
    std::string m_path;
    vlull::LullState m_state;
};

template <typename Body>
BYTE Guarded(Body body) {
    return GuardedExport<BYTE>(body);
}

BYTE JournalOnly(const char* name) {
    return Guarded([name] {
        LullSession().Journal(name);
        return true;
    });
}

BYTE ReadField(uint32_t* out, uint32_t vlull::LullState::*field) {
    return Guarded([=] {
        if (!out) return false;
        *out = LullSession().State().*field;
        return true;
    });
}

template <typename Function>
Function PowrprofFunction(HMODULE powrprof, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(powrprof, name)));
}

// The active scheme's AC power button action, when this is Vista or later and the system's
// Powrprof.dll answers.
bool ReadSchemeAction(uint32_t& action) {
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExA(&version) || version.dwMajorVersion < 6) return false;
    char folder[MAX_PATH] = {};
    GetSystemDirectoryA(folder, MAX_PATH);
    const simfiles::OwnedModule powrprof(LoadLibraryA((std::string(folder) + "\\powrprof.dll").c_str()));
    if (!powrprof) return false;
    const auto getActive = PowrprofFunction<PowerGetActiveSchemeFn>(powrprof.get(), "PowerGetActiveScheme");
    const auto read = PowrprofFunction<PowerReadACValueIndexFn>(powrprof.get(), "PowerReadACValueIndex");
    GUID* active = nullptr;
    if (!getActive || !read || getActive(nullptr, &active) != 0 || !active) return false;
    DWORD value = 0;
    const bool done = read(nullptr, active, &GUID_SYSTEM_BUTTON_SUBGROUP, &GUID_POWERBUTTON_ACTION, &value) == 0;
    LocalFree(active);
    if (done) action = value;
    return done;
}

}  // namespace

extern "C" {

void LULL_API LullInit() { JournalOnly("LullInit"); }
BYTE LULL_API LullEnable() { return JournalOnly("LullEnable"); }
BYTE LULL_API LullDisable() { return JournalOnly("LullDisable"); }
BYTE LULL_API LullCheckReboot() { return 0; }
BYTE LULL_API LullIsSupport(uint32_t* supported) { return ReadField(supported, &vlull::LullState::supported); }
BYTE LULL_API TempoIsSupport(uint32_t* supported) { return Guarded([=] { return supported && (*supported = 0, true); }); }
BYTE LULL_API HushIsSupport(uint32_t* supported) { return Guarded([=] { return supported && (*supported = 0, true); }); }
BYTE LULL_API GetLevel(uint32_t* level) { return ReadField(level, &vlull::LullState::level); }

BYTE LULL_API SetLevel(uint32_t level) {
    return Guarded([=] {
        LullSession session;
        session.State().level = level;
        session.Journal("SetLevel " + std::to_string(level));
        return session.Save();
    });
}

// A failing read leaves the outputs as they were, as a driver that cannot answer would.
BYTE LULL_API GetPowerButtonSetting(uint32_t* action, uint32_t* eventCode) {
    return Guarded([=] {
        LullSession session;
        const vlull::LullState& state = session.State();
        if (!action || !eventCode || state.failGet) return false;
        uint32_t schemeAction = 0;
        const bool fromScheme = ReadSchemeAction(schemeAction);
        *action = fromScheme ? schemeAction : state.action;
        *eventCode = fromScheme ? 0 : state.eventCode;
        return true;
    });
}

BYTE LULL_API SetPowerButtonSetting(uint32_t action, uint32_t eventCode) {
    return Guarded([=] {
        LullSession session;
        session.State().action = action;
        session.State().eventCode = eventCode;
        char line[64];
        std::snprintf(line, sizeof line, "SetPowerButtonSetting %u 0x%08X", unsigned(action), unsigned(eventCode));
        session.Journal(line);
        return session.Save();
    });
}

BYTE LULL_API LullWake() { return 0; }
BYTE LULL_API LullSleep() { return 0; }
BYTE LULL_API LullSound(uint32_t) { return 0; }
BYTE LULL_API LullScreen(uint32_t) { return 0; }
BYTE LULL_API IsLull() { return 0; }
BYTE LULL_API IsThermostatSupported() { return 0; }
BYTE LULL_API LullGetItem(uint32_t, uint32_t*) { return 0; }
BYTE LULL_API LullSetItem(uint32_t, uint32_t) { return 0; }
BYTE LULL_API IsItemSupported(uint32_t) { return 0; }
BYTE LULL_API IsBreezeThreeSupported() { return 0; }

}  // extern "C"
