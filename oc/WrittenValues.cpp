/*
 * Predicts the item values left by VdOcPrimaryItemSet::Apply, following its rules: the ratio's
 * values per entry, the first FSB pair, the last pair of each other item, and nothing for the
 * ratio selector.
 */
#include "oc/WrittenValues.h"

#include <algorithm>
#include <vector>

#include "oc/VdOcItemSet.h"

namespace {

const tagClOcItemValue* FirstWithKey(const ClOcItemValueList& list, uint32_t key) {
    const auto it = std::find_if(list.begin(), list.end(), [key](const tagClOcItemValue& p) { return ItemKey(p.id) == key; });
    return it == list.end() ? nullptr : &*it;
}

// The writer gives the ratio every pair whose id ends in its key, as soon as one pair has that key.
void AppendRatio(const ClOcItemValueList& list, const RatioShape& ratio, ClOcItemValueList& expected) {
    if (!ratio.writable || !FirstWithKey(list, kRatioKey)) return;
    std::vector<uint32_t> values;
    for (const tagClOcItemValue& pair : list)
        if ((pair.id & 0xFF) == kRatioKey) values.push_back(pair.value);
    if (!ratio.perEntry) {
        expected.push_back({ratio.id, values[0]});
        return;
    }
    // Example: 4 entries and listed {10, 12} give 10, 12, 12, 12; an entry past the list repeats
    // the last value, as WriteValues does.
    for (uint32_t entry = 0; entry < ratio.entries; ++entry)
        expected.push_back({ratio.id, values[std::min<size_t>(entry, values.size() - 1)]});
}

// Keeps an id's first position but its last value, matching the writer's list-order writes.
void SetOrAppend(ClOcItemValueList& expected, const tagClOcItemValue& pair) {
    for (tagClOcItemValue& known : expected)
        if (known.id == pair.id) {
            known.value = pair.value;
            return;
        }
    expected.push_back(pair);
}

}  // namespace

ClOcItemValueList ValuesAfterWrite(const ClOcItemValueList& list, const RatioShape& ratio) {
    ClOcItemValueList expected;
    AppendRatio(list, ratio, expected);
    if (const tagClOcItemValue* fsb = FirstWithKey(list, kFsbKey)) expected.push_back(*fsb);
    // No other pair shares an id with the ratio or the FSB: their keys differ.
    for (const tagClOcItemValue& pair : list) {
        const uint32_t key = ItemKey(pair.id);
        if (key != kFsbKey && key != kRatioKey && pair.id != kRatioSelectorId) SetOrAppend(expected, pair);
    }
    return expected;
}

std::vector<uint32_t> RatioLeftByWrite(const std::vector<uint32_t>& listed, const std::vector<uint32_t>& found,
                                       const RatioShape& ratio) {
    // Without a selector, or when the board shows the listed values, each entry keeps its own
    // value. Otherwise entry 255 spread the last one, so {10, 12, 12, 12} becomes {12, 12, 12,
    // 12}.
    if (!ratio.selector || listed.empty() || found == listed) return listed;
    return std::vector<uint32_t>(listed.size(), listed.back());
}
