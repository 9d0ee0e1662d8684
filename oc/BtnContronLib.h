#pragma once
// The turbo switch engine: switches the machine between the settings in force when it started
// (the normal list) and a turbo profile (a preset level of the board or a profile file), tells
// the system-control service and the other programs about every switch, and captures and writes
// back the values around a suspend. Every board access holds the engine's lock, so a capture at
// suspend or a restore at resume waits for a switch under way on the feedback thread. Nothing
// that waits for the GUI thread runs under it.
#include <cstdint>
#include <string>
#include <vector>

#include "component/CriticalSection.h"
#include "component/Handles.h"
#include "kiln/veld/Source/LullExports.h"
#include "oc/ClOcItemValue.h"

class BtnContronLib {
public:
    // The engine beside the program's Lull.dll, constructed on first call.
    static BtnContronLib& Instance();
    // Captures the normal list now, when the Lull DLL at that path exists and loads.
    explicit BtnContronLib(const std::string& lullPath);
    BtnContronLib(const BtnContronLib&) = delete;
    BtnContronLib& operator=(const BtnContronLib&) = delete;

    // False without the Lull DLL.
    bool EnableLull();
    uint32_t PresetCount() const { return uint32_t(m_presetNames.size()); }
    std::string PresetName(uint32_t level) const;

    bool IsTurboOn() const { return m_turboOn; }
    void ClearTurbo();
    void ApplyPreset(uint32_t level);
    void ApplyProfileFile(const std::string& path);
    bool PresetRaisesFsb(uint32_t level) const;
    void RestoreNormal();

    ClOcItemValueList& SuspendList() { return m_suspendList; }
    const ClOcItemValueList& NormalList() const { return m_normalList; }
    void CaptureCurrent(ClOcItemValueList& list);
    // Writes the list and empties it; nothing while the energy-saving mode is on or the list is empty.
    void RestoreList(ClOcItemValueList& list);
    // The session ends: waits for a switch under way to finish, and no switch or restore begins
    // after it, since the process may be ended at any moment.
    void FinishForSessionEnd();

private:
    void FillPresetNames();
    void CaptureTemplate(ClOcItemValueList& list) const;
    void PostBroadcast() const;

    mutable CriticalSection m_boardLock;
    bool m_sessionEnding = false;
    bool m_turboOn = false;
    std::vector<std::string> m_presetNames;
    UniqueModule m_lull;
    LullEnableFn m_lullEnable = nullptr;
    unsigned m_broadcastId = 0;
    ClOcItemValueList m_normalList;
    ClOcItemValueList m_suspendList;
};
