#pragma once
// The overclocking items of BIOS group 3: the FSB, the three voltages and the CPU ratio, and the
// clock-safe order in which a list of item values is written back.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "kiln/veld/Source/BiosItem.h"
#include "oc/ClOcItemValue.h"

constexpr uint32_t kOcGroup = 3;
constexpr uint32_t kFsbKey = 0x0011;
constexpr uint32_t kVcoreKey = 0x0012;
constexpr uint32_t kDramKey = 0x0032;
constexpr uint32_t kNbCoreKey = 0x0015;
constexpr uint32_t kRatioKey = 0x0013;
constexpr uint32_t kRatioSelectorKey = 0x00F0;
constexpr uint32_t kRatioSelectorId = 0x030600F0;
constexpr uint32_t kRatioControlId = 0x00060008;
// The board's energy-saving (Frugal) mode switch.
constexpr uint32_t kFrugalItemId = 0x0B060001;
constexpr uint32_t kPerEntryRatioId = 0x00060009;
// Selecting this entry makes the next ratio write reach every entry.
constexpr uint32_t kAllRatioEntries = 255;

// Slots of the primary set: FSB, CPU core, DRAM and north-bridge voltage, then one always empty.
enum OcSlot : size_t { kSlotFsb, kSlotVcore, kSlotDram, kSlotNbCore, kSlotEmpty, kSlotCount };

// What a write of one index to an item that is read first came to.
enum class ChangeOutcome { Unreadable, AlreadyInForce, Written, Refused };

// Writes (mode 2) only when the item reads and holds another index.
ChangeOutcome WriteChange(uint32_t id, uint32_t value);
// The same, as the result of the last call: true when it is in force or written.
bool WriteIfChanged(uint32_t id, uint32_t value);

// The CPU ratio item, which may hold one value per entry of the ratio selector.
class VdOcRatio {
public:
    static VdOcRatio& Instance();
    VdOcRatio();  // reads the board; Instance keeps the process-wide one
    VdOcRatio(const VdOcRatio&) = delete;
    VdOcRatio& operator=(const VdOcRatio&) = delete;

    bool IsHidden() const;
    uint32_t EntryCount() const { return m_entryCount; }
    bool SelectorPresent() const { return m_selectorPresent; }
    uint32_t ItemId() const;
    int32_t RecordIndex() const;
    bool PerEntry() const { return m_perEntry; }
    double IndexToValue(uint32_t index) const;
    // The ratio takes part in the clock comparison: it exists, is visible and has entries.
    bool Usable() const { return !IsHidden() && m_entryCount > 0; }

    void ReadValues(std::vector<uint32_t>& values) const;
    void WriteValues(const std::vector<uint32_t>& values) const;
    double CurrentValue() const;

private:
    void SelectEntry(uint32_t entry) const;

    uint32_t m_entryCount = 0;
    bool m_selectorPresent = false;
    std::unique_ptr<BiosItem> m_item;
    bool m_perEntry = false;
};

// The visible items of group 3, the four main ones in fixed slots, the others in group order.
class VdOcPrimaryItemSet {
public:
    static VdOcPrimaryItemSet& Instance();
    VdOcPrimaryItemSet();  // reads the board; Instance keeps the process-wide one
    VdOcPrimaryItemSet(const VdOcPrimaryItemSet&) = delete;
    VdOcPrimaryItemSet& operator=(const VdOcPrimaryItemSet&) = delete;

    BiosItem* Slot(size_t slot) const;
    size_t Size() const { return m_items.size(); }

    // Writes the list: FSB and ratio first when it lowers FSB x ratio, last otherwise.
    void Apply(const ClOcItemValueList& list) const { Apply(list, VdOcRatio::Instance()); }
    void Apply(const ClOcItemValueList& list, const VdOcRatio& ratio) const;

private:
    bool LowersClock(const ClOcItemValueList& list, int fsb, int ratioAt, const VdOcRatio& ratio) const;

    std::vector<std::unique_ptr<BiosItem>> m_items;
};
