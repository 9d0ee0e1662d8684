/*
 * Reads the board's overclocking group through GroupItemIterator, skipping hidden items, into
 * item/value lists: the current settings, each item's number of choices, and what a written list
 * left behind. The CPU ratio is read through the VdOcRatio instance, and reading it selects its
 * entries in turn, so any path that reads the ratio changes that selection.
 */
#include "oc/OcSettings.h"

#include <memory>
#include <vector>

#include "kiln/veld/Source/BiosInterface.h"
#include "oc/VdOcItemSet.h"
#include "oc/WrittenValues.h"

namespace {

uint32_t CurrentIndex(const BiosItem& item) {
    // The value starts as the record's index and ReadItemValue's result is ignored, so a failed
    // read still yields a pair whose value is that index.
    uint32_t value = uint32_t(item.GetRecordIndex());
    ReadItemValue(item.Id(), value);
    return value;
}

// Reading the ratio selects its entries one after the other.
void AppendRatioValues(uint32_t id, ClOcItemValueList& list) {
    std::vector<uint32_t> values;
    VdOcRatio::Instance().ReadValues(values);
    for (uint32_t value : values) list.push_back({id, value});
}

// Every visible item of group 3, in group order.
template <typename Visit>
void ForEachVisibleOcItem(GroupItemIterator& group, Visit visit) {
    for (; !group.IsEnd(); group.Next()) {
        const std::unique_ptr<BiosItem> item = group.CreateItem();
        if (!IsItemHidden(*item)) visit(*item);
    }
}

RatioShape ShapeOf(const VdOcRatio& ratio) {
    RatioShape shape;
    shape.id = ratio.ItemId();
    shape.writable = ratio.Usable();
    shape.perEntry = ratio.PerEntry();
    shape.entries = ratio.EntryCount();
    shape.selector = ratio.SelectorPresent();
    return shape;
}

}  // namespace

ClOcItemValueList CaptureCurrentValues(RatioPairs ratio) {
    ClOcItemValueList list;
    GroupItemIterator group;
    const bool opened = group.Open(kOcGroup);
    // This runs before the open is checked, so with RatioPairs::First the ratio's values lead the
    // list even when the group cannot be opened; an EntryCount of 0 adds nothing.
    if (ratio == RatioPairs::First && VdOcRatio::Instance().EntryCount() != 0) AppendRatioValues(VdOcRatio::Instance().ItemId(), list);
    if (!opened) return list;
    ForEachVisibleOcItem(group, [&](const BiosItem& item) {
        // The ratio item never gets a single pair: with AtRatioItem its values take its place, and
        // with First or None it is skipped here.
        if (ItemKey(item.Id()) != kRatioKey)
            list.push_back({item.Id(), CurrentIndex(item)});
        else if (ratio == RatioPairs::AtRatioItem)
            AppendRatioValues(item.Id(), list);
    });
    return list;
}

std::vector<OcItemLimit> VisibleOcItemLimits() {
    std::vector<OcItemLimit> limits;
    GroupItemIterator group;
    if (!group.Open(kOcGroup)) return limits;
    ForEachVisibleOcItem(group, [&](const BiosItem& item) {
        const bool boolean = ItemType(item.Id()) == kBooleanItemType;
        limits.push_back({item.Id(), boolean ? 2 : item.GetIndexCount()});
    });
    return limits;
}

bool FrugalModeOn() {
    uint32_t value = 0;
    return ReadItemValue(kFrugalItemId, value) && value != 0;
}

std::vector<ItemReadBack> ReadBackWrites(const ClOcItemValueList& written) {
    const VdOcRatio& ratio = VdOcRatio::Instance();
    const RatioShape shape = ShapeOf(ratio);
    const ClOcItemValueList expected = ValuesAfterWrite(written, shape);
    std::vector<uint32_t> listed, found;
    for (const tagClOcItemValue& pair : expected)
        if (ItemKey(pair.id) == kRatioKey) listed.push_back(pair.value);
    if (!listed.empty()) ratio.ReadValues(found);
    const std::vector<uint32_t> left = RatioLeftByWrite(listed, found, shape);
    std::vector<ItemReadBack> items;
    size_t entry = 0;
    for (const tagClOcItemValue& pair : expected) {
        ItemReadBack item{pair.id, pair.value, 0, false};
        if (ItemKey(pair.id) == kRatioKey) {
            item.wanted = left[entry];
            // A ratio entry beyond those the read returned counts as unread; for example, three
            // listed and two found leaves the third with read false.
            item.read = entry < found.size();
            if (item.read) item.found = found[entry];
            ++entry;
        } else {
            item.read = ReadItemValue(pair.id, item.found);
        }
        items.push_back(item);
    }
    return items;
}
