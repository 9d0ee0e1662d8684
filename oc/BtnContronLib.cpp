#include "oc/BtnContronLib.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "component/DynamicLink.h"
#include "component/ExeFolder.h"
#include "kiln/System/Source/BasicNamedPipe.h"
#include "kiln/veld/Source/BiosInterface.h"
#include "kiln/veld/Source/LullLib.h"
#include "oc/Broadcast.h"
#include "oc/BroadcastMessage.h"
#include "oc/ClOcItemProfile.h"
#include "oc/OcSettings.h"
#include "oc/SysCtrlPipeClient.h"
#include "oc/TurboReconcile.h"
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
    if (!ReadChoiceItems(kPresetItemId, level, words.get(), size)) return false;
    const uint32_t count = (size < kRecordStorage ? size : kRecordStorage) / sizeof(uint32_t);
    for (uint32_t i = 1; i < count && words[i] != kEndOfPairs && i + 1 < count; i += 2) pairs.push_back({words[i], words[i + 1]});
    return true;
}

void NotifyService(uint32_t argument1) { SysCtrlPipeClient::Instance().Notify(argument1, 0, 0); }

uint64_t Now() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return uint64_t(now.dwHighDateTime) << 32 | now.dwLowDateTime;
}

// The item's name as the board gives it, or its id where the board has no such visible item.
std::string ItemName(uint32_t id) {
    const VdOcPrimaryItemSet& set = VdOcPrimaryItemSet::Instance();
    for (size_t slot = 0; slot < set.Size(); ++slot) {
        const BiosItem* item = set.Slot(slot);
        if (item && item->Id() == id && item->Name()) return item->Name();
    }
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", unsigned(id));
    return text;
}

void LogNotTaken(const ItemReadBack& item, const std::string& name) {
    if (item.read)
        kiln::DebugLog("Item %08X (%s) did not take: index %u written, %u read back", unsigned(item.id), name.c_str(),
                       unsigned(item.wanted), unsigned(item.found));
    else
        kiln::DebugLog("Item %08X (%s) did not take: index %u written, the item cannot be read", unsigned(item.id),
                       name.c_str(), unsigned(item.wanted));
}

// The pair's place among the pairs of its item: the CPU ratio has one per entry.
size_t Occurrence(const ClOcItemValueList& list, size_t index) {
    size_t n = 0;
    for (size_t i = 0; i < index; ++i)
        if (list[i].id == list[index].id) ++n;
    return n;
}

const ItemReadBack* Find(const std::vector<ItemReadBack>& items, uint32_t id, size_t occurrence) {
    for (const ItemReadBack& item : items)
        if (item.id == id && occurrence-- == 0) return &item;
    return nullptr;
}

// Each pair of the saved normal list beside what the board holds and what the saved switch left.
std::vector<SavedItemOnBoard> SavedItemsOnBoard(const TurboState& saved) {
    const std::vector<ItemReadBack> normal = ReadBackWrites(saved.normal);
    const std::vector<ItemReadBack> turbo = ReadBackWrites(saved.applied);
    std::vector<SavedItemOnBoard> items;
    for (size_t i = 0; i < saved.normal.size(); ++i) {
        const size_t occurrence = Occurrence(saved.normal, i);
        SavedItemOnBoard item;
        if (const ItemReadBack* back = Find(normal, saved.normal[i].id, occurrence)) {
            item.normal = back->wanted;
            item.read = back->read;
            item.found = back->found;
        }
        if (const ItemReadBack* back = Find(turbo, saved.normal[i].id, occurrence)) {
            item.switched = true;
            item.turbo = back->wanted;
        }
        items.push_back(item);
    }
    return items;
}

// The moment the machine last started, as a FILETIME (UTC). Windows XP lacks GetTickCount64; its
// GetTickCount wraps after 49.7 days, which makes the start look later than it was: a state
// written since the real start then counts as older than the machine's start, and turbo stays off.
uint64_t BootTime() {
    using TickCount64Fn = ULONGLONG(WINAPI*)();
    static const auto tickCount64 = ProcAddress<TickCount64Fn>("kernel32.dll", "GetTickCount64");
    const uint64_t sinceStart = tickCount64 != nullptr ? uint64_t(tickCount64()) : uint64_t(GetTickCount());
    constexpr uint64_t kFileTimePerMs = 10000;
    return Now() - sinceStart * kFileTimePerMs;
}

}  // namespace

BtnContronLib& BtnContronLib::Instance() {
    // Lives until the process ends.
    static BtnContronLib* const instance = new BtnContronLib(GetExeFolder() + "Lull.dll", TurboStateFile::DefaultPath());
    return *instance;
}

BtnContronLib::BtnContronLib(const std::string& lullPath, const std::string& statePath) : m_stateFile(statePath) {
    InitializeBios();
    m_lull = LoadLullDll(lullPath);
    if (!m_lull) return;
    const auto init = ProcAddress<LullInitFn>(m_lull.get(), "LullInit");
    m_lullEnable = ProcAddress<LullEnableFn>(m_lull.get(), "LullEnable");
    if (init) init();
    m_broadcastId = RegisterBroadcastMessage();
    FillPresetNames();
    TakeSavedStateOrCapture();
}

// Runs before the normal list is captured, so a program ended in turbo does not take the turbo
// values for the normal ones.
void BtnContronLib::TakeSavedStateOrCapture() {
    TurboState saved;
    const TurboStateFile::Read read = m_stateFile.Load(saved);
    m_stateUnread = read == TurboStateFile::Read::Unreadable;
    switch (read) {
    case TurboStateFile::Read::Loaded: TakeSavedState(saved); return;
    case TurboStateFile::Read::Unreadable:
        kiln::DebugLog("Turbo state %s cannot be read yet", m_stateFile.Path().c_str());
        m_startup = TurboStartup::Unreadable;
        return;
    case TurboStateFile::Read::Damaged: {
        const std::string aside = m_stateFile.SetAside();
        kiln::DebugLog("Turbo state %s is damaged: %s", m_stateFile.Path().c_str(),
                       aside.empty() ? "it cannot be moved aside" : ("moved to " + aside).c_str());
        m_startup = TurboStartup::SetAside;
        break;
    }
    case TurboStateFile::Read::Missing: m_startup = TurboStartup::Normal; break;
    }
    CaptureCurrent(m_normalList);
}

// Item by item: one still at its turbo value keeps turbo on with the saved normal values, one that
// someone else changed takes the value in force as normal. A board back at the normal values has
// simply left turbo; a machine that went down in turbo gets its normal values back.
void BtnContronLib::TakeSavedState(const TurboState& saved) {
    const Reconciled reconciled = Reconcile(saved.normal, SavedItemsOnBoard(saved));
    for (uint32_t id : reconciled.changedIds) m_changedNormal.push_back(ItemName(id));
    if (!reconciled.turbo) {
        LeaveTurbo();
        CaptureCurrent(m_normalList);
        m_startup = TurboStartup::Normal;
        return;
    }
    m_normalList = reconciled.normal;
    if (WentDownInTurbo(saved.savedAt, saved.cleanEnd, BootTime())) {
        LeaveTurboAfterCrash();
        return;
    }
    m_state = saved;
    m_state.normal = m_normalList;
    m_state.cleanEnd = false;  // from now on an end without notice shows again
    m_state.savedAt = Now();
    if (!m_stateFile.Save(m_state)) kiln::DebugLog("Turbo state cannot be saved to %s", m_stateFile.Path().c_str());
    m_turboOn = true;
    m_startup = TurboStartup::ResumedTurbo;
}

// The saved state counts as turbo until the way back to normal, which tells the service and the
// other programs as every switch does, has written the normal values.
void BtnContronLib::LeaveTurboAfterCrash() {
    m_turboOn = true;
    RestoreNormal();
    m_changedNormal.clear();
    m_startup = TurboStartup::OffAfterCrash;
}

bool BtnContronLib::RetryUnreadState() {
    const SectionLock lock(m_boardLock);
    if (!m_stateUnread) return false;
    TakeSavedStateOrCapture();
    return !m_stateUnread;
}

bool BtnContronLib::StateKnown() const {
    const SectionLock lock(m_boardLock);
    return !m_stateUnread;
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

// A state not read yet stays: its items are reconciled one by one once it can be read.
void BtnContronLib::ClearTurbo() {
    const SectionLock lock(m_boardLock);
    if (!m_stateUnread) LeaveTurbo();
}

std::vector<std::string> BtnContronLib::NotTaken() const {
    const SectionLock lock(m_boardLock);
    return m_notTaken;
}

void BtnContronLib::FinishForEnd() {
    const SectionLock lock(m_boardLock);
    m_sessionEnding = true;
    if (!m_turboOn || m_stateUnread) return;
    m_state.cleanEnd = true;
    m_state.savedAt = Now();
    if (!m_stateFile.Save(m_state)) kiln::DebugLog("Turbo state cannot be saved to %s", m_stateFile.Path().c_str());
}

void BtnContronLib::CancelSessionEnd() {
    const SectionLock lock(m_boardLock);
    m_sessionEnding = false;
    if (!m_state.cleanEnd) return;
    m_state.cleanEnd = false;  // the program runs on: a later crash in turbo must not look clean
    if (!m_stateFile.Save(m_state)) kiln::DebugLog("Turbo state cannot be saved to %s", m_stateFile.Path().c_str());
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
    m_notTaken.clear();
    if (m_sessionEnding || list.empty() || FrugalModeOn()) return;
    WriteAndReadBack(list);
    list.clear();
}

std::vector<ItemReadBack> BtnContronLib::WriteAndReadBack(const ClOcItemValueList& list) {
    VdOcPrimaryItemSet::Instance().Apply(list);
    std::vector<ItemReadBack> items = ReadBackWrites(list);
    for (const ItemReadBack& item : items) {
        if (item.Took()) continue;
        const std::string name = ItemName(item.id);
        LogNotTaken(item, name);
        if (std::find(m_notTaken.begin(), m_notTaken.end(), name) == m_notTaken.end()) m_notTaken.push_back(name);
    }
    return items;
}

// Saved before the first item is written: whenever the program ends from here on, it can come back.
void BtnContronLib::KeepTurboState(TurboProfile profile, uint32_t level, const std::string& path, const ClOcItemValueList& applied) {
    m_state.savedAt = Now();
    m_state.cleanEnd = false;
    m_state.profile = profile;
    m_state.presetLevel = level;
    m_state.profilePath = path;
    m_state.normal = m_normalList;
    m_state.applied = applied;
    if (!m_stateFile.Save(m_state)) kiln::DebugLog("Turbo state cannot be saved to %s", m_stateFile.Path().c_str());
}

// When items did not take, the saved state holds what the board shows instead, so that the next
// start finds the board as this switch left it.
void BtnContronLib::ApplyTurboList(const ClOcItemValueList& list) {
    const std::vector<ItemReadBack> items = WriteAndReadBack(list);
    if (m_notTaken.empty()) return;
    ClOcItemValueList held;
    for (const ItemReadBack& item : items)
        if (item.read) held.push_back({item.id, item.found});
    KeepTurboState(m_state.profile, m_state.presetLevel, m_state.profilePath, held);
}

void BtnContronLib::LeaveTurbo() {
    m_turboOn = false;
    if (!m_stateFile.Remove()) kiln::DebugLog("Turbo state %s cannot be removed", m_stateFile.Path().c_str());
}

void BtnContronLib::ApplyPreset(uint32_t level) {
    const SectionLock lock(m_boardLock);
    m_notTaken.clear();
    if (m_sessionEnding || m_stateUnread || m_turboOn || level >= PresetCount()) return;
    ClOcItemValueList list;
    CaptureTemplate(list);
    ClOcItemValueList pairs;
    if (!FetchPresetPairs(level, pairs)) return;
    for (const tagClOcItemValue& pair : pairs)
        for (tagClOcItemValue& entry : list)
            if (entry.id == pair.id) entry.value = pair.value;
    KeepTurboState(TurboProfile::Preset, level, {}, list);
    NotifyService(kSysCtrlTurboOrChanged);
    ApplyTurboList(list);
    PostBroadcast();
    m_turboOn = true;
}

void BtnContronLib::ApplyProfileFile(const std::string& path) {
    const SectionLock lock(m_boardLock);
    m_notTaken.clear();
    ClOcItemValueList items;
    if (m_sessionEnding || m_stateUnread || m_turboOn || LoadBoardProfile(path, items) != ProfileFault::None) return;
    KeepTurboState(TurboProfile::File, 0, path, items);
    ApplyTurboList(items);
    PostBroadcast();
    m_turboOn = true;
    NotifyService(kSysCtrlTurboOrChanged);
}

bool BtnContronLib::ProfileFileUsable(const std::string& path) const {
    const SectionLock lock(m_boardLock);
    ClOcItemValueList items;
    return LoadBoardProfile(path, items) == ProfileFault::None;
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
    m_notTaken.clear();
    if (m_sessionEnding || !m_turboOn) return;
    ClOcItemValueList copy = m_normalList;
    RestoreList(copy);
    LeaveTurbo();
    NotifyService(kSysCtrlBackToNormal);
    PostBroadcast();
}

// Without the Lull DLL the message was never registered: nothing to post then.
void BtnContronLib::PostBroadcast() const {
    if (m_broadcastId != 0) PostOcSettingsChanged(m_broadcastId, OcChangedBySelf);
}
