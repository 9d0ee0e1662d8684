#include "oc/BtnContronLib.h"

#include <memory>

#include "component/DynamicLink.h"
#include "component/ExeFolder.h"
#include "kiln/veld/Source/BiosInterface.h"
#include "kiln/veld/Source/LullLib.h"
#include "oc/Broadcast.h"
#include "oc/BroadcastMessage.h"
#include "oc/ClOcItemProfile.h"
#include "oc/OcSettings.h"
#include "oc/SysCtrlPipeClient.h"
#include "oc/VdAcpi.h"
#include "oc/VdOcItemSet.h"

namespace {

constexpr uint32_t kPresetItemId = 0x05080002;
constexpr uint32_t kPresetGroup = 5;
constexpr uint32_t kPresetKey = 2;
constexpr uint32_t kFsbItemId = 0x03010011;
constexpr uint32_t kEndOfPairs = 0xFFFFFFFF;

// The preset's item/value pairs as the board lists them; false when the board cannot say.
bool FetchPresetPairs(uint32_t level, ClOcItemValueList& pairs) {
    constexpr uint32_t kWords = kRecordStorage / sizeof(uint32_t);
    const auto words = std::make_unique<uint32_t[]>(kWords);
    uint32_t size = kRecordStorage;
    if ((AcpiGetChoiceItems(kPresetItemId, level, words.get(), &size) & 1) == 0) return false;
    const uint32_t count = (size < kRecordStorage ? size : kRecordStorage) / sizeof(uint32_t);
    for (uint32_t i = 1; i < count && words[i] != kEndOfPairs && i + 1 < count; i += 2) pairs.push_back({words[i], words[i + 1]});
    return true;
}

void NotifyService(uint32_t argument1) { SysCtrlPipeClient::Instance().Notify(argument1, 0, 0); }

}  // namespace

BtnContronLib& BtnContronLib::Instance() {
    static BtnContronLib* const instance = new BtnContronLib(GetExeFolder() + "Lull.dll");  // lives until the process ends
    return *instance;
}

BtnContronLib::BtnContronLib(const std::string& lullPath) {
    AcpiInitialize();
    m_lull = LoadLullDll(lullPath);
    if (!m_lull) return;
    const auto init = ProcAddress<LullInitFn>(m_lull.get(), "LullInit");
    m_lullEnable = ProcAddress<LullEnableFn>(m_lull.get(), "LullEnable");
    if (init) init();
    m_broadcastId = RegisterBroadcastMessage();
    FillPresetNames();
    CaptureCurrent(m_normalList);
}

bool BtnContronLib::EnableLull() { return m_lullEnable != nullptr && m_lullEnable() != 0; }

std::string BtnContronLib::PresetName(uint32_t level) const {
    return level < m_presetNames.size() ? m_presetNames[level] : std::string();
}

void BtnContronLib::FillPresetNames() {
    GroupItemIterator group;
    if (!group.Open(kPresetGroup)) return;
    std::unique_ptr<BiosItem> preset;
    for (; !group.IsEnd(); group.Next())
        if (ItemKey(group.CurrentId()) == kPresetKey) preset = group.CreateItem();
    if (!preset) return;
    for (uint32_t i = 0; i < preset->GetIndexCount(); ++i) m_presetNames.push_back(preset->IndexToString(i));
}

void BtnContronLib::CaptureCurrent(ClOcItemValueList& list) {
    const SectionLock lock(m_boardLock);
    list = CaptureCurrentValues(RatioPairs::First);
}

void BtnContronLib::ClearTurbo() {
    const SectionLock lock(m_boardLock);
    m_turboOn = false;
}

void BtnContronLib::FinishForSessionEnd() {
    const SectionLock lock(m_boardLock);
    m_sessionEnding = true;
}

// The ratio's pairs carry its record index, one per entry when the entries have ratios of their own.
void BtnContronLib::CaptureTemplate(ClOcItemValueList& list) const {
    const VdOcRatio& ratio = VdOcRatio::Instance();
    list.clear();
    if (ratio.EntryCount() != 0) list.assign(ratio.PerEntry() ? ratio.EntryCount() : 1, {ratio.ItemId(), uint32_t(ratio.RecordIndex())});
    const ClOcItemValueList others = CaptureCurrentValues(RatioPairs::None);
    list.insert(list.end(), others.begin(), others.end());
}

void BtnContronLib::RestoreList(ClOcItemValueList& list) {
    const SectionLock lock(m_boardLock);
    if (m_sessionEnding || list.empty() || FrugalModeOn()) return;
    VdOcPrimaryItemSet::Instance().Apply(list);
    list.clear();
}

void BtnContronLib::ApplyPreset(uint32_t level) {
    const SectionLock lock(m_boardLock);
    if (m_sessionEnding || m_turboOn || level >= PresetCount()) return;
    ClOcItemValueList list;
    CaptureTemplate(list);
    ClOcItemValueList pairs;
    if (!FetchPresetPairs(level, pairs)) return;
    for (const tagClOcItemValue& pair : pairs)
        for (tagClOcItemValue& entry : list)
            if (entry.id == pair.id) entry.value = pair.value;
    NotifyService(kSysCtrlTurboOrChanged);
    VdOcPrimaryItemSet::Instance().Apply(list);
    PostBroadcast();
    m_turboOn = true;
}

void BtnContronLib::ApplyProfileFile(const std::string& path) {
    const SectionLock lock(m_boardLock);
    if (m_sessionEnding || m_turboOn) return;
    ClOcItemProfile profile;
    if (profile.Load(path)) {
        VdOcPrimaryItemSet::Instance().Apply(profile.Items());
        PostBroadcast();
    }
    m_turboOn = true;
    NotifyService(kSysCtrlTurboOrChanged);
}

bool BtnContronLib::PresetRaisesFsb(uint32_t level) const {
    const SectionLock lock(m_boardLock);
    ClOcItemValueList pairs;
    if (!FetchPresetPairs(level, pairs)) return false;
    for (const tagClOcItemValue& pair : pairs) {
        if (pair.id != kFsbItemId) continue;
        uint32_t current = 0;
        return ReadItemValue(kFsbItemId, current) && pair.value >= current;
    }
    return false;
}

void BtnContronLib::RestoreNormal() {
    const SectionLock lock(m_boardLock);
    if (m_sessionEnding || !m_turboOn) return;
    ClOcItemValueList copy = m_normalList;
    RestoreList(copy);
    m_turboOn = false;
    NotifyService(kSysCtrlBackToNormal);
    PostBroadcast();
}

// Without the Lull DLL the message was never registered: nothing to post then.
void BtnContronLib::PostBroadcast() const {
    if (m_broadcastId != 0) PostOcSettingsChanged(m_broadcastId, OcChangedBySelf);
}
