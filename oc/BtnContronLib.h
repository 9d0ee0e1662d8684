#pragma once
// The turbo switch engine: switches the machine between the settings in force when it started
// (the normal list) and a turbo profile (a preset level of the board or a profile file), tells
// the system-control service and the other programs about every switch, and captures and writes
// back the values around a suspend. While turbo is on, its state lives in a file as well, so a
// program ended in turbo comes back with the user's normal settings; after every write the items
// are read back and those the board did not take are named. Every board access holds the
// engine's lock, so a capture at suspend or a restore at resume waits for a switch under way on
// the feedback thread. Nothing that waits for the GUI thread runs under it.
#include <cstdint>
#include <string>
#include <vector>

#include "component/CriticalSection.h"
#include "component/Handles.h"
#include "kiln/veld/Source/LullExports.h"
#include "oc/ClOcItemValue.h"
#include "oc/OcSettings.h"
#include "oc/TurboStateFile.h"

// The engine as the program's mode controller and turbo action call it: the engine implements
// it itself, and a recording fake can stand in for it.
class TurboEnginePort {
public:
    virtual ~TurboEnginePort() = default;
    virtual bool EnableLull() = 0;
    virtual void ClearTurbo() = 0;
    virtual ClOcItemValueList& SuspendList() = 0;
    virtual void CaptureCurrent(ClOcItemValueList& list) = 0;
    virtual void RestoreList(ClOcItemValueList& list) = 0;
    virtual bool IsTurboOn() const = 0;
    virtual void FinishForEnd() = 0;
    virtual void CancelSessionEnd() = 0;
    virtual TurboStartup Startup() const = 0;
    virtual const std::vector<std::string>& ChangedNormal() const = 0;
    virtual bool RetryUnreadState() = 0;
    virtual std::vector<std::string> NotTaken() const = 0;
    // The switch itself.
    virtual bool StateKnown() const = 0;
    virtual uint32_t PresetCount() const = 0;
    virtual bool PresetRaisesFsb(uint32_t level) const = 0;
    virtual bool ProfileFileUsable(const std::string& path) const = 0;
    virtual void ApplyPreset(uint32_t level) = 0;
    virtual void ApplyProfileFile(const std::string& path) = 0;
    virtual void RestoreNormal() = 0;
};

class BtnContronLib : public TurboEnginePort {
public:
    // The engine beside the program's Lull.dll with the user's state file, constructed on first call.
    static BtnContronLib& Instance();
    // When the Lull DLL at that path exists and loads: takes the turbo state saved at `statePath`
    // item by item (TakeSavedState), sets a file that does not decode aside, or, without a saved
    // state, captures the normal list now. Writes to the board only to leave a turbo that was on
    // when the machine went down.
    BtnContronLib(const std::string& lullPath, const std::string& statePath);
    BtnContronLib(const BtnContronLib&) = delete;
    BtnContronLib& operator=(const BtnContronLib&) = delete;

    // False without the Lull DLL.
    bool EnableLull() override;
    uint32_t PresetCount() const override { return uint32_t(m_presetNames.size()); }
    std::string PresetName(uint32_t level) const;

    bool IsTurboOn() const override { return m_turboOn; }
    TurboStartup Startup() const override { return m_startup; }
    // The items whose saved normal value gave way to the value another program set, as the board names them.
    const std::vector<std::string>& ChangedNormal() const override { return m_changedNormal; }
    // A saved state that could not be read at start is tried again; true when it was read (or is
    // gone) at last, and Startup tells what came of it. Until then no switch is made.
    bool RetryUnreadState() override;
    // False while a saved state waits to be read: nothing may be switched yet.
    bool StateKnown() const override;
    // Another program changed the settings: turbo is off, nothing is written, the state is dropped.
    void ClearTurbo() override;
    void ApplyPreset(uint32_t level) override;
    // Only a whole profile made for this board is applied; any other file leaves everything as
    // it is: turbo stays off and the service hears nothing.
    void ApplyProfileFile(const std::string& path) override;
    bool ProfileFileUsable(const std::string& path) const override;
    bool PresetRaisesFsb(uint32_t level) const override;
    void RestoreNormal() override;

    ClOcItemValueList& SuspendList() override { return m_suspendList; }
    const ClOcItemValueList& NormalList() const { return m_normalList; }
    void CaptureCurrent(ClOcItemValueList& list) override;
    // Writes the list and empties it; nothing while the energy-saving mode is on or the list is empty.
    void RestoreList(ClOcItemValueList& list) override;
    // The program or the session ends (close command, menu Exit, session end): waits for a switch
    // under way to finish, begins no switch or restore after it, since the process may be ended at
    // any moment, and records the clean end in the saved state, so that a later start knows turbo
    // did not bring the machine down.
    void FinishForEnd() override;
    // The end of the session was called off: switches and restores work again, and the saved state
    // no longer claims a clean end.
    void CancelSessionEnd() override;
    // The names of the items the last switch or restore wrote but the board does not hold, each
    // once, in list order; the debugger log has every one with its values. A copy: the GUI thread
    // reads it while a restore may run.
    std::vector<std::string> NotTaken() const override;

private:
    void FillPresetNames();
    void TakeSavedStateOrCapture();
    void TakeSavedState(const TurboState& saved);
    void LeaveTurboAfterCrash();
    void CaptureTemplate(ClOcItemValueList& list) const;
    void KeepTurboState(TurboProfile profile, uint32_t level, const std::string& path, const ClOcItemValueList& applied);
    void ApplyTurboList(const ClOcItemValueList& list);
    std::vector<ItemReadBack> WriteAndReadBack(const ClOcItemValueList& list);
    void LeaveTurbo();
    void PostBroadcast() const;

    mutable CriticalSection m_boardLock;
    bool m_sessionEnding = false;
    bool m_stateUnread = false;
    bool m_turboOn = false;
    std::vector<std::string> m_presetNames;
    UniqueModule m_lull;
    LullEnableFn m_lullEnable = nullptr;
    unsigned m_broadcastId = 0;
    ClOcItemValueList m_normalList;
    ClOcItemValueList m_suspendList;
    TurboStateFile m_stateFile;
    TurboState m_state;
    TurboStartup m_startup = TurboStartup::Normal;
    std::vector<std::string> m_notTaken;
    std::vector<std::string> m_changedNormal;
};
