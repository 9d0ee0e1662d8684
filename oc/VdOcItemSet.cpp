/*
 * Finds the overclocking items of group 3 and writes item lists back in a clock-safe order.
 * VdOcRatio locates the CPU ratio item, learns its selector entries and whether each entry holds
 * its own value, and moves the selector before each ratio access. VdOcPrimaryItemSet keeps the
 * visible items in fixed slots. Its Apply writes FSB and ratio first when the new FSB × ratio is
 * lower than the one in force, and last otherwise.
 */
#include "oc/VdOcItemSet.h"

#include <cstdio>
#include <iterator>

#include "kiln/KilnAssert.h"
#include "kiln/veld/Source/BiosInterface.h"
#include "kiln/veld/Source/VdAcpiExports.h"

namespace {

// Position n holds the key of OcSlot n, so this order must follow the enum.
constexpr uint32_t kSlotKeys[] = {kFsbKey, kVcoreKey, kDramKey, kNbCoreKey};

void Message(const char* text, const char* caption) { WinBiosEnv().message(text, caption); }

void ReportGroup3Failure() { Message("Can not get any information from group 3", "AcOcItemSetBase"); }

// The first item of an open iterator's group with that key, or null.
std::unique_ptr<BiosItem> FirstWithKey(GroupItemIterator& group, uint32_t key) {
    for (; !group.IsEnd(); group.Next())
        if (ItemKey(group.CurrentId()) == key) return group.CreateItem();
    return nullptr;
}

int FirstPairWithKey(const ClOcItemValueList& list, uint32_t key) {
    for (size_t i = 0; i < list.size(); ++i)
        if (ItemKey(list[i].id) == key) return int(i);
    return -1;
}

// Bit 1 of the index tells whether the ratio is per entry; on a failed read `perEntry` is left as
// it was.
bool PerEntryBit(uint32_t id, bool& perEntry) {
    uint32_t value = 0;
    if (!ReadItemValue(id, value)) return false;
    perEntry = (value & 2) != 0;
    return true;
}

}  // namespace

ChangeOutcome WriteChange(uint32_t id, uint32_t value) {
    uint32_t current = 0;
    if (!ReadItemValue(id, current)) return ChangeOutcome::Unreadable;
    if (current == value) return ChangeOutcome::AlreadyInForce;
    return WriteItemValue(id, value, kAcpiModeItem) ? ChangeOutcome::Written : ChangeOutcome::Refused;
}

bool WriteIfChanged(uint32_t id, uint32_t value) {
    const ChangeOutcome outcome = WriteChange(id, value);
    return outcome == ChangeOutcome::AlreadyInForce || outcome == ChangeOutcome::Written;
}

// --- ratio ----------------------------------------------------------------------------------

VdOcRatio& VdOcRatio::Instance() {
    static VdOcRatio* const instance = new VdOcRatio;  // lives until the process ends
    return *instance;
}

VdOcRatio::VdOcRatio() {
    GroupItemIterator group;
    if (!group.Open(kOcGroup)) {
        ReportGroup3Failure();
        return;
    }
    m_item = FirstWithKey(group, kRatioKey);
    // Without a ratio item m_entryCount stays 0, so Usable is false and the readers return early.
    if (!m_item) return;
    m_entryCount = 1;
    if (ItemExists(kRatioSelectorId)) {
        m_selectorPresent = true;
        GroupItemIterator selectorGroup;
        // A fresh iterator is needed because the first has already passed the ratio item; if the
        // selector is not found, one entry is kept.
        const std::unique_ptr<BiosItem> selector = selectorGroup.Open(kOcGroup) ? FirstWithKey(selectorGroup, kRatioSelectorKey) : nullptr;
        if (selector) m_entryCount = selector->GetIndexCount();
    }
    // Per-entry needs the control item's bit set; the per-entry item's bit then decides, and a
    // failed read of it leaves true.
    if (ItemExists(kPerEntryRatioId) && ItemExists(kRatioControlId) && PerEntryBit(kRatioControlId, m_perEntry) && m_perEntry)
        PerEntryBit(kPerEntryRatioId, m_perEntry);
}

bool VdOcRatio::IsHidden() const { return m_item && IsItemHidden(*m_item); }

uint32_t VdOcRatio::ItemId() const { return m_item ? m_item->Id() : 0; }

int32_t VdOcRatio::RecordIndex() const { return m_item ? m_item->GetRecordIndex() : 0; }

double VdOcRatio::IndexToValue(uint32_t index) const { return m_item ? m_item->IndexToValue(index) : 0; }

void VdOcRatio::SelectEntry(uint32_t entry) const { WriteItemValue(kRatioSelectorId, entry, kAcpiModeSelector); }

// A failed read keeps the index the BIOS reported with the record, so writing it back is harmless.
void VdOcRatio::ReadValues(std::vector<uint32_t>& values) const {
    values.clear();
    if (!m_item) return;
    // Per-entry reads each entry in order; otherwise only the last entry is read, as CurrentValue
    // does.
    const uint32_t n = m_perEntry ? m_entryCount : 1;
    for (uint32_t i = 0; i < n; ++i) {
        if (m_selectorPresent) SelectEntry(m_perEntry ? i : m_entryCount - 1);
        uint32_t value = uint32_t(m_item->GetRecordIndex());
        ReadItemValue(m_item->Id(), value);
        values.push_back(value);
    }
}

void VdOcRatio::WriteValues(const std::vector<uint32_t>& values) const {
    if (!Usable() || values.empty()) return;
    bool changed = false;
    // Example: per-entry, 4 entries, values {10, 12}: the entries want 10, 12, 12, 12, with an
    // entry past the list keeping the last value; without per-entry every entry wants values[0].
    uint32_t want = values[0];
    for (uint32_t i = 0; i < m_entryCount; ++i) {
        if (m_selectorPresent) SelectEntry(i);
        uint32_t current = 0;
        const bool read = ReadItemValue(m_item->Id(), current);
        if (m_perEntry && i < values.size()) want = values[i];
        if (read && current != want) {
            WriteItemValue(m_item->Id(), want, kAcpiModeItem);
            changed = true;
        }
    }
    // After any change, entry 255 takes the last wanted value, which reaches every entry, so
    // distinct entries survive only when nothing needed writing.
    if (m_selectorPresent && changed) {
        SelectEntry(kAllRatioEntries);
        WriteItemValue(m_item->Id(), want, kAcpiModeItem);
    }
}

double VdOcRatio::CurrentValue() const {
    if (!m_item) return 0;
    if (m_selectorPresent) SelectEntry(m_entryCount - 1);
    double value = 0;
    ReadItemAsValue(*m_item, value);
    return value;
}

// --- primary set ----------------------------------------------------------------------------

VdOcPrimaryItemSet& VdOcPrimaryItemSet::Instance() {
    static VdOcPrimaryItemSet* const instance = new VdOcPrimaryItemSet;  // lives until the process ends
    return *instance;
}

VdOcPrimaryItemSet::VdOcPrimaryItemSet() {
    InitializeBios();
    // Slots 0 to 4 start null; items with no slot key go after them, in group order.
    m_items.resize(kSlotCount);
    GroupItemIterator group;
    if (!group.Open(kOcGroup)) {
        ReportGroup3Failure();
        return;
    }
    for (; !group.IsEnd(); group.Next()) {
        std::unique_ptr<BiosItem> item = group.CreateItem();
        if (IsItemHidden(*item)) continue;
        size_t slot = 0;
        while (slot < std::size(kSlotKeys) && kSlotKeys[slot] != ItemKey(item->Id())) ++slot;
        if (slot == std::size(kSlotKeys)) {
            m_items.push_back(std::move(item));
            continue;
        }
        // The warning does not stop the item taking its slot; a later item with the same key
        // replaces an earlier one.
        if (item->CannotHaveExtraString()) {
            char text[64];
            std::snprintf(text, sizeof text, "Item %x can not have extra string", static_cast<unsigned>(item->Id()));
            Message(text, "ClAcpi");
        }
        m_items[slot] = std::move(item);
    }
}

BiosItem* VdOcPrimaryItemSet::Slot(size_t slot) const {
    // Null for kSlotEmpty or for a main item the board lacks.
    KILN_ASSERT(slot < m_items.size());
    return m_items[slot].get();
}

// Without a ratio pair the current ratio stands in for the new one.
bool VdOcPrimaryItemSet::LowersClock(const ClOcItemValueList& list, int fsb, int ratioAt, const VdOcRatio& ratio) const {
    const BiosItem* fsbItem = Slot(kSlotFsb);
    double current = 0;
    // False keeps the clock writes last; it is returned when there is no FSB item or pair, or when
    // the FSB cannot be read.
    if (!fsbItem || fsb < 0 || !ReadItemAsValue(*fsbItem, current)) return false;
    double wanted = fsbItem->IndexToValue(list[size_t(fsb)].value);
    // Example: 200 × 9 = 1800 in force and 210 × 8 = 1680 wanted gives true. With an unusable
    // ratio, only the FSB values are compared.
    if (ratio.Usable()) {
        const double currentRatio = ratio.CurrentValue();
        current *= currentRatio;
        wanted *= ratioAt >= 0 ? ratio.IndexToValue(list[size_t(ratioAt)].value) : currentRatio;
    }
    return wanted < current;
}

void VdOcPrimaryItemSet::Apply(const ClOcItemValueList& list, const VdOcRatio& ratio) const {
    const int fsb = FirstPairWithKey(list, kFsbKey);
    const int ratioAt = FirstPairWithKey(list, kRatioKey);
    const bool lowers = LowersClock(list, fsb, ratioAt, ratio);

    const auto clockWrites = [&] {
        // Only the first FSB pair is written; later FSB pairs are written by neither lambda.
        if (fsb >= 0) WriteIfChanged(list[size_t(fsb)].id, list[size_t(fsb)].value);
        if (ratioAt < 0) return;
        std::vector<uint32_t> ratios;
        for (const tagClOcItemValue& pair : list)
            if ((pair.id & 0xFF) == kRatioKey) ratios.push_back(pair.value);
        ratio.WriteValues(ratios);
    };
    const auto otherWrites = [&] {
        for (const tagClOcItemValue& pair : list)
            if (ItemKey(pair.id) != kFsbKey && ItemKey(pair.id) != kRatioKey) WriteIfChanged(pair.id, pair.value);
    };
    // Either way, the other items change while the lower of the old and new clocks is in force.
    if (lowers) {
        clockWrites();
        otherWrites();
    } else {
        otherWrites();
        clockWrites();
    }
}
