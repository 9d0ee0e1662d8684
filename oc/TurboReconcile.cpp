/*
 * Classifies each saved item against the board and merges the values that someone else set into
 * the saved normal list.
 */
#include "oc/TurboReconcile.h"

#include <algorithm>

ItemHolds Holds(const SavedItemOnBoard& item) {
    if (!item.read) return ItemHolds::Normal;
    // An item whose turbo value equals its normal one is never Turbo: finding that value counts as
    // Normal.
    if (item.switched && item.found == item.turbo && item.turbo != item.normal) return ItemHolds::Turbo;
    return item.found == item.normal ? ItemHolds::Normal : ItemHolds::Changed;
}

Reconciled Reconcile(const ClOcItemValueList& normal, const std::vector<SavedItemOnBoard>& items) {
    Reconciled result;
    result.normal = normal;
    // The loop walks only as far as the shorter list, so pairs without a board entry keep their
    // saved value.
    for (size_t i = 0; i < normal.size() && i < items.size(); ++i) {
        switch (Holds(items[i])) {
        case ItemHolds::Turbo: result.turbo = true; break;
        case ItemHolds::Normal: break;
        case ItemHolds::Changed: {
            result.normal[i].value = items[i].found;
            const uint32_t id = normal[i].id;
            if (std::find(result.changedIds.begin(), result.changedIds.end(), id) == result.changedIds.end())
                result.changedIds.push_back(id);
            break;
        }
        }
    }
    return result;
}

bool WentDownInTurbo(uint64_t savedAt, bool cleanEnd, uint64_t bootTime) { return !cleanEnd && savedAt < bootTime; }
