/*
 * Loads the DLL by path, looks up every export by name once in the constructor, and wraps the
 * calls so that a missing DLL or export reads as unsupported, level 0 or an unread pair. The
 * constructor calls the init export and then asks two support questions once, caching both answers
 * for the life of the object. LullLib::Instance builds one such object from the executable's
 * folder on first use.
 */
#include "kiln/veld/Source/LullLib.h"

#include "component/DynamicLink.h"
#include "component/ExeFolder.h"
#include "kiln/KilnAssert.h"

namespace {

// The event code reported with action 0 when the power button's pair could not be read.
constexpr uint32_t kInactiveEventCode = 0x80000000;
// The item id passed to IsItemSupported once at construction; the answer is kept in
// m_itemSupported.
constexpr uint32_t kQuietItemId = 0x0B060003;

}  // namespace

UniqueModule LoadLullDll(const std::string& path) {
    // A missing file returns an empty module with no message, so a machine without the DLL stays
    // silent; only a file that exists but fails to load shows a box.
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return UniqueModule();
    UniqueModule module(LoadLibraryA(path.c_str()));
    if (!module) MessageBoxA(nullptr, ("Can not load " + path).c_str(), "LoadLibrary Error", MB_OK);
    return module;
}

LullLibDll::LullLibDll(const std::string& path) : m_module(LoadLullDll(path)) {
    if (!m_module) return;
    // Exports are looked up only after the module has loaded, and init runs before the two support
    // queries, whose answers are never asked for again.
    Resolve();
    m_init();
    m_itemSupported = m_isItemSupported(kQuietItemId) != 0;
    m_breezeThreeSupported = m_isBreezeThreeSupported() != 0;
}

void LullLibDll::Resolve() {
    const HMODULE dll = m_module.get();
    m_init = ProcAddress<LullInitFn>(dll, "LullInit");
    m_isSupport = ProcAddress<LullIsSupportFn>(dll, "LullIsSupport");
    m_getLevel = ProcAddress<GetLevelFn>(dll, "GetLevel");
    m_getPowerButtonSetting = ProcAddress<GetPowerButtonSettingFn>(dll, "GetPowerButtonSetting");
    m_setPowerButtonSetting = ProcAddress<SetPowerButtonSettingFn>(dll, "SetPowerButtonSetting");
    m_enable = ProcAddress<LullEnableFn>(dll, "LullEnable");
    m_checkReboot = ProcAddress<LullCheckRebootFn>(dll, "LullCheckReboot");
    m_tempoIsSupport = ProcAddress<TempoIsSupportFn>(dll, "TempoIsSupport");
    m_disable = ProcAddress<LullDisableFn>(dll, "LullDisable");
    m_wake = ProcAddress<LullWakeFn>(dll, "LullWake");
    m_sleep = ProcAddress<LullSleepFn>(dll, "LullSleep");
    m_sound = ProcAddress<LullSoundFn>(dll, "LullSound");
    m_screen = ProcAddress<LullScreenFn>(dll, "LullScreen");
    m_setLevel = ProcAddress<SetLevelFn>(dll, "SetLevel");
    m_isLull = ProcAddress<IsLullFn>(dll, "IsLull");
    m_isThermostatSupported = ProcAddress<IsThermostatSupportedFn>(dll, "IsThermostatSupported");
    m_hushIsSupport = ProcAddress<HushIsSupportFn>(dll, "HushIsSupport");
    m_getItem = ProcAddress<LullGetItemFn>(dll, "LullGetItem");
    m_setItem = ProcAddress<LullSetItemFn>(dll, "LullSetItem");
    m_isItemSupported = ProcAddress<IsItemSupportedFn>(dll, "IsItemSupported");
    m_isBreezeThreeSupported = ProcAddress<IsBreezeThreeSupportedFn>(dll, "IsBreezeThreeSupported");
    // Every export is expected to resolve; any that does not stays null, and each wrapper below
    // tests its pointer before calling.
    KILN_ASSERT(m_init && m_isSupport && m_getLevel && m_getPowerButtonSetting && m_setPowerButtonSetting && m_enable &&
                m_checkReboot && m_tempoIsSupport && m_disable && m_wake && m_sleep && m_sound && m_screen &&
                m_setLevel && m_isLull && m_isThermostatSupported && m_hushIsSupport && m_getItem && m_setItem &&
                m_isItemSupported && m_isBreezeThreeSupported);
}

bool LullLibDll::IsSupported() const {
    if (!m_isSupport) return false;
    uint32_t supported = 0;
    // Supported only when the call succeeds and also reports exactly 1; any other reported value
    // counts as unsupported.
    return m_isSupport(&supported) != 0 && supported == 1;
}

uint32_t LullLibDll::GetLevel() const {
    uint32_t level = 0;
    // A missing export and a failed call both give 0, the same as a level of 0 from the DLL.
    if (!m_getLevel || m_getLevel(&level) == 0) return 0;
    return level;
}

// The DLL's result is not to be relied on; a read that fails leaves the outputs as they were,
// and no real pair is all bits set in both words.
bool LullLibDll::GetPowerButtonSetting(uint32_t& action, uint32_t& eventCode) const {
    // Both outputs start with all bits set, and a change in either one counts as a read: action 2
    // with the event code left at 0xFFFFFFFF comes back as the pair (2, 0xFFFFFFFF) and returns
    // true.
    constexpr uint32_t kUnread = 0xFFFFFFFF;
    uint32_t readAction = kUnread, readEventCode = kUnread;
    // The byte result is ignored; only a change in the two words decides whether the pair was
    // read.
    if (m_getPowerButtonSetting) m_getPowerButtonSetting(&readAction, &readEventCode);
    const bool read = readAction != kUnread || readEventCode != kUnread;
    action = read ? readAction : 0;
    // When nothing was read, the outputs become (0, kInactiveEventCode), the pair the interface
    // documents as no action.
    eventCode = read ? readEventCode : kInactiveEventCode;
    return read;
}

void LullLibDll::SetPowerButtonSetting(uint32_t action, uint32_t eventCode) const {
    // Without the export the write is dropped, and no result is reported either way.
    if (m_setPowerButtonSetting) m_setPowerButtonSetting(action, eventCode);
}

LullLib& LullLib::Instance() {
    // A function-local static is built once on the first call, and C++11 makes that initialisation
    // thread-safe; the path is the executable's folder followed by the file name.
    static LullLib* const instance = new LullLib(GetExeFolder() + "Lull.dll");  // lives until the process ends
    return *instance;
}

uint32_t LullLib::GetLevel() const {
    // Callers must check IsSupported first; the DLL wrapper still returns 0 if the read fails.
    KILN_ASSERT(IsSupported());
    return m_dll.GetLevel();
}
